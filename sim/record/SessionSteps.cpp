// What the user of a window session did, as a record and read back from one.
#include "model/Ends.h"
#include "record/SessionSteps.h"
#include "record/RecordKinds.h"


#include <nlohmann/json.hpp>


namespace sim {

namespace {

using nlohmann::json;

// Accepts only a non-negative whole number: -1, 5.0 and "5" are all refused, and `tick` is then
// left as it was. The contains check must come first, because reading an absent key of a const
// object is not allowed.
bool Tick(const json& record, std::uint64_t& tick) {
    if (!record.contains("tick") || !record["tick"].is_number_unsigned()) return false;
    tick = record["tick"].get<std::uint64_t>();
    return true;
}

// Points into the record instead of copying, so the result is good only while the record lives
// unchanged. A missing key and a value that is not a string both give null.
const std::string* Text(const json& record, const char* key) {
    return record.contains(key) && record[key].is_string() ? record[key].get_ptr<const std::string*>() : nullptr;
}

}  // namespace

// An unknown name gives an empty optional, which equals none of the three kinds, so the answer is
// false.
bool IsSessionStep(const std::string& event) {
    const std::optional<RecordKind> kind = RecordKindNamed(event);
    return kind == RecordKind::Action || kind == RecordKind::Setting || kind == RecordKind::Closed;
}

// Writes the fields ReadSessionStep reads back; a change to one needs the same change in the
// other. Games are counted from 0 in a step and from 1 in a record, so game 0 is written as 1.
json SessionStepJson(const SessionStep& step) {
    switch (step.kind) {
        case SessionStep::Kind::Play: {
            json out = {{"event", RecordName(RecordKind::Action)}, {"tick", step.tick}, {"action", PlayKey(step.play)}};
            // A kickoff has no end to name, and the reader does not ask for one.
            if (step.play != Play::Kickoff) out["end"] = EndOf(step.end).key;
            return out;
        }
        case SessionStep::Kind::Setting:
            return {{"event", RecordName(RecordKind::Setting)},
                    {"tick", step.tick},
                    {"when", WhenKey(step.when)},
                    {"game", step.game + 1},
                    {"variable", step.variable},
                    {"value", step.value}};
        case SessionStep::Kind::Closed: return {{"event", RecordName(RecordKind::Closed)}, {"tick", step.tick}};
    }
    // Reached only by a kind that none of the cases names.
    return {{"event", "?"}};
}

// The tick is checked before the kind, as every step needs one. `why` is written only on failure,
// so it means nothing after a success. The record must be a JSON object, since value() throws on
// anything else.
std::optional<SessionStep> ReadSessionStep(const json& record, int games, std::string& why) {
    const std::string event = record.value("event", "");
    SessionStep step;
    if (!Tick(record, step.tick)) {
        why = "the " + event + " record has no tick (a whole number)";
        return std::nullopt;
    }
    if (event == RecordName(RecordKind::Closed)) {
        step.kind = SessionStep::Kind::Closed;
        return step;
    }
    if (event == RecordName(RecordKind::Action)) {
        const std::string* key = Text(record, "action");
        const std::optional<Play> play = key != nullptr ? PlayFromKey(*key) : std::nullopt;
        if (!play) {
            why = "an action that is none of kickoff, shot_wall, shot_goal_mouth, shot_relocated_goal, shot_edge";
            return std::nullopt;
        }
        step.kind = SessionStep::Kind::Play;
        step.play = *play;
        // Returns before the end is looked at, so an "end" in a kickoff's record is ignored.
        if (*play == Play::Kickoff) return step;
        const std::string* endKey = Text(record, "end");
        const std::optional<int> end = endKey != nullptr ? EndFromKey(*endKey) : std::nullopt;
        if (!end) {
            why = "a shot without its end (positive_y or negative_y)";
            return std::nullopt;
        }
        step.end = *end;
        return step;
    }
    if (event == RecordName(RecordKind::Setting)) {
        step.kind = SessionStep::Kind::Setting;
        // The type is tested before the number is read. For a run of 2 games, 1 and 2 pass while 0
        // and 3 are refused.
        if (!record.contains("game") || !record["game"].is_number_integer() || record["game"].get<int>() < 1 ||
            record["game"].get<int>() > games) {
            why = "a setting whose game is not one of the run's " + std::to_string(games);
            return std::nullopt;
        }
        // Back to counting from 0: a recorded game 2 becomes index 1.
        step.game = record["game"].get<int>() - 1;
        const std::string* variable = Text(record, "variable");
        const std::string* value = Text(record, "value");
        // An empty value is accepted, since a setting can be set to empty text; an empty variable
        // name is not.
        if (variable == nullptr || variable->empty() || value == nullptr) {
            why = "a setting without its variable and value";
            return std::nullopt;
        }
        const std::string* whenKey = Text(record, "when");
        const std::optional<SessionStep::When> when = whenKey != nullptr ? WhenFromKey(*whenKey) : std::nullopt;
        if (!when) {
            why = "a setting whose when is none of during_tick, between_ticks, queued";
            return std::nullopt;
        }
        // Copied out of the record, so the step does not depend on it afterwards.
        step.variable = *variable;
        step.value = *value;
        step.when = *when;
        return step;
    }
    // Also the answer for a known record kind that is not a session step; IsSessionStep tells
    // these apart beforehand.
    why = "no session step is called \"" + event + "\"";
    return std::nullopt;
}

}  // namespace sim
