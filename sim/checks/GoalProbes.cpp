// Probes every game's goals at both ends and compares what its hooks do with the ball rule.
#include "checks/GoalProbes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "checks/BallRuleJudge.h"
#include "host/Host.h"
#include "host/world/World.h"
#include "match/WallView.h"
#include "model/Ends.h"
#include "model/GoalGeometry.h"

namespace sim {

namespace {

// A returned ball is recognised by exact equality with this speed's negative: 1000 outward at the
// positive end must come back as exactly -1000, and -1000 at the other end as 1000.
constexpr float kProbeSpeed = 1000.0f;
// Compared with a whole console line, so a line with more text before or after it is not counted.
constexpr const char* kWithinGoalLine = "within goal";

// What the hooks did with one placed ball.
struct Seen {
    int velocitiesAsked = 0;  // SetVelocity calls (taken by the match host, ignored by a client)
    Vector lastAsked;
    int goals = 0;
    int withinGoalLines = 0;
};

// Learns what the hooks did from differences: the goal count and the console's line total are read
// before and after the inputs, and the event list is emptied first so that earlier events are not
// counted as this probe's.
Seen Probe(host::Host& game, const Vector& at, const Vector& velocity) {
    host::World& world = game.world();
    const Vector ballAt = world.BallLocation();
    const Vector ballVelocity = world.BallVelocity();
    const std::size_t goalsBefore = world.Goals().size();
    const std::uint64_t linesBefore = game.console().TotalLines();
    world.ClearEvents();
    world.PlaceBall(at);
    world.SetBallVelocity(velocity);
    game.FireCarInputs();

    Seen seen;
    for (const host::WorldEvent& event : world.Events()) {
        if (event.kind == host::WorldEventKind::VelocitySet ||
            event.kind == host::WorldEventKind::VelocityIgnored) {
            ++seen.velocitiesAsked;
            seen.lastAsked = event.velocity;
        }
    }
    seen.goals = static_cast<int>(world.Goals().size() - goalsBefore);
    // New lines sit at the back of the buffer, so they are read backwards from its end. The walk
    // also stops at the buffer's size, in case the total grew by more than the buffer holds. With
    // 3 new lines in a buffer of 10, indexes 9, 8 and 7 are read.
    const std::uint64_t newLines = game.console().TotalLines() - linesBefore;
    const auto& lines = game.console().Lines();
    for (std::uint64_t i = 0; i < newLines && i < lines.size(); ++i)
        if (lines[lines.size() - 1 - i] == kWithinGoalLine) ++seen.withinGoalLines;
    world.ClearEvents();
    // After a counted goal nothing is put back, so the next probe saves and restores whatever ball
    // that goal left.
    if (seen.goals == 0) {
        world.PlaceBall(ballAt);
        world.SetBallVelocity(ballVelocity);
    }
    return seen;
}

struct Point {
    Vector at;
    std::string label;
};

// What the hooks did with a ball, in the events file's words: "counted a goal", "sent back by 2 of
// 3 cars' inputs, found inside the relocated goal by 1 of 3 cars", "nothing". `cars`: 0 for the
// match host's game, whose ball takes one velocity whatever the cars.
std::string OutcomeOf(const Seen& seen, const Vector& outward, int cars) {
    if (seen.goals > 0) return "counted a goal";
    std::string out;
    if (seen.velocitiesAsked > 0) {
        out = seen.lastAsked.Y == -outward.Y ? "sent back" : "sent other than back";
        if (cars > 0 && seen.velocitiesAsked != cars)
            out += " by " + std::to_string(seen.velocitiesAsked) + " of " + std::to_string(cars) + " cars' inputs";
    }
    if (seen.withinGoalLines > 0)
        out += (out.empty() ? "" : ", ") + std::string("found inside the relocated goal by ") +
               std::to_string(seen.withinGoalLines) + (cars > 0 ? " of " + std::to_string(cars) : "") + " cars";
    return out.empty() ? "nothing" : out;
}

FailedProbe Failed(int end, const Point& point, std::string expected, std::string outcome) {
    FailedProbe failed;
    failed.end = EndOf(end).key;
    failed.point = point.label;
    failed.at = {point.at.X, point.at.Y, point.at.Z};
    failed.expected = std::move(expected);
    failed.outcome = std::move(outcome);
    return failed;
}

// The points of one end: each edge exactly and half a unit either side, and the centre.
std::vector<Point> PointsOf(const HeldEnd& goal, float y, bool insideToo) {
    static constexpr Edge kEdges[] = {Edge::Left, Edge::Right, Edge::Bottom, Edge::Top};
    std::vector<Point> points;
    // With the inside points, four edges at three offsets plus the centre make 13 points; without
    // them, two offsets make 8. The points exactly on an edge stay in both lists, because only
    // strictly inside counts as in the goal.
    for (Edge edge : kEdges) {
        for (float outward : {0.0f, kEdgeOffset, -kEdgeOffset}) {
            if (outward < 0.0f && !insideToo) continue;
            // The goal's x and z fix the point within the plane; its depth is filled in on the
            // next line.
            Vector at = EdgePoint(goal.x, goal.z, edge, outward);
            at.Y = y;
            const char* where = outward == 0.0f ? "on" : outward > 0.0f ? "half a unit outside" : "half a unit inside";
            points.push_back({at, std::string(where) + " its " + EdgeName(edge) + " edge"});
        }
    }
    if (insideToo) points.push_back({{static_cast<float>(goal.x), y, static_cast<float>(goal.z)}, "at its centre"});
    return points;
}

// What the match host's hooks must do with a ball at `at` moving along Y at `speedY`: each car's
// input applies the rule to the ball as the cars before it left it, the positive-Y end first. At a
// back wall above 0 one rebound ends it; at 0 and below a ball between the planes is past both, so
// the next car's input may find it past the other end's plane moving outward and act there too.
struct HostRule {
    int goalEnd = 0;       // the end whose goal counts (0: none)
    int velocitiesSet = 0;
    float speedY = 0.0f;   // the Y velocity the last of them set
};

HostRule MatchHostRule(const HeldGoals& held, float plane, float minusPlane, const Vector& at, float speedY, int cars) {
    HostRule rule;
    rule.speedY = speedY;
    for (int car = 0; car < cars; ++car) {
        const int end = at.Y > plane && rule.speedY > 0.0f ? 1 : at.Y < minusPlane && rule.speedY < 0.0f ? -1 : 0;
        if (end == 0 || !held.AtEnd(end).on) continue;
        if (StrictlyInsideRelocatedGoal(held.AtEnd(end).x, held.AtEnd(end).z, at)) {
            rule.goalEnd = end;
            break;
        }
        rule.speedY = -rule.speedY;
        ++rule.velocitiesSet;
    }
    return rule;
}

}  // namespace

ProbeResult ProbeGoals(host::Host& game, const HeldGoals& held, bool takesPart) {
    ProbeResult result;
    host::World& world = game.world();
    const std::optional<int> back = ModuleBackWall(game);
    if (!back || !world.HasMatch()) return result;
    const bool runsMatch = world.RunsMatch();
    // A parked ball takes no velocity: the match host shows nothing until the next kickoff.
    if (runsMatch && world.AwaitingKickoff()) return result;
    const int cars = static_cast<int>(world.PlayerIds().size());
    const float plane = static_cast<float>(*back);
    const float minusPlane = static_cast<float>(-std::int64_t{*back});

    for (int end : {1, -1}) {
        const HeldEnd& goal = held.AtEnd(end);
        const bool acts = takesPart && goal.on;
        const float planeY = end > 0 ? plane : minusPlane;
        // Strictly past the plane by the least a float can be, outward of the end whichever side of
        // the centre its plane stands on: at 0 and below the positive-Y end's plane lies at or past
        // the negative-Y one, and a ball moving outward still meets one end's test only.
        const float y = std::nextafter(planeY, end * std::numeric_limits<float>::infinity());
        const Vector outward{0.0f, end * kProbeSpeed, 0.0f};
        for (const Point& point : PointsOf(goal, y, !runsMatch)) {
            HostRule hostRule;
            if (runsMatch && acts) {
                hostRule = MatchHostRule(held, plane, minusPlane, point.at, outward.Y, cars);
                // A goal would count for real; at 0 and below a point outside this end's goal may
                // be sent back into the other end's (the run's shots judge those).
                if (hostRule.goalEnd != 0) continue;
            }
            ++result.probes;
            const Seen seen = Probe(game, point.at, outward);
            const bool inside = StrictlyInsideRelocatedGoal(goal.x, goal.z, point.at);
            std::string wrong;
            std::string expected;
            // Worded only for a finding: formatting every probed point cost a sixth of a run.
            const auto where = [&] {
                return std::string("a ball just past the ") + EndOf(end).axis + " plane " + point.label + " " +
                       DescribePoint(point.at);
            };
            if (!acts) {
                expected = "nothing";
                if (seen.velocitiesAsked > 0 || seen.goals > 0)
                    wrong = where() + (seen.goals > 0 ? " counted a goal" : " was sent back") +
                            (takesPart ? ", but its delivered messages switch that end off"
                                       : ", but its plugin takes no part in this match");
            } else if (runsMatch) {
                // Only points where no goal may count are probed here.
                expected = hostRule.velocitiesSet == 1
                               ? "sent back"
                               : "sent back by " + std::to_string(hostRule.velocitiesSet) + " cars' inputs in turn";
                if (seen.goals > 0)
                    wrong = where() + " counted a goal, outside the relocated goal its delivered messages give it";
                else if (seen.velocitiesAsked != hostRule.velocitiesSet || seen.lastAsked.Y != hostRule.speedY)
                    wrong = where() + (hostRule.velocitiesSet == 1 ? " was not sent back"
                                                                   : " was not sent back by each car's input in turn");
            } else {
                const int withinWanted = inside ? cars : 0;
                expected = std::string("sent back by every car's input, ") +
                           (inside ? "found inside the relocated goal by every car" : "not found inside");
                if (seen.velocitiesAsked != cars || seen.lastAsked.Y != -outward.Y)
                    wrong = where() + " was not sent back by every car's input";
                else if (seen.withinGoalLines != withinWanted)
                    wrong = where() + (inside ? " was not found inside the relocated goal"
                                            : " was found inside the relocated goal") +
                            " its delivered messages give it";
            }
            if (!wrong.empty()) {
                result.wrong.push_back(wrong);
                result.failed.push_back(Failed(end, point, std::move(expected),
                                               OutcomeOf(seen, outward, runsMatch ? 0 : cars)));
            }
        }
    }
    return result;
}

ProbeResult ProbeWhereNothingActs(host::Host& game, const HeldGoals& held, const std::string& context) {
    ProbeResult result;
    const std::optional<int> back = ModuleBackWall(game);
    if (!back || !game.world().HasMatch()) return result;
    const float plane = static_cast<float>(*back);
    const float minusPlane = static_cast<float>(-std::int64_t{*back});
    const int cars = game.world().RunsMatch() ? 0 : static_cast<int>(game.world().PlayerIds().size());
    for (int end : {1, -1}) {
        const float planeY = end > 0 ? plane : minusPlane;
        const float y = std::nextafter(planeY, end * std::numeric_limits<float>::infinity());
        const Vector outward{0.0f, end * kProbeSpeed, 0.0f};
        for (const Point& point : PointsOf(held.AtEnd(end), y, true)) {
            ++result.probes;
            const Seen seen = Probe(game, point.at, outward);
            if (seen.velocitiesAsked == 0 && seen.goals == 0 && seen.withinGoalLines == 0) continue;
            const char* did = seen.goals > 0            ? " counted a goal"
                              : seen.velocitiesAsked > 0 ? " was sent back"
                                                         : " was found inside the relocated goal";
            result.wrong.push_back(std::string("a ball just past the ") + EndOf(end).axis + " plane " + point.label +
                                   " " + DescribePoint(point.at) + did + " " + context);
            result.failed.push_back(Failed(end, point, "nothing " + context, OutcomeOf(seen, outward, cars)));
        }
    }
    return result;
}

}  // namespace sim
