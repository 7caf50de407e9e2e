// flitpost-sim --check as a plugin developer runs it: one verdict over the named scenarios, and
// options that would be silently overruled refused before anything is played.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimProgram.h"

namespace {

TEST(CheckProgramTest, EveryScenarioHoldsWithThePluginAsItIs) {
    const ProgramRun run = RunSim("--check --seed 3");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* scenario : {"default", "blue-switch-off", "orange-switch-off", "lossy", "hostile",
                                 "plane-near-centre", "plane-beyond-arena", "spread-of-spots"})
        EXPECT_NE(run.output.find(std::string("  ") + scenario), std::string::npos) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("BROKEN"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("check scenarios held"), std::string::npos) << run.output;
}

struct CheckRefusedCase {
    const char* name;
    const char* arguments;
    const char* says;
};
void PrintTo(const CheckRefusedCase& c, std::ostream* os) { *os << c.name; }

class CheckRefusesTest : public testing::TestWithParam<CheckRefusedCase> {};

TEST_P(CheckRefusesTest, BeforeAnyScenario) {
    const CheckRefusedCase& c = GetParam();
    const ProgramRun run = RunSim(c.arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Flitpost check:"), std::string::npos) << "nothing played:\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRefusesTest,
    testing::Values(CheckRefusedCase{"AScenarioOption", "--check --games 5", "--games cannot be combined with --check"},
                    CheckRefusedCase{"AnOutput", "--check --events e.jsonl", "--events cannot be combined with --check"},
                    CheckRefusedCase{"TheWindow", "--check --window", "--window cannot be combined with --check"},
                    // The modes each choose what is played: the reason is that, not what the scenarios set.
                    CheckRefusedCase{"ASearch", "--check --swarm", "--check and --swarm exclude each other"},
                    CheckRefusedCase{"AReplay", "--check --replay /dev/null", "--check and --replay exclude each other"},
                    CheckRefusedCase{"APlan", "--check --plan /dev/null", "--check and --plan exclude each other"},
                    CheckRefusedCase{"AMissingPlugin", "--check --plugin /nonexistent/Flitpost.so", "--plugin"},
                    CheckRefusedCase{"AMissingRelay", "--check --relay /nonexistent/NetcodePlugin.so", "--relay"}),
    [](const testing::TestParamInfo<CheckRefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
