/*
 * Judges drawn outlines at two moments: after a setting change, from wall frames rendered on the
 * spot, and at a kickoff's end, from the frames handed over with it. Both go through JudgeWalls;
 * the kickoff's end then judges each drawn view under its own camera. A view is judged by the
 * settings read with the same game's wall frames, so a game whose walls are unreadable has no view
 * judged.
 */
#include "checks/OutlineCheck.h"

#include "checks/OutlineJudge.h"
#include "host/view/Projection.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

std::string GameName(int game) { return "game " + std::to_string(game + 1); }

// The end of the wall a camera faces more: the one its forward axis points to.
int FacedEnd(const host::CameraPose& camera) { return host::CameraAxesOf(camera.rotation).forward[1] >= 0.0 ? 1 : -1; }

}  // namespace

void OutlineCheck::JudgeWalls(SimulatedMatch& match, int game, const GameWallFrames& frames, const std::string& when) {
    if (!frames.readable) return;
    // One frame for each wall, counted only once they are known to be readable.
    framesJudged_ += 2;
    const DeliveredGoals& delivered = match.delivered();
    for (std::string& wrong : JudgeGameWalls(GameName(game), frames, delivered.Held(game), delivered.Acts(game)))
        Found(Violation::Kind::Outline, std::move(wrong) + when);
}

void OutlineCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    JudgeWalls(match, change.game, RenderWalls(match.game(change.game)), " (the tick after " + change.how + ")");
}

void OutlineCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) {
    const DeliveredGoals& delivered = match.delivered();
    for (int game = 0; game < match.GameCount(); ++game) {
        // There must be an entry here for each game, while the views may be fewer: a game past
        // their end is judged by its walls alone.
        const GameWallFrames& walls = end.games[static_cast<size_t>(game)];
        JudgeWalls(match, game, walls, "");
        if (!walls.readable || static_cast<size_t>(game) >= end.views.size()) continue;
        for (const KickoffEnd::View& view : end.views[static_cast<size_t>(game)]) {
            ++framesJudged_;
            const host::FrameRecord& frame = view.frame;
            // The faced end picks only the wall named in a sentence and the reason for drawing
            // nothing; the expected lines come from both goals. A reason kept beside expected
            // lines would have leftover lines reported as if nothing might be drawn.
            WallDemand demand = DemandAt(FacedEnd(frame.camera), walls.settings, delivered.Held(game),
                                         delivered.Acts(game), frame.camera, frame.size);
            // A view may hold both goals: one switched off leaves the other's lines to draw.
            if (!demand.lines.empty()) demand.whyNothing.clear();
            for (std::string& wrong : JudgeOutlineFrame(GameName(game) + " seen " + view.from, demand, frame.lines))
                Found(Violation::Kind::Outline, std::move(wrong));
        }
    }
}

}  // namespace sim
