// Every check scenario reaches the situation it exists for, with the plugin as it is and holding:
// a later change of timing (a relay offered after the last kickoff, switches a peer's forms turn
// off for the whole kickoff) cannot leave a scenario with nothing to judge. ScenarioFaultsTest
// plants faults that only such a situation shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "run/CheckScenarios.h"
#include "run/PlayRun.h"
#include "run/ScenarioReach.h"
#include "support/TempFolder.h"

namespace {

struct ViolationsKept : sim::RunObserver {
    void OnViolation(const sim::Violation& violation) override { found.push_back(violation); }
    std::vector<sim::Violation> found;
};

struct Played {
    sim::ScenarioReach reach;
    std::vector<sim::Violation> violations;
};

Played PlayScenario(const sim::CheckScenario& scenario, std::uint32_t seed, const char* plugin) {
    const sim::RunPlan plan = sim::ScenarioPlan(scenario, seed);
    sim::SimOptions options;
    options.quiet = true;
    options.progress = false;
    const TempFolder folder("reach");
    sim::ScenarioReachCounter counter;
    ViolationsKept kept;
    sim::PlayRun(plan, options, {{plugin, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr}, {&counter, &kept});
    return {counter.reach(), kept.found};
}

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const sim::CheckScenario& scenario : sim::CheckScenarios()) names.push_back(scenario.name);
    return names;
}

std::string TestName(const std::string& name) {
    std::string out;
    bool upper = true;
    for (const char c : name) {
        if (c == '-') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

class ScenarioReachTest : public testing::TestWithParam<std::string> {};

// Seed 1 is --check's own; seed 3 is another a developer may give.
TEST_P(ScenarioReachTest, ItsRunReachesWhatItExistsForAndHolds) {
    const sim::CheckScenario scenario = *sim::FindCheckScenario(GetParam());
    ASSERT_FALSE(scenario.reaches.empty());
    for (const std::uint32_t seed : {1u, 3u}) {
        const Played played = PlayScenario(scenario, seed, FLITPOST_MODULE_PATH);
        EXPECT_TRUE(scenario.reached(played.reach)) << "seed " << seed << " does not reach " << scenario.reaches << ": "
                                                    << sim::ReachText(played.reach);
        EXPECT_TRUE(played.violations.empty()) << "seed " << seed << ": " << played.violations.front().what;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioReachTest, testing::ValuesIn(ScenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return TestName(info.param); });

}  // namespace
