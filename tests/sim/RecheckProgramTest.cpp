// flitpost-sim --recheck as a plugin developer runs it after a fix: the shrunk run of a planted fault
// breaks again, as recorded, against the planted plugin and holds against the correct one; a folder
// is one verdict with a JUnit case a file; a file that is not a recording is never a verdict.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

const std::string kRecheckPlanted = std::string(" --plugin ") + PLANTED_PLUGIN_PATH;

// One folder for the suite: the planted plugin's failing run, shrunk, and a run that held.
class RecheckProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>("recheck");
        const ProgramRun failing = RunSim("--kickoffs 4 --seed 11 --quiet --events long.jsonl" + kRecheckPlanted, Folder());
        ASSERT_EQ(failing.status, 1) << failing.output;
        const ProgramRun shrunk = RunSim("--shrink long.jsonl --events found.shrunk.jsonl" + kRecheckPlanted, Folder());
        ASSERT_EQ(shrunk.status, 1) << shrunk.output;
        const ProgramRun held = RunSim("--kickoffs 2 --seed 5 --quiet --events held.jsonl", Folder());
        ASSERT_EQ(held.status, 0) << held.output;
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static const std::filesystem::path& Folder() { return folder_->path(); }

    static std::unique_ptr<TempFolder> folder_;
};

std::unique_ptr<TempFolder> RecheckProgramTest::folder_;

TEST_F(RecheckProgramTest, TheShrunkRunBreaksAsRecordedAgainstThePlantedFaultAndHoldsOnceFixed) {
    const ProgramRun planted = RunSim("--recheck found.shrunk.jsonl" + kRecheckPlanted, Folder());
    EXPECT_EQ(planted.status, 1) << planted.output;
    EXPECT_NE(planted.output.find("Recheck of found.shrunk.jsonl BROKE: kickoff "), std::string::npos) << planted.output;
    EXPECT_NE(planted.output.find("(probe)"), std::string::npos) << planted.output;
    EXPECT_NE(planted.output.find("the recorded violation (same kind and kickoff)"), std::string::npos) << planted.output;
    EXPECT_NE(planted.output.find("1 still breaks"), std::string::npos) << planted.output;

    const ProgramRun fixed = RunSim("--recheck found.shrunk.jsonl", Folder());
    EXPECT_EQ(fixed.status, 0) << fixed.output;
    EXPECT_NE(fixed.output.find("Recheck of found.shrunk.jsonl: every check held"), std::string::npos) << fixed.output;
    EXPECT_NE(fixed.output.find("Rechecked 1 events file: every check held"), std::string::npos) << fixed.output;
}

// A run that held and breaks now is a new fault, not the recorded one.
TEST_F(RecheckProgramTest, ABreakTheRecordingDidNotHaveIsSaidToBeNew) {
    const ProgramRun run = RunSim("--recheck held.jsonl" + kRecheckPlanted, Folder());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("not the recorded run's: it held"), std::string::npos) << run.output;
}

TEST_F(RecheckProgramTest, AFolderIsOneVerdictWithAJUnitCaseAFile) {
    const TempFolder out("recheck-out");
    const std::filesystem::path kept = out.path() / "kept";
    std::filesystem::create_directory(kept);
    std::filesystem::copy_file(Folder() / "found.shrunk.jsonl", kept / "b-found.shrunk.jsonl");
    std::filesystem::copy_file(Folder() / "held.jsonl", kept / "a-held.jsonl");
    WriteFile(kept / "notes.txt", "not an events file, and not named as one\n");

    const ProgramRun planted = RunSim("--recheck kept --junit planted.xml" + kRecheckPlanted, out.path());
    EXPECT_EQ(planted.status, 1) << planted.output;
    // By name: a-held before b-found.
    const size_t held = planted.output.find("Recheck of kept/a-held.jsonl BROKE");
    const size_t found = planted.output.find("Recheck of kept/b-found.shrunk.jsonl BROKE");
    ASSERT_NE(held, std::string::npos) << planted.output;
    ASSERT_NE(found, std::string::npos) << planted.output;
    EXPECT_LT(held, found);
    EXPECT_NE(planted.output.find("Rechecked 2 events files: 2 still break"), std::string::npos) << planted.output;
    const std::string xml = ReadFile(out.path() / "planted.xml");
    EXPECT_NE(xml.find("tests=\"2\" failures=\"2\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<testcase name=\"a-held.jsonl\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<testcase name=\"b-found.shrunk.jsonl\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("recheck with: "), std::string::npos) << xml;

    const ProgramRun fixed = RunSim("--recheck kept --junit fixed.xml", out.path());
    EXPECT_EQ(fixed.status, 0) << fixed.output;
    EXPECT_NE(fixed.output.find("Rechecked 2 events files: every check held"), std::string::npos) << fixed.output;
    EXPECT_NE(ReadFile(out.path() / "fixed.xml").find("tests=\"2\" failures=\"0\""), std::string::npos);
}

// A search rechecks the findings earlier searches kept in its --failures folder before it searches
// anew: one that still breaks is a finding of this search; a file there that is not a recording is
// passed over with a note, and one the searches did not keep is left alone.
TEST_F(RecheckProgramTest, ASwarmRechecksItsKeptFindingsFirst) {
    const TempFolder out("recheck-swarm");
    const std::filesystem::path kept = out.path() / "kept";
    std::filesystem::create_directory(kept);
    std::filesystem::copy_file(Folder() / "found.shrunk.jsonl", kept / "flitpost-swarm-9-run-1.jsonl");
    WriteFile(kept / "flitpost-swarm-9-run-2.jsonl", "cut short by a full disk");
    WriteFile(kept / "mine.jsonl", "the user's own, not a search's");

    const ProgramRun fixed = RunSim("--swarm --seed 3 --runs 1 --jobs 1 --failures kept", out.path());
    EXPECT_EQ(fixed.status, 0) << fixed.output;
    EXPECT_NE(fixed.output.find("Rechecked 1 kept finding in kept: 0 still break"), std::string::npos) << fixed.output;
    EXPECT_NE(fixed.output.find("Not rechecked: kept/flitpost-swarm-9-run-2.jsonl line 1: damaged"), std::string::npos)
        << fixed.output;
    EXPECT_EQ(fixed.output.find("mine.jsonl"), std::string::npos) << fixed.output;

    const ProgramRun planted = RunSim("--swarm --seed 3 --runs 1 --jobs 1 --failures kept --junit s.xml" + kRecheckPlanted,
                                      out.path());
    EXPECT_EQ(planted.status, 1) << planted.output;
    const size_t recheck = planted.output.find("Kept finding kept/flitpost-swarm-9-run-1.jsonl still BREAKS: kickoff ");
    const size_t search = planted.output.find("Run 0 (seed ");
    ASSERT_NE(recheck, std::string::npos) << planted.output;
    ASSERT_NE(search, std::string::npos) << planted.output;
    EXPECT_LT(recheck, search) << "rechecked before the search";
    EXPECT_NE(planted.output.find("recheck with: " FLITPOST_SIM_PATH " --recheck kept/flitpost-swarm-9-run-1.jsonl"),
              std::string::npos)
        << planted.output;
    EXPECT_NE(planted.output.find("the recorded violation (same kind and kickoff)"), std::string::npos) << planted.output;
    EXPECT_NE(planted.output.find("Rechecked 1 kept finding in kept: 1 still breaks"), std::string::npos) << planted.output;
    EXPECT_NE(ReadFile(out.path() / "s.xml").find("<testcase name=\"kept flitpost-swarm-9-run-1.jsonl\""),
              std::string::npos);

    // The command printed, pasted as it is into a shell where the user is, rechecks against the
    // plugin found as usual: the correct one, where the finding holds.
    std::smatch command;
    ASSERT_TRUE(std::regex_search(planted.output, command, std::regex("recheck with: ([^\n]*)"))) << planted.output;
    FILE* shell = popen(("cd '" + out.path().string() + "' && " + command[1].str() + " 2>&1").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string pasted;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, shell)) pasted.append(buffer, n);
    EXPECT_EQ(ExitStatus(pclose(shell)), 0) << command[1] << "\n" << pasted;
    EXPECT_NE(pasted.find("every check held"), std::string::npos) << pasted;
}

// What cannot be rechecked is refused before any run, with the file and the reason, and never
// gives a verdict; nothing is written.
struct RefusedInput {
    const char* name;
    const char* file;      // what --recheck is given, in the suite's folder or a fresh one
    const char* contents;  // written to `file` first when given
    const char* says;
};

class RecheckRefusalTest : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(RecheckRefusalTest, RefusedWithExit2AndTheReason) {
    const RefusedInput& input = GetParam();
    const TempFolder folder("recheck-refused");
    std::filesystem::create_directory(folder.path() / "empty");
    if (input.contents != nullptr) WriteFile(folder.path() / input.file, input.contents);
    const ProgramRun run = RunSim(std::string("--recheck ") + input.file + " --junit out.xml", folder.path());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(input.says), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RecheckRefusalTest,
    ::testing::Values(
        RefusedInput{"NotAnEventsFile", "notes.jsonl", "just some words\n", "notes.jsonl line 1: damaged"},
        RefusedInput{"AnotherFormat", "old.jsonl",
                     "{\"event\":\"header\",\"format\":99,\"program\":\"flitpost-sim\",\"version\":\"0.0.0.1\",\"seed\":1,\"options\":{},\"plan\":{}}\n",
                     "old.jsonl line 1: recorded by flitpost-sim 0.0.0.1 in events format 99"},
        RefusedInput{"AFolderWithNoEventsFiles", "empty", nullptr, "empty holds no events files (*.jsonl)"},
        RefusedInput{"NothingThere", "missing.jsonl", nullptr, "missing.jsonl"}),
    [](const ::testing::TestParamInfo<RefusedInput>& info) { return std::string(info.param.name); });

// The recorded plan says what is played: an option that would play another run, or write a record
// of it, is refused before the file is read.
struct RefusedOption {
    const char* name;
    const char* given;
    const char* says;
};

class RecheckOptionsTest : public ::testing::TestWithParam<RefusedOption> {};

TEST_P(RecheckOptionsTest, RefusedWithTheReason) {
    const TempFolder folder("recheck-options");
    WriteFile(folder.path() / "run.jsonl", "");
    const ProgramRun run = RunSim(std::string("--recheck run.jsonl ") + GetParam().given, folder.path());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.jsonl"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, RecheckOptionsTest,
    ::testing::Values(
        RefusedOption{"WhatThePlanSets", "--kickoffs 3", "--kickoffs cannot be combined with --recheck: the recorded run's plan sets it"},
        RefusedOption{"ASeed", "--seed 4", "--seed cannot be combined with --recheck"},
        RefusedOption{"AnEventsFile", "--events out.jsonl", "--events cannot be combined with --recheck"},
        RefusedOption{"AnotherMode", "--replay run.jsonl", "--recheck and --replay exclude each other"},
        RefusedOption{"ASearchsOwn", "--jobs 2", "--jobs cannot be combined with --recheck"}),
    [](const ::testing::TestParamInfo<RefusedOption>& info) { return std::string(info.param.name); });

}  // namespace
