#pragma once
// Reading the four goal-sync messages: a team letter, a kind word, then the values.
//   "benable" V       switches the positive-Y end (orangeGoalEnabled)
//   "oenable" V       switches the negative-Y end (blueGoalEnabled)
//   "bgoalx" X "z" Z  the spot of the negative-Y end (blueGoalLocation)
//   "ogoalx" X "z" Z  the spot of the positive-Y end (orangeGoalLocation)
// The team letter does not name the same end in both kinds; the table above is the rule.
// Behind the team letter (the rest): "enable" is tried before "goal"; V starts behind "enable"; X
// starts at the rest's 6th character, the 5th (normally "x") is not looked at; Z starts behind the
// rest's first "z". A goal message that ends right after "goal" has no X and reads as a bad number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace goal_message {

enum class Team { Blue, Orange };

enum class Kind {
    Ignored,  // empty, or a kind word that is neither "enable" nor "goal"
    Enable,
    Goal,
    InvalidTeam,    // the first character is neither "b" nor "o"
    InvalidEnable,  // no number behind "enable"
    InvalidGoal,    // no number for X or Z
    MissingZ,       // no "z" anywhere behind the team letter
};

struct GoalMessage {
    Kind kind = Kind::Ignored;
    Team team = Team::Blue;
    bool enabled = false;  // Enable
    std::int32_t x = 0;    // Goal
    std::int32_t z = 0;    // Goal
};

// A base-10 signed 32-bit number at the start of `text`: leading white space skipped, an optional
// sign, then digits up to the first other character; the remainder is ignored. Nothing when there
// is no digit or the value does not fit in 32 bits.
inline std::optional<std::int32_t> ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    // 64 bits hold every 32-bit value and then some; stop adding once the value cannot fit anyway.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (i == firstDigit) return std::nullopt;
    if (magnitude > (negative ? kLimit : kLimit - 1)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

inline GoalMessage ReadGoalMessage(std::string_view content) {
    GoalMessage message;
    if (content.empty()) return message;
    if (content[0] == 'b') {
        message.team = Team::Blue;
    } else if (content[0] == 'o') {
        message.team = Team::Orange;
    } else {
        message.kind = Kind::InvalidTeam;
        return message;
    }
    const std::string_view rest = content.substr(1);

    if (rest.substr(0, 6) == "enable") {
        const std::optional<std::int32_t> value = ReadNumber(rest.substr(6));
        if (!value) {
            message.kind = Kind::InvalidEnable;
            return message;
        }
        message.kind = Kind::Enable;
        message.enabled = *value != 0;
        return message;
    }
    if (rest.substr(0, 4) == "goal") {
        const std::optional<std::int32_t> x =
            rest.size() > 5 ? ReadNumber(rest.substr(5)) : std::nullopt;
        if (!x) {
            message.kind = Kind::InvalidGoal;
            return message;
        }
        const std::size_t zAt = rest.find('z');
        if (zAt == std::string_view::npos) {
            message.kind = Kind::MissingZ;
            return message;
        }
        const std::optional<std::int32_t> z = ReadNumber(rest.substr(zAt + 1));
        if (!z) {
            message.kind = Kind::InvalidGoal;
            return message;
        }
        message.kind = Kind::Goal;
        message.x = *x;
        message.z = *z;
        return message;
    }
    return message;
}

}  // namespace goal_message
