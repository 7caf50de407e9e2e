#pragma once
// What each game draws, line by line (OutlineJudge), against its delivered goals and its own
// settings at that moment: at every kickoff's end from the frames the runner rendered facing both
// walls and from the run's drawn views (any camera a player may hold: the lines the view cuts are
// compared with the simulator's own clipping), and right after a setting changed mid-kickoff, from
// the tick it took effect.
#include "checks/Check.h"
#include "checks/OutlineEvidence.h"
#include "checks/OutlineJudge.h"

namespace sim {

// A frame of `game` (from 0) as an outline finding's picture needs it: seen from `seenFrom`, the
// demand's lines named, the frame's lines as drawn.
std::shared_ptr<const OutlineFrameSeen> SeenFrame(int game, std::string seenFrom, const WallDemand& demand,
                                                  const host::FrameRecord& frame);

class OutlineCheck : public Check {
public:
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
    static constexpr MetricName kFramesJudged = Counted("frames_judged", "frames whose outlines were judged");
    // Every outline violation of the run, the goal replay's and match gap's among them.
    static constexpr MetricName kMismatches = ViolationsOf(Violation::Kind::Outline, "outline_mismatches");
    static constexpr MetricName kMetrics[] = {kFramesJudged, kMismatches};
    std::vector<Metric> Metrics() const override { return {{kFramesJudged, framesJudged_}}; }

private:
    void JudgeWalls(SimulatedMatch& match, int game, const GameWallFrames& frames, const std::string& when);
    // Judges one frame of `game` (from 0); each fault a finding named `name`, ending with `when`,
    // with the frame seen from `seenFrom` for its picture.
    void JudgeFrame(int game, const std::string& name, std::string seenFrom, const WallDemand& demand,
                    const host::FrameRecord& frame, const std::string& when);

    int framesJudged_ = 0;
};

}  // namespace sim
