// A run that reaches its time limit stops at a point of its own and records it: its replay plays
// every record as recorded to that point and stops there, not at its own clock, with the run's exit
// status; a recheck plays its plan to the same stop. A run that was not stopped replays to its
// summary as before. (A run ended by a stop signal leaves no events file: nothing to replay.)
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "support/EventsFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace timed_stop_program_test {

using nlohmann::json;

struct TimedStopCase {
    const char* name;
    const char* run;  // the recorded run's options, beside --events run.jsonl --quiet
    bool stopped;     // it reaches its limit
};
void PrintTo(const TimedStopCase& c, std::ostream* os) { *os << c.name; }

// The records after the header: what a replay must make again.
std::vector<json> Records(const fs::path& file) {
    std::vector<json> records = ReadEvents(file);
    if (!records.empty()) records.erase(records.begin());
    return records;
}

class TimedStopProgramTest : public testing::TestWithParam<TimedStopCase> {};

TEST_P(TimedStopProgramTest, ReplayAndRecheckStopWhereTheRunStopped) {
    const TimedStopCase& c = GetParam();
    const TempFolder folder("timed-stop");
    const fs::path recording = folder.path() / "run.jsonl";
    const ProgramRun run = RunSim(std::string(c.run) + " --quiet --events " + recording.string(), folder.path());
    ASSERT_EQ(run.status, c.stopped ? 1 : 0) << run.output;
    const std::vector<json> recorded = Records(recording);
    ASSERT_FALSE(recorded.empty());
    const json& last = recorded.back();
    ASSERT_EQ(last.value("event", ""), c.stopped ? "stopped" : "summary") << last.dump();
    if (c.stopped) {
        ASSERT_GE(recorded.size(), 2u);
        EXPECT_EQ(recorded[recorded.size() - 2].value("kind", ""), "hang");
        EXPECT_NE(run.output.find("Stopped at the time limit of 0.4 s (--run-timeout) in kickoff " +
                                  std::to_string(last.value("kickoff", 0))),
                  std::string::npos)
            << run.output;
    }

    // Its own clock is the plan's default: a replay slower or faster than the run stops at the point.
    const fs::path replayed = folder.path() / "replayed.jsonl";
    const ProgramRun replay =
        RunSim("--replay " + recording.string() + " --quiet --events " + replayed.string(), folder.path());
    EXPECT_EQ(replay.status, run.status) << replay.output;
    EXPECT_NE(replay.output.find(c.stopped ? "every record as recorded, to the stop it ends with."
                                           : "every record as recorded."),
              std::string::npos)
        << replay.output;
    if (c.stopped) {
        EXPECT_NE(replay.output.find("Stopped where the recorded run stopped at its time limit of 0.4 s (--run-timeout): "
                                     "in kickoff " + std::to_string(last.value("kickoff", 0))),
                  std::string::npos)
            << replay.output;
    }
    EXPECT_EQ(Records(replayed), recorded) << "the replay's records are the run's, to the same last one";

    const ProgramRun recheck = RunSim("--recheck " + recording.string(), folder.path());
    EXPECT_EQ(recheck.status, run.status) << recheck.output;
    if (c.stopped) {
        EXPECT_NE(recheck.output.find("BROKE: kickoff " + std::to_string(last.value("kickoff", 0)) +
                                      " (hang): the run did not end within its time limit of 0.4 s"),
                  std::string::npos)
            << recheck.output;
    }
    EXPECT_NE(recheck.output.find(c.stopped ? "the recorded violation (same kind and kickoff)" : "every check held"),
              std::string::npos)
        << recheck.output;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TimedStopProgramTest,
    testing::Values(TimedStopCase{"StoppedInTheMiddleOfALongRun", "--kickoffs 20000 --run-timeout 0.4", true},
                    // Most of its world steps are played between shots, waiting for the next kickoff.
                    TimedStopCase{"StoppedInAKickoffRhythm",
                                  "--kickoffs 20000 --shots 1 --kickoff-interval 2 --run-timeout 0.4", true},
                    TimedStopCase{"NotStopped", "--kickoffs 2", false}),
    [](const testing::TestParamInfo<TimedStopCase>& info) { return std::string(info.param.name); });

// A replay given a limit of its own that it reaches before the recorded point says where the two
// stops differ, rather than calling its own stop the recorded one.
TEST(TimedStopProgramTest, AReplayGivenAShorterLimitSaysWhereTheStopsDiffer) {
    const TempFolder folder("timed-stop-shorter");
    const fs::path recording = folder.path() / "run.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 20000 --run-timeout 1.5 --quiet --events " + recording.string(), folder.path()).status, 1);
    const ProgramRun replay = RunSim("--replay " + recording.string() + " --quiet --run-timeout 0.2", folder.path());
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("replay diverged at kickoff "), std::string::npos) << replay.output;
    EXPECT_EQ(replay.output.find("every record as recorded"), std::string::npos) << replay.output;
}

}  // namespace timed_stop_program_test
