#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PluginLibrary.h"
#include "quorvel/plugin/LoadedPlugin.h"
#include "quorvel/plugin/PluginSettingsWindow.h"

namespace host {

class Host;

// Loads and unloads the plugins of one game from its host folder's "plugins" folder, as
// plugins/NAME.dll. Every plugin gets an owner id; everything it registers through its host
// references carries that id, and unloading drops it all before the plugin object is destroyed and
// the library is closed.
class PluginLoader {
public:
    explicit PluginLoader(Host& host);
    ~PluginLoader();

    // Logs a readable line and returns false when the plugin cannot be loaded. A name is a file
    // name without extension: no path separator, no control character, not "." or "..".
    bool Load(const std::string& name);
    bool Unload(const std::string& name);
    void UnloadAll();

    bool IsLoaded(const std::string& name) const;
    std::vector<std::string> LoadedNames() const;
    std::vector<std::shared_ptr<Quorvel::Plugin::LoadedPlugin>>* LoadedList() { return &loaded_; }
    // The plugin object's settings page, or nullptr.
    Quorvel::Plugin::PluginSettingsWindow* SettingsWindow(const std::string& name) const;
    Quorvel::Plugin::QuorvelPlugin* Instance(const std::string& name) const;
    std::uint64_t OwnerOf(const std::string& name) const;
    // The name of the loaded (or loading) plugin with that owner id; empty when there is none.
    std::string NameOf(std::uint64_t owner) const;
    const PluginLibrary* Library(const std::string& name) const;

    // A fresh owner id, unique in the process.
    static std::uint64_t NewOwnerId();

private:
    struct Slot {
        std::string name;
        std::uint64_t owner = 0;
        std::unique_ptr<PluginLibrary> library;
        std::shared_ptr<Quorvel::Plugin::LoadedPlugin> entry;
    };
    const Slot* Find(const std::string& name) const;
    void TearDown(Slot& slot, bool callOnUnload);

    Host& host_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::shared_ptr<Quorvel::Plugin::LoadedPlugin>> loaded_;
    // Plugins being loaded or unloaded, with their owner ids: they are in no slot meanwhile.
    std::vector<std::pair<std::string, std::uint64_t>> loading_;
    std::vector<std::pair<std::string, std::uint64_t>> unloading_;
};

}  // namespace host
