// Reading rules of the four goal-sync messages: a team letter, a kind word, then the values.
#include "model/GoalMessages.h"

#include <cstdint>
#include <limits>

namespace sim {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A base-10 signed 32-bit number at the start of `text`: leading white space skipped, optional
// sign, digits up to the first other character. Nothing without a digit or out of range.
std::optional<int> ReadNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<GoalChange> ReadGoalMessage(const std::string& content) {
    if (content.empty() || (content[0] != 'b' && content[0] != 'o')) return std::nullopt;
    const bool blue = content[0] == 'b';
    const std::string rest = content.substr(1);
    GoalChange change;
    if (StartsWith(rest, "enable")) {
        const std::optional<int> value = ReadNumber(rest.substr(6));
        if (!value) return std::nullopt;
        change.kind = GoalChange::Kind::Switch;
        change.end = blue ? 1 : -1;  // "benable" switches orange's goal, at the positive-Y end
        change.on = *value != 0;
        return change;
    }
    if (StartsWith(rest, "goal")) {
        // X starts behind the character after "goal", which is not looked at.
        const std::optional<int> x = rest.size() > 5 ? ReadNumber(rest.substr(5)) : std::nullopt;
        if (!x) return std::nullopt;
        const size_t zAt = rest.find('z');
        if (zAt == std::string::npos) return std::nullopt;
        const std::optional<int> z = ReadNumber(rest.substr(zAt + 1));
        if (!z) return std::nullopt;
        change.kind = GoalChange::Kind::Spot;
        change.end = blue ? -1 : 1;  // "bgoal" places blue's goal, at the negative-Y end
        change.x = *x;
        change.z = *z;
        return change;
    }
    return std::nullopt;
}

std::optional<std::string> FlitpostContent(const std::string& envelope) {
    static const std::string kPrefix = "[Flitpost]";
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
