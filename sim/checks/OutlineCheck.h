#pragma once
// What each game draws, line by line (OutlineJudge), against its delivered goals and its own
// settings at that moment: at every kickoff's end from the frames the runner rendered facing both
// walls and from the run's drawn views (any camera a player may hold: the lines the view cuts are
// compared with the simulator's own clipping), and right after a setting changed mid-kickoff, from
// the tick it took effect.
#include "checks/Check.h"

namespace sim {

class OutlineCheck : public Check {
public:
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
    void AddMetrics(CheckMetrics& metrics) const override { metrics.framesJudged += framesJudged_; }

private:
    void JudgeWalls(SimulatedMatch& match, int game, const GameWallFrames& frames, const std::string& when);

    int framesJudged_ = 0;
};

}  // namespace sim
