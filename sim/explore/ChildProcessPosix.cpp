#include "explore/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace sim {

int StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t id = 0;
    const int error = posix_spawn(&id, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw ChildFailed("cannot start " + program.string() + ": " + std::strerror(error));
    return static_cast<int>(id);
}

namespace {

ChildEnd EndOf(pid_t id, int status) {
    ChildEnd end;
    end.id = static_cast<int>(id);
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

[[noreturn]] void CannotWait() {
    throw ChildFailed(std::string("cannot wait for a run: ") + std::strerror(errno));
}

}  // namespace

std::optional<ChildEnd> WaitForAnyChild() {
    int status = 0;
    const pid_t id = waitpid(-1, &status, 0);
    if (id < 0) {
        if (errno == EINTR) return std::nullopt;
        CannotWait();
    }
    return EndOf(id, status);
}

std::optional<ChildEnd> WaitForAnyChildFor(double seconds) {
    // SIGCHLD is held back while this waits, so that a child that ends between the look and the
    // wait still ends the wait; a stop signal (caught, not held back) breaks it off.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &childEnded, &before);
    struct Restore {
        sigset_t mask;
        ~Restore() { sigprocmask(SIG_SETMASK, &mask, nullptr); }
    } restore{before};
    int status = 0;
    pid_t id = waitpid(-1, &status, WNOHANG);
    if (id == 0) {
        const double whole = std::floor(std::max(0.0, seconds));
        timespec limit{static_cast<time_t>(whole), static_cast<long>((std::max(0.0, seconds) - whole) * 1e9)};
        if (sigtimedwait(&childEnded, nullptr, &limit) < 0 && errno != EAGAIN && errno != EINTR) CannotWait();
        id = waitpid(-1, &status, WNOHANG);
    }
    if (id < 0) CannotWait();
    if (id == 0) return std::nullopt;
    return EndOf(id, status);
}

int StartRun(const std::filesystem::path&, const std::vector<std::string>& arguments,
             const std::filesystem::path& output, const PlayInChild& play) {
    // What this process has written but not yet put out would be put out again by the copy.
    std::fflush(nullptr);
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) throw ChildFailed("cannot write " + output.string() + ": " + std::strerror(errno));
    const pid_t id = fork();
    if (id < 0) {
        const int error = errno;
        close(file);
        throw ChildFailed(std::string("cannot start a run: ") + std::strerror(error));
    }
    if (id == 0) {
        // The copy: its output into the file, then the run, then out without this process's own
        // clean-up (its work folder, its open outputs are the search's).
        if (dup2(file, STDOUT_FILENO) < 0 || dup2(file, STDERR_FILENO) < 0) std::_Exit(127);
        close(file);
        int status = 127;
        try {
            status = play(arguments);
        } catch (...) {
            std::fputs("flitpost-sim: a run ended by an unexpected error\n", stderr);
        }
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    close(file);
    return static_cast<int>(id);
}

void StopChild(int id) { kill(static_cast<pid_t>(id), SIGTERM); }

void KillChild(int id) { kill(static_cast<pid_t>(id), SIGKILL); }

// posix_spawn either starts the program or says why not; nothing here is started twice.
int ChildRestarts() { return 0; }

std::filesystem::path ThisProgram(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
}

}  // namespace sim
