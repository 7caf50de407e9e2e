#include "run/DrawnChanges.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "host/SeededStream.h"

namespace sim {

std::optional<DrawnChange> DrawChange(std::uint32_t seed, int kickoff, double rate, int games, int shotsPerKickoff) {
    if (!(rate > 0.0)) return std::nullopt;
    // A stream of its own, apart from the shots' and the views'.
    host::SeededStream engine({seed, static_cast<std::uint32_t>(kickoff), 0xC4A9u});
    if (!std::bernoulli_distribution(std::min(rate, 1.0))(engine)) return std::nullopt;
    auto pick = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    DrawnChange change;
    change.afterShot = pick(1, std::max(1, shotsPerKickoff));
    // The match host's game half the time: its switches are the ones that are sent.
    change.game = pick(0, 1) == 0 ? 0 : pick(0, games - 1);
    // The kinds in turn, from a place the seed sets: any run of as many kickoffs in a row as there
    // are kinds, each changing something, tries every kind once.
    change.kind = static_cast<int>((seed + static_cast<std::uint32_t>(kickoff)) % static_cast<std::uint32_t>(kChangeKindCount));
    const ChangeKind& kind = change.Kind();
    if (kind.way != ChangeWay::Console) return change;
    switch (kind.value) {
        case ChangeValue::Nothing: break;
        case ChangeValue::Switch:
            // Flipped, the value not read; but flit_post_render is read as on unless 0, and one of
            // its changes in four writes another number that is on, 2 or -1, whatever it held.
            change.value = "1";
            if (std::string(kind.variable) == "flit_post_render" && pick(0, 3) == 0) change.value = pick(0, 1) == 0 ? "2" : "-1";
            break;
        case ChangeValue::Number: change.value = std::to_string(pick(kind.low, kind.high)); break;
        case ChangeValue::Colour: {
            // One draw a statement: the order of a call's arguments is the compiler's to choose,
            // and g++ and clang choose differently, so drawn within one call the same seed gave
            // another colour in each build. Blue first, as the builds that drew the colours kept
            // in tests/ evaluated them.
            const int blue = pick(0, 255);
            const int green = pick(0, 255);
            const int red = pick(0, 255);
            char color[16];
            std::snprintf(color, sizeof color, "#%02X%02X%02XFF", red, green, blue);
            change.value = color;
            // Drawn after everything else, so that the rest of the kickoff's change is as before.
            change.pickedOnPage = std::bernoulli_distribution(0.5)(engine);
            // Every eighth colour change in turn picks the colour held on the page: a drawn colour
            // is the held one once in 16.7 million, and by chance alone a run of 80 kickoffs each
            // changing something would often hold no such pick, where in turn it holds one.
            const std::uint32_t round = (seed + static_cast<std::uint32_t>(kickoff)) / static_cast<std::uint32_t>(kChangeKindCount);
            if (round % kHeldPickRounds == 0) change.pickedOnPage = change.pickHeld = true;
            break;
        }
    }
    return change;
}

}  // namespace sim
