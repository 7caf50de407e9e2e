#pragma once
// After a kickoff that ended in a goal, every game shows the goal's replay before the next
// countdown, as the game does. While a replay is shown the plugin has no match to act on: no game
// may send a ball back, count a goal or find one inside a relocated goal (probed at every point of
// both ends), nor draw an outline (seen facing both walls). The replay then ends in every game.
#include "checks/Check.h"

namespace sim {

class GoalReplayCheck : public Check {
public:
    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
    // Its probes and frames are not added to the run's counts: those are in the events file's
    // summary, and a run recorded before replays were shown must replay to the same summary.

private:
    size_t goalsAtCountdown_ = 0;
};

}  // namespace sim
