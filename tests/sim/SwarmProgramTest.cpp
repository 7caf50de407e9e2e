// flitpost-sim --swarm as a plugin developer runs it: seeded random runs on every core whose runs
// and results do not depend on the number of jobs or on shards, a failing run kept with the command
// that replays it, a run that hangs or whose process is killed reported as a finding, and --check
// keeping the events file of a scenario that breaks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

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

// A JUnit report's test cases by name, each with whether it failed: what a search played and found,
// whichever process found it.
std::set<std::string> CasesOf(const std::string& xml) {
    std::set<std::string> cases;
    const std::regex testcase("<testcase name=\"([^\"]*)\"[^>]*>([\\s\\S]*?)</testcase>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), testcase), end; it != end; ++it)
        cases.insert((*it)[1].str() + ((*it)[2].str().find("<failure") != std::string::npos ? " failed" : " held"));
    return cases;
}

std::set<std::string> Together(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Sets the environment variables for as long as it lives.
class Environment {
public:
    explicit Environment(std::vector<std::pair<std::string, std::string>> variables) : variables_(std::move(variables)) {
        for (const auto& [name, value] : variables_) setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        for (const auto& [name, value] : variables_) unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

// One master seed, whatever plays it: one job, two jobs, two shards of one job each (one by
// --shard, one by a test runner's variables); with a plugin that breaks some runs and not others,
// every search reports the same first failing run and, keeping going, the same test cases.
TEST(SwarmProgramTest, OneMasterSeedGivesTheSameRunsWithOneJobTwoJobsAndTwoShards) {
    const TempFolder folder("swarm");
    // Runs 1 and 8 of master seed 41 break, one in each shard.
    // Each search keeps its findings apart: a search rechecks those kept before it.
    for (const char* kept : {"kept-one", "kept-two", "kept-first", "kept-second"})
        std::filesystem::create_directory(folder.path() / kept);
    const std::string search = std::string("--swarm --seed 41 --runs 12 --keep-going --plugin ") +
                               PLANTED_BLUE_FROM_GREEN_PLUGIN_PATH;
    const ProgramRun one = RunSim(search + " --jobs 1 --junit one.xml --failures kept-one", folder.path());
    const ProgramRun two = RunSim(search + " --jobs 2 --junit two.xml --failures kept-two", folder.path());
    const ProgramRun first = RunSim(search + " --jobs 1 --shard 0/2 --junit first.xml --failures kept-first", folder.path());
    ProgramRun second;
    {
        const Environment bazel({{"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", "1"},
                                 {"TEST_SHARD_STATUS_FILE", (folder.path() / "shard-status").string()}});
        second = RunSim(search + " --jobs 1 --junit second.xml --failures kept-second", folder.path());
    }
    for (const ProgramRun* run : std::vector<const ProgramRun*>{&one, &two, &first, &second})
        ASSERT_LE(run->status, 1) << run->output;
    const std::set<std::string> cases = CasesOf(ReadFile(folder.path() / "one.xml"));
    ASSERT_EQ(cases.size(), 12u);
    EXPECT_EQ(CasesOf(ReadFile(folder.path() / "two.xml")), cases);
    const std::set<std::string> firstCases = CasesOf(ReadFile(folder.path() / "first.xml"));
    const std::set<std::string> secondCases = CasesOf(ReadFile(folder.path() / "second.xml"));
    EXPECT_EQ(firstCases.size(), 6u);
    EXPECT_EQ(Together(firstCases, secondCases), cases);
    EXPECT_NE(first.output.find("shard 0/2 of 12 runs"), std::string::npos) << first.output;
    EXPECT_NE(second.output.find("shard 1/2 of 12 runs"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("from TEST_SHARD_INDEX and TEST_TOTAL_SHARDS"), std::string::npos) << second.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "shard-status")) << "Bazel is told the search shards";
    EXPECT_NE(one.output.find("runs a second"), std::string::npos) << one.output;
    // Keeping going, every finding keeps its events file and says how to replay it, not only the first.
    const std::string report = ReadFile(folder.path() / "one.xml");
    for (const char* run : {"1", "8"}) {
        const std::string kept = std::string("flitpost-swarm-41-run-") + run + ".jsonl";
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "kept-one" / kept)) << kept;
        EXPECT_NE(report.find(kept), std::string::npos) << "the report replays run " << run << ":\n" << report;
        EXPECT_NE(one.output.find(std::string("Run ") + run + " (seed"), std::string::npos) << one.output;
    }

    // Stopping at the first failing run: the same run, by number, whoever plays it.
    const std::regex firstFound("Run ([0-9]+) \\(seed [0-9]+\\) BROKE");
    std::smatch whole;
    const std::string stop = std::string("--swarm --seed 41 --runs 12 --failures kept --plugin ") +
                             PLANTED_BLUE_FROM_GREEN_PLUGIN_PATH;
    const ProgramRun alone = RunSim(stop + " --jobs 2", folder.path());
    ASSERT_TRUE(std::regex_search(alone.output, whole, firstFound)) << "some run breaks:\n" << alone.output;
    int earliest = 1 << 30;
    for (const char* shard : {"0/2", "1/2"}) {
        const ProgramRun part = RunSim(stop + " --jobs 1 --shard " + shard, folder.path());
        std::smatch found;
        if (std::regex_search(part.output, found, firstFound)) earliest = std::min(earliest, std::stoi(found[1]));
    }
    EXPECT_EQ(earliest, std::stoi(whole[1]));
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
    EXPECT_NE(run.output.find("replay with: " FLITPOST_SIM_PATH " --replay kept/flitpost-swarm-3-run-0.jsonl"), std::string::npos)
        << run.output;
    const std::string report = ReadFile(folder.path() / "r.xml");
    EXPECT_NE(report.find("<failure message=\"kickoff "), std::string::npos) << report;
    EXPECT_NE(report.find("replay with: " FLITPOST_SIM_PATH " --replay"), std::string::npos) << report;

    const ProgramRun replayed = RunSim("--replay kept/flitpost-swarm-3-run-0.jsonl --quiet" + planted, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;
}

const std::string kHang = std::string(" --plugin ") + PLANTED_HANG_PATH;

// A plugin that loops for ever in a hook: the search reports the run as hung within its limit, in
// the kickoff it was in, and keeps it; the replay hangs at the same place and says so; the shrink
// cuts it down to what still hangs.
TEST(HangProgramTest, AHookThatNeverReturnsIsFoundKeptReplayedAndShrunk) {
    const TempFolder folder("hang");
    const auto began = std::chrono::steady_clock::now();
    // Run 1 of master seed 3 switches an end off. The limit is far above what a run that holds takes
    // under the sanitizers on a busy machine, so that no candidate of the shrink hangs by slowness.
    const ProgramRun run = RunSim("--swarm --seed 3 --runs 6 --jobs 2 --run-timeout 10 --failures kept --junit r.xml" + kHang,
                                  folder.path());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_LT(seconds, 60.0) << "stopped at the limit, not by the search's last resort";
    const std::regex hung("Run ([0-9]+) \\(seed [0-9]+\\) HUNG: kickoff ([0-9]+) \\(hang\\): the run did not end within "
                          "its time limit of 10 s");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.output, found, hung)) << run.output;
    const std::string kept = "kept/flitpost-swarm-3-run-" + found[1].str() + ".jsonl";
    EXPECT_NE(run.output.find("replay with: " FLITPOST_SIM_PATH " --replay " + kept), std::string::npos) << run.output;
    EXPECT_NE(ReadFile(folder.path() / "r.xml").find("(hang)"), std::string::npos);

    const ProgramRun replayed = RunSim("--replay " + kept + kHang, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("Stopped at the time limit of 10 s (--run-timeout): the run hung in kickoff " +
                                   found[2].str()),
              std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded, to the hang it ends with"), std::string::npos)
        << replayed.output;

    const ProgramRun shrunk = RunSim("--shrink " + kept + " --events small.jsonl" + kHang, folder.path());
    EXPECT_EQ(shrunk.status, 1) << shrunk.output;
    EXPECT_NE(shrunk.output.find("still broken by hang"), std::string::npos) << shrunk.output;
    EXPECT_NE(shrunk.output.find("-> 1 kickoff, 1 game"), std::string::npos) << shrunk.output;
    const ProgramRun small = RunSim("--replay small.jsonl --quiet" + kHang, folder.path());
    EXPECT_EQ(small.status, 1) << small.output;
    EXPECT_NE(small.output.find("every record as recorded, to the hang it ends with"), std::string::npos) << small.output;
}

// A plain run that hangs stops at its limit with its events file in place and its host folders gone.
TEST(HangProgramTest, APlainRunStopsAtItsLimitAndCleansUp) {
    const TempFolder folder("hang");
    const TempFolder tmp("hang-tmp");
    const ProgramRun run = RunSim("--flit-post-blue 0 --kickoffs 2 --run-timeout 5 --events run.jsonl" + kHang,
                                  folder.path(), tmp.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the run hung in kickoff 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("replay with: " FLITPOST_SIM_PATH " --replay run.jsonl"), std::string::npos) << run.output;
    EXPECT_NE(ReadFile(folder.path() / "run.jsonl").find("\"kind\":\"hang\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the work folder goes";
}

// --check plays its scenarios in its own process: the first that hangs is reported broken at its
// limit, and the suite ends there, with its verdict.
TEST(HangProgramTest, ACheckScenarioThatHangsBreaksTheSuite) {
    const TempFolder folder("hang");
    const TempFolder tmp("hang-tmp");
    const ProgramRun run = RunSim("--check --run-timeout 10 --failures . --junit c.xml" + kHang, folder.path(), tmp.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("BROKEN"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(hang): the run did not end within its time limit of 10 s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the scenarios after it were not played"), std::string::npos) << run.output;
    EXPECT_NE(ReadFile(folder.path() / "c.xml").find("(hang)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the work folder goes";
    // Its recording up to the hang is kept, and replays to the same hang.
    std::smatch kept;
    const std::regex replayWith("replay with: [^ ]*flitpost-sim --replay (\\./flitpost-check-[a-z-]+\\.jsonl)");
    ASSERT_TRUE(std::regex_search(run.output, kept, replayWith)) << run.output;
    EXPECT_NE(ReadFile(folder.path() / kept[1].str()).find("\"kind\":\"hang\""), std::string::npos);
    EXPECT_NE(ReadFile(folder.path() / "c.xml").find(kept[1].str()), std::string::npos) << "the JUnit case names it";
    const ProgramRun replayed = RunSim("--replay " + kept[1].str() + " --quiet" + kHang, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded, to the hang it ends with"), std::string::npos)
        << replayed.output;
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string stat = ReadFile(it->path() / "stat");
        const size_t name = stat.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream rest(stat.substr(name + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != "Z") children.push_back(static_cast<pid_t>(std::stol(stat)));
    }
    return children;
}

// A run whose process is killed in its middle is reported with the command that plays it again, and
// a search that keeps going replaces it and plays on.
TEST(SwarmProgramTest, ARunKilledMidRunIsReportedAndTheSearchGoesOn) {
    const TempFolder folder("swarm");
    const pid_t search = fork();
    if (search == 0) {
        const std::string command = "cd '" + folder.path().string() + "' && exec " + FLITPOST_SIM_PATH +
                                    " --no-progress --swarm --seed 3 --runs 3 --jobs 1 --keep-going --run-timeout 20 "
                                    "--failures kept --junit r.xml" + kHang + " >out.txt 2>&1";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The run that has played for three seconds: run 1, stuck in the plugin's hook (the others take
    // a fraction of that), killed long before its own limit.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::map<pid_t, std::chrono::steady_clock::time_point> seen;
    bool killed = false;
    while (!killed && std::chrono::steady_clock::now() < giveUp) {
        const auto now = std::chrono::steady_clock::now();
        for (const pid_t run : ChildrenOf(search)) {
            const auto since = seen.emplace(run, now).first->second;
            if (now - since >= std::chrono::seconds(3)) killed = kill(run, SIGKILL) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int raw = 0;
    waitpid(search, &raw, 0);
    ASSERT_TRUE(killed);
    const std::string output = ReadFile(folder.path() / "out.txt");
    EXPECT_EQ(ExitStatus(raw), 1) << output;
    const std::regex crashed("Run (1) \\(seed [0-9]+\\) CRASHED: ended by signal 9");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(output, found, crashed)) << output;
    EXPECT_NE(output.find("play again with: " FLITPOST_SIM_PATH " --plan kept/flitpost-swarm-3-run-" + found[1].str() +
                          ".plan.json --plugin"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kept" / ("flitpost-swarm-3-run-" + found[1].str() + ".plan.json")));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kept" / ("flitpost-swarm-3-run-" + found[1].str() + ".log")))
        << "its log outlives the search's work folder";
    const std::string report = ReadFile(folder.path() / "r.xml");
    EXPECT_NE(report.find("tests=\"3\""), std::string::npos) << "every run played:\n" << report;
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
    EXPECT_NE(run.output.find("replay with: " FLITPOST_SIM_PATH " --replay ./flitpost-check-default.jsonl"), std::string::npos)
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
    std::vector<std::pair<std::string, std::string>> environment = {};
};
void PrintTo(const SwarmRefusedCase& c, std::ostream* os) { *os << c.name; }

class SwarmRefusesTest : public testing::TestWithParam<SwarmRefusedCase> {};

TEST_P(SwarmRefusesTest, BeforeAnyRun) {
    const TempFolder folder("swarm");
    const Environment environment(GetParam().environment);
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
                    SwarmRefusedCase{"WithCheck", "--swarm --check", "--check and --swarm exclude each other"},
                    SwarmRefusedCase{"MoreShardsThanRuns", "--swarm --shard 5/8 --runs 3",
                                     "--shard 5/8 plays no run of --runs 3"},
                    SwarmRefusedCase{"RunsWithoutSwarm", "--runs 5", "--runs"},
                    SwarmRefusedCase{"JUnitWithoutAMode", "--junit r.xml", "--junit is for --check, --swarm and --recheck"},
                    SwarmRefusedCase{"JUnitInAMissingFolder", "--swarm --junit missing/r.xml", "--junit"},
                    SwarmRefusedCase{"FailuresNotAFolder", "--swarm --failures /dev/null", "--failures"},
                    SwarmRefusedCase{"NoRuns", "--swarm --runs 0", "--runs"},
                    SwarmRefusedCase{"ShardPastItsCount", "--swarm --shard 2/2", "--shard: 2/2 is not a shard"},
                    SwarmRefusedCase{"ShardNotAPair", "--swarm --shard 1", "--shard 1: give K/N"},
                    SwarmRefusedCase{"ShardWithoutSwarm", "--shard 0/2", "--shard is for --swarm"},
                    SwarmRefusedCase{"ShardOtherThanTheRunner", "--swarm --shard 0/2 --run-timeout 5",
                                     "disagrees with GTEST_SHARD_INDEX", {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "1"}}},
                    SwarmRefusedCase{"RunnerVariablesWithoutTheirPair", "--swarm",
                                     "TEST_SHARD_INDEX is set without TEST_TOTAL_SHARDS", {{"TEST_SHARD_INDEX", "1"}}},
                    SwarmRefusedCase{"NoTime", "--swarm --run-timeout 0", "--run-timeout"},
                    SwarmRefusedCase{"TimeNotANumber", "--swarm --run-timeout soon", "--run-timeout"},
                    SwarmRefusedCase{"TimeInTheWindow", "--window --run-timeout 5", "--run-timeout"}),
    [](const testing::TestParamInfo<SwarmRefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
