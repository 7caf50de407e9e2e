// --swarm plays a share of its runs twice and compares them: a plugin whose match host sends its
// messages a tick later as its clock says is found as nondeterminism, with both plays' files kept
// and the first record that differs shown, while the plugin as built plays them alike. A kept
// finding stays found: its recheck plays it twice again and compares the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
    // Its replay compares every record again; its recheck plays it twice again and compares the two.
    EXPECT_NE(run.output.find("  replay with: " FLITPOST_SIM_PATH " --replay " + match[3].str() +
                              "\n  recheck with: " FLITPOST_SIM_PATH " --recheck " + match[3].str() + "\n"),
              std::string::npos)
        << run.output;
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

// One search on the planted plugin for the suite: the nondeterminism finding it keeps in kept/.
class KeptNondeterminismTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>("kept-nondeterminism");
        const ProgramRun run = RunSim(kSearch + kPlanted, Folder());
        ASSERT_EQ(run.status, 1) << run.output;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.output, match, std::regex("  first \\((kept/[^ ]+\\.jsonl) line")))
            << run.output;
        kept_ = match[1].str();
        ASSERT_TRUE(std::filesystem::exists(Folder() / kept_.substr(0, kept_.size() - 6) += ".again.jsonl"));
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static const std::filesystem::path& Folder() { return folder_->path(); }

    static inline const std::string kSearch = "--swarm --seed 1 --runs 62 --jobs 4 --no-progress --failures kept";
    static inline const std::string kPlanted = std::string(" --plugin ") + PLANTED_CLOCK_DELAY_PATH;
    static std::unique_ptr<TempFolder> folder_;
    static std::string kept_;  // the first play's file, from the search's folder
};

std::unique_ptr<TempFolder> KeptNondeterminismTest::folder_;
std::string KeptNondeterminismTest::kept_;

// With the clock still read, some pair of plays differs; the second play's file beside it is part of
// the finding, not a finding of its own.
TEST_F(KeptNondeterminismTest, ItsRecheckWithThePlantedPluginSaysItDoesNotRepeat) {
    const ProgramRun run = RunSim("--recheck kept --no-progress --junit planted.xml" + kPlanted, Folder());
    ASSERT_EQ(run.status, 1) << run.output;
    const std::regex broke("Determinism recheck of " + kept_ +
                           " BROKE: does not repeat \\(determinism recheck, pair [1-3] of 3\\): kickoff [0-9]+ "
                           "\\(nondeterminism\\)[^\n]*records differ first at line ([0-9]+): [^\n]+\n"
                           "  first play \\(line \\1\\): ([^\n]+)\n"
                           "  second play \\(line \\1\\): ([^\n]+)\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match, broke)) << run.output;
    EXPECT_NE(match[2].str(), match[3].str());
    EXPECT_NE(run.output.find("Rechecked 1 events file: 1 still breaks"), std::string::npos) << run.output;
    const std::string xml = ReadFile(Folder() / "planted.xml");
    EXPECT_NE(xml.find("tests=\"1\" failures=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("classname=\"recheck.determinism\""), std::string::npos) << xml;
}

// Once the plugin no longer reads the clock, every pair repeats: the recheck holds, and says it played
// them all.
TEST_F(KeptNondeterminismTest, ItsRecheckWithThePluginAsBuiltHolds) {
    const ProgramRun run = RunSim("--recheck " + kept_ + " --no-progress", Folder());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Determinism recheck of " + kept_ +
                              ": every check held, and its plays repeated in 3 pairs of 3 (evidence, not proof)\n"),
              std::string::npos)
        << run.output;
}

// A search started again over the folder rechecks the kept finding before it searches, and reports it.
TEST_F(KeptNondeterminismTest, ASearchOverTheSameFolderRechecksItFirstAndStillReportsIt) {
    const TempFolder again("kept-nondeterminism-again");
    std::filesystem::copy(Folder() / "kept", again.path() / "kept");
    const ProgramRun run = RunSim(kSearch + kPlanted, again.path());
    EXPECT_EQ(run.status, 1) << run.output;
    const size_t kept = run.output.find("Kept finding " + kept_ + " still BREAKS: does not repeat (determinism recheck");
    ASSERT_NE(kept, std::string::npos) << run.output;
    EXPECT_LT(kept, run.output.find("\nRun ")) << run.output;
    EXPECT_NE(run.output.find("Rechecked 1 kept finding in kept: 1 still breaks\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 kept finding still breaks (above).\n"), std::string::npos) << run.output;
}

}  // namespace
