// flitpost-sim --shrink as a plugin developer runs it on a failing run: the smallest run of its plan
// that breaks the same way, written as an events file that replays record for record; a candidate
// that breaks another way is never taken; a file that cannot be shrunk is refused before anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

const std::string kPlanted = std::string(" --plugin ") + PLANTED_PLUGIN_PATH;

// The events file of a long failing run of the planted plugin (each goal a unit beside its spot).
std::filesystem::path LongFailingRun(const TempFolder& folder) {
    const ProgramRun run = RunSim("--kickoffs 12 --games 6 --loss 0.2 --forge-senders 1 --views 4 --changes 0.5 "
                                  "--seed 11 --quiet --events long.jsonl" + kPlanted,
                                  folder.path());
    EXPECT_EQ(run.status, 1) << run.output;
    return folder.path() / "long.jsonl";
}

TEST(ShrinkProgramTest, ALongFailingRunShrinksToOneThatReplaysToTheSameFailure) {
    const TempFolder folder("shrink");
    LongFailingRun(folder);
    const ProgramRun shrunk = RunSim("--shrink long.jsonl --events short.jsonl" + kPlanted, folder.path());
    ASSERT_EQ(shrunk.status, 1) << shrunk.output;
    EXPECT_NE(shrunk.output.find("12 kickoffs, 6 games"), std::string::npos) << shrunk.output;
    EXPECT_NE(shrunk.output.find("-> 1 kickoff, 1 game"), std::string::npos) << shrunk.output;
    EXPECT_NE(shrunk.output.find("replay with: " FLITPOST_SIM_PATH " --replay short.jsonl"), std::string::npos) << shrunk.output;
    EXPECT_NE(shrunk.output.find("recheck with: " FLITPOST_SIM_PATH " --recheck short.jsonl"), std::string::npos)
        << shrunk.output;

    const ProgramRun replayed = RunSim("--replay short.jsonl --quiet" + kPlanted, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;
    // The same first violation as the long run's: its kind.
    const std::string longText = ReadFile(folder.path() / "long.jsonl");
    const std::string shortText = ReadFile(folder.path() / "short.jsonl");
    const std::regex firstKind("\"event\":\"violation\",\"kickoff\":[0-9]+,\"kind\":\"([a-z_]+)\"");
    std::smatch longMatch, shortMatch;
    ASSERT_TRUE(std::regex_search(longText, longMatch, firstKind));
    ASSERT_TRUE(std::regex_search(shortText, shortMatch, firstKind));
    EXPECT_EQ(longMatch[1], shortMatch[1]);
}

TEST(ShrinkProgramTest, ACandidateThatBreaksAnotherWayIsNotTaken) {
    const TempFolder folder("shrink");
    const std::filesystem::path events = LongFailingRun(folder);
    // The run's first violation said to be of a kind no candidate breaks by first (the relay's
    // search is right): every smaller run breaks another way, and none is taken.
    const std::string text = ReadFile(events);
    const std::regex firstKind("(\"event\":\"violation\",\"kickoff\":[0-9]+,\"kind\":\")([a-z_]+)\"");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, firstKind));
    const std::string brokenBy = first[2];
    WriteFile(events, first.prefix().str() + first[1].str() + "relay_search\"" + first.suffix().str());
    const ProgramRun shrunk = RunSim("--shrink long.jsonl --events short.jsonl" + kPlanted, folder.path());
    EXPECT_EQ(shrunk.status, 1) << shrunk.output;
    EXPECT_NE(shrunk.output.find("-> 12 kickoffs, 6 games"), std::string::npos) << "nothing taken:\n" << shrunk.output;
    EXPECT_NE(shrunk.output.find("that broke by " + brokenBy + " instead"), std::string::npos) << shrunk.output;
}

// The planted plugin is off in every run: played with forged senders over a faulty relay, it is the
// probes' or the outlines' finding, and its shrink needs neither the forgeries nor a relay fault.
TEST(ShrinkProgramTest, AFaultOfEveryRunShrinksWithoutForgedSendersOrRelayFaults) {
    const TempFolder folder("shrink");
    const ProgramRun run = RunSim("--kickoffs 8 --games 4 --loss 0.2 --duplication 0.3 --delay 0.5 --forge-senders 1 "
                                  "--seed 11 --quiet --events long.jsonl" + kPlanted,
                                  folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(ReadFile(folder.path() / "long.jsonl").find("\"kind\":\"forged_sender\""), std::string::npos);

    const ProgramRun shrunk = RunSim("--shrink long.jsonl --events short.jsonl" + kPlanted, folder.path());
    ASSERT_EQ(shrunk.status, 1) << shrunk.output;
    const std::regex brokenBy("first broken by (probe|outline) at kickoff");
    EXPECT_TRUE(std::regex_search(shrunk.output, brokenBy)) << shrunk.output;
    std::smatch plays;
    ASSERT_TRUE(std::regex_search(shrunk.output, plays, std::regex("\n  plays ([^\n]*)"))) << shrunk.output;
    for (const char* kept : {"forged senders", "loss", "duplication", "delay"})
        EXPECT_EQ(plays[1].str().find(kept), std::string::npos) << kept << " kept: " << plays[1];
}

struct ShrinkRefusedCase {
    const char* name;
    const char* contents;  // of the file to shrink; nullptr: a passing run's events file
    const char* says;
};
void PrintTo(const ShrinkRefusedCase& c, std::ostream* os) { *os << c.name; }

class ShrinkRefusesTest : public testing::TestWithParam<ShrinkRefusedCase> {};

TEST_P(ShrinkRefusesTest, WithALineAndStatusTwo) {
    const TempFolder folder("shrink");
    if (GetParam().contents == nullptr) {
        ASSERT_EQ(RunSim("--kickoffs 2 --quiet --events run.jsonl", folder.path()).status, 0);
    } else {
        WriteFile(folder.path() / "run.jsonl", GetParam().contents);
    }
    const ProgramRun run = RunSim("--shrink run.jsonl", folder.path());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Shrinking"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "run.shrunk.jsonl"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShrinkRefusesTest,
    testing::Values(ShrinkRefusedCase{"APassingRun", nullptr, "holds no violation: a run that held has nothing to shrink"},
                    ShrinkRefusedCase{"NotJson", "this is not an events file\n", "--shrink: run.jsonl line 1"},
                    ShrinkRefusedCase{"Empty", "", "--shrink: run.jsonl"}),
    [](const testing::TestParamInfo<ShrinkRefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
