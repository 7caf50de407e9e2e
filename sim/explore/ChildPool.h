#pragma once
// The one pool of child runs: every mode that plays runs in children (--swarm, --shrink, --recheck,
// and the replays that draw a kept finding's pictures) starts them here. A child's command line is
// built in one place (ChildCommandLine) from what it plays and what the user's command line passes
// down; up to `jobs` children play at once (RunPlayers: workers on POSIX, processes on Windows),
// each with the deadline of its time limit (RunDeadline). A child outlives its limit by far: it is
// killed. A stop signal asks every child to stop, and kills one that does not within
// RunDeadline::kStopKill. Each end comes back with what its events file says (RunGist).
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "explore/ChildProcess.h"
#include "explore/RunPlayers.h"
#include "explore/RunSupervision.h"
#include "record/RunGist.h"

namespace sim {

// What every child is handed from the user's command line: the libraries as --plugin and --relay
// named them (a child finds them again as this process did).
struct PassedDown {
    std::optional<std::filesystem::path> plugin;
    std::optional<std::filesystem::path> relay;
};

// One child run: what it plays, where its files go, and its time limit.
struct ChildPlay {
    // What it plays: a plan file (--plan), or a recording played again (--replay).
    std::optional<std::filesystem::path> plan;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> carry;       // --carry: the contents its match host sent
    std::optional<std::filesystem::path> events;      // --events, read back at its end
    std::optional<std::filesystem::path> hostFolder;  // --workdir
    std::vector<std::string> more;                    // any further options, as words ("--pictures", DIR)
    double limit = 0.0;                               // --run-timeout, in seconds (> 0)
    std::filesystem::path log;                        // its standard output and error
};

// The child's arguments, without the program's name: quiet, without a progress line, its time
// limit, and the libraries passed down.
std::vector<std::string> ChildCommandLine(const ChildPlay& play, const PassedDown& passed);

// How a child ended.
struct PoolEnd {
    int id = 0;  // as Start returned it
    ChildEnd end;
    double seconds = 0.0;  // from its start to its end
    double limit = 0.0;    // the limit it was handed
    bool killed = false;   // outlived its limit by far, or did not stop when asked, and was killed
    // It played to its end, held (0) or broken (1), and was not killed.
    bool PlayedThrough() const;
    bool Held() const { return PlayedThrough() && end.exitCode == 0; }
    bool Broke() const { return PlayedThrough() && end.exitCode == 1; }
    // A stop signal of this process ended it along with the pool: it is not played.
    bool stoppedWithPool = false;
    // A broken child's events file, read (only then: a held run's file is not read again).
    RunGist gist;
    // Its first violation is a hang: it stopped itself at its limit.
    bool Hung() const { return gist.firstViolation && gist.firstViolation->kind == Violation::Kind::Hang; }
};

class ChildPool {
public:
    // `program` and `play`: as RunPlayers takes them; `stopSignal`: the stop signal this process
    // caught, 0 for none. The caller must have no other thread running.
    ChildPool(std::filesystem::path program, PlayInChild play, std::function<int()> stopSignal, PassedDown passed,
              int jobs);
    ChildPool(const ChildPool&) = delete;
    ChildPool& operator=(const ChildPool&) = delete;

    int Jobs() const { return jobs_; }
    int Running() const { return static_cast<int>(running_.size()); }
    bool Full() const { return Running() >= jobs_; }
    const PassedDown& Passed() const { return passed_; }

    // Starts a child (whether the pool is full is the caller's to ask); returns its id. Throws
    // ChildFailed when its log cannot be written or no process can be made.
    int Start(const ChildPlay& play);
    // Waits up to a second, or less when a deadline is nearer, for a child to end; kills the overdue
    // ones and, once a stop signal was caught, asks every child to stop. Nothing when none ended.
    std::optional<PoolEnd> Next();
    // Waits until the child `id` ends, handing back its end (the ends of others are dropped).
    PoolEnd WaitFor(int id);
    // Asks every child to stop and waits for them all; their ends are dropped.
    void StopAll();

private:
    struct Child {
        RunDeadline deadline;
        std::chrono::steady_clock::time_point began;
        std::optional<std::filesystem::path> events;
    };
    void AskAllToStop();

    RunPlayers players_;
    std::function<int()> stopSignal_;
    PassedDown passed_;
    int jobs_;
    std::map<int, Child> running_;
    bool stopAsked_ = false;
};

}  // namespace sim
