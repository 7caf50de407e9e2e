#include "explore/InputShares.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sim {

namespace {

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%"; }

const MatchSetup& Setup(const SwarmRun& run) { return run.plan.setup; }

}  // namespace

const std::array<InputClass, 10> kInputClasses{{
    {"games", "1 game", [](const SwarmRun& r) { return Setup(r).games == 1; }},
    {"games", "2 to 4", [](const SwarmRun& r) { return Setup(r).games >= 2 && Setup(r).games <= 4; }},
    {"games", "5 to 16", [](const SwarmRun& r) { return Setup(r).games >= 5 && Setup(r).games <= 16; }},
    {"back-wall", "5015", [](const SwarmRun& r) { return Setup(r).backWall == 5015; }},
    {"back-wall", "2600 to 5100 (in the arena)",
     [](const SwarmRun& r) { return Setup(r).backWall >= 2600 && Setup(r).backWall <= 5100 && Setup(r).backWall != 5015; }},
    {"back-wall", "500 to 2600 (near the centre)",
     [](const SwarmRun& r) { return Setup(r).backWall >= 500 && Setup(r).backWall < 2600; }},
    {"back-wall", "5100 to 7000 (beyond the wall)",
     [](const SwarmRun& r) { return Setup(r).backWall > 5100 && Setup(r).backWall <= 7000; }},
    {"relay-presence", "at the start", [](const SwarmRun& r) { return !Setup(r).relayAfter.has_value(); }},
    {"relay-presence", "after 1 to 30 s",
     [](const SwarmRun& r) { return Setup(r).relayAfter && *Setup(r).relayAfter >= 1.0 && *Setup(r).relayAfter <= 30.0; }},
    {"relay-presence", "never",
     [](const SwarmRun& r) { return Setup(r).relayAfter && std::isinf(*Setup(r).relayAfter); }},
}};

std::vector<double> InputShares(std::uint32_t masterSeed, int runs) {
    std::vector<int> playing(kInputRows.size(), 0);
    for (int index = 0; index < runs; ++index) {
        const SwarmRun run = DrawSwarmRun(masterSeed, index);
        for (size_t row = 0; row < kInputRows.size(); ++row) {
            const InputRow& input = kInputRows[row];
            bool plays = input.swarmOption == nullptr && *input.produced != '\0';
            for (const std::string& option : run.drawnOptions)
                plays = plays || (input.swarmOption != nullptr && option == input.swarmOption);
            if (plays) ++playing[row];
        }
    }
    std::vector<double> shares;
    for (const int count : playing) shares.push_back(runs > 0 ? static_cast<double>(count) / runs : 0.0);
    return shares;
}

std::string ShareText(double share, bool everyRun, bool produced) {
    if (!produced) return "none";
    if (everyRun) return "every run";
    return Percent(share);
}

std::vector<double> InputClassShares(std::uint32_t masterSeed, int runs) {
    std::vector<int> playing(kInputClasses.size(), 0);
    for (int index = 0; index < runs; ++index) {
        const SwarmRun run = DrawSwarmRun(masterSeed, index);
        for (size_t i = 0; i < kInputClasses.size(); ++i)
            if (kInputClasses[i].plays(run)) ++playing[i];
    }
    std::vector<double> shares;
    for (const int count : playing) shares.push_back(runs > 0 ? static_cast<double>(count) / runs : 0.0);
    return shares;
}

std::string ClassesWithShares(const InputRow& row, const std::vector<double>& classShares) {
    const std::string_view classes = row.classes;
    std::string text;
    size_t from = 0;
    while (from <= classes.size()) {
        const size_t to = std::min(classes.find("; ", from), classes.size());
        const std::string_view name = classes.substr(from, to - from);
        text += (text.empty() ? "" : "; ") + std::string(name);
        for (size_t i = 0; i < kInputClasses.size() && i < classShares.size(); ++i)
            if (row.key == std::string_view(kInputClasses[i].row) && name == kInputClasses[i].name)
                text += ", " + Percent(classShares[i]);
        from = to + 2;
    }
    return text;
}

}  // namespace sim
