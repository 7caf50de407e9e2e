// Loads the plugin into a stand-in host and prints the host console and the plugin's settings.
#include <cstdio>
#include <filesystem>

#include "host/Host.h"

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "flitpost-sim" / "game-1";
    std::filesystem::remove_all(folder);
    {
        host::Host game({folder, "game-1", false});
        game.InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
        game.LoadPlugin("Flitpost");
        std::printf("Host console:\n");
        for (const std::string& line : game.console().Lines()) std::printf("  %s\n", line.c_str());
        std::printf("Settings variables:\n");
        for (host::CVar* var : game.cvars().All())
            std::printf("  %-22s = %-10s (default %s) %s\n", var->name().c_str(), var->text().c_str(),
                        var->defaultValue().c_str(), var->description().c_str());
    }
    return 0;
}
