#pragma once
// Runs of flitpost-sim in processes of their own, so that every core plays one: started with their
// output going to a file, waited for in any order, stopped on request. POSIX only for now
// (ChildProcessPosix.cpp); elsewhere starting one fails with the reason (ChildProcessWin32.cpp).
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

struct ChildFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ChildEnd {
    int id = 0;
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
};

// Starts `program` with `arguments`, its standard output and error into `output`. Returns its id.
int StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& output);
// Waits for one of this process's children to end; nothing when a signal broke off the wait.
std::optional<ChildEnd> WaitForAnyChild();
// Asks a child to stop (SIGTERM).
void StopChild(int id);
// This program's own file, to start again as a child.
std::filesystem::path ThisProgram(const char* argv0);

}  // namespace sim
