#pragma once
// How the processes that play a search's runs ended, and, on Windows, the processes themselves:
// started with their output going to a file, waited for in any order, stopped on request
// (ChildProcessWin32.cpp, ChildProcessRunWin32.cpp). POSIX plays runs in workers (RunPlayers).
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

// What a search's run plays in a worker (RunPlayers): this program's work for `arguments` (without
// the program's name), returning the exit status.
using PlayInChild = std::function<int(const std::vector<std::string>& arguments)>;
// How many runs the system failed to start and were started once more (on Windows: a
// CreateProcessW that failed, or a child that ended before it wrote a word; never on POSIX).
int ChildRestarts();
// This program's own file, to start again as a child.
std::filesystem::path ThisProgram(const char* argv0);

#if defined(_WIN32)
// Windows has no fork: each run is this program started anew (RunPlayersWin32.cpp).

// Starts `program` with `arguments`, its standard output and error into `output`. Returns its id.
int StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& output);
// Waits for one of this process's children to end; nothing when none ended within a tenth of a
// second: the caller looks for a stop request and asks again.
std::optional<ChildEnd> WaitForAnyChild();
// Asks a child to stop (TerminateProcess).
void StopChild(int id);
// Starts a run of this program as StartChild starts `program` with `arguments` (`play` is what a
// POSIX worker would play).
int StartRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::filesystem::path& output, const PlayInChild& play);
// As WaitForAnyChild: within a tenth of a second.
std::optional<ChildEnd> WaitForAnyChildFor(double seconds);
// Ends a child that no longer answers (TerminateProcess).
void KillChild(int id);
#endif

}  // namespace sim
