// Reading rules of the four goal-sync messages: a team letter, a kind word, then the values; the
// error line each rejected content must log.
#include "model/GoalMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace sim {

namespace {

constexpr std::string_view kErrorLineStart = "error in receving";
static_assert(std::string_view(kInvalidTeamLine).substr(0, kErrorLineStart.size()) == kErrorLineStart &&
              std::string_view(kInvalidEnableLine).substr(0, kErrorLineStart.size()) == kErrorLineStart &&
              std::string_view(kInvalidGoalLine).substr(0, kErrorLineStart.size()) == kErrorLineStart &&
              std::string_view(kNoZLine).substr(0, kErrorLineStart.size()) == kErrorLineStart);

bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

ContentReading Rejected(const char* line, const std::string& content) {
    ContentReading reading;
    reading.errorLine = line + content;
    return reading;
}

}  // namespace

bool IsSpotMessage(std::string_view content) {
    return Begins(content, kBlueSpotWord) || Begins(content, kOrangeSpotWord);
}

std::string SpotMessage(int end, int x, int z) {
    return std::string(end < 0 ? kBlueSpotWord : kOrangeSpotWord) + std::to_string(x) + "z" + std::to_string(z);
}

std::string SwitchMessage(int end, const std::string& value) {
    return std::string(end > 0 ? kBlueSwitchWord : kOrangeSwitchWord) + value;
}

bool IsErrorLine(std::string_view line) { return Begins(line, kErrorLineStart); }

std::optional<int> ReadMessageNumber(const std::string& text, std::size_t from) {
    const char* begin = text.c_str() + std::min(from, text.size());
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin) return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

ContentReading ReadContent(const std::string& content) {
    ContentReading reading;
    if (content.empty()) return reading;
    if (content[0] != 'b' && content[0] != 'o') return Rejected(kInvalidTeamLine, content);
    const bool blue = content[0] == 'b';
    // The rest: the content behind its team letter.
    constexpr std::size_t kRest = 1;
    const std::string_view rest = std::string_view(content).substr(kRest);
    if (Begins(rest, "enable")) {
        const std::optional<int> value = ReadMessageNumber(content, kRest + 6);
        if (!value) return Rejected(kInvalidEnableLine, content);
        // "benable" switches orange's goal, at the positive-Y end.
        reading.change = GoalChange{GoalChange::Kind::Switch, blue ? 1 : -1, *value != 0, 0, 0};
        return reading;
    }
    if (!Begins(rest, "goal")) return reading;
    // X starts at the rest's 6th character: the 5th, normally "x", is not looked at. "goal" with
    // nothing behind it has no place for X at all, and the rules leave its line open.
    if (rest.size() < 5) {
        reading.lineOpen = true;
        return reading;
    }
    const std::optional<int> x = ReadMessageNumber(content, kRest + 5);
    if (!x) return Rejected(kInvalidGoalLine, content);
    const std::size_t zAt = rest.find('z');
    if (zAt == std::string_view::npos) return Rejected(kNoZLine, content);
    const std::optional<int> z = ReadMessageNumber(content, kRest + zAt + 1);
    if (!z) return Rejected(kInvalidGoalLine, content);
    // "bgoal" places blue's goal, at the negative-Y end.
    reading.change = GoalChange{GoalChange::Kind::Spot, blue ? -1 : 1, false, *x, *z};
    return reading;
}

std::optional<GoalChange> ReadGoalMessage(const std::string& content) { return ReadContent(content).change; }

std::string FlitpostEnvelope(const std::string& content) { return "[" + std::string(kFlitpostTag) + "]" + content; }

std::optional<std::string> FlitpostContent(const std::string& envelope) {
    static const std::string kPrefix = FlitpostEnvelope("");
    if (envelope.rfind(kPrefix, 0) != 0) return std::nullopt;
    return envelope.substr(kPrefix.size());
}

void Apply(const GoalChange& change, HeldGoals& held) {
    HeldEnd& end = held.AtEnd(change.end);
    if (change.kind == GoalChange::Kind::Switch) {
        end.on = change.on;
    } else {
        end.x = change.x;
        end.z = change.z;
    }
}

}  // namespace sim
