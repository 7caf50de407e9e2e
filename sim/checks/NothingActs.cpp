// A game that must do nothing: its probes at both ends and its frames facing both walls.
#include "checks/NothingActs.h"

#include <memory>

#include "checks/GoalProbes.h"
#include "checks/OutlineCheck.h"
#include "checks/OutlineJudge.h"
#include "match/SimulatedMatch.h"

namespace sim {

// The caller puts the game into the state to be judged and ends that state afterwards; nothing
// here does either. Wrong probes are gathered into one finding, while each outline fault becomes a
// finding of its own.
std::vector<Check::Finding> JudgeNothingActs(SimulatedMatch& match, int game, const std::string& context,
                                             const std::string& whyNothing) {
    std::vector<Check::Finding> found;
    host::Host& host = match.game(game);
    const std::string name = "game " + std::to_string(game + 1);
    const ProbeResult probed = ProbeWhereNothingActs(host, match.delivered().Held(game), context);
    if (!probed.wrong.empty()) {
        std::string what = name + ": " + probed.wrong.front();
        // With four wrong lines, the sentence quotes the first and adds "and at 3 more"; the
        // finding still carries each failed point.
        if (probed.wrong.size() > 1)
            what += " (and at " + std::to_string(probed.wrong.size() - 1) + " more of its probes)";
        Check::Finding finding{Violation::Kind::Probe, std::move(what)};
        finding.probes = probed.failed;
        for (FailedProbe& failed : finding.probes) failed.game = game + 1;
        found.push_back(std::move(finding));
    }
    const GameWallFrames walls = RenderWalls(host);
    // Without readable frames the probe finding, if there is one, is still returned.
    if (!walls.readable) return found;
    for (int end : {-1, 1}) {
        const host::FrameRecord& frame = walls.Facing(end);
        // The demand lists no lines, so whatever was drawn counts as extra, and a non-empty
        // whyNothing folds those lines into one fault per wall.
        WallDemand nothing;
        nothing.wallEnd = end;
        nothing.canvas = frame.size;
        nothing.settings = walls.settings;
        nothing.whyNothing = whyNothing;
        const std::vector<OutlineFault> faults = JudgeOutlineFaults(name, nothing, frame.lines);
        if (faults.empty()) continue;
        const auto seen = SeenFrame(game, "facing the back wall of " + GoalName(end) + " " + context, nothing, frame);
        for (const OutlineFault& fault : faults) {
            Check::Finding finding{Violation::Kind::Outline, fault.what};
            finding.outline = std::make_shared<const OutlineEvidence>(OutlineEvidence{seen, fault.expected, fault.drawn});
            found.push_back(std::move(finding));
        }
    }
    return found;
}

}  // namespace sim
