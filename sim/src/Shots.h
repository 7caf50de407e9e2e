#pragma once
// Shots at the back walls: where they are aimed and how fast the ball must go.
#include <cstdint>
#include <random>
#include <string>

#include "GoalMessages.h"
#include "quorvel/ValueTypes.h"

namespace sim {

enum class Aim {
    RelocatedGoal,  // inside the relocated goal the match host holds
    GoalMouth,      // inside the game's own goal mouth, outside the relocated goal
    Wall,           // elsewhere on the back wall
    EdgeInside,     // a few units inside one edge of the relocated goal
    EdgeOutside,    // a few units outside one edge of the relocated goal
};
const char* AimName(Aim aim);

enum class Edge { Left, Right, Bottom, Top };
const char* EdgeName(Edge edge);

// How far inside or outside an edge a boundary shot crosses the plane.
inline constexpr float kEdgeOffset = 4.0f;

struct Shot {
    int end = 1;       // +1: the positive-Y back wall, -1: the negative-Y one
    Aim aim = Aim::Wall;
    Edge edge = Edge::Left;  // EdgeInside, EdgeOutside
    Vector target;     // where the ball's centre is meant to cross the plane
    Vector start;
    Vector velocity;
};

// The plane shots aim at: the goal plane where the ball can reach it from midfield, else just in
// front of the arena's back wall.
float AimPlane(int backWall);

// Draws shots with the simulator's own random engine. Each shot draws from a stream of its own,
// which depends only on the seed and the shot's place (BeginShot), and its aim follows from that
// place too, so a seed repeats every shot's end and aim however many draws an earlier shot took
// and however early a goal ended an earlier kickoff.
class ShotPlanner {
public:
    // `shotsPerKickoff`: the most shots a kickoff takes, which places shots in the run.
    ShotPlanner(std::uint32_t seed, int shotsPerKickoff)
        : seed_(seed), shotsPerKickoff_(shotsPerKickoff), engine_(seed) {}

    // The draws that follow are those of shot `shot` of kickoff `kickoff` (both from 1).
    void BeginShot(int kickoff, int shot);

    // The shot at the place BeginShot set, against the goals the match host holds. Aims cycle over
    // the places of the run, as if every kickoff took all its shots: the wall, the goal mouth, just
    // outside an edge of the relocated goal, just inside it, and the relocated goal; the edge moves
    // on at every pair. A relocated goal at a switched-off end is replaced by the goal mouth.
    Shot Next(const HeldGoals& hostGoals, int backWall);
    // A shot at the back wall of `end` (+1 or -1) aimed as asked, with the same fallback; edge shots
    // take the next edge. A goal-mouth shot whose mouth the relocated goal covers goes high at the
    // wall instead, and is aimed at the wall.
    Shot Aimed(Aim aim, int end, const HeldGoals& hostGoals, int backWall);

private:
    float Uniform(float low, float high);
    Vector TargetFor(Aim aim, const HeldEnd& goal, float y);
    Shot EdgeShot(Shot shot, const HeldEnd& goal, float plane);

    std::uint32_t seed_;
    int shotsPerKickoff_;
    std::mt19937 engine_;
    std::uint64_t place_ = 0;  // the shot's place in the run, from 0
    int edgePairs_ = 0;
};

}  // namespace sim
