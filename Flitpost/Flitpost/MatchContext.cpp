// Which match the plugin acts on, and where a relocated goal goes.
#include "Flitpost.h"
#include "GoalSpot.h"
#include "ModuleState.h"

namespace {
// Online, the plugin acts only in matches of this playlist.
constexpr int kOnlinePlaylistId = 24;
}  // namespace

ServerWrapper Flitpost::GetMatchServer() {
    if (hostGame->IsInReplay()) return ServerWrapper(0);
    if (hostGame->IsInOnlineGame()) {
        ServerWrapper online = hostGame->GetOnlineGame();
        if (!online) return online;
        GameSettingPlaylistWrapper playlist = online.GetPlaylist();
        if (playlist && playlist.GetPlaylistId() == kOnlinePlaylistId) return online;
        return ServerWrapper(0);
    }
    return hostGame->GetGameEventAsServer();
}

Vector Flitpost::PickGoalSpot() {
    std::mt19937& engine = *randomEngine;
    return goal_spot::PickSpot([&engine] { return engine(); }, plugin_state::backWallLocation);
}
