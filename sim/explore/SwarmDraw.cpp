#include "explore/SwarmDraw.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "common/Wording.h"
#include "model/RegisteredSettings.h"
#include "options/InputTable.h"
#include "options/RelayFaultTable.h"

namespace sim {

namespace {

// Of the runs that draw a colour (--line-color), the share whose alpha is drawn from 0 to 63: the
// input table's "one in four faint".
constexpr double kFaintColourChance = 0.25;
// Of the runs that draw a back wall (--back-wall), the share at 0 and below, and of those the share
// at 0 itself, where the two planes meet: the input table's "one in twenty".
constexpr double kBackWallAtOrBelowZeroChance = 0.05;
constexpr double kBackWallAtZeroChance = 0.25;

// SplitMix64: every index gets a well-mixed seed of its own from the master seed.
std::uint32_t RunSeed(std::uint32_t masterSeed, int index) {
    // The master seed fills the high 32 bits and the index the low ones, so for indexes from 0 up
    // no two pairs share a start value. The added constant keeps master seed 0 with index 0 from
    // starting at 0, which the steps below would leave at 0.
    std::uint64_t x = (std::uint64_t{masterSeed} << 32) + static_cast<std::uint64_t>(index) + 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // Setting the lowest bit makes every seed odd: a mixed value ending in 8 gives one ending in
    // 9.
    return static_cast<std::uint32_t>(x) | 1u;  // never 0
}

// Each call builds a fresh distribution, so the engine is the only state carried from one draw to
// the next. Whole can return both of its ends.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    double Number(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }

private:
    std::mt19937 engine_;
};

// Callers parse this text back with std::stod, so the option holds just what the feature line
// shows: a draw of 0.2137 at two digits gives "0.21" and plays as 0.21.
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

    // Each feature is in the run with its own chance (the input table's): a swarm, not one
    // configuration. A new feature is drawn after the others, so that every run drawn before it
    // came keeps its other features. Numbers are drawn to a few digits, as a person would give them.
    if (draw.Chance(SwarmChance("blue-switch"))) { options.blueSwitch = false; run.drawnOptions.push_back("--flit-post-blue"); run.features.push_back("flit_post_blue 0"); }
    if (draw.Chance(SwarmChance("orange-switch"))) { options.orangeSwitch = false; run.drawnOptions.push_back("--flit-post-orange"); run.features.push_back("flit_post_orange 0"); }
    if (draw.Chance(SwarmChance("render-switch"))) { options.renderGoals = false; run.drawnOptions.push_back("--render"); run.features.push_back("outlines off"); }
    if (draw.Chance(SwarmChance("line-colour"))) {
        char color[16];
        const int red = draw.Whole(0, 255);
        const int green = draw.Whole(0, 255);
        const int blue = draw.Whole(0, 255);
        int alpha = draw.Whole(64, 255);
        // One colour in four faint, down to an outline drawn wholly transparent: from a stream of its
        // own, so that every other draw of the run stays as it was.
        Draw faint(run.seed ^ 0xA1F4A00u);
        if (faint.Chance(kFaintColourChance)) alpha = faint.Whole(0, 63);
        std::snprintf(color, sizeof color, "#%02X%02X%02X%02X", red, green, blue, alpha);
        options.lineColor = color;
        run.drawnOptions.push_back("--line-color");
        run.features.push_back(std::string("colour ") + color);
    }
    if (draw.Chance(SwarmChance("back-wall"))) {
        options.backWall = draw.Chance(0.8) ? draw.Whole(2600, 5100) : draw.Whole(500, 7000);
        // One back wall in twenty at 0 and below, each plane then at or past the other: from a stream
        // of its own, so that every other draw of the run stays as it was.
        Draw below(run.seed ^ 0xBAC0A11u);
        if (below.Chance(kBackWallAtOrBelowZeroChance))
            options.backWall = below.Chance(kBackWallAtZeroChance) ? 0 : -below.Whole(1, 7000);
        run.drawnOptions.push_back("--back-wall");
        run.features.push_back("flit_post_back " + std::to_string(options.backWall));
    }
    if (draw.Chance(SwarmChance("match-online"))) { options.playlistId = 23; run.drawnOptions.push_back("--playlist"); run.features.push_back("playlist 23"); }
    bool faults = false;
    for (const RelayFaultKind& kind : kRelayFaultKinds) {
        if (!draw.Chance(SwarmChance(std::string("relay-") + (kind.option + 2)))) continue;
        const std::string rate = Fixed(draw.Number(0.05, 0.6), 2);
        options.faults.*kind.rate = std::stod(rate);
        run.drawnOptions.push_back(kind.option);
        run.features.push_back(std::string(kind.word) + " " + rate);
        faults = true;
    }
    if (faults && draw.Chance(0.3)) {
        options.faultsUntil = draw.Whole(1, options.kickoffs);
        run.drawnOptions.push_back("--faults-until");
        run.features.push_back("faults until kickoff " + std::to_string(options.faultsUntil));
    }
    if (draw.Chance(SwarmChance("refused-sender"))) { options.forgeSenders = true; run.drawnOptions.push_back("--forge-senders"); run.features.push_back("forged senders"); }
    if (draw.Chance(SwarmChance("relay-presence"))) {
        const bool never = draw.Chance(0.25);
        const std::string after = never ? "never" : Fixed(draw.Number(1.0, 30.0), 1);
        options.relayAfter = never ? std::numeric_limits<double>::infinity() : std::stod(after);
        run.drawnOptions.push_back("--relay-after");
        run.features.push_back("relay after " + after);
    }
    if (draw.Chance(SwarmChance("kickoff-rhythm"))) {
        const std::string interval = Fixed(draw.Number(0.3, 3.0), 2);
        options.kickoffInterval = std::stod(interval);
        run.drawnOptions.push_back("--kickoff-interval");
        run.features.push_back("kickoff every " + interval + " s");
    }
    if (draw.Chance(SwarmChance("camera"))) {
        options.views = draw.Whole(1, 12);
        run.drawnOptions.push_back("--views");
        run.features.push_back(Plural(options.views, "view"));
    }
    if (draw.Chance(SwarmChance("setting-console"))) {
        const std::string rate = Fixed(draw.Number(0.3, 1.0), 2);
        options.changeRate = std::stod(rate);
        run.drawnOptions.push_back("--changes");
        run.features.push_back("changes " + rate);
    }
    if (draw.Chance(SwarmChance("peer-message-forms"))) {
        options.malformedMessages = true;
        run.drawnOptions.push_back("--malformed-messages");
        run.features.push_back("malformed messages");
    }
    // The relay's log level in every game: silent, the connection lines, or every message besides,
    // each just at and past its bound. From a stream of its own, so that every other draw of the run
    // stays as it was.
    Draw level(run.seed ^ 0x10C1E7E1u);
    if (level.Chance(SwarmChance("relay-log-level"))) {
        constexpr int kLevels[] = {-1, 0, 2, 3, 4};
        options.netcodeLogLevel = kLevels[level.Whole(0, 4)];
        run.drawnOptions.push_back("--log-level");
        run.features.push_back("NETCODE_Log_Level " + std::to_string(options.netcodeLogLevel));
    }
    // A match host alone, as a player may host a match by themself: a class of its own, drawn last
    // so that the runs drawn before it came keep every other feature.
    if (draw.Chance(ClassChance("games", "1 game"))) {
        options.games = 1;
        run.features.front() = Plural(options.games, "game");
    }
    // A fresh install: the player types nothing, and every setting is the one the plugin registers.
    // Drawn from a stream of its own, so that no draw added before it moves it.
    Draw install(run.seed ^ 0x1F57A11u);
    if (install.Chance(ClassChance("install", "every setting at its registered default (a fresh install: nothing typed)"))) {
        const auto text = [](const char* name) { return std::string(FindRegisteredSetting(name)->defaultText); };
        options.blueSwitch = text("flit_post_blue") != "0";
        options.orangeSwitch = text("flit_post_orange") != "0";
        options.renderGoals = text("flit_post_render") != "0";
        options.lineColor = text("flit_post_line_color");
        options.backWall = std::stoi(text("flit_post_back"));
        for (const char* option : {"--flit-post-blue", "--flit-post-orange", "--render", "--line-color", "--back-wall"})
            if (std::find(run.drawnOptions.begin(), run.drawnOptions.end(), option) == run.drawnOptions.end())
                run.drawnOptions.push_back(option);
        run.features.push_back("a fresh install");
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
