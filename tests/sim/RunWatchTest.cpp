// The run's watch ends a run whose plugin hook never returns: at its time limit as hung, and for a
// stop signal within its grace as stopped, in the kickoff the run is in; a run that answered the
// stop at a safe point but then hangs while letting go of its games is ended too, as letting go.
// Each case is a process of its own: the watch ends the process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "run/RunTimeLimit.h"

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace run_watch_test {

struct WatchCase {
    const char* name;
    double limit;  // seconds; kNoTimeLimit for none
    int signal;    // sent once the run is in kickoff 2; 0: none
    bool answers;  // the run answered a stop at a safe point
    int status;
    const char* said;
};
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class RunWatchTest : public testing::TestWithParam<WatchCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

sim::RunPlan ThreeKickoffs() {
    sim::RunPlan plan;
    for (int k = 1; k <= 3; ++k) {
        sim::PlannedKickoff kickoff;
        kickoff.number = k;
        plan.kickoffs.push_back(kickoff);
    }
    return plan;
}

// A run that sends a message in kickoff 2, then never returns from a plugin's hook.
[[noreturn]] void PlayAndHang(const WatchCase& c) {
    std::atomic<int> signal{0};
    sim::RunTimeLimit limit(
        c.limit, ThreeKickoffs(),
        [](const sim::LimitReached& reached) {
            std::fprintf(stderr, "hung in kickoff %d\n", reached.hang.kickoff);
            return 1;
        },
        [&signal] { return signal.load(); },
        [](const sim::StoppedRun& stopped) {
            std::fprintf(stderr, "stopped by %d in kickoff %d%s: %s\n", stopped.signal, stopped.kickoff,
                         stopped.letGo ? " letting go" : "", sim::StoppedLine(stopped).c_str());
            return 128 + stopped.signal;
        });
    const std::vector<sim::RunObserver*> guarded = limit.Guard({});
    guarded.front()->OnSent(sim::SentMessage{2, 0, 0, "bgoalx0z921"});
    if (c.answers) limit.AtSafePoints([] { return true; })();
    signal = c.signal;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_P(RunWatchTest, EndsARunThatNeverReturns) {
    const WatchCase& c = GetParam();
    EXPECT_EXIT(PlayAndHang(c), testing::ExitedWithCode(c.status), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunWatchTest,
    testing::Values(
        WatchCase{"AtItsLimit", 0.2, 0, false, 1, "hung in kickoff 2"},
        WatchCase{"Interrupted", sim::kNoTimeLimit, SIGINT, false, 130,
                  "stopped by 2 in kickoff 2: Stopped by signal 2 in kickoff 2: the run did not come to a point"},
        WatchCase{"TerminatedBeforeItsLimit", 60.0, SIGTERM, false, 143, "stopped by 15 in kickoff 2:"},
        WatchCase{"LettingGoHangs", sim::kNoTimeLimit, SIGINT, true, 130,
                  "stopped by 2 in kickoff 2 letting go: Stopped by signal 2 as the run let go of its games"}),
    [](const testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// A run that ends in order, stop signal or not, is never ended by its watch: the answer at a safe
// point is the run's own, passed on as it is.
TEST(RunWatchTest, ARunThatEndsIsLeftToEnd) {
    for (const int sent : {0, SIGINT}) {
        std::atomic<int> signal{0};
        sim::RunTimeLimit limit(
            60.0, ThreeKickoffs(), [](const sim::LimitReached&) { return 1; }, [&signal] { return signal.load(); },
            [](const sim::StoppedRun&) { return 2; });
        EXPECT_EQ(limit.AtSafePoints([sent] { return sent != 0; })(), sent != 0);
        signal = sent;
        limit.Stop();
    }
}

}  // namespace run_watch_test
