#include "run/DrawnChanges.h"

#include <cstdio>
#include <algorithm>
#include <random>

namespace sim {

std::optional<DrawnChange> DrawChange(std::uint32_t seed, int kickoff, double rate, int games, int shotsPerKickoff) {
    if (!(rate > 0.0)) return std::nullopt;
    // A stream of its own, apart from the shots' and the views'.
    std::seed_seq words{seed, static_cast<std::uint32_t>(kickoff), 0xC4A9u};
    std::mt19937 engine(words);
    if (!std::bernoulli_distribution(std::min(rate, 1.0))(engine)) return std::nullopt;
    auto pick = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    DrawnChange change;
    change.afterShot = pick(1, std::max(1, shotsPerKickoff));
    // The match host's game half the time: its switches are the ones that are sent.
    change.game = pick(0, 1) == 0 ? 0 : pick(0, games - 1);
    // The kinds of change in turn, from a place the seed sets: any nine kickoffs in a row that
    // each change something try every kind once.
    const int kind = static_cast<int>((seed + static_cast<std::uint32_t>(kickoff)) % 9u);
    // The boxes of the settings page, by the label a player reads on it.
    struct Box {
        const char* variable;
        const char* label;
    };
    static constexpr Box kBoxes[] = {{"flit_post_blue", "Move orange's goal"},
                                     {"flit_post_orange", "Move blue's goal"},
                                     {"flit_post_render", "Show new goals"}};
    if (kind >= 6) {
        const Box& box = kBoxes[kind - 6];
        change.variable = box.variable;
        change.pageLabel = box.label;
        return change;
    }
    switch (kind) {
        // A switch is set to the other state (ChangeSetting): "1" here stands for "flip it".
        case 0: change.variable = "flit_post_blue"; change.value = "1"; break;
        case 1: change.variable = "flit_post_orange"; change.value = "1"; break;
        case 2: change.variable = "flit_post_render"; change.value = "1"; break;
        case 3: change.variable = "flit_post_num_slices"; change.value = std::to_string(pick(1, 24)); break;
        case 4: change.variable = "flit_post_line_width"; change.value = std::to_string(pick(1, 12)); break;
        default: {
            char color[16];
            std::snprintf(color, sizeof color, "#%02X%02X%02XFF", pick(0, 255), pick(0, 255), pick(0, 255));
            change.variable = "flit_post_line_color";
            change.value = color;
            // Drawn after everything else, so that the rest of the kickoff's change is as before.
            if (std::bernoulli_distribution(0.5)(engine)) change.pageLabel = "Line Color";
            break;
        }
    }
    return change;
}

}  // namespace sim
