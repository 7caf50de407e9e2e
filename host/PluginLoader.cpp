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

namespace {

// The name becomes part of a file path, so it must name a file in the plugins folder and nothing
// else: a separator, a drive (":") or "..", or a NUL that would cut the path short, must not change
// which file is opened.
bool IsPluginName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
    });
}

// Shows control characters as \xNN, so the refusal line stays one readable line.
std::string Printable(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        static const char digits[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += digits[byte >> 4];
        shown += digits[byte & 0xF];
    }
    return shown;
}

}  // namespace

bool PluginLoader::Load(const std::string& name) {
    // onLoad is plugin code; an unload it asks for waits until the load is complete.
    const CallbackScope running(host_.boundary());
    Console& console = host_.console();
    if (!IsPluginName(name)) {
        console.Log("plugin load failed: \"" + Printable(name) + "\" is not a plugin name");
        return false;
    }
    const auto isLoading = [&](const auto& loading) { return SamePluginName(loading.first, name); };
    if (IsLoaded(name) || std::any_of(loading_.begin(), loading_.end(), isLoading)) {
        console.Log("plugin load " + name + ": already loaded");
        return false;
    }
    auto slot = std::make_unique<Slot>();
    slot->name = name;
    // A library an unload kept mapped creates the object again: its module variables hold what
    // the earlier object left them.
    const auto kept = std::find_if(kept_.begin(), kept_.end(), isLoading);
    const bool inKeptLibrary = kept != kept_.end();
    if (inKeptLibrary) {
        slot->library = std::move(kept->second);
        kept_.erase(kept);
    } else {
        const std::filesystem::path file = host_.PluginsFolder() / (name + ".dll");
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            console.Log("plugin load " + name + " failed: no file " + file.string());
            return false;
        }
        try {
            slot->library = std::make_unique<PluginLibrary>(file);
        } catch (const std::exception& e) {
            console.Log("plugin load " + name + " failed: " + e.what());
            return false;
        }
    }
    const std::filesystem::path& file = slot->library->file();
    slot->owner = NewOwnerId();
    if (inKeptLibrary) ownersInKeptLibraries_.push_back(slot->owner);
    loading_.emplace_back(name, slot->owner);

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
        loading_.erase(std::find_if(loading_.begin(), loading_.end(), isLoading));
        instance.reset();
        TearDown(*slot, false);
        return false;
    }
    loading_.erase(std::find_if(loading_.begin(), loading_.end(), isLoading));
    loaded_.push_back(slot->entry);
    slots_.push_back(std::move(slot));
    console.Log("Loaded plugin " + name);
    return true;
}

void PluginLoader::TearDown(Slot& slot, bool callOnUnload, KeepLibrary keep) {
    // Never while the plugin's own code runs: unloads asked for meanwhile wait (Host::UnloadPlugin).
    // Its onUnload and destruction are plugin code: a failure there is reported and the teardown
    // goes on, for the library is closed either way.
    PluginBoundary& boundary = host_.boundary();
    const CallbackScope running(boundary);
    if (callOnUnload && slot.entry && slot.entry->instance) {
        Quorvel::Plugin::QuorvelPlugin* instance = slot.entry->instance.get();
        boundary.Call(slot.owner, {"onUnload"}, [instance] { instance->onUnload(); });
    }
    // The plugin removes nothing itself; everything it registered goes before its code does.
    host_.DropOwner(slot.owner);
    boundary.Call(slot.owner, {"deleteMe"}, [&slot] {
        if (slot.library) slot.library->Destroy();
        if (slot.entry) slot.entry->instance.reset();
    });
    slot.entry.reset();
    if (keep == KeepLibrary::Yes && slot.library) kept_.emplace_back(slot.name, std::move(slot.library));
    slot.library.reset();
}

bool PluginLoader::Unload(const std::string& name, KeepLibrary keep) {
    // Unloads asked for during this one (from onUnload, say) follow once it is complete.
    const CallbackScope running(host_.boundary());
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const auto& slot) { return slot->name == name; });
    if (it == slots_.end()) {
        host_.console().Log("plugin unload " + name + ": not loaded");
        return false;
    }
    std::unique_ptr<Slot> slot = std::move(*it);
    slots_.erase(it);
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), slot->entry), loaded_.end());
    unloading_.emplace_back(name, slot->owner);
    TearDown(*slot, true, keep);
    unloading_.pop_back();
    host_.console().Log("Unloaded plugin " + name + (keep == KeepLibrary::Yes ? ", its library kept loaded" : ""));
    return true;
}

void PluginLoader::UnloadAll() {
    while (!slots_.empty()) Unload(slots_.back()->name);
    // Last in, first out, as the libraries were kept.
    while (!kept_.empty()) kept_.pop_back();
}

bool PluginLoader::InKeptLibrary(std::uint64_t owner) const {
    return std::find(ownersInKeptLibraries_.begin(), ownersInKeptLibraries_.end(), owner) !=
           ownersInKeptLibraries_.end();
}

Quorvel::Plugin::QuorvelPlugin* PluginLoader::Instance(const std::string& name) const {
    const Slot* slot = Find(name);
    return slot && slot->entry ? slot->entry->instance.get() : nullptr;
}

Quorvel::Plugin::PluginSettingsWindow* PluginLoader::SettingsWindow(const std::string& name) const {
    return dynamic_cast<Quorvel::Plugin::PluginSettingsWindow*>(Instance(name));
}

std::string PluginLoader::NameOf(std::uint64_t owner) const {
    for (const auto& slot : slots_)
        if (slot->owner == owner) return slot->name;
    for (const auto* list : {&loading_, &unloading_})
        for (const auto& [name, listedOwner] : *list)
            if (listedOwner == owner) return name;
    return {};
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
