/*
 * Builds a JSON value for what an observer call reports and appends its compact dump plus a
 * newline to one stream, opened in the constructor and kept until the log is destroyed. The small
 * helpers in the unnamed namespace fix the shape of points, goals and relay counters, so that the
 * same thing looks the same in different records. Lines follow the order of the calls, which lets
 * a reader rebuild the run by reading from top to bottom.
 */
#include "EventLog.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "SimulatedMatch.h"

namespace sim {

namespace {

using nlohmann::json;

json Point(const Vector& v) { return json::array({v.X, v.Y, v.Z}); }

// The coordinates are left out for a goal that is not drawn, so a reader must look at "drawn"
// before asking for "x" or "z".
json Goal(const SightedGoal& goal) {
    json out = {{"drawn", goal.drawn}};
    if (goal.drawn) {
        out["x"] = goal.x;
        out["z"] = goal.z;
    }
    return out;
}

json Relay(const host::RelayCounters& c) {
    return {{"sent", c.sent},         {"delivered", c.delivered}, {"dropped", c.dropped},
            {"duplicated", c.duplicated}, {"reordered", c.reordered}, {"delayed", c.delayed}};
}

}  // namespace

// Opening truncates, so an earlier log at the same path is emptied as soon as the observer is
// made, not at the first event.
EventLog::EventLog(const std::string& path) : out_(path, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the event file " + path);
}

void EventLog::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) {
    // Starts as an array rather than a default json, which would be written as null when the games
    // were not sighted and the list is empty.
    json games = json::array();
    for (size_t i = 0; i < kickoff.games.size(); ++i) {
        games.push_back({{"game", i + 1},
                         {"role", i == 0 ? "host" : "client"},
                         {"negative_y", Goal(kickoff.games[i].negativeY)},
                         {"positive_y", Goal(kickoff.games[i].positiveY)}});
    }
    // A kickoff gives two lines, this one and the delivery line after it, tied together by the
    // kickoff number.
    out_ << json{{"event", "kickoff"}, {"kickoff", kickoff.number}, {"time", kickoff.time},
                 {"sighted", kickoff.sighted}, {"games", games}, {"agree", kickoff.agree}}
                .dump()
         << '\n';
    out_ << json{{"event", "delivery"}, {"kickoff", kickoff.number}, {"ticks", kickoff.deliveryTicks},
                 {"relay", Relay(kickoff.relay)}}
                .dump()
         << '\n';
}

void EventLog::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    out_ << json{{"event", "shot"},
                 {"kickoff", shot.kickoff},
                 {"shot", shot.number},
                 {"end", shot.shot.end > 0 ? "positive_y" : "negative_y"},
                 {"aim", AimName(shot.shot.aim)},
                 {"target", Point(shot.shot.target)},
                 {"start", Point(shot.shot.start)},
                 {"velocity", Point(shot.shot.velocity)},
                 {"end_switched_on", shot.endSwitchedOn}}
                .dump()
         << '\n';
}

void EventLog::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    json out = {{"event", "outcome"},      {"kickoff", shot.kickoff},
                {"shot", shot.number},     {"outcome", OutcomeKey(shot.outcome)},
                {"ball", Point(shot.ball)}, {"time", shot.time},
                {"end_switched_on", shot.endSwitchedOn}};
    // A negative index means no goal object was scored, and the key is then absent rather than
    // written as -1.
    if (shot.goalIndex >= 0) out["goal_object"] = shot.goalIndex;
    out_ << out.dump() << '\n';
}

// The text is free-form, but dump escapes quotes and line breaks in it, so a violation still takes
// exactly one line.
void EventLog::OnViolation(const Violation& violation) {
    out_ << json{{"event", "violation"}, {"kickoff", violation.kickoff}, {"shot", violation.shot},
                 {"what", violation.what}}
                .dump()
         << '\n';
}

void EventLog::OnFinish(SimulatedMatch&, const Totals& totals) {
    json outcomes;
    for (int i = 0; i < 5; ++i) outcomes[OutcomeKey(static_cast<Outcome>(i))] = totals.outcomes[i];
    out_ << json{{"event", "summary"},
                 {"kickoffs", totals.kickoffs},
                 {"shots", totals.shots},
                 {"outcomes", outcomes},
                 {"kickoffs_in_disagreement", totals.kickoffsInDisagreement},
                 {"violations", totals.violations},
                 {"relay", Relay(totals.relay)},
                 {"simulated_seconds", totals.simulatedSeconds}}
                .dump()
         << '\n';
    out_.flush();
}

}  // namespace sim
