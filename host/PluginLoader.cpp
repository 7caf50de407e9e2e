#include "PluginLoader.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "Host.h"

namespace host {

namespace {

// Plugin names compare without regard to ASCII case: on Windows "flitpost" opens the same file,
// and so the same module, as "Flitpost", and two slots must never share one module's plugin object.
bool SamePluginName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

PluginLoader::PluginLoader(Host& host) : host_(host) {}

PluginLoader::~PluginLoader() { UnloadAll(); }

std::uint64_t PluginLoader::NewOwnerId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

const PluginLoader::Slot* PluginLoader::Find(const std::string& name) const {
    for (const auto& slot : slots_)
        if (SamePluginName(slot->name, name)) return slot.get();
    return nullptr;
}

bool PluginLoader::IsLoaded(const std::string& name) const { return Find(name) != nullptr; }

std::vector<std::string> PluginLoader::LoadedNames() const {
    std::vector<std::string> names;
    for (const auto& slot : slots_) names.push_back(slot->name);
    return names;
}

bool PluginLoader::Load(const std::string& name) {
    Console& console = host_.console();
    // A separator or a drive (":") would let the name reach outside the plugins folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
        name == "..") {
        console.Log("plugin load failed: \"" + name + "\" is not a plugin name");
        return false;
    }
    const auto isName = [&name](const std::string& other) { return SamePluginName(other, name); };
    if (IsLoaded(name) || std::any_of(loading_.begin(), loading_.end(), isName)) {
        console.Log("plugin load " + name + ": already loaded");
        return false;
    }
    const std::filesystem::path file = host_.PluginsFolder() / (name + ".dll");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        console.Log("plugin load " + name + " failed: no file " + file.string());
        return false;
    }

    auto slot = std::make_unique<Slot>();
    slot->name = name;
    try {
        slot->library = std::make_unique<PluginLibrary>(file);
    } catch (const std::exception& e) {
        console.Log("plugin load " + name + " failed: " + e.what());
        return false;
    }
    slot->owner = NewOwnerId();
    loading_.push_back(name);

    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> instance;
    try {
        std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* reference = slot->library->Create();
        if (reference == nullptr || !*reference) throw std::runtime_error("createFn gave no plugin");
        instance = *reference;
        instance->hostCvars = host_.MakeCvarManager(slot->owner);
        instance->hostGame = host_.MakeGameWrapper(slot->owner);
        slot->entry = std::make_shared<Quorvel::Plugin::LoadedPlugin>();
        slot->entry->exportRecord = &slot->library->record();
        slot->entry->fileName = file.filename().string();
        slot->entry->instance = instance;
        instance->onLoad();
    } catch (const std::exception& e) {
        console.Log("plugin load " + name + " failed in onLoad: " + e.what());
        loading_.erase(std::find(loading_.begin(), loading_.end(), name));
        instance.reset();
        TearDown(*slot, false);
        return false;
    }
    loading_.erase(std::find(loading_.begin(), loading_.end(), name));
    loaded_.push_back(slot->entry);
    slots_.push_back(std::move(slot));
    console.Log("Loaded plugin " + name);
    return true;
}

void PluginLoader::TearDown(Slot& slot, bool callOnUnload) {
    if (callOnUnload && slot.entry && slot.entry->instance) slot.entry->instance->onUnload();
    // The plugin removes nothing itself; everything it registered goes before its code does.
    host_.DropOwner(slot.owner);
    if (slot.library) slot.library->Destroy();
    if (slot.entry) slot.entry->instance.reset();
    slot.entry.reset();
    slot.library.reset();
}

bool PluginLoader::Unload(const std::string& name) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const auto& slot) { return slot->name == name; });
    if (it == slots_.end()) {
        host_.console().Log("plugin unload " + name + ": not loaded");
        return false;
    }
    std::unique_ptr<Slot> slot = std::move(*it);
    slots_.erase(it);
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), slot->entry), loaded_.end());
    TearDown(*slot, true);
    host_.console().Log("Unloaded plugin " + name);
    return true;
}

void PluginLoader::UnloadAll() {
    while (!slots_.empty()) Unload(slots_.back()->name);
}

Quorvel::Plugin::QuorvelPlugin* PluginLoader::Instance(const std::string& name) const {
    const Slot* slot = Find(name);
    return slot && slot->entry ? slot->entry->instance.get() : nullptr;
}

Quorvel::Plugin::PluginSettingsWindow* PluginLoader::SettingsWindow(const std::string& name) const {
    return dynamic_cast<Quorvel::Plugin::PluginSettingsWindow*>(Instance(name));
}

std::uint64_t PluginLoader::OwnerOf(const std::string& name) const {
    const Slot* slot = Find(name);
    return slot ? slot->owner : 0;
}

const PluginLibrary* PluginLoader::Library(const std::string& name) const {
    const Slot* slot = Find(name);
    return slot ? slot->library.get() : nullptr;
}

}  // namespace host
