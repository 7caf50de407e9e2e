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
// the library is closed, unless the unload keeps it mapped: then the next load of that name
// creates the plugin object again from the same module, whose module variables kept what they held.
class PluginLoader {
public:
    explicit PluginLoader(Host& host);
    ~PluginLoader();

    // Logs a readable line and returns false when the plugin cannot be loaded. A name is a file
    // name without extension: no path separator, no control character, not "." or "..".
    bool Load(const std::string& name);
    // Whether an unload closes the plugin's library or keeps it mapped for the next load.
    enum class KeepLibrary { No, Yes };
    bool Unload(const std::string& name, KeepLibrary keep = KeepLibrary::No);
    // Unloads every plugin and closes every library, kept ones too.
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
    // Whether the load that gave `owner` its plugin object created it in a library an earlier
    // object of that plugin had been created in (kept mapped by its unload).
    bool InKeptLibrary(std::uint64_t owner) const;
    // The libraries unloads kept mapped, waiting for their plugin's next load.
    size_t KeptLibraryCount() const { return kept_.size(); }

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
    void TearDown(Slot& slot, bool callOnUnload, KeepLibrary keep = KeepLibrary::No);

    Host& host_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::shared_ptr<Quorvel::Plugin::LoadedPlugin>> loaded_;
    // Plugins being loaded or unloaded, with their owner ids: they are in no slot meanwhile.
    std::vector<std::pair<std::string, std::uint64_t>> loading_;
    std::vector<std::pair<std::string, std::uint64_t>> unloading_;
    // Libraries kept mapped by an unload, by plugin name, and the owners loaded into one of them.
    std::vector<std::pair<std::string, std::unique_ptr<PluginLibrary>>> kept_;
    std::vector<std::uint64_t> ownersInKeptLibraries_;
};

}  // namespace host
