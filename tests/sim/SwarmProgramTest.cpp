// flitpost-sim --swarm as a plugin developer runs it: seeded random runs on every core whose runs
// and results do not depend on the number of jobs, a failing run kept with the command that
// replays it, and --check keeping the events file of a scenario that breaks.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

// A JUnit report without its times, which differ from run to run.
std::string WithoutTimes(const std::string& xml) { return std::regex_replace(xml, std::regex(" time=\"[^\"]*\""), ""); }

TEST(SwarmProgramTest, OneMasterSeedGivesTheSameRunsAndResultsWithOneJobAndWithTwo) {
    const TempFolder folder("swarm");
    const ProgramRun one = RunSim("--swarm --seed 7 --runs 12 --jobs 1 --junit one.xml", folder.path());
    const ProgramRun two = RunSim("--swarm --seed 7 --runs 12 --jobs 2 --junit two.xml", folder.path());
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(two.status, 0) << two.output;
    EXPECT_NE(one.output.find("All 12 runs held"), std::string::npos) << one.output;
    const std::string report = ReadFile(folder.path() / "one.xml");
    EXPECT_NE(report.find("tests=\"12\" failures=\"0\""), std::string::npos) << report;
    EXPECT_NE(report.find("name=\"features\""), std::string::npos) << report;
    EXPECT_EQ(WithoutTimes(report), WithoutTimes(ReadFile(folder.path() / "two.xml")));
}

TEST(SwarmProgramTest, APlantedFaultIsFoundKeptAndReplayed) {
    const TempFolder folder("swarm");
    const std::string planted = std::string(" --plugin ") + PLANTED_PLUGIN_PATH;
    const ProgramRun run = RunSim("--swarm --seed 3 --runs 8 --jobs 2 --failures kept --junit r.xml" + planted,
                                  folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Run 0 (seed "), std::string::npos) << "the first run by number:\n" << run.output;
    const std::filesystem::path kept = folder.path() / "kept" / "flitpost-swarm-3-run-0.jsonl";
    ASSERT_TRUE(std::filesystem::exists(kept)) << run.output;
    EXPECT_NE(run.output.find("replay with: flitpost-sim --replay kept/flitpost-swarm-3-run-0.jsonl"), std::string::npos)
        << run.output;
    const std::string report = ReadFile(folder.path() / "r.xml");
    EXPECT_NE(report.find("<failure message=\"kickoff "), std::string::npos) << report;
    EXPECT_NE(report.find("replay with: flitpost-sim --replay"), std::string::npos) << report;

    const ProgramRun replayed = RunSim("--replay kept/flitpost-swarm-3-run-0.jsonl --quiet" + planted, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;
}

TEST(SwarmProgramTest, AStopSignalStopsEveryRunAndCleansUp) {
    const TempFolder tmp("swarm-tmp");
    // Stopped once runs are under way, their host folders made.
    const int status = RunSimAndSignal("--swarm --runs 100000 --jobs 2", tmp.path(), SIGTERM,
                                       [&] { return HoldsAnything(tmp.path()); });
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the work folder and every run's host folders go";
}

TEST(CheckKeepsFailuresTest, ABrokenScenarioLeavesItsEventsFileAndReplayCommand) {
    const TempFolder folder("check");
    const ProgramRun run = RunSim(std::string("--check --failures . --junit c.xml --plugin ") + PLANTED_PLUGIN_PATH,
                                  folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "flitpost-check-default.jsonl")) << run.output;
    EXPECT_NE(run.output.find("replay with: flitpost-sim --replay ./flitpost-check-default.jsonl"), std::string::npos)
        << run.output;
    const std::string report = ReadFile(folder.path() / "c.xml");
    EXPECT_NE(report.find("<testcase name=\"default\""), std::string::npos) << report;
    EXPECT_NE(report.find("<failure"), std::string::npos) << report;

    const ProgramRun replayed = RunSim(std::string("--replay flitpost-check-default.jsonl --quiet --plugin ") +
                                           PLANTED_PLUGIN_PATH,
                                       folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;
}

TEST(CheckKeepsFailuresTest, AllHeldLeavesNoFile) {
    const TempFolder folder("check");
    const ProgramRun run = RunSim("--check --failures .", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << run.output;
}

struct SwarmRefusedCase {
    const char* name;
    const char* arguments;
    const char* says;
};
void PrintTo(const SwarmRefusedCase& c, std::ostream* os) { *os << c.name; }

class SwarmRefusesTest : public testing::TestWithParam<SwarmRefusedCase> {};

TEST_P(SwarmRefusesTest, BeforeAnyRun) {
    const TempFolder folder("swarm");
    const ProgramRun run = RunSim(GetParam().arguments, folder.path());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Flitpost swarm:"), std::string::npos) << "nothing played:\n" << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwarmRefusesTest,
    testing::Values(SwarmRefusedCase{"ARunOption", "--swarm --games 5", "--games cannot be combined with --swarm"},
                    SwarmRefusedCase{"TheWindow", "--swarm --window", "--window cannot be combined with --swarm"},
                    SwarmRefusedCase{"WithCheck", "--swarm --check", "cannot be combined with"},
                    SwarmRefusedCase{"RunsWithoutSwarm", "--runs 5", "--runs"},
                    SwarmRefusedCase{"JUnitWithoutAMode", "--junit r.xml", "--junit is for --check and --swarm"},
                    SwarmRefusedCase{"JUnitInAMissingFolder", "--swarm --junit missing/r.xml", "--junit"},
                    SwarmRefusedCase{"FailuresNotAFolder", "--swarm --failures /dev/null", "--failures"},
                    SwarmRefusedCase{"NoRuns", "--swarm --runs 0", "--runs"}),
    [](const testing::TestParamInfo<SwarmRefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
