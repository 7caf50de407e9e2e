/*
 * Runs a program as a child in its own process group, reads its output line by line if asked, and
 * waits for it or stops it. The constructor forks and keeps the read end of a pipe; NextLine moves
 * bytes from there into pending_ and finished lines into output_, and both waiting methods read
 * through it. exited_ records that the child has been reaped, after which Stop sends no more
 * signals. RunCommand is separate and goes through the shell.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment, bool readOutput) {
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC closes both pipe ends in the child at exec. The copies made by dup2 do not inherit
    // the flag, so its stdout and stderr stay open.
    if (readOutput && pipe2(pipeFds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        if (readOutput) {
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
        } else {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // Its own process group, so that stopping it reaches whatever it starts.
        setpgid(0, 0);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    if (readOutput) {
        // While the parent held this end open, reading would never reach the end of the output.
        close(pipeFds[1]);
        outputFd_ = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
    Stop();
    if (outputFd_ >= 0) close(outputFd_);
}

void ChildProcess::Stop() {
    if (pid_ <= 0 || exited_) return;
    kill(-pid_, SIGTERM);
    // WaitForExit returns no value both on a timeout and when a signal ended the child; exited_
    // tells the two apart.
    if (WaitForExit(std::chrono::seconds(5)).has_value() || exited_) return;
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
}

// A line already buffered is returned even after the deadline. No value means time is up, there is
// no pipe, or reading ended; text without a final newline stays in pending_.
std::optional<std::string> ChildProcess::NextLine(std::chrono::steady_clock::time_point deadline) {
    while (true) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            output_ += line + "\n";
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || outputFd_ < 0) return std::nullopt;
        pollfd watched{outputFd_, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(outputFd_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

// Lines passed over are consumed: they stay in output_, but a later call does not search them.
std::optional<std::string> ChildProcess::WaitForLine(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (const std::optional<std::string> line = NextLine(deadline))
        if (line->find(text) != std::string::npos) return line;
    return std::nullopt;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Keeps reading, so that a program writing its summary is not stopped by a full pipe.
        if (outputFd_ >= 0) NextLine(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            // Collects what is still in the pipe, until it ends or 200 ms pass without a full
            // line, as when a grandchild keeps it open.
            while (outputFd_ >= 0 && NextLine(std::chrono::steady_clock::now() + std::chrono::milliseconds(200))) {
            }
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Gives the exit code, or -1 if the command did not end by exiting.
int RunCommand(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
