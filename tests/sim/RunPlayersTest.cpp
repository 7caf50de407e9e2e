// The workers that play a search's runs: a run's end reported as its own process's end would have
// been, a worker used for run after run and then replaced, and a worker that a run ends, or that is
// killed, replaced without losing the run. The runs here are a small stand-in for the program: each
// writes its worker's process id to its output and ends as its arguments say.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "support/TempFolder.h"
#include "explore/RunPlayers.h"

namespace {

// The run's arguments: how it ends ("held", "broken", "unplayable", "stopped", "killed", "hang").
int PlayStandIn(const std::vector<std::string>& arguments) {
    std::printf("%d\n", static_cast<int>(getpid()));
    std::fflush(stdout);  // before a run that ends by a signal
    const std::string how = arguments.at(0);
    if (how == "held") return 0;
    if (how == "broken") return 1;
    if (how == "unplayable") return 2;
    if (how == "stopped") return 128 + SIGTERM;
    if (how == "killed") std::raise(SIGKILL);
    if (how == "hang") pause();
    return 127;
}

class RunPlayersTest : public ::testing::Test {
protected:
    // Plays one run to its end; returns how it ended, its worker's id in `worker`.
    sim::ChildEnd Play(const std::string& how, int& worker) {
        const std::filesystem::path output = folder_.path() / ("run-" + std::to_string(++runs_) + ".log");
        const int run = players_.Start({how}, output);
        std::optional<sim::ChildEnd> end;
        while (!end) end = players_.WaitForAnyFor(30.0);
        EXPECT_EQ(end->id, run);
        std::ifstream(output) >> worker;
        return *end;
    }

    const TempFolder folder_{"run-players"};
    sim::RunPlayers players_{"unused", PlayStandIn};
    int runs_ = 0;
};

struct EndCase {
    const char* how;
    int exitCode;
    int signal;
    bool workerGoesOn;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.how; }

class RunEndTest : public RunPlayersTest, public ::testing::WithParamInterface<EndCase> {};

// Held and broken runs leave their worker to play the next; any other end is its worker's end too,
// with the status the run's own process would have ended with, and the next run has a fresh worker.
TEST_P(RunEndTest, IsReportedAsItsOwnProcesssEnd) {
    int before = 0;
    Play("held", before);
    int worker = 0;
    const sim::ChildEnd end = Play(GetParam().how, worker);
    EXPECT_EQ(end.exitCode, GetParam().exitCode);
    EXPECT_EQ(end.signal, GetParam().signal);
    EXPECT_EQ(worker, before) << "a waiting worker takes the run";
    int after = 0;
    EXPECT_EQ(Play("held", after).exitCode, 0);
    if (GetParam().workerGoesOn) {
        EXPECT_EQ(after, worker);
    } else {
        EXPECT_NE(after, worker);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEndTest,
                         ::testing::Values(EndCase{"held", 0, 0, true}, EndCase{"broken", 1, 0, true},
                                           EndCase{"unplayable", 2, 0, false},
                                           EndCase{"stopped", 128 + SIGTERM, 0, false},
                                           EndCase{"killed", -1, SIGKILL, false}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(RunPlayersTest, AWorkerPlaysItsShareOfRunsThenAFreshOneTakesOver) {
    std::set<int> workers;
    for (int i = 0; i < sim::RunPlayers::kRunsPerWorker; ++i) {
        int worker = 0;
        ASSERT_EQ(Play("held", worker).exitCode, 0);
        workers.insert(worker);
    }
    EXPECT_EQ(workers.size(), 1u);
    int fresh = 0;
    Play("held", fresh);
    EXPECT_EQ(workers.count(fresh), 0u);
}

TEST_F(RunPlayersTest, ARunKilledOrStoppedEndsByTheSignalAndTheOthersPlayOn) {
    for (const int signal : {SIGKILL, SIGTERM}) {
        const int stuck = players_.Start({"hang"}, folder_.path() / "stuck.log");
        const int beside = players_.Start({"held"}, folder_.path() / "beside.log");
        std::optional<sim::ChildEnd> end;
        while (!end) end = players_.WaitForAnyFor(30.0);
        EXPECT_EQ(end->id, beside);
        if (signal == SIGKILL) {
            players_.Kill(stuck);
        } else {
            players_.Stop(stuck);
        }
        end.reset();
        while (!end) end = players_.WaitForAnyFor(30.0);
        EXPECT_EQ(end->id, stuck);
        EXPECT_EQ(end->signal, signal);
    }
    int worker = 0;
    EXPECT_EQ(Play("broken", worker).exitCode, 1);
}

TEST_F(RunPlayersTest, AWaitingWorkerKilledFromOutsideIsReplaced) {
    int worker = 0;
    Play("held", worker);
    ASSERT_EQ(kill(worker, SIGKILL), 0);
    EXPECT_FALSE(players_.WaitForAnyFor(0.5).has_value()) << "no run was being played";
    int next = 0;
    EXPECT_EQ(Play("held", next).exitCode, 0);
    EXPECT_NE(next, worker);
}

extern "C" void IgnoreStop(int) {}

// The search catches stop signals, and so do its workers' runs; a worker that is asked to stop
// between two runs ends, and the next run has a fresh one that never saw the signal.
TEST_F(RunPlayersTest, AStopSignalToAWaitingWorkerEndsIt) {
    struct sigaction caught {};
    caught.sa_handler = IgnoreStop;
    struct sigaction before {};
    sigaction(SIGTERM, &caught, &before);
    int worker = 0;
    Play("held", worker);
    sigaction(SIGTERM, &before, nullptr);
    ASSERT_EQ(kill(worker, SIGTERM), 0);
    EXPECT_FALSE(players_.WaitForAnyFor(0.5).has_value()) << "no run was being played";
    int next = 0;
    EXPECT_EQ(Play("held", next).exitCode, 0);
    EXPECT_NE(next, worker);
}

TEST_F(RunPlayersTest, AnOutputThatCannotBeWrittenIsTheCallersError) {
    EXPECT_THROW(players_.Start({"held"}, folder_.path() / "missing" / "run.log"), sim::ChildFailed);
}

}  // namespace
