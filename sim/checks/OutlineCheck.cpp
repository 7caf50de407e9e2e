/*
 * Turns rendered frames into outline findings. For each frame it builds a demand, the lines the
 * game must draw given its delivered goals and settings, and JudgeFrame has the drawn lines
 * compared with it. Wall frames pass through JudgeWalls in pairs, at a kickoff's end and after a
 * setting change, while drawn views are judged singly at the kickoff's end. Each fault becomes a
 * finding that carries the frame for its picture.
 */
#include "checks/OutlineCheck.h"

#include <memory>

#include "checks/OutlineEvidence.h"
#include "checks/OutlineJudge.h"
#include "host/view/Projection.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

std::string GameName(int game) { return "game " + std::to_string(game + 1); }

// The end of the wall a camera faces more: the one its forward axis points to.
int FacedEnd(const host::CameraPose& camera) { return host::CameraAxesOf(camera.rotation).forward[1] >= 0.0 ? 1 : -1; }

}  // namespace

// Expected and drawn lines keep the order they have in the demand and the frame, because
// OutlineEvidence refers to them by index: a fault with expected 2 means the third entry here.
std::shared_ptr<const OutlineFrameSeen> SeenFrame(int game, std::string seenFrom, const WallDemand& demand,
                                                  const host::FrameRecord& frame) {
    auto seen = std::make_shared<OutlineFrameSeen>();
    seen->game = game + 1;
    seen->seenFrom = std::move(seenFrom);
    seen->camera = frame.camera;
    seen->canvas = frame.size;
    const int sliceLines = SliceLineCount(demand.settings.numSlices);
    for (const ExpectedLine& line : demand.lines)
        seen->expected.push_back({line.start, line.stop, PartName(line.part, line.slice, sliceLines) + " of the " + GoalName(line.end)});
    seen->drawn = frame.lines;
    return seen;
}

void OutlineCheck::JudgeFrame(int game, const std::string& name, std::string seenFrom, const WallDemand& demand,
                              const host::FrameRecord& frame, const std::string& when) {
    const std::vector<OutlineFault> faults = JudgeOutlineFaults(name, demand, frame.lines);
    if (faults.empty()) return;
    // Built only once there is a fault, then shared by the findings of this frame, so its lines
    // are not copied for each one.
    const std::shared_ptr<const OutlineFrameSeen> seen = SeenFrame(game, std::move(seenFrom), demand, frame);
    for (const OutlineFault& fault : faults) {
        Finding finding{Violation::Kind::Outline, fault.what + when};
        finding.outline = std::make_shared<const OutlineEvidence>(OutlineEvidence{seen, fault.expected, fault.drawn});
        Found(std::move(finding));
    }
}

void OutlineCheck::JudgeWalls(SimulatedMatch& match, int game, const GameWallFrames& frames, const std::string& when) {
    if (!frames.readable) return;
    // Counted after the readable test, so a game whose walls could not be read adds nothing to the
    // total.
    framesJudged_ += 2;
    const DeliveredGoals& delivered = match.delivered();
    for (int end : {-1, 1}) {
        const host::FrameRecord& frame = frames.Facing(end);
        const WallDemand demand =
            DemandAt(end, frames.settings, delivered.Held(game), delivered.Acts(game), frame.camera, frame.size);
        JudgeFrame(game, GameName(game), "facing the back wall of " + GoalName(end), demand, frame, when);
    }
}

// Renders anew, and only the game whose setting changed, so that the demand uses the settings in
// force now.
void OutlineCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    JudgeWalls(match, change.game, RenderWalls(match.game(change.game)), " (the tick after " + change.how + ")");
}

void OutlineCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) {
    const DeliveredGoals& delivered = match.delivered();
    for (int game = 0; game < match.GameCount(); ++game) {
        const GameWallFrames& walls = end.games[static_cast<size_t>(game)];
        JudgeWalls(match, game, walls, "");
        // The drawn views look at the planes one at a time.
        if (!walls.oneAtATime || static_cast<size_t>(game) >= end.views.size()) continue;
        for (const KickoffEnd::View& view : end.views[static_cast<size_t>(game)]) {
            ++framesJudged_;
            const host::FrameRecord& frame = view.frame;
            // The faced end only chooses the wall named in a fault and the reason for drawing
            // nothing; the demand itself covers both goals. A camera looking exactly along the
            // wall, with forward Y at 0, counts as facing the positive end.
            WallDemand demand = DemandAt(FacedEnd(frame.camera), walls.settings, delivered.Held(game),
                                         delivered.Acts(game), frame.camera, frame.size);
            // A view may hold both goals: one switched off leaves the other's lines to draw.
            if (!demand.lines.empty()) demand.whyNothing.clear();
            // The view is already part of the name that opens each sentence, so nothing is added
            // at its end.
            JudgeFrame(game, GameName(game) + " seen " + view.from, "seen " + view.from, demand, frame, "");
        }
    }
}

}  // namespace sim
