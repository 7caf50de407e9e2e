#pragma once
// Runs of flitpost-sim in processes of their own, so that every core plays one: started with their
// output going to a file, waited for in any order, stopped on request (ChildProcessPosix.cpp,
// ChildProcessWin32.cpp; where Windows has nothing better, ChildProcessRunWin32.cpp).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "record/ReplayCommand.h"  // QuotedWindowsArgument

namespace sim {

struct ChildFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ChildEnd {
    int id = 0;
    int exitCode = -1;             // when it exited
    int signal = 0;                // when a signal ended it
    std::uint32_t crashStatus = 0;  // Windows: the NTSTATUS when it crashed or the system ended it
    bool notStarted = false;        // Windows: the system ended it before it began, when restarted too
};

// How a child ended, for a message: "exited with status 3", "ended by signal 11", "stopped by
// signal 15 (exited with status 143)", "crashed with status 0xC0000005", "could not be started by
// the system, twice".
std::string DescribeEnd(const ChildEnd& end);

// The signal that ended a child: one it did not catch, or one it caught and, as this program does,
// exited 128 + its number for after cleaning up; 0 for neither.
int StoppingSignal(const ChildEnd& end);

// Starts `program` with `arguments`, its standard output and error into `output`. Returns its id.
int StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& output);
// Waits for one of this process's children to end; nothing when a signal broke off the wait (or, on
// Windows, when none ended within a tenth of a second: the caller looks for a stop request and asks
// again).
std::optional<ChildEnd> WaitForAnyChild();
// How many children the system failed to start and were started once more (on Windows: a
// CreateProcessW that failed, or a child that ended before it wrote a word; never on POSIX).
int ChildRestarts();
// Asks a child to stop (SIGTERM; on Windows, TerminateProcess).
void StopChild(int id);

// What a run started by StartRun plays in its own process: this program's work for `arguments`
// (without the program's name), returning the exit status.
using PlayInChild = std::function<int(const std::vector<std::string>& arguments)>;
// Starts a run of this program as StartChild starts `program` with `arguments`. On POSIX the run is
// a copy of this process (fork without exec) that calls `play`, its output into `output`, and exits
// with what it returns: the program's own start-up (loading it, its libraries, its options) is paid
// once by the search, not by every run; each run still loads fresh copies of the plugin libraries
// into its own process. Windows has no fork: the program is started anew (StartChild). The caller
// must have no other thread running.
int StartRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::filesystem::path& output, const PlayInChild& play);
// Like WaitForAnyChild, but gives up after `seconds` (nothing), so that the caller can keep time
// limits. Windows: within a tenth of a second, as WaitForAnyChild.
std::optional<ChildEnd> WaitForAnyChildFor(double seconds);
// Ends a child that no longer answers (SIGKILL; on Windows, TerminateProcess).
void KillChild(int id);
// This program's own file, to start again as a child.
std::filesystem::path ThisProgram(const char* argv0);

}  // namespace sim
