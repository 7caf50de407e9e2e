#pragma once
// Runs the flitpost-sim program as a user does, in a folder of the test's choosing, and gives back
// its exit status and everything it printed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EventsFile.h"

struct ProgramRun {
    int status = -1;  // the exit status; 128 + N when killed by signal N
    std::string output;
};

inline int ExitStatus(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

// `arguments` go through the shell as typed. TMPDIR is pointed at `tmp` when given.
inline ProgramRun RunSim(const std::string& arguments, const std::filesystem::path& where = {},
                         const std::filesystem::path& tmp = {}) {
    ProgramRun run;
    std::string command;
    if (!where.empty()) command += "cd '" + where.string() + "' && ";
    if (!tmp.empty()) command += "TMPDIR='" + tmp.string() + "' ";
    command += std::string(FLITPOST_SIM_PATH) + " --no-progress " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    run.status = ExitStatus(pclose(pipe));
    return run;
}

// Starts the program with TMPDIR at `tmp`, sends `signal` once `underWay()` holds (asked every few
// milliseconds, for at most a minute: a run that never gets under way is signalled all the same and
// its test then fails on what it left), and waits.
inline int RunSimAndSignal(const std::string& arguments, const std::filesystem::path& tmp, int signal,
                           const std::function<bool()>& underWay) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", tmp.c_str(), 1);
        const std::string command = std::string("exec ") + FLITPOST_SIM_PATH + " --no-progress --quiet " +
                                    arguments + " >/dev/null 2>&1";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!underWay() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, signal);
    int raw = 0;
    waitpid(child, &raw, 0);
    return ExitStatus(raw);
}

// How many entries a folder holds directly, asked while a program may be adding and removing them.
inline std::size_t EntriesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::size_t entries = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++entries;
    return entries;
}

// Whether a folder holds anything yet: where a run keeps its host folders, once it has begun.
inline bool HoldsAnything(const std::filesystem::path& folder) { return EntriesIn(folder) > 0; }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The number on the summary line that starts with `label`.
inline int SummaryCount(const std::string& output, const std::string& label) {
    const size_t at = output.find("\n  " + label);
    if (at == std::string::npos) return -1;
    std::istringstream line(output.substr(at + 3 + label.size()));
    int count = -1;
    line >> count;
    return count;
}

