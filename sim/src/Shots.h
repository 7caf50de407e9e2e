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
    EdgeOn,         // exactly on one edge of the relocated goal: not strictly inside, sent back
    EdgeOutside,    // half a unit outside that edge: sent back
    EdgeInside,     // half a unit inside that edge: a goal
};
inline bool IsEdgeAim(Aim aim) { return aim == Aim::EdgeOn || aim == Aim::EdgeOutside || aim == Aim::EdgeInside; }
const char* AimName(Aim aim);

enum class Edge { Left, Right, Bottom, Top };
const char* EdgeName(Edge edge);

// How far inside or outside an edge a boundary shot crosses the plane: the goal's size and the
// strictness of its edges are judged to the unit.
inline constexpr float kEdgeOffset = 0.5f;

// The sides of a relocated goal: its spot X ± 893 and Z ± 321.
inline constexpr float kRelocatedHalfWidth = 893.0f;
inline constexpr float kRelocatedHalfHeight = 321.0f;

// The point on `edge` of a relocated goal centred on (x, z), moved `outward` units away from the
// goal (negative: into it), halfway along the edge.
Vector EdgePoint(int x, int z, Edge edge, float outward);

struct Shot {
    int end = 1;       // +1: the positive-Y back wall, -1: the negative-Y one
    Aim aim = Aim::Wall;
    Edge edge = Edge::Left;  // edge aims
    Vector target;     // where the ball's centre is meant to cross the plane
    Vector start;
    Vector velocity;
};

// The plane shots aim at: the goal plane where the ball can reach it from midfield, else just in
// front of the arena's back wall.
float AimPlane(int backWall);

// Draws shots with the simulator's own random engine, so a seed repeats a run's shots.
class ShotPlanner {
public:
    explicit ShotPlanner(std::uint32_t seed) : engine_(seed) {}

    // The next shot of the run, against the goals the match host holds. Aims cycle over the run:
    // exactly on an edge of the relocated goal, half a unit outside it and half a unit inside it
    // (the three at one end, a switched-on one where there is one), then the wall, the goal mouth
    // and the relocated goal; the edge moves on after every three, so that four such rounds see
    // every edge. A relocated goal at a switched-off end is replaced by the goal mouth.
    Shot Next(const HeldGoals& hostGoals, int backWall);
    // A shot at the back wall of `end` (+1 or -1) aimed as asked, with the same fallback; an edge
    // shot inside the edge moves on to the next edge.
    Shot Aimed(Aim aim, int end, const HeldGoals& hostGoals, int backWall);

private:
    float Uniform(float low, float high);
    Vector TargetFor(Aim aim, const HeldEnd& goal, float y);
    Shot EdgeShot(Shot shot, const HeldEnd& goal, float plane);

    std::mt19937 engine_;
    std::uint64_t count_ = 0;
    int edgeRounds_ = 0;
    int edgeEnd_ = 1;  // the end of the current round of edge shots
};

}  // namespace sim
