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
    void AddMetrics(CheckMetrics& metrics) const override {
        metrics.probes += probes_;
        metrics.framesJudged += framesJudged_;
    }

private:
    size_t goalsAtCountdown_ = 0;
    int probes_ = 0;
    int framesJudged_ = 0;
};

}  // namespace sim
