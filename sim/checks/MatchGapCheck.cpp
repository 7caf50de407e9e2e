/*
 * Takes the match context away from one online client after a kickoff, has JudgeNothingActs watch
 * it meanwhile, and gives the context back before reporting what was found. The kickoff number and
 * the list of eligible clients decide both the client and the kind of gap, so nothing is
 * remembered between kickoffs.
 */
#include "checks/MatchGapCheck.h"

#include <vector>

#include "checks/NothingActs.h"
#include "host/world/Match.h"
#include "host/world/World.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

// No online game, no playlist, no match at all: one a kickoff, in that order.
constexpr int kGapKinds = 3;

}  // namespace

void MatchGapCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) {
    std::vector<int> clients;
    for (int game = 0; game < match.GameCount(); ++game) {
        const host::World& world = match.game(game).world();
        if (world.IsOnlineClient() && world.HasMatch() && !world.InReplay()) clients.push_back(game);
    }
    if (clients.empty() || end.kickoff < 1) return;
    // Integer division keeps one client for three kickoffs: with two clients, kickoffs 3, 4 and 7
    // give indexes 0, 1 and 0 again.
    const int game = clients[static_cast<size_t>((end.kickoff - 1) / kGapKinds) % clients.size()];
    host::World& world = match.game(game).world();
    std::vector<Finding> found;
    const int kind = (end.kickoff - 1) % kGapKinds;
    if (kind == 0) {
        world.SetOnlineGameUnavailable(true);
        found = JudgeNothingActs(match, game, "while the host gives no online game", "the host gives no online game");
        world.SetOnlineGameUnavailable(false);
    } else if (kind == 2) {
        world.SetInMenus(true);
        found = JudgeNothingActs(match, game, "while its player is in the menus", "its player is in the menus, in no match");
        world.SetInMenus(false);
    } else {
        const host::Playlist* playlist = world.match()->playlist();
        if (playlist == nullptr) return;
        // Read before the clear, because the id is what restores the playlist afterwards.
        const int playlistId = playlist->id;
        world.ClearPlaylist();
        found = JudgeNothingActs(match, game, "while the host gives no playlist", "the host gives no playlist");
        world.SetPlaylistId(playlistId);
    }
    for (Finding& finding : found) Found(std::move(finding));
}

}  // namespace sim
