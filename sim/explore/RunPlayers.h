#pragma once
// Plays a search's runs, several at once, and says how each ended. On POSIX each run is played by a
// worker: a copy of the search's process (fork without exec) that plays run after run as the search
// hands them over, each with its own output, host folder and fresh copies of the plugin libraries,
// loaded and closed again within the run. A run so pays neither a process's start nor its end: the
// copy, its first touches of the program's pages and its taking down were most of what a run cost
// beyond its games. A worker ends after kRunsPerWorker runs, so that whatever a plugin leaks stays
// bounded, and with any run that does not end held or broken (a run that could not be played, one
// stopped by a signal, one that hung): its process then ends as the run did, as if the run had had
// a process of its own. Windows has no fork: each run is a process started anew (StartRun).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explore/ChildProcess.h"

namespace sim {

class RunPlayers {
public:
    // Runs a worker plays before a fresh one takes its place.
    static constexpr int kRunsPerWorker = 100;

    // `program` and `play`: as StartRun takes them. `stopSignal` gives, in a worker, the stop
    // signal the process caught, 0 for none (a run catches them): such a worker plays no further
    // run. The caller must have no other thread running.
    RunPlayers(std::filesystem::path program, PlayInChild play, std::function<int()> stopSignal = {});
    // Ends the workers (a run still being played is killed: the caller waits for its runs first).
    ~RunPlayers();
    RunPlayers(const RunPlayers&) = delete;
    RunPlayers& operator=(const RunPlayers&) = delete;

    // Starts a run, as StartRun does; returns its id, which no other run of these players has.
    // Throws ChildFailed when the output cannot be written or no process can be made.
    int Start(const std::vector<std::string>& arguments, const std::filesystem::path& output);
    // Waits at most `seconds` for a run to end: its id and how it ended, as its own process would
    // have (exit status, or the signal that ended it); nothing when none ended in time or a signal
    // broke off the wait.
    std::optional<ChildEnd> WaitForAnyFor(double seconds);
    // Asks a run to stop (SIGTERM to its process; on Windows, TerminateProcess).
    void Stop(int run);
    // Ends a run that no longer answers (SIGKILL; on Windows, TerminateProcess).
    void Kill(int run);

private:
    struct Worker;

    Worker& StartWorker();
    // Ends a worker that waits for a run, or one already killed; returns how its process ended.
    int EndWorker(Worker& worker);

    std::filesystem::path program_;
    PlayInChild play_;
    std::function<int()> stopSignal_;
    std::vector<std::unique_ptr<Worker>> workers_;
    int nextRun_ = 1;
};

}  // namespace sim
