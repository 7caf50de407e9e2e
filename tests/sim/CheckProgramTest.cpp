// flitpost-sim --check as a plugin developer runs it: one verdict over the named scenarios, and
// options that would be silently overruled refused before anything is played.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

TEST(CheckProgramTest, EveryScenarioHoldsWithThePluginAsItIs) {
    const ProgramRun run = RunSim("--check --seed 3");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* scenario : {"default", "blue-switch-off", "orange-switch-off", "lossy", "hostile",
                                 "plane-near-centre", "planes-past-centre", "plane-beyond-arena", "spread-of-spots"})
        EXPECT_NE(run.output.find(std::string("  ") + scenario), std::string::npos) << scenario << "\n" << run.output;
    EXPECT_EQ(run.output.find("BROKEN"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("check scenarios held"), std::string::npos) << run.output;
}

// One planted fault breaks a check at every kickoff of a scenario: each kind is one line under the
// scenario, with its count (that of its records in the kept events file), its kickoffs and games
// and its first violation, not a screenful of near-copies.
TEST(CheckProgramTest, APlantedFaultGivesOneLineAKindWithItsCountAndKickoffs) {
    TempFolder folder("check-grouped");
    const ProgramRun run = RunSim("--check --seed 3 --plugin " PLANTED_PLUGIN_PATH " --failures kept", folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    std::istringstream in(run.output);
    std::vector<std::string> under;
    bool inDefault = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  default ", 0) == 0) inDefault = true;
        else if (line.rfind("      ", 0) != 0) inDefault = false;
        // Not the commands that play it again ("replay with: ...") nor its pictures' folder.
        else if (inDefault && line.find(" with: ") == std::string::npos && line.rfind("      pictures: ", 0) != 0)
            under.push_back(line.substr(6));
    }
    std::map<std::string, int> recorded;
    for (const nlohmann::json& event : ReadEvents(folder.path() / "kept" / "flitpost-check-default.jsonl"))
        if (event.value("event", "") == "violation") ++recorded[event.value("kind", "")];
    ASSERT_EQ(under.size(), recorded.size()) << run.output;
    const std::map<std::string, std::string> words{{"probe", "at the probes"}, {"outline", "by what games draw"}};
    for (const auto& [kind, count] : recorded) {
        ASSERT_EQ(words.count(kind), 1u) << kind << "\n" << run.output;
        const std::string line = std::to_string(count) + " " + words.at(kind) + " (kickoffs 1-12; games 1-3), the first at kickoff 1: game 1";
        bool found = false;
        for (const std::string& shown : under) found = found || shown.rfind(line, 0) == 0;
        EXPECT_TRUE(found) << line << "\n" << run.output;
    }
}

struct CheckRefusedCase {
    const char* name;
    const char* arguments;
    const char* says;
};
// GoogleTest finds this through the argument's namespace and prints the name in place of the
// struct's bytes.
void PrintTo(const CheckRefusedCase& c, std::ostream* os) { *os << c.name; }

class CheckRefusesTest : public testing::TestWithParam<CheckRefusedCase> {};

TEST_P(CheckRefusesTest, BeforeAnyScenario) {
    const CheckRefusedCase& c = GetParam();
    const ProgramRun run = RunSim(c.arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // The status alone would not show when the refusal came; a run that printed this heading first
    // fails here.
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
