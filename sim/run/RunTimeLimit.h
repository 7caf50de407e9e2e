#pragma once
// A run's time limit (--run-timeout). A plugin's hook that never returns cannot be broken off from
// the run's own thread, so the limit is kept by a thread of its own. Once it is past, the watch
// takes the lock that every call to a guarded observer holds (so the run is inside a plugin, or
// between two records, and no record is half written), reports the hang to its caller in the
// kickoff the run is in, and ends the process with the status the caller gives: the caller hands
// the hang to the observers, puts the events file in place and says what happened, on the watch's
// thread, and the run is never gone back to. The searches also kill a run that outlives its limit
// by far (explore/RunSupervision.h): this watch is what makes a hang a finding with a record.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "checks/Violation.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"

namespace sim {

// The limit of a run of `plan` when none is given: 300 s, and 3 s more for each kickoff of each
// game. The largest random run (16 games, 10 kickoffs) takes well under a second in the release
// build and a few seconds under the sanitizers; a run under Valgrind or on a machine busy with
// other work takes up to a hundred times longer, still far below its limit; a long run
// (--kickoffs 100000) gets a limit that grows with it.
double DefaultRunTimeout(const RunPlan& plan);

// The hang a run that outlived its limit of `seconds` reports, in `kickoff` (0: while the games
// were set up).
Violation HangViolation(int kickoff, double seconds);

class RunTimeLimit {
public:
    // Runs on the watch's thread, under the lock, once the limit is past; returns the exit status.
    using Finish = std::function<int(const Violation& hang)>;

    RunTimeLimit(double seconds, const RunPlan& plan, Finish finish);
    ~RunTimeLimit();
    RunTimeLimit(const RunTimeLimit&) = delete;
    RunTimeLimit& operator=(const RunTimeLimit&) = delete;

    // The observers to hand the run: the watch's own, which follows the kickoffs, then each of
    // `observers` with every call made under the lock. The watch's Finish uses `observers` as they
    // are, already holding the lock.
    std::vector<RunObserver*> Guard(const std::vector<RunObserver*>& observers);
    // The run is over: the watch does nothing from here (once it has begun to finish, the process
    // ends while this waits).
    void Stop();

private:
    class Follower;
    class Guarded;
    void Watch();

    double seconds_;
    Finish finish_;
    std::timed_mutex runLock_;  // held by every call to a guarded observer, and by the finish
    std::mutex stateLock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::unique_ptr<Follower> follower_;
    std::vector<std::unique_ptr<Guarded>> guarded_;
    std::thread watch_;
};

}  // namespace sim
