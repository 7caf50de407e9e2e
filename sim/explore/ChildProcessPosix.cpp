#include "explore/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::optional<ChildEnd> WaitForAnyChild() {
    int status = 0;
    const pid_t id = waitpid(-1, &status, 0);
    if (id < 0) {
        if (errno == EINTR) return std::nullopt;
        throw ChildFailed(std::string("cannot wait for a run: ") + std::strerror(errno));
    }
    ChildEnd end;
    end.id = static_cast<int>(id);
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

void StopChild(int id) { kill(static_cast<pid_t>(id), SIGTERM); }

// posix_spawn either starts the program or says why not; nothing here is started twice.
int ChildRestarts() { return 0; }

std::filesystem::path ThisProgram(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
}

}  // namespace sim
