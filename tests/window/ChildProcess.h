#pragma once
// A program the test starts and stops itself: its standard output read line by line with a time
// limit, its exit status collected, and nothing left running when the object goes.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
public:
    // Starts `argv[0]` (a path) with the extra environment variables; standard error is kept with
    // standard output. Check started() before use.
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                 bool readOutput = true);
    // Ends the program (SIGTERM, then SIGKILL) if it still runs, and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next output line that contains `text`, waiting at most `limit`; none on time-out or end of
    // output. Every line read is kept in output().
    std::optional<std::string> WaitForLine(const std::string& text, std::chrono::seconds limit);
    const std::string& output() const { return output_; }

    // Waits for the program to end; its exit status, or none when it did not end in time or was
    // killed by a signal.
    std::optional<int> WaitForExit(std::chrono::seconds limit);

private:
    std::optional<std::string> NextLine(std::chrono::steady_clock::time_point deadline);
    void Stop();

    pid_t pid_ = -1;
    int outputFd_ = -1;
    std::string pending_;
    std::string output_;
    bool exited_ = false;
};

// Runs a command line to its end through the shell; its exit status.
int RunCommand(const std::string& command);
