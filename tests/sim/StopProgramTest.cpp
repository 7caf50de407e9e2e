// A stop is a stop: with a planted plugin whose hook never returns once an end is switched off,
// SIGINT or SIGTERM ends every mode that plays it within a second, with 128 + N, its temporary
// folder gone and no events file put in place of the old one; the progress line names the kickoff
// the run is stuck in. And --swarm, with the limit it calibrates itself, reports the hang in
// seconds. The program runs on a terminal of its own (a pseudo-terminal), as a person runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "SimProgram.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace stop_program_test {

using Clock = std::chrono::steady_clock;

const std::string kHang = std::string(" --plugin ") + PLANTED_HANG_PATH;

// flitpost-sim on a pseudo-terminal: standard output and error are the terminal, so that output
// comes line by line and the progress line is live, as a person sees it.
class OnTerminal {
public:
    OnTerminal(const std::string& arguments, const fs::path& where, const fs::path& tmp) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const std::string terminal = ptsname(master_);
        const std::string command = "exec " + std::string(FLITPOST_SIM_PATH) + " " + arguments;
        child_ = fork();
        if (child_ == 0) {
            setsid();
            const int slave = open(terminal.c_str(), O_RDWR);
            if (slave < 0) _exit(127);
            for (int stream = 0; stream < 3; ++stream) dup2(slave, stream);
            close(slave);
            close(master_);
            if (chdir(where.c_str()) != 0) _exit(127);
            setenv("TMPDIR", tmp.c_str(), 1);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~OnTerminal() {
        if (child_ > 0 && !ended_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    OnTerminal(const OnTerminal&) = delete;
    OnTerminal& operator=(const OnTerminal&) = delete;

    // Reads until the output holds `text`, for at most a minute; false if it never came.
    bool ReadUntil(const std::string& text) {
        const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(1);
        while (output_.find(text) == std::string::npos) {
            if (Clock::now() > giveUp || !Read(100)) return false;
        }
        return true;
    }
    // Sends `signal`, waits for the program to end (killed after half a minute) and reads what it
    // wrote; returns its exit status, and in `seconds` how long it took to end.
    int Stop(int signal, double& seconds) {
        const Clock::time_point sent = Clock::now();
        kill(child_, signal);
        int raw = 0;
        while (waitpid(child_, &raw, WNOHANG) == 0) {
            if (Clock::now() - sent > std::chrono::seconds(30)) kill(child_, SIGKILL);
            Read(10);
        }
        seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        ended_ = true;
        while (Read(100)) {
        }
        return ExitStatus(raw);
    }
    const std::string& output() const { return output_; }

private:
    // False at the end of the output (the terminal closed) or when nothing came in `ms`.
    bool Read(int ms) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, ms) <= 0) return !ended_;
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    std::string output_;
};

struct StopCase {
    const char* name;
    const char* arguments;  // with the planted plugin
    const char* underWay;   // in the output once the run is under way
    double thenWait;        // seconds more, for the run to be inside the plugin's hook
    int signal;
    std::vector<const char*> said;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// A run of 3 kickoffs with an end switched off, recorded up to its hang at a limit of one second,
// and its plan: what the replay, the plan and the shrink play.
class StopProgramTest : public testing::TestWithParam<StopCase> {
protected:
    static void SetUpTestSuite() {
        recorded_ = new TempFolder("stop-recorded");
        const ProgramRun run = RunSim("--flit-post-blue 0 --kickoffs 3 --run-timeout 1 --events hang.jsonl --quiet" + kHang,
                                      recorded_->path());
        ASSERT_EQ(run.status, 1) << run.output;
        sim::WritePlanFile(sim::RecordedRun(recorded_->path() / "hang.jsonl").header().plan,
                           recorded_->path() / "hang.plan.json");
    }
    static void TearDownTestSuite() {
        delete recorded_;
        recorded_ = nullptr;
    }
    static TempFolder* recorded_;
};
TempFolder* StopProgramTest::recorded_ = nullptr;

TEST_P(StopProgramTest, EndsWithinASecondAndCleansUp) {
    const StopCase& c = GetParam();
    const TempFolder folder("stop");
    const fs::path tmp = folder.path() / "tmp";
    fs::create_directories(tmp);
    for (const char* file : {"hang.jsonl", "hang.plan.json"}) fs::copy_file(recorded_->path() / file, folder.path() / file);
    WriteFile(folder.path() / "run.jsonl", "old\n");

    OnTerminal program(std::string(c.arguments) + kHang, folder.path(), tmp);
    ASSERT_TRUE(program.ReadUntil(c.underWay)) << c.underWay << "\n" << program.output();
    std::this_thread::sleep_for(std::chrono::duration<double>(c.thenWait));
    double seconds = 0.0;
    const int status = program.Stop(c.signal, seconds);

    EXPECT_EQ(status, 128 + c.signal) << program.output();
    EXPECT_LT(seconds, 1.0) << "a stop is a stop, a hook that never returns or not\n" << program.output();
    for (const char* line : c.said) EXPECT_NE(program.output().find(line), std::string::npos) << line << "\n" << program.output();
    EXPECT_EQ(program.output().find("kickoff 0 of"), std::string::npos) << program.output();
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder is gone";
    EXPECT_EQ(ReadFile(folder.path() / "run.jsonl"), "old\n") << "an unfinished run replaces nothing";
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

// The run stops in kickoff 1, where the countdown's switch-off message never lets the plugin
// return; the progress line has named that kickoff for two seconds by then.
constexpr const char* kStuck = "... kickoff 1 of 3 (2 s)";
constexpr const char* kWatchEnded = " in kickoff 1: the run did not come to a point where it stops";

INSTANTIATE_TEST_SUITE_P(
    Modes, StopProgramTest,
    testing::Values(
        StopCase{"Run", "--flit-post-blue 0 --kickoffs 3 --events run.jsonl", kStuck, 0.0, SIGINT,
                 {"Stopped by signal 2", kWatchEnded}},
        StopCase{"RunTerminated", "--flit-post-blue 0 --kickoffs 3 --quiet --events run.jsonl", kStuck, 0.0, SIGTERM,
                 {"Stopped by signal 15", kWatchEnded}},
        StopCase{"Plan", "--plan hang.plan.json --events run.jsonl", kStuck, 0.0, SIGINT,
                 {"Stopped by signal 2", kWatchEnded}},
        // Given a limit past the recorded one, which would end the replay first.
        StopCase{"Replay", "--replay hang.jsonl --run-timeout 60", kStuck, 0.0, SIGINT,
                 {"Stopped by signal 2", kWatchEnded}},
        // The second scenario switches an end off.
        StopCase{"Check", "--check --run-timeout 60 --failures .", "  default ", 1.0, SIGINT,
                 {"blue-switch-off      STOPPED", "Stopped by signal 2", kWatchEnded}},
        StopCase{"CheckTerminated", "--check --run-timeout 60 --failures .", "  default ", 1.0, SIGTERM,
                 {"blue-switch-off      STOPPED", "Stopped by signal 15"}},
        // Run 0 of master seed 1 switches an end off: the one job's worker is stuck in it.
        StopCase{"Swarm", "--swarm --seed 1 --jobs 1 --run-timeout 60 --failures kept", "Flitpost swarm: ", 1.5, SIGINT,
                 {"before it was stopped"}},
        StopCase{"Shrink", "--shrink hang.jsonl --events small.jsonl --jobs 1 --run-timeout 60", "Shrinking ", 1.5,
                 SIGINT, {"Shrunk in", ", stopped)"}}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// With the limit it calibrates from the runs it has played, --swarm reports a run that hangs in
// seconds where the default limit of a plain run (300 s and 3 s a kickoff of a game) took minutes,
// and hands the run the limit it met, so that its replay stops where it did.
TEST(StopProgramTest, TheSwarmsOwnLimitFindsAHangInSeconds) {
    const TempFolder folder("stop-swarm");
    const auto began = Clock::now();
    const ProgramRun run = RunSim("--swarm --seed 1 --failures kept" + kHang, folder.path());
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    ASSERT_EQ(run.status, 1) << run.output;
    const std::regex hung("Run 0 \\(seed [0-9]+\\) HUNG: kickoff 1 \\(hang\\): the run did not end within its time "
                          "limit of ([0-9.]+) s");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.output, found, hung)) << run.output;
    EXPECT_LT(std::stod(found[1]), 60.0) << run.output;
    EXPECT_LT(seconds, 120.0) << "well before the five minutes of the default limit";
    const std::optional<std::string> recorded =
        sim::RecordedRun(folder.path() / "kept" / "flitpost-swarm-1-run-0.jsonl").header().Option("--run-timeout");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_NEAR(std::stod(*recorded), std::stod(found[1]), 1e-3);
}

}  // namespace stop_program_test
