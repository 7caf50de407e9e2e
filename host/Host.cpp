#include "Host.h"

#include <algorithm>
#include <fstream>

namespace host {

Host::Host(HostOptions options)
    : options_(std::move(options)),
      settingsWindow_(*this),
      plugins_(*this),
      entry_(ObjectKind::Host, this),
      pluginManagerEntry_(ObjectKind::PluginManager, this) {
    std::filesystem::create_directories(PluginsFolder());
    if (options_.echoConsole) console_.EchoTo("[" + options_.name + "] ");
    RegisterCommands();
}

Host::~Host() { Shutdown(); }

void Host::RegisterCommands() {
    AddPackageInstallCommand(console_, options_.packageStore, PluginsFolder());
    console_.AddCommand("plugin", [this](const std::string& arguments) {
        const auto [verb, name] = SplitFirstWord(arguments);
        if (verb == "load") {
            plugins_.Load(name);
        } else if (verb == "unload") {
            UnloadPlugin(name);
        } else {
            console_.Log("plugin: unknown verb \"" + verb + "\" (use: plugin load NAME, plugin unload NAME)");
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
    ApplyConfig();
}

void Host::ApplyConfig() {
    std::ifstream config(options_.folder / "config.cfg");
    std::string line;
    while (std::getline(config, line)) {
        const auto [name, value] = SplitFirstWord(line);
        if (name.empty() || cvars_.Find(name) == nullptr) continue;
        console_.Execute(line);
    }
}

void Host::SaveConfig() {
    std::error_code error;
    std::filesystem::create_directories(options_.folder, error);
    std::ofstream config(options_.folder / "config.cfg", std::ios::trunc);
    for (CVar* var : cvars_.All())
        if (var->saved()) config << var->name() << " \"" << var->text() << "\"\n";
    std::ofstream list(options_.folder / "plugins.cfg", std::ios::trunc);
    for (const std::string& name : plugins_.LoadedNames()) list << name << "\n";
}

void Host::Shutdown() {
    if (!started_ && plugins_.LoadedNames().empty()) return;
    SaveConfig();
    plugins_.UnloadAll();
    started_ = false;
}

void Host::RunForOwner(std::uint64_t owner, const GameWrapper::GameCallback& callback) {
    GameWrapper game(handle(), owner);
    ++callbackDepth_;
    callback(&game);
    --callbackDepth_;
}

void Host::Tick(double seconds) {
    ++callbackDepth_;
    scheduler_.Advance(seconds, [this](std::uint64_t owner, const GameWrapper::GameCallback& cb) {
        RunForOwner(owner, cb);
    });
    hooks_.Fire(kTickEvent);
    world_.Step(*this, seconds);
    --callbackDepth_;
    FinishPendingUnloads();
}

void Host::AdvanceClock(double seconds) {
    const double target = scheduler_.Now() + seconds;
    // A little slack so that float steps land on the target instead of one tick past it.
    while (scheduler_.Now() + 1e-9 < target) Tick(kTickSeconds);
}

bool Host::UnloadPlugin(const std::string& name) {
    // A plugin's code may be on the stack: finish the unload once the tick is over.
    if (callbackDepth_ > 0) {
        pendingUnloads_.push_back(name);
        return true;
    }
    return plugins_.Unload(name);
}

void Host::FinishPendingUnloads() {
    while (callbackDepth_ == 0 && !pendingUnloads_.empty()) {
        const std::string name = pendingUnloads_.front();
        pendingUnloads_.erase(pendingUnloads_.begin());
        plugins_.Unload(name);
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
    ++callbackDepth_;
    hooks_.Fire(eventName, caller, params);
    --callbackDepth_;
    FinishPendingUnloads();
}

void Host::AddDrawable(std::uint64_t owner, GameWrapper::DrawCallback callback) {
    drawables_.push_back({owner, std::move(callback)});
}

const FrameRecord& Host::RenderFrame() {
    const CanvasWrapper canvas(view_.BeginFrame());
    ++callbackDepth_;
    // Index-based with the count taken up front, and each callback copied before it runs: a
    // callback may register another one, which moves the list.
    const size_t count = drawables_.size();
    for (size_t i = 0; i < count && i < drawables_.size(); ++i) {
        const GameWrapper::DrawCallback callback = drawables_[i].callback;
        callback(canvas);
    }
    --callbackDepth_;
    view_.EndFrame();
    FinishPendingUnloads();
    return view_.LastFrame();
}

void Host::DropOwner(std::uint64_t owner) {
    drawables_.erase(std::remove_if(drawables_.begin(), drawables_.end(),
                                    [owner](const Drawable& d) { return d.owner == owner; }),
                     drawables_.end());
    hooks_.DropOwner(owner);
    cvars_.DropOwner(owner);
    scheduler_.DropOwner(owner);
}

}  // namespace host
