// The JSON of each record, one object per line, keys in a fixed order.
#include "record/EventLines.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ProgramVersion.h"
#include "model/Ends.h"
#include "record/EventsFormat.h"
#include "record/PlanJson.h"
#include "record/RecordKinds.h"
#include "record/SessionSteps.h"
#include "run/RunChecks.h"

namespace sim {

namespace {

using nlohmann::json;

// The order is X, Y, Z, so a ball at X 0, Y -5120, Z 93 becomes [0.0,-5120.0,93.0].
json Point(const Vector& v) { return json::array({v.X, v.Y, v.Z}); }

// A goal that is not drawn has no place to report, so x and z are left out and a reader must look
// at "drawn" first.
json Drawn(const SightedGoal& goal) {
    json out = {{"drawn", goal.drawn}};
    if (goal.drawn) {
        out["x"] = goal.x;
        out["z"] = goal.z;
    }
    return out;
}

// Unlike Drawn, this writes x and z even when the end is off, so the spot a game still holds stays
// visible.
json Held(const HeldEnd& end) { return {{"on", end.on}, {"x", end.x}, {"z", end.z}}; }

// Per end, by its key, in the table's order.
template <typename PerEnd>
json ByEnd(PerEnd perEnd) {
    // The callback gets the row's sign rather than the row, because that is the number the AtEnd
    // calls in Games take.
    json out = json::object();
    for (const EndRow& end : kEnds) out[end.key] = perEnd(end.sign);
    return out;
}

// Values and names are matched by position alone: CounterValues must give its values in the order
// of kRelayCounterKinds, or counts land under the wrong keys.
json Relay(const host::RelayCounters& c) {
    const RelayCounterValues values = CounterValues(c);
    json out = json::object();
    for (size_t i = 0; i < values.size(); ++i) out[kRelayCounterKinds[i].key] = values[i];
    return out;
}

// The length of `held` decides how many games are listed. Index 0 is the match host and is written
// as game 1, so index 2 becomes game 3 with the role "client".
json Games(const KickoffRecord& kickoff) {
    json games = json::array();
    for (size_t i = 0; i < kickoff.held.size(); ++i) {
        json game = {{"game", i + 1},
                     {"role", i == 0 ? "host" : "client"},
                     {"takes_part", static_cast<bool>(kickoff.takesPart[i])},
                     {"held", ByEnd([&](int end) { return Held(kickoff.held[i].AtEnd(end)); })}};
        // What a game draws may be absent, either because `games` is shorter than `held` or
        // because its entry is empty. The "drawn" key is then missing altogether, which differs
        // from an end whose "drawn" is false.
        if (i < kickoff.games.size() && kickoff.games[i])
            game["drawn"] = ByEnd([&](int end) { return Drawn(kickoff.games[i]->AtEnd(end)); });
        games.push_back(std::move(game));
    }
    return games;
}

// dump without an indent writes no line breaks and escapes those inside strings, so a record stays
// on one line whatever an envelope holds. nlohmann::json sorts keys by name, so the order in which
// the functions here list them does not change the text.
std::string Line(const json& record) { return record.dump() + '\n'; }

// The records written once a message (every delivery to every game) are by far the most: a match
// of many games writes thousands a kickoff, and a JSON object built for each (a map of keys) cost
// a quarter of a whole check suite. These are written flat, key by key in the order an object's
// dump gives (its keys sorted), each value as the library writes it, so a line reads and compares
// exactly as the object's would (tests/sim/RecordKindsTest.cpp holds the two to each other).
class FlatLine {
public:
    FlatLine& Key(const char* key) {
        text_ += text_.empty() ? "{\"" : ",\"";
        text_ += key;
        text_ += "\":";
        return *this;
    }
    FlatLine& Add(const char* key, bool value) {
        Key(key).text_ += value ? "true" : "false";
        return *this;
    }
    FlatLine& Add(const char* key, long long value) {
        Key(key).text_ += std::to_string(value);
        return *this;
    }
    FlatLine& Add(const char* key, std::uint64_t value) {
        Key(key).text_ += std::to_string(value);
        return *this;
    }
    FlatLine& Add(const char* key, double value) {
        Key(key).text_ += json(value).dump();
        return *this;
    }
    FlatLine& Add(const char* key, const std::string& value) {
        Key(key);
        AddString(value);
        return *this;
    }
    std::string Done() { return std::move(text_) + "}\n"; }

private:
    // As the library escapes a string: quote and backslash, the five short escapes, any other
    // control character as \u00xx; anything beyond ASCII is left to the library itself (it checks
    // the UTF-8).
    void AddString(const std::string& value) {
        for (const char c : value)
            if (static_cast<unsigned char>(c) >= 0x80) {
                text_ += json(value).dump();
                return;
            }
        text_ += '"';
        for (const char c : value) {
            switch (c) {
                case '"': text_ += "\\\""; break;
                case '\\': text_ += "\\\\"; break;
                case '\b': text_ += "\\b"; break;
                case '\f': text_ += "\\f"; break;
                case '\n': text_ += "\\n"; break;
                case '\r': text_ += "\\r"; break;
                case '\t': text_ += "\\t"; break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        static const char kHex[] = "0123456789abcdef";
                        text_ += "\\u00";
                        text_ += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                        text_ += kHex[static_cast<unsigned char>(c) & 0xF];
                    } else {
                        text_ += c;
                    }
            }
        }
        text_ += '"';
    }

    std::string text_;
};

}  // namespace

namespace {

// A window session's steps are records of their own, written as each is taken: the header's plan
// is the session's without them, the same whether the session is played live or again.
RunPlan HeadedPlan(RunPlan plan) {
    plan.steps.clear();
    return plan;
}

}  // namespace

std::string HeaderLine(const SimOptions& options, const RunPlan& plan) {
    json values = json::object();
    for (const auto& [name, value] : options.values) values[name] = value;
    return Line({{"event", "header"},
                 {"program", "flitpost-sim"},
                 {"version", kProgramVersion},
                 {"format", kEventsFormat},
                 {"seed", options.seed},
                 {"options", values},
                 {"plan", PlanToJson(HeadedPlan(plan))}});
}

std::string KickoffLine(const KickoffRecord& kickoff) {
    return Line({{"event", RecordName(RecordKind::Kickoff)},
                 {"kickoff", kickoff.number},
                 {"time", kickoff.time},
                 {"faults", kickoff.faultsOn},
                 {"games", Games(kickoff)}});
}

std::string KickoffEndLine(const KickoffRecord& kickoff) {
    return Line({{"event", RecordName(RecordKind::KickoffEnd)},
                 {"kickoff", kickoff.number},
                 {"agree", kickoff.agree()},
                 {"games_disagreeing", kickoff.gamesDisagreeing},
                 {"games_with_stale", kickoff.gamesWithStale},
                 {"stale_messages", kickoff.staleMessages},
                 {"relay", Relay(kickoff.relay)},
                 {"sighted", kickoff.sighted},
                 {"games", Games(kickoff)}});
}

std::string SentLine(const SentMessage& message) {
    return FlatLine()
        .Add("envelope", message.envelope)
        .Add("event", std::string(RecordName(RecordKind::Sent)))
        .Add("game", static_cast<long long>(message.game) + 1)
        .Add("kickoff", static_cast<long long>(message.kickoff))
        .Add("tick", message.tick)
        .Done();
}

std::string MessageLine(const DeliveredMessage& message) {
    FlatLine line;
    line.Add("applied", message.applied)
        .Add("envelope", message.envelope)
        .Add("event", std::string(RecordName(RecordKind::Message)));
    // Only messages forged from a refused sender carry the key (a peer's, from an accepted one, does
    // not), so the lines of a run without forgeries stay as they were.
    if (message.forged) line.Add("forged", true);
    return line.Add("game", static_cast<long long>(message.game) + 1)
        .Add("sender", static_cast<long long>(message.senderPlayerId))
        .Add("sent_in_kickoff", static_cast<long long>(message.sentInKickoff))
        .Add("stale", message.stale)
        .Add("tick", message.tick)
        .Add("time", message.time)
        .Done();
}

std::string ShotLine(const ShotRecord& shot) {
    json out = {{"event", RecordName(RecordKind::Shot)},
                {"kickoff", shot.kickoff},
                {"shot", shot.number},
                {"end", EndOf(shot.shot.end).key},
                {"aim", AimName(shot.shot.aim)},
                {"target", Point(shot.shot.target)},
                {"start", Point(shot.shot.start)},
                {"velocity", Point(shot.shot.velocity)},
                {"end_switched_on", shot.endSwitchedOn}};
    if (IsEdgeAim(shot.shot.aim))
        out["edge"] = EdgeName(shot.shot.edge);
    return Line(out);
}

std::string OutcomeLine(const ShotRecord& shot) {
    json out = {{"event", RecordName(RecordKind::Outcome)},
                {"kickoff", shot.kickoff},
                {"shot", shot.number},
                {"outcome", OutcomeKey(shot.outcome)},
                {"ball", Point(shot.ball)},
                {"time", shot.time},
                {"end_switched_on", shot.endSwitchedOn}};
    if (shot.goalIndex >= 0) out["goal_object"] = shot.goalIndex;
    return Line(out);
}

std::string ViolationLine(const Violation& violation) {
    json out = {{"event", RecordName(RecordKind::Violation)},
                {"kickoff", violation.kickoff},
                {"shot", violation.shot},
                {"kind", KindRow(violation.kind).key},
                {"what", violation.what}};
    // Only a probe violation carries the key, every point that failed in it: the lines of the
    // other kinds stay as they were.
    if (!violation.probes.empty()) {
        json probes = json::array();
        for (const FailedProbe& probe : violation.probes)
            probes.push_back({{"game", probe.game},
                              {"end", probe.end},
                              {"point", probe.point},
                              {"at", json::array({probe.at[0], probe.at[1], probe.at[2]})},
                              {"expected", probe.expected},
                              {"outcome", probe.outcome}});
        out["probes"] = std::move(probes);
    }
    return Line(out);
}

std::string SummaryLine(const Totals& totals) {
    json outcomes;
    for (int i = 0; i < kOutcomeCount; ++i) outcomes[OutcomeKey(static_cast<Outcome>(i))] = totals.outcomes[i];
    json summary{{"event", RecordName(RecordKind::Summary)},
                 {"kickoffs", totals.kickoffs},
                 {"shots", totals.shots},
                 {"outcomes", outcomes},
                 {"kickoffs_in_disagreement", totals.kickoffsInDisagreement},
                 {"disagreements", totals.disagreements},
                 {"stale_overwrites", totals.staleOverwrites},
                 {"kickoffs_with_stale", totals.kickoffsWithStale},
                 {"faults_until", totals.faultsUntil},
                 {"kickoffs_to_converge", totals.kickoffsToConverge},
                 {"violations", totals.violations},
                 {"forged_messages", totals.forgedMessages},
                 {"interrupted", totals.interrupted},
                 {"relay", Relay(totals.relay)},
                 {"simulated_seconds", totals.simulatedSeconds}};
    // Every check's metrics, whether or not the run played the check.
    for (const MetricName& metric : CheckMetricNames()) summary[metric.key] = totals.Count(metric);
    if (totals.spotUniformity) {
        json tests = json::object();
        for (const SpreadTest& test : totals.spotUniformity->tests) tests[test.name] = test.p;
        summary["spot_uniformity"] = {{"spots", totals.spotUniformity->spots},
                                      {"tests", std::move(tests)},
                                      {"significance", kUniformitySignificance}};
    }
    return Line(summary);
}

std::string StopLine(const StopRecord& stopped) {
    return Line({{"event", RecordName(RecordKind::Stopped)},
                 {"kickoff", stopped.kickoff},
                 {"shot", stopped.shot},
                 {"tick", stopped.tick},
                 {"limit", stopped.limit}});
}

std::string SessionStepLine(const SessionStep& step) { return Line(SessionStepJson(step)); }

}  // namespace sim
