// A match whose relay plugin is missing at the start: the plugin's search as each host saw it, and
// a verdict that stays true whether the relay comes in time, too late or never.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "checks/RelaySearchCheck.h"

namespace {

struct LateRelayCase {
    const char* name;
    double relayAfter;   // simulated seconds into the match
    int installs;        // "qpm_install 166" seen by each host
    int loads;           // "plugin load NetcodePlugin" seen by each host
    bool connects;       // the match host's kickoffs reach every game through the relay
};
void PrintTo(const LateRelayCase& c, std::ostream* os) { *os << c.name; }

class LateRelayTest : public testing::TestWithParam<LateRelayCase> {};

TEST_P(LateRelayTest, SearchHoldsAndTheVerdictStaysTrue) {
    const LateRelayCase& c = GetParam();
    sim::SimOptions options = SmallRun(12);
    options.relayAfter = c.relayAfter;
    options.kickoffInterval = 5.0;  // 12 kickoffs over a minute: past the search's last attempt
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0) << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
    EXPECT_EQ(totals.relay.sent > 0, c.connects);
    for (int game = 0; game < run.match().GameCount(); ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        const sim::RelaySearchTimeline& search = run.match().relaySearch(game);
        int installs = 0, loads = 0;
        for (const sim::SearchCommand& command : search.commands) {
            if (command.line == sim::kRelayInstallCommand) ++installs;
            if (command.line == sim::kRelayLoadCommand) ++loads;
        }
        EXPECT_EQ(installs, c.installs);
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(search.relayLoadedAt.has_value(), c.loads > 0);
    }
    // Once connected, the games hold the match host's goals; without a relay, none at all.
    ASSERT_FALSE(run.recorder.kickoffs.empty());
    const sim::KickoffRecord& last = run.recorder.kickoffs.back();
    EXPECT_TRUE(last.agree());
    EXPECT_EQ(last.held[0].positiveY.on, c.connects);
}

// The search tries at 0, 2, 4, ... 36 s into the match: a package there by an attempt is installed
// by it, loaded by the next and found by the one after; the 20th attempt, at 38 s, only gives up.
INSTANTIATE_TEST_SUITE_P(
    Cases, LateRelayTest,
    testing::Values(LateRelayCase{"AtTheStartOfTheMatch", 0.0, 1, 1, true},
                    LateRelayCase{"AfterTenSeconds", 10.0, 6, 1, true},
                    LateRelayCase{"BetweenTwoAttempts", 10.5, 7, 1, true},
                    LateRelayCase{"FoundByTheLastAttempt", 32.0, 17, 1, true},
                    LateRelayCase{"LoadedByTheLastAttempt", 34.0, 18, 1, false},
                    LateRelayCase{"AfterTheSearchGaveUp", 45.0, 19, 0, false},
                    LateRelayCase{"Never", std::numeric_limits<double>::infinity(), 19, 0, false}),
    [](const testing::TestParamInfo<LateRelayCase>& info) { return std::string(info.param.name); });

// A relay offered late whose file cannot be copied in stops the run with the failed copy: no
// verdict on a plugin that never had its relay.
TEST(LateRelayScenarioTest, ARelayThatCannotBeCopiedInStopsTheRun) {
    TempFolder nowhere("no-relay");
    sim::SimOptions options = SmallRun(4);
    options.relayAfter = 10.0;
    options.kickoffInterval = 5.0;
    SimRun run(options, {FLITPOST_MODULE_PATH, nowhere.path() / "NetcodePlugin.so"});
    try {
        run.Run();
        ADD_FAILURE() << "the run went on without its relay";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(": qpm_install 166 failed: cannot copy NetcodePlugin.so to "),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(run.recorder.violations.empty());
}

// A host that receives one search command more, off the 2.0 s beat, as a plugin retrying at the
// wrong period would send it: the run must break and say where.
TEST(LateRelayScenarioTest, CommandOffTheBeatBreaksTheRun) {
    sim::SimOptions options = SmallRun(2);
    options.relayAfter = std::numeric_limits<double>::infinity();
    SimRun run(options);
    host::Host& client = run.match().game(1);
    bool sent = false;
    run.match().AddTickListener([&] {
        if (sent || client.scheduler().Now() < 7.0) return;
        sent = true;
        client.console().Execute(sim::kRelayInstallCommand);
    });
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.Count(sim::RelaySearchCheck::kFaults), 0);
    EXPECT_EQ(totals.violations, totals.Count(sim::RelaySearchCheck::kFaults));
    ASSERT_FALSE(run.recorder.violations.empty());
    EXPECT_EQ(run.recorder.violations.front().kind, sim::Violation::Kind::RelaySearch);
    EXPECT_NE(run.recorder.violations.front().what.find("game 2: the relay search's attempt 5 came"),
              std::string::npos)
        << run.recorder.violations.front().what;
}

}  // namespace
