// Faults a player meets only in one situation, each planted in the plugin: the check scenario made
// for that situation breaks under the check that judges it, at --check's own seed, where a scenario
// that did not reach its situation (ScenarioReachTest) let each of them pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "run/CheckScenarios.h"
#include "run/PlayRun.h"
#include "support/TempFolder.h"

namespace {

struct ScenarioFaultCase {
    const char* name;
    const char* plugin;    // the planted plugin every game loads
    const char* scenario;  // the check scenario that must break
    sim::Violation::Kind kind;
};
std::ostream& operator<<(std::ostream& out, const ScenarioFaultCase& c) { return out << c.name; }

struct ViolationsKept : sim::RunObserver {
    void OnViolation(const sim::Violation& violation) override { found.push_back(violation); }
    std::vector<sim::Violation> found;
};

class ScenarioFaultTest : public testing::TestWithParam<ScenarioFaultCase> {};

TEST_P(ScenarioFaultTest, BreaksTheScenarioMadeForIt) {
    const ScenarioFaultCase& c = GetParam();
    const sim::RunPlan plan = sim::ScenarioPlan(*sim::FindCheckScenario(c.scenario), 1);
    sim::SimOptions options;
    options.quiet = true;
    options.progress = false;
    const TempFolder folder("fault");
    ViolationsKept kept;
    sim::PlayRun(plan, options, {{c.plugin, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr}, {&kept});
    const auto ofKind = std::find_if(kept.found.begin(), kept.found.end(),
                                     [&c](const sim::Violation& v) { return v.kind == c.kind; });
    ASSERT_NE(ofKind, kept.found.end()) << c.scenario << " held against the planted fault, or broke otherwise: "
                                        << (kept.found.empty() ? "nothing found" : kept.found.front().what);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScenarioFaultTest,
    testing::Values(
        // The match's player list is searched one short: alone, the host refuses its own messages.
        ScenarioFaultCase{"HostAloneRefusesItself", PLANTED_LIST_ONE_SHORT_PATH, "one-game", sim::Violation::Kind::Probe},
        // Connects only on the search's first attempts: a relay found later is never used.
        ScenarioFaultCase{"LateRelayNeverUsed", PLANTED_LATE_RELAY_UNUSED_PATH, "late-relay",
                          sim::Violation::Kind::RelaySearch},
        // Reads Z behind the last "z" of a goal message, not the first.
        ScenarioFaultCase{"LastZTakenForTheFirst", PLANTED_LAST_Z_PATH, "malformed-messages",
                          sim::Violation::Kind::MalformedMessage},
        // Sends no new spots once one of its own did not come back: games never agree again.
        ScenarioFaultCase{"StopsSendingAfterALostSpot", PLANTED_STOPS_SENDING_PATH, "relay-clean-again",
                          sim::Violation::Kind::Convergence}),
    [](const testing::TestParamInfo<ScenarioFaultCase>& info) { return std::string(info.param.name); });

}  // namespace
