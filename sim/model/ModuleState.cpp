// A game's module state from the host's side: which library the plugin object lives in and what
// the host reported to it since that library was opened.
#include "model/ModuleState.h"

#include "host/CVarRegistry.h"
#include "host/Host.h"
#include "host/PluginLoader.h"

namespace sim {

namespace {

constexpr const char* kPlugin = "Flitpost";
constexpr const char* kMirrored[] = {"flit_post_back", "flit_post_render", "flit_post_num_slices",
                                     "flit_post_line_width", "flit_post_line_color"};

std::map<const host::Host*, ModuleState*>& Followed() {
    static std::map<const host::Host*, ModuleState*> followed;
    return followed;
}

}  // namespace

ModuleState::ModuleState(host::Host& game) : game_(game), watcher_(host::PluginLoader::NewOwnerId()) {
    Followed()[&game_] = this;
    owner_ = game_.plugins().OwnerOf(kPlugin);
    library_ = owner_;
    Watch();
}

ModuleState::~ModuleState() {
    game_.cvars().DropOwner(watcher_);
    const auto found = Followed().find(&game_);
    if (found != Followed().end() && found->second == this) Followed().erase(found);
}

ModuleState* ModuleState::Of(const host::Host& game) {
    const auto found = Followed().find(&game);
    return found == Followed().end() ? nullptr : found->second;
}

bool ModuleState::TakeStartedOver() {
    Update();
    if (startedOver_ == 0) return false;
    --startedOver_;
    return true;
}

void ModuleState::Update() {
    Watch();
    const std::uint64_t owner = game_.plugins().OwnerOf(kPlugin);
    if (owner == owner_) return;
    owner_ = owner;
    if (owner == 0 || game_.plugins().InKeptLibrary(owner)) return;
    if (library_ != 0) {
        fresh_ = true;
        ++startedOver_;
    }
    library_ = owner;
}

// A listener of the watcher's own on each mirrored variable: the host calls it wherever it calls
// the plugin's change handlers. Variables are watched once they exist; the host keeps them over
// unloads.
void ModuleState::Watch() {
    for (const char* name : kMirrored) {
        if (watched_[name]) continue;
        host::CVar* var = game_.cvars().Find(name);
        if (var == nullptr) continue;
        watched_[name] = true;
        const std::string kept = name;
        var->AddListener(watcher_, [this, kept](std::string, CVarWrapper) { Reported(kept); });
    }
}

void ModuleState::Reported(const std::string& name) {
    Update();
    reportedIn_[name] = library_;
}

std::optional<OutlineSettings> ModuleState::Settings() {
    Update();
    if (!fresh_) return std::nullopt;
    host::CVarRegistry& vars = game_.cvars();
    const auto reported = [&](const char* name) -> const host::CVar* {
        const auto found = reportedIn_.find(name);
        return found != reportedIn_.end() && found->second == library_ ? vars.Find(name) : nullptr;
    };
    OutlineSettings settings;  // the module's initial values
    if (const host::CVar* render = reported("flit_post_render")) settings.render = render->number() != 0.0f;
    if (const host::CVar* back = reported("flit_post_back")) settings.backWall = back->intValue();
    if (const host::CVar* slices = reported("flit_post_num_slices")) settings.numSlices = slices->intValue();
    if (const host::CVar* width = reported("flit_post_line_width")) settings.lineWidth = width->intValue();
    if (const host::CVar* color = reported("flit_post_line_color")) settings.color = color->color();
    return settings;
}

}  // namespace sim
