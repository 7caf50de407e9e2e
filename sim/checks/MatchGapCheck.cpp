#include "checks/MatchGapCheck.h"

#include "checks/NothingActs.h"
#include "host/world/Match.h"
#include "host/world/World.h"
#include "match/SimulatedMatch.h"

namespace sim {

void MatchGapCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) {
    const bool noOnlineGame = end.kickoff % 2 == 1;
    for (int game = 0; game < match.GameCount(); ++game) {
        host::World& world = match.game(game).world();
        if (!world.IsOnlineClient() || !world.HasMatch() || world.InReplay()) continue;
        std::vector<Finding> found;
        if (noOnlineGame) {
            world.SetOnlineGameUnavailable(true);
            found = JudgeNothingActs(match, game, "while the host gives no online game",
                                     "the host gives no online game");
            world.SetOnlineGameUnavailable(false);
        } else {
            const host::Playlist* playlist = world.match()->playlist();
            if (playlist == nullptr) continue;
            const int playlistId = playlist->id;
            world.ClearPlaylist();
            found = JudgeNothingActs(match, game, "while the host gives no playlist", "the host gives no playlist");
            world.SetPlaylistId(playlistId);
        }
        for (Finding& finding : found) Found(finding.kind, std::move(finding.what));
    }
}

}  // namespace sim
