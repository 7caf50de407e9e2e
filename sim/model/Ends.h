#pragma once
// The arena's two ends, one row each: the sign the code gives an end (-1 blue's goal at negative
// Y, +1 orange's at positive Y), the events file's key, the axis and the team words every report
// uses. Any nonzero number stands for an end by its sign; a positive one is orange's.
#include <array>
#include <optional>
#include <string>

namespace sim {

struct EndRow {
    int sign;          // -1 or +1
    const char* key;   // in the events file: "negative_y"
    const char* axis;  // "-Y"
    const char* team;  // whose goal stands there: "blue"
};

inline constexpr std::array<EndRow, 2> kEnds{{
    {-1, "negative_y", "-Y", "blue"},
    {+1, "positive_y", "+Y", "orange"},
}};

// 0 for the negative-Y end, 1 for the positive-Y one: where an end's entry sits in a pair.
constexpr int EndIndex(int end) { return end > 0 ? 1 : 0; }
constexpr const EndRow& EndOf(int end) { return kEnds[static_cast<size_t>(EndIndex(end))]; }
constexpr int EndSign(int end) { return EndOf(end).sign; }

inline std::optional<int> EndFromKey(const std::string& key) {
    for (const EndRow& row : kEnds)
        if (key == row.key) return row.sign;
    return std::nullopt;
}

// "orange goal (+Y)".
inline std::string GoalName(int end) { return std::string(EndOf(end).team) + " goal (" + EndOf(end).axis + ")"; }
// "orange's goal (+Y)".
inline std::string TeamGoalName(int end) {
    return std::string(EndOf(end).team) + "'s goal (" + EndOf(end).axis + ")";
}

}  // namespace sim
