/*
 * Builds caption text from kickoff and shot records, one string per line, without drawing
 * anything. Both caption functions open with GameLine and fill in the rest through small
 * formatting helpers.
 */
#include "pictures/Caption.h"

#include <cstdio>

#include "model/Ends.h"
#include "options/Wording.h"

namespace sim {

namespace {

// "(x, z)" in whole units.
std::string Point2(double x, double z) {
    // The values are rounded, not cut: -600.4 and 320.6 give "(-600, 321)".
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", x, z);
    return text;
}

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

// The coordinates of a goal that is switched off are not used.
std::string SpotOf(const HeldEnd& goal) {
    if (!goal.on) return "switched off";
    return "relocated goal around " + Point2(goal.x, goal.z);
}

}  // namespace

// `game` counts from 0 but is shown from 1: game 1 of 3 reads "Game 2 of 3" and is a client's.
std::string GameLine(int game, int gameCount) {
    std::string line = "Game " + std::to_string(game + 1) + " of " + std::to_string(gameCount) + ": ";
    if (game == 0) return line + "the match host's game (draws the goal spots, scores the goals)";
    return line + "an online client's game; its team switches follow the match host";
}

std::vector<std::string> KickoffCaption(int game, int gameCount, const KickoffRecord& kickoff) {
    std::vector<std::string> lines{
        GameLine(game, gameCount),
        "Kickoff " + std::to_string(kickoff.number) + " (t = " + Seconds(kickoff.time) +
            "), after the relay delivered the spots",
        "Both ends, seen from behind blue's goal (-Y): the near wall is blue's goal (-Y), the far "
        "wall orange's goal (+Y)"};
    // The record may hold fewer entries than there are games; the caption then has three lines
    // instead of four. The cast also turns a negative index into a huge one, which fails this
    // test.
    if (static_cast<size_t>(game) < kickoff.held.size()) {
        const HeldGoals& goals = kickoff.held[static_cast<size_t>(game)];
        lines.push_back("Held here: blue's goal (-Y) " + SpotOf(goals.negativeY) +
                        "; orange's goal (+Y) " + SpotOf(goals.positiveY));
    }
    return lines;
}

std::vector<std::string> ShotCaption(int gameCount, const ShotRecord& shot) {
    const Shot& planned = shot.shot;
    // The game is fixed at 0, the match host's. The word "cyan" is plain text here, so a change to
    // kBallPathColour needs a change to this line as well.
    return {GameLine(0, gameCount),
            "Kickoff " + std::to_string(shot.kickoff) + ", shot " + std::to_string(shot.number) +
                ": at " + TeamGoalName(planned.end) + ", seen from behind the kick; that end is " +
                (shot.endSwitchedOn ? "switched on" : "switched off"),
            std::string("Aimed at the ") + AimName(planned.aim) + " " +
                Point2(planned.target.X, planned.target.Z),
            std::string("Outcome: ") + OutcomeName(shot.outcome) + " at " + DescribePoint(shot.ball) +
                "; the cyan line is the ball's path from the kick"};
}

}  // namespace sim
