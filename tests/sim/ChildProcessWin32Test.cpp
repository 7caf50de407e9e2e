// Starting runs on Windows: a child that ended before it wrote a word is taken for one the system
// failed to start (as Wine now and then fails to lay out a new process) and is started once more,
// counted; one that wrote and exited is its own end, however it exited. cmd.exe stands in for the
// run: it writes what it is told, or nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explore/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

std::filesystem::path CommandProcessor() {
    const char* comSpec = std::getenv("ComSpec");
    return comSpec != nullptr ? std::filesystem::path(comSpec) : std::filesystem::path("C:\\windows\\system32\\cmd.exe");
}

sim::ChildEnd RunToItsEnd(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    const int id = sim::StartChild(CommandProcessor(), arguments, output);
    while (true) {
        const std::optional<sim::ChildEnd> end = sim::WaitForAnyChild();
        if (end && end->id == id) return *end;
    }
}

TEST(ChildProcessWin32Test, AChildThatWroteAndExitedIsItsOwnEnd) {
    const TempFolder folder("child");
    const int restartsBefore = sim::ChildRestarts();
    const sim::ChildEnd end = RunToItsEnd({"/c", "echo broke& exit 1"}, folder.path() / "run.log");
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_FALSE(end.notStarted);
    EXPECT_EQ(sim::ChildRestarts(), restartsBefore);
}

TEST(ChildProcessWin32Test, AChildThatEndedWithoutAWordIsStartedOnceMoreThenReportedNotStarted) {
    const TempFolder folder("child");
    const int restartsBefore = sim::ChildRestarts();
    // Exit status 0 with nothing written: never a pass.
    const sim::ChildEnd end = RunToItsEnd({"/c", "exit 0"}, folder.path() / "run.log");
    EXPECT_TRUE(end.notStarted);
    EXPECT_NE(end.exitCode, 0);
    EXPECT_EQ(sim::DescribeEnd(end), "could not be started by the system, twice");
    EXPECT_EQ(sim::ChildRestarts(), restartsBefore + 1);
}

TEST(ChildProcessWin32Test, AProgramThatCannotBeStartedIsRefusedWithItsName) {
    const TempFolder folder("child");
    const int restartsBefore = sim::ChildRestarts();
    const std::filesystem::path missing = folder.path() / "missing.exe";
    try {
        sim::StartChild(missing, {}, folder.path() / "run.log");
        FAIL() << "a missing program was started";
    } catch (const sim::ChildFailed& failed) {
        EXPECT_NE(std::string(failed.what()).find("cannot start " + missing.string()), std::string::npos) << failed.what();
    }
    EXPECT_EQ(sim::ChildRestarts(), restartsBefore);
}

}  // namespace
