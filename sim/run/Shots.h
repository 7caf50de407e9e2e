#pragma once
// Shots at the back walls: where they are aimed and how fast the ball must go.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "host/SeededStream.h"
#include "model/GoalGeometry.h"
#include "model/GoalMessages.h"
#include "quorvel/ValueTypes.h"

namespace sim {

struct PlannedShot;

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
std::optional<Aim> AimFromName(const std::string& name);

struct Shot {
    int end = 1;       // +1: the positive-Y back wall, -1: the negative-Y one
    Aim aim = Aim::Wall;
    Edge edge = Edge::Left;  // edge aims
    Vector target;     // where the ball's centre is meant to cross the plane
    Vector start;
    Vector velocity;
};

// The plane shots aim at, as the positive-Y end's Y (the negative-Y end's is its negation): the
// goal plane where the ball can reach it from midfield, else just in front of the arena's back
// wall; at 0 and below the goal plane itself, which then stands at or past the centre, kept a
// little in front of the arena's far wall (a plane behind it is passed by every ball there).
float AimPlane(int backWall);

// Draws shots with the simulator's own random engine. Each shot draws from a stream of its own,
// which depends only on the seed and the shot's place (BeginShot), and its aim follows from that
// place too, so a seed repeats every shot's end and aim however many draws an earlier shot took
// and however early a goal ended an earlier kickoff.
class ShotPlanner {
public:
    explicit ShotPlanner(std::uint32_t seed) : seed_(seed), engine_(seed) {}

    // The draws that follow are those of shot `shot` of kickoff `kickoff` (both from 1).
    void BeginShot(int kickoff, int shot);

    // The shot at the place BeginShot set, against the goals the match host holds. Its aim follows
    // from that place alone: odd kickoffs open with a round at one edge of a relocated goal (exactly
    // on it, half a unit outside, half a unit inside; the three at one end, a switched-on one where
    // there is one), then the wall, the goal mouth and the relocated goal; even kickoffs the other
    // way round. The edge moves on every two kickoffs, so eight kickoffs see every edge. A
    // relocated goal at a switched-off end is replaced by the goal mouth.
    Shot Next(const HeldGoals& hostGoals, int backWall);
    // What Next would take at shot `shot` of kickoff `kickoff`, before the goals are known: its aim,
    // and the end it draws (an edge shot's may move to the other end as it is taken).
    PlannedShot Plan(int kickoff, int shot);
    // The planned shot of kickoff `kickoff`, taken as Next takes it at that place.
    Shot Take(int kickoff, const PlannedShot& planned, const HeldGoals& hostGoals, int backWall);
    // A shot at the back wall of `end` (+1 or -1) aimed as asked, with the same fallback; an edge
    // shot inside the edge moves on to the next edge. A goal-mouth shot whose mouth the relocated
    // goal covers goes high at the wall instead, and is aimed at the wall.
    Shot Aimed(Aim aim, int end, const HeldGoals& hostGoals, int backWall);

private:
    host::SeededStream& ShotStream();
    int EdgeRoundEnd();
    float Uniform(float low, float high);
    Vector TargetFor(Aim aim, const HeldEnd& goal, float y);
    // The aim that shot place BeginShot set takes.
    Aim AimOfPlace() const;
    Shot EdgeShot(Shot shot, const HeldEnd& goal, float plane);

    std::uint32_t seed_;
    host::SeededStream engine_;
    int placeKickoff_ = 1;  // the shot's place, as BeginShot was given it
    int placeShot_ = 1;
    bool shotStreamSeeded_ = true;  // engine_ starts from the seed itself, until BeginShot
    int kickoff_ = 1;  // the shot's place, from 1
    int shot_ = 1;
    int edgeRounds_ = 0;
    int edgeRoundEnd_ = 1;  // the end of this kickoff's round of edge shots, before the switches
    std::optional<int> edgeRoundKickoff_;  // the kickoff edgeRoundEnd_ was drawn for
};

}  // namespace sim
