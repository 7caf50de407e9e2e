#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CVarRegistry.h"
#include "CallbackList.h"
#include "Console.h"
#include "EventHooks.h"
#include "ObjectTable.h"
#include "PluginBoundary.h"
#include "PluginLoader.h"
#include "Scheduler.h"
#include "network/NetworkLink.h"
#include "network/PackageStore.h"
#include "settings/SettingsWindow.h"
#include "view/View.h"
#include "world/World.h"
#include "quorvel/CVarManagerWrapper.h"
#include "quorvel/GameWrapper.h"

namespace host {

// Fired once at the start of every host tick, for plugins that need to run each tick.
inline constexpr const char* kTickEvent = "Function Engine.GameViewportClient.Tick";
// The host runs at the game's physics rate.
inline constexpr double kTickSeconds = 1.0 / 120.0;

struct HostOptions {
    HostOptions() = default;
    HostOptions(std::filesystem::path folder_, std::string name_, bool echoConsole_ = false)
        : folder(std::move(folder_)), name(std::move(name_)), echoConsole(echoConsole_) {}

    // The host folder: plugins/, config.cfg and plugins.cfg live here. Created when missing.
    std::filesystem::path folder;
    // Shown before each console line when the console is echoed.
    std::string name = "game";
    bool echoConsole = false;
    // Plugins "qpm_install ID" can install without a network, by package id (empty: none).
    PackageStore packageStore;
};

// One game's stand-in host: settings variables, console, hooks, clock, plugin loading and the host
// folder. Every game of a simulated match has its own, so their plugins never share state.
class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the plugins listed in plugins.cfg, then applies the saved settings of config.cfg.
    void Start();
    // Saves settings and the plugin list, then unloads every plugin. Also run by the destructor.
    void Shutdown();

    // One host tick: the clock moves on by `seconds`, deferred callables and due timers run, the
    // tick event fires, then the world takes one physics step.
    void Tick(double seconds = kTickSeconds);
    // The car-input event once per car of the world's match, between ticks: nothing moves and the
    // clock stands, so a checker can see what the hooks do with a ball it placed.
    void FireCarInputs();
    // Ticks until the clock has moved on by at least `seconds`.
    void AdvanceClock(double seconds);

    // Copies a plugin library into plugins/NAME.dll, as an installer would.
    void InstallPluginFile(const std::filesystem::path& library, const std::string& name);
    bool LoadPlugin(const std::string& name) { return plugins_.Load(name); }
    // Unloads at once when no plugin code runs; otherwise (asked for from inside a callback, a
    // settings page, a console line...) when the outermost call into plugin code has returned.
    bool UnloadPlugin(const std::string& name);
    // The plugin unloaded and loaded again, at once or when the outermost call into plugin code
    // has returned: with its library closed and opened anew (fresh module variables), or with the
    // library kept loaded, so that only the plugin object is created again.
    void ReloadPlugin(const std::string& name, PluginLoader::KeepLibrary keep);

    PluginBoundary& boundary() { return boundary_; }
    Console& console() { return console_; }
    CVarRegistry& cvars() { return cvars_; }
    EventHooks& hooks() { return hooks_; }
    Scheduler& scheduler() { return scheduler_; }
    PluginLoader& plugins() { return plugins_; }
    World& world() { return world_; }
    View& view() { return view_; }
    SettingsWindow& settingsWindow() { return settingsWindow_; }
    NetworkLink& network() { return network_; }
    // What "qpm_install ID" can install from now on: a package may appear while the host runs.
    PackageStore& packageStore() { return options_.packageStore; }
    // The console lines of "qpm_install" copies that failed, oldest first.
    const std::vector<std::string>& FailedCopies() const { return failedCopies_; }
    const std::filesystem::path& folder() const { return options_.folder; }
    std::filesystem::path PluginsFolder() const { return options_.folder / "plugins"; }
    const std::string& name() const { return options_.name; }
    std::uintptr_t handle() const { return entry_.handle(); }
    std::uintptr_t pluginManagerHandle() const { return pluginManagerEntry_.handle(); }

    // The host references a plugin receives.
    std::shared_ptr<CVarManagerWrapper> MakeCvarManager(std::uint64_t owner) const;
    std::shared_ptr<GameWrapper> MakeGameWrapper(std::uint64_t owner) const;

    // Fires a game event to the hooks of every plugin, as the game does after that function ran.
    void FireEvent(const std::string& eventName, std::uintptr_t caller = 0, void* params = nullptr);
    void FireEvent(const EventHooks::Event& event, std::uintptr_t caller = 0, void* params = nullptr) {
        hooks_.Fire(event, caller, params);
    }
    // The events the host and its world fire every tick, found by name once.
    struct TickEvents {
        EventHooks::Event tick;
        EventHooks::Event carInput;
        EventHooks::Event kickoffCountdown;
    };
    const TickEvents& tickEvents() const { return tickEvents_; }

    // Per-frame draw callbacks, in registration order.
    void AddDrawable(std::uint64_t owner, GameWrapper::DrawCallback callback);
    size_t DrawableCount() const { return drawables_.size(); }
    // One rendered frame: every draw callback is called once with the frame's canvas, in
    // registration order; one registered during the frame is first called in the next frame.
    // Returns what the frame drew (also view().LastFrame()).
    const FrameRecord& RenderFrame();

    // Drops every hook, listener, timer and draw callback that `owner` registered.
    void DropOwner(std::uint64_t owner);

private:
    void RegisterCommands();
    void ApplyConfig();
    void SaveConfig();
    void FinishPendingUnloads();
    void ReportThrowingCallback(std::uint64_t owner, const std::string& event, const std::string& what);

    HostOptions options_;
    // First in, last out: everything below delivers plugin callbacks through it.
    PluginBoundary boundary_;
    World world_;
    View view_;
    SettingsWindow settingsWindow_;
    NetworkLink network_;
    Console console_;
    CVarRegistry cvars_;
    EventHooks hooks_;
    TickEvents tickEvents_;
    Scheduler scheduler_;
    PluginLoader plugins_;
    struct Drawable {
        std::uint64_t owner;
        GameWrapper::DrawCallback callback;
    };
    CallbackList<Drawable> drawables_;
    struct PendingUnload {
        std::string name;
        PluginLoader::KeepLibrary keep = PluginLoader::KeepLibrary::No;
        bool loadAgain = false;
    };
    std::vector<PendingUnload> pendingUnloads_;
    std::vector<std::string> failedCopies_;
    bool started_ = false;
    TableEntry entry_;
    TableEntry pluginManagerEntry_;
};

}  // namespace host
