// --swarm plays a share of its runs twice and compares them: a plugin whose match host sends its
// messages a tick later as its clock says is found as nondeterminism, with both plays' files kept
// and the first record that differs shown, while the plugin as built plays them alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

// Line `number` (from 1) of a file.
std::string LineOf(const std::filesystem::path& file, int number) {
    std::ifstream in(file);
    std::string line;
    for (int at = 1; std::getline(in, line); ++at)
        if (at == number) return line;
    return "";
}

TEST(DeterminismProgramTest, APluginThatReadsTheClockIsFoundAsNondeterminismWithBothPlaysKept) {
    const TempFolder folder("determinism");
    // Runs 0 to 61 hold five played twice: each that sends messages is all but sure to differ.
    const ProgramRun run = RunSim(std::string("--swarm --seed 1 --runs 62 --jobs 4 --failures kept --plugin ") +
                                      PLANTED_CLOCK_DELAY_PATH,
                                  folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    const std::regex found(
        "Run ([0-9]+) \\(seed [0-9]+\\) BROKE: kickoff [0-9]+ \\(nondeterminism\\): played twice from its plan[^\n]*"
        "its records differ first at line ([0-9]+): [^\n]+\n"
        "  first \\((kept/flitpost-swarm-1-run-[0-9]+\\.jsonl) line [0-9]+\\): ([^\n]+)\n"
        "  again \\((kept/flitpost-swarm-1-run-[0-9]+\\.again\\.jsonl) line [0-9]+\\): ([^\n]+)\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match, found)) << run.output;
    const int line = std::stoi(match[2]);
    // The records shown are the kept files' own at the line named.
    EXPECT_EQ(LineOf(folder.path() / match[3].str(), line), match[4].str());
    EXPECT_EQ(LineOf(folder.path() / match[5].str(), line), match[6].str());
    EXPECT_NE(match[4].str(), match[6].str());
    EXPECT_EQ(match[3].str(), "kept/flitpost-swarm-1-run-" + match[1].str() + ".jsonl");
    // Its checks held, so it is replayed, which compares every record again, and not rechecked.
    EXPECT_NE(run.output.find("  replay with: " FLITPOST_SIM_PATH " --replay " + match[3].str() + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("recheck with:"), std::string::npos) << run.output;
    // Its summary: what is reported ends with the run found, and says how many were played twice.
    EXPECT_TRUE(std::regex_search(run.output, std::regex("\n1 of [0-9]+ runs? BROKE, [1-5] of them played twice \\(")))
        << run.output;
}

TEST(DeterminismProgramTest, ThePluginAsBuiltPlaysItsRunsTwiceAlikeAndLeavesNothing) {
    const TempFolder folder("determinism");
    const ProgramRun run = RunSim("--swarm --seed 1 --runs 62 --jobs 4 --failures kept --workdir work", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("All 62 runs held, 5 of them played twice alike ("), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "kept")) << run.output;
    EXPECT_EQ(EntriesIn(folder.path() / "work"), 0u) << "the second plays' files are removed with the first's";
}

}  // namespace
