#pragma once
// A run's watch: its time limit (--run-timeout) and the stop signals it can no longer hear. A
// plugin's hook that never returns cannot be broken off from the run's own thread, so the watch is
// a thread of its own. Once the limit is past, the watch takes the lock that every call to a
// guarded observer holds (so the run is inside a plugin, or between two records, and no record is
// half written), reports the hang to its caller in the kickoff the run is in, and ends the process
// with the status the caller gives: the caller hands the hang to the observers, puts the events
// file in place and says what happened, on the watch's thread, and the run is never gone back to.
// The searches also kill a run that outlives its limit by far (explore/RunSupervision.h): this
// watch is what makes a hang a finding with a record.
//
// A run that is only long, not stuck, stops at a point of its own instead: once the limit is past,
// the first time it asks at a new world step whether to go on (AtSafePoints, asked between ticks),
// it reports the hang and where it stopped (StopRecord) and ends the process as above, on its own
// thread. That point follows from the plan and the contents played alone, so a replay of the run is
// stopped at the recorded point (StopAt) rather than by its clock, and stops as the run did. The
// watch ends a run that has not come to such a point within kPointGrace of the limit (a plugin's
// hook has not returned, or the games are still being set up) from its own thread, as before.
//
// A stop signal is the run's to answer at its next safe point, where it asks whether to stop
// (AtSafePoints). The watch looks for one every kStopPoll; when the run has not come to a safe
// point within kStopGrace of it (a plugin's hook has not returned), or has come to one but not let
// go of its games within kLetGoGrace, the watch takes the lock as for a hang and ends the run as
// stopped: neither hung nor a verdict, the caller removes what the run made and the process exits
// 128 + the signal's number.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
// (--kickoffs 100000) gets a limit that grows with it. The searches calibrate theirs instead
// (explore/RunSupervision.h).
double DefaultRunTimeout(const RunPlan& plan);

// A watch without a time limit, for a run that plays as long as its user likes (the window): it
// still ends a run that a stop signal cannot reach.
inline constexpr double kNoTimeLimit = std::numeric_limits<double>::infinity();

// The hang a run that outlived its limit of `seconds` reports, in `kickoff` (0: while the games
// were set up).
Violation HangViolation(int kickoff, double seconds);

// How a run that reached its time limit ends: its hang, and where it stopped when it came to a point
// of its own (nothing: the watch ended it).
struct LimitReached {
    Violation hang;
    std::optional<StopRecord> stopped;
    bool asRecorded = false;  // stopped at the point StopAt gave, as its recording was
};

// A run that the watch ended for a stop signal.
struct StoppedRun {
    int signal = 0;
    int kickoff = 0;        // the kickoff it was in (0: while the games were set up)
    bool letGo = false;     // it had answered the stop, or finished, and was letting go of its games
};

// What the run was doing, as the line that says why it stopped: "Stopped by signal 2 in kickoff 1:
// the run did not come to a point where it stops within 0.25 s of it (...)"
std::string StoppedLine(const StoppedRun& stopped);

class RunTimeLimit {
public:
    // How often the watch looks for a stop signal, and how long it waits for the run to answer one.
    static constexpr std::chrono::milliseconds kStopPoll{20};
    static constexpr std::chrono::milliseconds kStopGrace{250};
    static constexpr std::chrono::milliseconds kLetGoGrace{1000};
    // How long past the limit the watch waits for the run to come to a point where it stops.
    static constexpr std::chrono::milliseconds kPointGrace{1000};

    // Runs under the lock once the limit is past, on the run's thread where it stopped at a point
    // of its own, on the watch's otherwise; returns the exit status.
    using Finish = std::function<int(const LimitReached& reached)>;
    // Runs on the watch's thread, under the lock, when it ends the run for a stop signal; returns
    // the exit status.
    using FinishStopped = std::function<int(const StoppedRun& stopped)>;

    // `seconds`: the limit (kNoTimeLimit: none). `stopSignal`: the stop signal caught, 0 for none,
    // asked on the watch's thread; without it the watch keeps the limit alone. Without
    // `finishStopped` a run the watch stops ends with 128 + the signal's number, having removed
    // nothing.
    RunTimeLimit(double seconds, const RunPlan& plan, Finish finish, std::function<int()> stopSignal = {},
                 FinishStopped finishStopped = {});
    ~RunTimeLimit();
    RunTimeLimit(const RunTimeLimit&) = delete;
    RunTimeLimit& operator=(const RunTimeLimit&) = delete;

    // The observers to hand the run: the watch's own, which follows the kickoffs, then each of
    // `observers` with every call made under the lock. The watch's Finish uses `observers` as they
    // are, already holding the lock.
    std::vector<RunObserver*> Guard(const std::vector<RunObserver*>& observers);
    // The run's question whether to stop (RunSeat::stopRequested), asked at its safe points: the
    // watch so learns that the run answered a stop and is ending in order. The watch must outlive
    // the run.
    // Once the limit is past, the first question at a new world step ends the run there (Finish).
    std::function<bool()> AtSafePoints(std::function<bool()> stopRequested);
    // A replay of a run that stopped at its limit (its recording's last record): stopped at the same
    // point, whatever the clock says, and its hang reported with the recorded limit. The clock still
    // ends a run stuck in a plugin's hook. Before the run begins.
    void StopAt(const StopRecord& recorded) { recordedStop_ = recorded; }
    // The run is over: the watch does nothing from here (once it has begun to finish, the process
    // ends while this waits).
    void Stop();

private:
    class Follower;
    class Position;
    class Guarded;
    void Watch();
    // Under neither lock: they take the run's lock and end the process, or return when the run
    // was over just in time.
    void EndHung();
    // On the run's thread, at a question whether to go on: ends the process there when the limit is
    // past (or the recorded point reached); returns otherwise.
    void EndAtPoint();
    void EndStopped(int signal);

    double seconds_;
    Finish finish_;
    std::function<int()> stopSignal_;
    FinishStopped finishStopped_;
    std::timed_mutex runLock_;  // held by every call to a guarded observer, and by the finish
    std::mutex stateLock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> answeredStop_{false};  // the run was told at a safe point to stop
    std::atomic<bool> expired_{false};       // the limit is past: the run stops at its next point
    std::atomic<bool> endingAtPoint_{false}; // the run is ending at a point of its own
    std::optional<StopRecord> recordedStop_;
    bool asked_ = false;                     // the run has asked whether to go on (its thread only)
    std::uint64_t askedAt_ = 0;              // the world step it asked at last
    std::unique_ptr<Follower> follower_;
    std::unique_ptr<Position> position_;
    std::vector<std::unique_ptr<Guarded>> guarded_;
    std::thread watch_;
};

}  // namespace sim
