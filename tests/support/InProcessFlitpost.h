#pragma once
// A Flitpost object compiled into the test or benchmark (which links flitpost_core), wired to a
// stand-in host as the host wires a loaded plugin, so that the plugin's module variables (switches,
// spots, back wall) can be read and set directly.
#include <cstdint>
#include <memory>

#include "Flitpost/Flitpost.h"
#include "testing/ModuleStateAccess.h"
#include "host/Host.h"

// Puts every module variable back to the value it has when the library is loaded.
inline void ResetGoalState() { plugin_state::SetValues(plugin_state::kInitialValues); }

// Saves every module variable and puts it back at the end of the scope, so tests that set them
// directly do not leak into each other.
class SavedModuleState {
public:
    SavedModuleState() : saved_(plugin_state::CurrentValues()) {}
    ~SavedModuleState() { plugin_state::SetValues(saved_); }
    SavedModuleState(const SavedModuleState&) = delete;
    SavedModuleState& operator=(const SavedModuleState&) = delete;

private:
    plugin_state::Values saved_;
};

class InProcessFlitpost {
public:
    // With `load`, onLoad runs and registers the plugin's hooks in `game`.
    InProcessFlitpost(host::Host& game, bool load)
        : game_(game), owner_(host::PluginLoader::NewOwnerId()), plugin_(std::make_shared<Flitpost>()) {
        plugin_->hostCvars = game.MakeCvarManager(owner_);
        plugin_->hostGame = game.MakeGameWrapper(owner_);
        if (load) plugin_->onLoad();
    }
    // The host must stop calling the plugin before the object goes, as it does when unloading.
    ~InProcessFlitpost() { game_.DropOwner(owner_); }
    InProcessFlitpost(const InProcessFlitpost&) = delete;
    InProcessFlitpost& operator=(const InProcessFlitpost&) = delete;

    Flitpost& operator*() const { return *plugin_; }
    Flitpost* operator->() const { return plugin_.get(); }

private:
    host::Host& game_;
    std::uint64_t owner_;
    std::shared_ptr<Flitpost> plugin_;
};
