#include "pictures/Caption.h"

#include <cmath>
#include <cstdio>

#include "common/Wording.h"
#include "model/Ends.h"
#include "model/GoalGeometry.h"
#include "run/Shots.h"

namespace sim {

namespace {

// A coordinate as the report writes it: in whole units, or to the half unit where it lies on one
// (an edge shot's aim lies half a unit either side of the edge: 689.5 and 690.5 are two shots).
std::string Coordinate(double v) {
    char text[32];
    std::snprintf(text, sizeof text, std::floor(v * 2.0) == v * 2.0 && std::floor(v) != v ? "%.1f" : "%.0f", v);
    return text;
}

// "(x, z)".
std::string Point2(double x, double z) { return "(" + Coordinate(x) + ", " + Coordinate(z) + ")"; }

// "(x, y, z)".
std::string Point3(const Vector& v) {
    return "(" + Coordinate(v.X) + ", " + Coordinate(v.Y) + ", " + Coordinate(v.Z) + ")";
}

// How the shot was aimed: "at the relocated goal (-969, 609)", "half a unit outside the relocated
// goal's low-X edge, at (689.5, 1026)".
std::string AimWords(const Shot& planned) {
    const std::string at = Point2(planned.target.X, planned.target.Z);
    const std::string edge = std::string("the relocated goal's ") + EdgeName(planned.edge) + " edge, at " + at;
    switch (planned.aim) {
        case Aim::EdgeOn: return "on " + edge;
        case Aim::EdgeOutside: return "half a unit outside " + edge;
        case Aim::EdgeInside: return "half a unit inside " + edge;
        case Aim::RelocatedGoal:
        case Aim::GoalMouth:
        case Aim::Wall: break;
    }
    return std::string("at the ") + AimName(planned.aim) + " " + at;
}

// Below this run-up from the kick to the aim, the ball's path is too short to show in a shot
// picture: an edge shot is kicked a few units in front of the plane, straight at it.
constexpr double kShortestPathShown = 100.0;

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
    const double runUp = std::hypot(static_cast<double>(planned.target.X - planned.start.X),
                                    static_cast<double>(planned.target.Y - planned.start.Y),
                                    static_cast<double>(planned.target.Z - planned.start.Z));
    const std::string path = runUp >= kShortestPathShown
                                 ? "; the cyan line is the ball's path from the kick"
                                 : "; kicked " + Coordinate(std::round(runUp)) +
                                       " units in front of its aim, too short a path to show";
    return {GameLine(0, gameCount),
            "Kickoff " + std::to_string(shot.kickoff) + ", shot " + std::to_string(shot.number) +
                ": at " + TeamGoalName(planned.end) + ", seen from behind the kick; that end is " +
                (shot.endSwitchedOn ? "switched on" : "switched off"),
            "Aimed " + AimWords(planned),
            std::string("Outcome: ") + OutcomeName(shot.outcome) + " at " + Point3(shot.ball) + path};
}

}  // namespace sim
