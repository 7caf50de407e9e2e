#include "explore/SwarmDraw.h"

#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "options/RelayFaultTable.h"
#include "options/Wording.h"

namespace sim {

namespace {

// SplitMix64: every index gets a well-mixed seed of its own from the master seed.
std::uint32_t RunSeed(std::uint32_t masterSeed, int index) {
    std::uint64_t x = (std::uint64_t{masterSeed} << 32) + static_cast<std::uint64_t>(index) + 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x) | 1u;  // never 0
}

class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    double Number(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }

private:
    std::mt19937 engine_;
};

std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

SwarmRun DrawSwarmRun(std::uint32_t masterSeed, int index) {
    SwarmRun run;
    run.index = index;
    run.seed = RunSeed(masterSeed, index);
    Draw draw(run.seed);
    SimOptions options;
    options.seed = run.seed;

    // Mostly small matches, now and then a full one.
    options.games = draw.Chance(0.8) ? draw.Whole(2, 4) : draw.Whole(5, 16);
    options.kickoffs = draw.Whole(2, 10);
    options.shotsPerKickoff = draw.Whole(1, 6);
    run.features.push_back(Plural(options.games, "game"));
    run.features.push_back(Plural(options.kickoffs, "kickoff"));

    // Each feature is in the run with its own chance: a swarm, not one configuration. Numbers are
    // drawn to a few digits, as a person would give them.
    if (draw.Chance(0.2)) { options.blueSwitch = false; run.features.push_back("flit_post_blue 0"); }
    if (draw.Chance(0.2)) { options.orangeSwitch = false; run.features.push_back("flit_post_orange 0"); }
    if (draw.Chance(0.15)) { options.renderGoals = false; run.features.push_back("outlines off"); }
    if (draw.Chance(0.3)) {
        char color[16];
        std::snprintf(color, sizeof color, "#%02X%02X%02X%02X", draw.Whole(0, 255), draw.Whole(0, 255),
                      draw.Whole(0, 255), draw.Whole(64, 255));
        options.lineColor = color;
        run.features.push_back(std::string("colour ") + color);
    }
    if (draw.Chance(0.15)) {
        options.backWall = draw.Chance(0.8) ? draw.Whole(2600, 5100) : draw.Whole(500, 7000);
        run.features.push_back("flit_post_back " + std::to_string(options.backWall));
    }
    if (draw.Chance(0.1)) { options.playlistId = 23; run.features.push_back("playlist 23"); }
    bool faults = false;
    for (const RelayFaultKind& kind : kRelayFaultKinds) {
        if (!draw.Chance(0.25)) continue;
        const std::string rate = Fixed(draw.Number(0.05, 0.6), 2);
        options.faults.*kind.rate = std::stod(rate);
        run.features.push_back(std::string(kind.word) + " " + rate);
        faults = true;
    }
    if (faults && draw.Chance(0.3)) {
        options.faultsUntil = draw.Whole(1, options.kickoffs);
        run.features.push_back("faults until kickoff " + std::to_string(options.faultsUntil));
    }
    if (draw.Chance(0.25)) { options.forgeSenders = true; run.features.push_back("forged senders"); }
    if (draw.Chance(0.15)) {
        const bool never = draw.Chance(0.25);
        const std::string after = never ? "never" : Fixed(draw.Number(1.0, 30.0), 1);
        options.relayAfter = never ? std::numeric_limits<double>::infinity() : std::stod(after);
        run.features.push_back("relay after " + after);
    }
    if (draw.Chance(0.2)) {
        const std::string interval = Fixed(draw.Number(0.3, 3.0), 2);
        options.kickoffInterval = std::stod(interval);
        run.features.push_back("kickoff every " + interval + " s");
    }
    if (draw.Chance(0.7)) {
        options.views = draw.Whole(1, 12);
        run.features.push_back(Plural(options.views, "view"));
    }
    if (draw.Chance(0.5)) {
        const std::string rate = Fixed(draw.Number(0.3, 1.0), 2);
        options.changeRate = std::stod(rate);
        run.features.push_back("changes " + rate);
    }
    run.plan = DrawPlan(options);
    return run;
}

std::string FeatureLine(const SwarmRun& run) {
    std::string line;
    for (const std::string& feature : run.features) line += (line.empty() ? "" : ", ") + feature;
    return line;
}

}  // namespace sim
