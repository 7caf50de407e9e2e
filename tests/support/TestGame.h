#pragma once
// A stand-in host in a folder of its own, with the built plugin installed into its plugins folder.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "host/Host.h"

inline constexpr const char* kFlitpostModule = FLITPOST_MODULE_PATH;

class TestGame {
public:
    explicit TestGame(const std::string& name = "game")
        : folder_(name), host_(std::make_unique<host::Host>(host::HostOptions{folder_.path(), name})) {
        host_->InstallPluginFile(kFlitpostModule, "Flitpost");
    }

    host::Host& host() { return *host_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    bool LoadFlitpost() { return host_->LoadPlugin("Flitpost"); }

    // Shuts the host down and starts a new one on the same folder, as a player restarting the game.
    void Restart() {
        host_.reset();
        host_ = std::make_unique<host::Host>(host::HostOptions{folder_.path(), "restarted"});
        host_->Start();
    }

    host::CVar* Var(const std::string& name) { return host_->cvars().Find(name); }
    void Set(const std::string& name, const std::string& value) {
        host_->console().Execute(name + " " + value);
    }
    const std::vector<std::string>& Log() const { return host_->console().Lines(); }
    size_t CountLines(const std::string& line) const {
        const auto& lines = host_->console().Lines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

private:
    TempFolder folder_;
    std::unique_ptr<host::Host> host_;
};
