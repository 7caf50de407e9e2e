// flitpost-sim --swarm judging the goal spots of all its runs together: a planted plugin whose
// spots are biased breaks no run of ten kickoffs, but the pooled spots of a few dozen runs show it,
// as a finding of the search with the command that searches again; the correct plugin holds over
// the same runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

struct BiasedPluginCase {
    const char* name;
    const char* plugin;
    const char* failedTest;  // named in what broke, with its tail
};
void PrintTo(const BiasedPluginCase& c, std::ostream* os) { *os << c.name; }

class PooledSwarmTest : public testing::TestWithParam<BiasedPluginCase> {};

const std::string kSearch = "--swarm --seed 5 --runs 64 --jobs 4 --failures kept --junit r.xml";

TEST_P(PooledSwarmTest, FindsABiasedPluginAndTheCorrectOneHolds) {
    const BiasedPluginCase& c = GetParam();
    const TempFolder folder("pooled-swarm");
    const ProgramRun biased = RunSim(kSearch + " --plugin " + c.plugin, folder.path());
    ASSERT_EQ(biased.status, 1) << biased.output;
    std::smatch broke;
    ASSERT_TRUE(std::regex_search(biased.output, broke,
                                  std::regex("Pooled spots BROKE \\(look 1 of the search, over runs 0 to ([0-9]+)\\): "
                                             "the match host's [0-9]+ goal spots of [0-9]+ runs, pooled, are not spread "
                                             "as the rules draw them: chi-square tail [^\n]*")))
        << biased.output;
    EXPECT_NE(broke[0].str().find(std::string(c.failedTest) + " "), std::string::npos) << broke[0];
    EXPECT_NE(biased.output.find("not shrunk: it is a property of many runs, no one run's finding"), std::string::npos)
        << biased.output;
    EXPECT_NE(biased.output.find("held one by one, but their spots pooled BROKE (above)"), std::string::npos)
        << "no run broke alone:\n" << biased.output;
    // Runs past the look that broke are not reported, as past a run that broke.
    const int lastRun = std::stoi(broke[1]);
    EXPECT_NE(biased.output.find("All " + std::to_string(lastRun + 1) + " runs held one by one"), std::string::npos)
        << biased.output;
    const std::string report = ReadFile(folder.path() / "r.xml");
    EXPECT_NE(report.find("<testcase name=\"pooled spots\""), std::string::npos) << report;
    EXPECT_NE(report.find("<failure message=\"the match host"), std::string::npos) << report;
    EXPECT_NE(report.find("search again with: "), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "kept")) << "no run of its own to keep";

    // The command it prints, pasted as it is, plays the same runs and breaks at the same look.
    const std::string again = std::string("search again with: ") + FLITPOST_SIM_PATH + " --swarm --seed 5 --runs " +
                              std::to_string(lastRun + 1) + " --plugin " + c.plugin;
    ASSERT_NE(biased.output.find(again + "\n"), std::string::npos) << biased.output;
    const ProgramRun searchedAgain = RunSim(again.substr(again.find("--swarm")), folder.path());
    EXPECT_EQ(searchedAgain.status, 1) << searchedAgain.output;
    EXPECT_NE(searchedAgain.output.find(broke[0].str().substr(0, broke[0].str().find("): "))), std::string::npos)
        << searchedAgain.output;

    const ProgramRun correct = RunSim(kSearch, folder.path());
    ASSERT_EQ(correct.status, 0) << correct.output;
    EXPECT_NE(correct.output.find("Pooled spots held at "), std::string::npos) << correct.output;
    EXPECT_NE(correct.output.find("All 64 runs held"), std::string::npos) << correct.output;
    const std::string held = ReadFile(folder.path() / "r.xml");
    EXPECT_NE(held.find("<testcase name=\"pooled spots\""), std::string::npos) << held;
    EXPECT_NE(held.find("tests=\"65\" failures=\"0\""), std::string::npos) << "64 runs and the pooled spots:\n" << held;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PooledSwarmTest,
    testing::Values(BiasedPluginCase{"SpotsOnOneSide", PLANTED_SPOTS_ON_ONE_SIDE_PATH, "X"},
                    BiasedPluginCase{"BothGoalsAtOneSpot", PLANTED_BOTH_GOALS_AT_ONE_SPOT_PATH, "blue X with orange X"}),
    [](const testing::TestParamInfo<BiasedPluginCase>& info) { return std::string(info.param.name); });

// A search too short for the spread says so, and its verdict is its runs' alone.
TEST(PooledSwarmShortTest, TooFewSpotsAreNoVerdict) {
    const TempFolder folder("pooled-swarm");
    const ProgramRun run =
        RunSim(std::string("--swarm --seed 5 --runs 4 --jobs 2 --plugin ") + PLANTED_SPOTS_ON_ONE_SIDE_PATH, folder.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Pooled spots: the match host's "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("are too few to judge yet: the spread needs 300."), std::string::npos) << run.output;
}

}  // namespace
