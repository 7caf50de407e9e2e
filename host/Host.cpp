/*
 * Joins one game's console, settings, hooks, timers, world, view and plugins, and decides when a
 * plugin may really be unloaded. Console lines end up either in the plugin loader or in a settings
 * variable, while Tick and RenderFrame drive the callbacks plugins registered. Both hold a
 * CallbackScope, and an unload asked for while plugin code runs is queued in pendingUnloads_ and
 * finished as the boundary's idle work. Start restores plugins and then settings from two files
 * that Shutdown writes before it unloads anything.
 */
#include "Host.h"

#include <algorithm>
#include <fstream>

namespace host {

// hooks_ has to be constructed before tickEvents_, whose events point at lists inside it and are
// then fired without a look-up.
Host::Host(HostOptions options)
    : options_(std::move(options)),
      settingsWindow_(*this),
      console_(boundary_),
      cvars_({boundary_, console_}),
      hooks_(boundary_),
      tickEvents_{hooks_.Find(kTickEvent), hooks_.Find(kCarInputEvent),
                  hooks_.Find(kKickoffCountdownEvent)},
      scheduler_(boundary_),
      plugins_(*this),
      drawables_(boundary_),
      entry_(ObjectKind::Host, this),
      pluginManagerEntry_(ObjectKind::PluginManager, this) {
    boundary_.SetIdleWork([this] { FinishPendingUnloads(); });
    boundary_.SetReporter([this](std::uint64_t owner, const std::string& event, const std::string& what) {
        ReportThrowingCallback(owner, event, what);
    });
    std::filesystem::create_directories(PluginsFolder());
    if (options_.echoConsole) console_.EchoTo("[" + options_.name + "] ");
    RegisterCommands();
}

// Saving and unloading happen here, while the members that plugins call into still exist.
Host::~Host() { Shutdown(); }

void Host::RegisterCommands() {
    AddPackageInstallCommand(console_, options_.packageStore, PluginsFolder(),
                             [this](const std::string& line) { failedCopies_.push_back(line); });
    console_.AddCommand("plugin", [this](const std::string& arguments) {
        const auto [verb, name] = SplitFirstWord(arguments);
        if (verb == "load") {
            plugins_.Load(name);
        } else if (verb == "unload") {
            UnloadPlugin(name);
        } else if (verb == "reload") {
            ReloadPlugin(name, PluginLoader::KeepLibrary::No);
        } else if (verb == "recreate") {
            ReloadPlugin(name, PluginLoader::KeepLibrary::Yes);
        } else {
            console_.Log("plugin: unknown verb \"" + verb +
                         "\" (use: plugin load NAME, plugin unload NAME, plugin reload NAME, plugin recreate NAME)");
        }
    });
    // "NAME VALUE" sets a settings variable; "NAME" alone shows it.
    console_.SetFallback([this](const std::string& name, const std::string& arguments) {
        CVar* var = cvars_.Find(name);
        if (var == nullptr) return false;
        if (arguments.empty()) {
            console_.Log(name + " = \"" + var->text() + "\"");
            return true;
        }
        // Only the outer pair of quotes goes: "0.5" with its quotes is 5 characters, so substr(1,
        // 3) leaves 0.5. A lone quote is kept by the size check, and a bare pair sets an empty
        // text, since the show branch above tests the arguments before stripping.
        std::string value = arguments;
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        var->SetText(value);
        return true;
    });
}

void Host::Start() {
    if (started_) return;
    started_ = true;
    std::ifstream list(options_.folder / "plugins.cfg");
    std::string name;
    while (std::getline(list, name)) {
        name = SplitFirstWord(name).first;
        if (!name.empty() && !plugins_.IsLoaded(name)) plugins_.Load(name);
    }
    // Settings come after the plugins because ApplyConfig skips names that are not registered yet,
    // and loading a plugin may register them.
    ApplyConfig();
}

void Host::ApplyConfig() {
    std::ifstream config(options_.folder / "config.cfg");
    std::string line;
    while (std::getline(config, line)) {
        const auto [name, value] = SplitFirstWord(line);
        // Skipping unknown names also keeps such a line from running as a console command.
        if (name.empty() || cvars_.Find(name) == nullptr) continue;
        console_.Execute(line);
    }
}

void Host::SaveConfig() {
    // A failure is not thrown: the error code is ignored and a stream that cannot open drops what
    // is written, so Shutdown still goes on to unload.
    std::error_code error;
    std::filesystem::create_directories(options_.folder, error);
    std::ofstream config(options_.folder / "config.cfg", std::ios::trunc);
    for (CVar* var : cvars_.All())
        if (var->saved()) config << var->name() << " \"" << var->text() << "\"\n";
    std::ofstream list(options_.folder / "plugins.cfg", std::ios::trunc);
    for (const std::string& name : plugins_.LoadedNames()) list << name << "\n";
}

void Host::Shutdown() {
    // A host that was never started still saves and unloads if plugins were loaded by hand. With
    // neither, this returns at once, so the destructor can follow an explicit Shutdown.
    if (!started_ && plugins_.LoadedNames().empty()) return;
    // Must come before UnloadAll, as plugins.cfg is written from the names still loaded.
    SaveConfig();
    plugins_.UnloadAll();
    started_ = false;
}

void Host::ReportThrowingCallback(std::uint64_t owner, const std::string& event,
                                  const std::string& what) {
    const std::string name = plugins_.NameOf(owner);
    console_.Log("Plugin " + (name.empty() ? "with owner id " + std::to_string(owner) : name) +
                 " threw in its " + event + ": " + what);
}

void Host::Tick(double seconds) {
    // Held for the whole tick, so an unload requested by a timer or hook waits until the world has
    // stepped too.
    const CallbackScope running(boundary_);
    scheduler_.Advance(seconds, handle());
    hooks_.Fire(tickEvents_.tick);
    world_.Step(*this, seconds);
}

void Host::FireCarInputs() {
    const CallbackScope running(boundary_);
    world_.FireCarInputs(*this);
}

void Host::AdvanceClock(double seconds) {
    // Time moves in whole ticks: asking for two and a half ticks' worth runs three, and zero or
    // less runs none.
    const double target = scheduler_.Now() + seconds;
    // A little slack so that float steps land on the target instead of one tick past it.
    while (scheduler_.Now() + Scheduler::kClockSlack < target) Tick(kTickSeconds);
}

bool Host::UnloadPlugin(const std::string& name) {
    // A plugin's code may be on the stack: finish the unload once the outermost call is over.
    if (boundary_.PluginCodeRunning()) {
        pendingUnloads_.push_back({name});
        boundary_.RequestIdleWork();
        // True means the request was queued; whether the name is loaded only shows when the queue
        // is worked off.
        return true;
    }
    return plugins_.Unload(name);
}

void Host::ReloadPlugin(const std::string& name, PluginLoader::KeepLibrary keep) {
    if (boundary_.PluginCodeRunning()) {
        pendingUnloads_.push_back({name, keep, true});
        boundary_.RequestIdleWork();
        return;
    }
    // A failed unload ends the reload, so nothing is loaded in its place.
    if (plugins_.Unload(name, keep)) plugins_.Load(name);
}

void Host::FinishPendingUnloads() {
    // Both conditions are tested again each round, because an unload or load can run plugin code
    // that queues further requests.
    while (!boundary_.PluginCodeRunning() && !pendingUnloads_.empty()) {
        // Copied and erased before the work starts: a request queued meanwhile may reallocate the
        // vector and would leave a reference dangling.
        const PendingUnload pending = pendingUnloads_.front();
        pendingUnloads_.erase(pendingUnloads_.begin());
        if (plugins_.Unload(pending.name, pending.keep) && pending.loadAgain) plugins_.Load(pending.name);
    }
}

void Host::InstallPluginFile(const std::filesystem::path& library, const std::string& name) {
    std::filesystem::create_directories(PluginsFolder());
    // A copy, never a link: the loader must see a file of this game's own.
    std::filesystem::copy_file(library, PluginsFolder() / (name + ".dll"),
                               std::filesystem::copy_options::overwrite_existing);
}

std::shared_ptr<CVarManagerWrapper> Host::MakeCvarManager(std::uint64_t owner) const {
    return std::make_shared<CVarManagerWrapper>(handle(), owner);
}

std::shared_ptr<GameWrapper> Host::MakeGameWrapper(std::uint64_t owner) const {
    return std::make_shared<GameWrapper>(handle(), owner);
}

void Host::FireEvent(const std::string& eventName, std::uintptr_t caller, void* params) {
    hooks_.Fire(eventName, caller, params);
}

void Host::AddDrawable(std::uint64_t owner, GameWrapper::DrawCallback callback) {
    drawables_.Add({owner, std::move(callback)});
}

const FrameRecord& Host::RenderFrame() {
    {
        // The frame closes before an unload asked for during it happens.
        const CallbackScope running(boundary_);
        const CanvasWrapper canvas(view_.BeginFrame());
        drawables_.Deliver({"draw callback"},
                           [&canvas](const Drawable& drawable) { drawable.callback(canvas); });
        view_.EndFrame();
    }
    return view_.LastFrame();
}

// Anything that stores a plugin's callables has to be dropped here, or they would outlive the
// library holding their code.
void Host::DropOwner(std::uint64_t owner) {
    drawables_.DropOwner(owner);
    hooks_.DropOwner(owner);
    cvars_.DropOwner(owner);
    scheduler_.DropOwner(owner);
}

}  // namespace host
