/*
 * Compares the authority's goal count at the countdown with the one at the kickoff's end and, only
 * if it grew, judges each game in turn with its replay flag set.
 */
#include "checks/GoalReplayCheck.h"

#include "checks/NothingActs.h"
#include "match/SimulatedMatch.h"

namespace sim {

void GoalReplayCheck::OnCountdown(SimulatedMatch& match, int) {
    goalsAtCountdown_ = match.authority().Goals().size();
}

void GoalReplayCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd&) {
    if (match.authority().Goals().size() <= goalsAtCountdown_) return;
    for (int game = 0; game < match.GameCount(); ++game) {
        host::World& world = match.game(game).world();
        world.SetInReplay(true);
        for (Finding& finding : JudgeNothingActs(match, game, "while the goal's replay is shown",
                                                 "the goal's replay is being shown"))
            Found(std::move(finding));
        // Left set, the flag would also keep MatchGapCheck from choosing this client.
        world.SetInReplay(false);
    }
}

}  // namespace sim
