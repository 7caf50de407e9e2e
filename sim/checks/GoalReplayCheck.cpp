#include "checks/GoalReplayCheck.h"

#include "checks/GoalProbes.h"
#include "checks/OutlineJudge.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

constexpr const char* kWhile = "while the goal's replay is shown";

}  // namespace

void GoalReplayCheck::OnCountdown(SimulatedMatch& match, int) {
    goalsAtCountdown_ = match.authority().Goals().size();
}

void GoalReplayCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd&) {
    if (match.authority().Goals().size() <= goalsAtCountdown_) return;
    const DeliveredGoals& delivered = match.delivered();
    for (int game = 0; game < match.GameCount(); ++game) {
        host::Host& host = match.game(game);
        host.world().SetInReplay(true);
        const std::string name = "game " + std::to_string(game + 1);
        const ProbeResult probed = ProbeWhereNothingActs(host, delivered.Held(game), kWhile);
        if (!probed.wrong.empty()) {
            std::string what = name + ": " + probed.wrong.front();
            if (probed.wrong.size() > 1)
                what += " (and at " + std::to_string(probed.wrong.size() - 1) + " more of its probes)";
            Found(Violation::Kind::Probe, std::move(what));
        }
        const GameWallFrames walls = RenderWalls(host);
        if (walls.readable) {
            for (int end : {-1, 1}) {
                const host::FrameRecord& frame = walls.Facing(end);
                WallDemand nothing;
                nothing.wallEnd = end;
                nothing.canvas = frame.size;
                nothing.settings = walls.settings;
                nothing.whyNothing = "the goal's replay is being shown";
                for (std::string& wrong : JudgeOutlineFrame(name, nothing, frame.lines))
                    Found(Violation::Kind::Outline, std::move(wrong));
            }
        }
        host.world().SetInReplay(false);
    }
}

}  // namespace sim
