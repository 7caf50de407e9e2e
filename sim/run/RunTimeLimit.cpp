// The watch that keeps a run's time limit, and the observers that share its lock.
#include "run/RunTimeLimit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "options/ExitStatus.h"

namespace sim {

namespace {

// How long the watch waits for the run to leave an observer before it gives up on a record.
constexpr std::chrono::seconds kLockWait{5};

std::string Seconds(double seconds) {
    // With %g a limit of 300 reads "300" and one of 0.5 reads "0.5", without trailing zeros.
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

double DefaultRunTimeout(const RunPlan& plan) {
    // Ten kickoffs of 16 games give 300 + 3 * 10 * 16 = 780 s. A game count below 1 is taken as 1,
    // so the limit still grows with the kickoffs.
    return 300.0 + 3.0 * static_cast<double>(plan.kickoffs.size()) * std::max(1, plan.setup.games);
}

Violation HangViolation(int kickoff, double seconds) {
    Violation hang;
    hang.kickoff = kickoff;
    hang.kind = Violation::Kind::Hang;
    hang.what = "the run did not end within its time limit of " + Seconds(seconds) +
                " s (--run-timeout): a plugin's hook never returned, or the run went on past the limit";
    return hang;
}

// Follows which kickoff the run is in: a kickoff's countdown sends its messages before its first
// record, and between two kickoffs the run is in the next one the plan plays.
class RunTimeLimit::Follower : public RunObserver {
public:
    explicit Follower(const RunPlan& plan) {
        for (const PlannedKickoff& kickoff : plan.kickoffs) numbers_.push_back(kickoff.number);
    }
    void OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) override { Enter(kickoff.number); }
    void OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) override {
        // Entering first keeps current_ from falling behind ended_, even if this is the first call
        // to name the kickoff.
        Enter(kickoff.number);
        ended_ = kickoff.number;
    }
    void OnSent(const SentMessage& message) override { Enter(message.kickoff); }
    void OnFinish(SimulatedMatch&, const Totals&) override { finished_ = true; }

    // A plain bool is enough because the run sets it through a Guarded wrapper and the watch reads
    // it while holding the same lock.
    bool finished() const { return finished_; }
    int Current() const {
        if (ended_ < current_) return current_;
        // The last kickoff entered has ended, so the run counts as being in the next planned one.
        // With kickoffs 2, 5 and 9, the end of 5 gives 9; after 9 there is none left and 9 stays.
        // The search needs the plan's numbers in ascending order.
        const auto next = std::upper_bound(numbers_.begin(), numbers_.end(), ended_);
        return next != numbers_.end() ? *next : current_;
    }

private:
    // Only moves forward, so a message marked with kickoff 0 or an earlier kickoff cannot take the
    // run back.
    void Enter(int number) { current_ = std::max(current_, number); }

    std::vector<int> numbers_;  // the plan's kickoffs, in the order played
    int current_ = 0;
    int ended_ = 0;
    bool finished_ = false;
};

// Another observer with each of its calls made under the run's lock.
class RunTimeLimit::Guarded : public RunObserver {
public:
    // Holds references only: the target observer and the lock must outlive this wrapper.
    Guarded(RunObserver& target, std::timed_mutex& lock) : target_(target), lock_(lock) {}
    void OnStart(SimulatedMatch& match) override {
        const auto held = Hold();
        target_.OnStart(match);
    }
    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override {
        const auto held = Hold();
        target_.OnKickoff(match, kickoff);
    }
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override {
        const auto held = Hold();
        target_.OnShot(match, kickoff, shot);
    }
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override {
        const auto held = Hold();
        target_.OnOutcome(match, kickoff, shot);
    }
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override {
        const auto held = Hold();
        target_.OnKickoffEnd(match, kickoff);
    }
    void OnSent(const SentMessage& message) override {
        const auto held = Hold();
        target_.OnSent(message);
    }
    void OnMessage(const DeliveredMessage& message) override {
        const auto held = Hold();
        target_.OnMessage(message);
    }
    void OnViolation(const Violation& violation) override {
        const auto held = Hold();
        target_.OnViolation(violation);
    }
    void OnSessionStep(const SessionStep& step) override {
        const auto held = Hold();
        target_.OnSessionStep(step);
    }
    void OnFinish(SimulatedMatch& match, const Totals& totals) override {
        const auto held = Hold();
        target_.OnFinish(match, totals);
    }

private:
    // The caller keeps the returned lock in a local, so it is released when the observer's call
    // returns or throws. The mutex is not recursive: an observer that called a guarded observer
    // from inside its own call would block forever.
    std::unique_lock<std::timed_mutex> Hold() { return std::unique_lock<std::timed_mutex>(lock_); }

    RunObserver& target_;
    std::timed_mutex& lock_;
};

RunTimeLimit::RunTimeLimit(double seconds, const RunPlan& plan, Finish finish)
    : seconds_(seconds), finish_(std::move(finish)), follower_(std::make_unique<Follower>(plan)) {
    // Started in the body, once the other members exist, since Watch uses them from its first
    // step. The time limit counts from here, not from the first kickoff.
    watch_ = std::thread([this] { Watch(); });
}

RunTimeLimit::~RunTimeLimit() { Stop(); }

std::vector<RunObserver*> RunTimeLimit::Guard(const std::vector<RunObserver*>& observers) {
    std::vector<RunObserver*> guarded;
    // The follower goes first in the list, ahead of the caller's observers. The wrappers belong to
    // this object, so the returned pointers are good only while it lives; holding each by
    // unique_ptr keeps its address fixed as guarded_ grows.
    guarded_.push_back(std::make_unique<Guarded>(*follower_, runLock_));
    guarded.push_back(guarded_.back().get());
    for (RunObserver* observer : observers) {
        guarded_.push_back(std::make_unique<Guarded>(*observer, runLock_));
        guarded.push_back(guarded_.back().get());
    }
    return guarded;
}

void RunTimeLimit::Stop() {
    {
        // Setting stop_ under the lock means the watch cannot test it, miss the notification and
        // then sleep out the whole limit.
        const std::lock_guard<std::mutex> state(stateLock_);
        stop_ = true;
    }
    stopped_.notify_all();
    // The destructor calls Stop again after an explicit call; by then the thread is joined and
    // this is skipped.
    if (watch_.joinable()) watch_.join();
}

void RunTimeLimit::Watch() {
    {
        std::unique_lock<std::mutex> state(stateLock_);
        // Returns true as soon as stop_ is set, and false only when the limit passes with it
        // unset. The predicate also sends a spurious wake-up back to waiting.
        if (stopped_.wait_for(state, std::chrono::duration<double>(seconds_), [this] { return stop_; })) return;
    }
    std::unique_lock<std::timed_mutex> run(runLock_, std::defer_lock);
    // A plain lock could wait forever on a run stuck inside an observer, and the process would
    // then never end.
    if (!run.try_lock_for(kLockWait)) {
        // The run is stuck in the simulator's own code, inside a record: nothing can be written.
        std::fprintf(stderr, "flitpost-sim: the run did not end within its time limit of %g s (--run-timeout) "
                             "and is stuck writing a record: stopped without one\n", seconds_);
        std::fflush(stderr);
        std::_Exit(kExitUsageOrIo);
    }
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        // The run may have finished or been stopped while the watch waited for runLock_, so both
        // are tested again before a hang is reported.
        if (stop_ || follower_->finished()) return;  // over just in time
    }
    // The run lock stays held from here to the exit, so the run blocks at its next guarded call
    // and cannot add to the record while finish_ writes it.
    const int status = finish_(HangViolation(follower_->Current(), seconds_));
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, which could wait on the hung run's thread. It
    // need not flush the standard streams either, hence the two flushes before it.
    std::_Exit(status);
}

}  // namespace sim
