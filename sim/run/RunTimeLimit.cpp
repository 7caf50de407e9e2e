// The watch that keeps a run's time limit and ends a run a stop signal cannot reach, and the
// observers that share its lock.
#include "run/RunTimeLimit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/ExitStatus.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// How long the watch waits for the run to leave an observer before it gives up on a record: at
// the limit, long enough for a record written on a machine busy with other work; for a stop, no
// longer than the stop may take (a write that a signal broke into has returned by then).
constexpr std::chrono::seconds kLockWait{5};
constexpr std::chrono::milliseconds kStopLockWait{250};
constexpr double kLongestLimitSeconds = 1e9;

std::string Seconds(double seconds) {
    // With %g a limit of 300 reads "300" and one of 0.5 reads "0.5", without trailing zeros.
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

double DefaultRunTimeout(const RunPlan& plan) {
    return 300.0 + 3.0 * static_cast<double>(KickoffCount(plan)) * std::max(1, plan.setup.games);
}

std::string StoppedLine(const StoppedRun& stopped) {
    const auto seconds = [](std::chrono::milliseconds grace) { return Seconds(static_cast<double>(grace.count()) / 1000.0); };
    const std::string signal = "Stopped by signal " + std::to_string(stopped.signal);
    if (stopped.letGo)
        return signal + " as the run let go of its games: they were not let go within " +
               seconds(RunTimeLimit::kLetGoGrace) + " s of it (a plugin's hook had not returned).";
    const std::string where = stopped.kickoff == 0 ? " while the games were set up" : " in kickoff " + std::to_string(stopped.kickoff);
    return signal + where + ": the run did not come to a point where it stops within " +
           seconds(RunTimeLimit::kStopGrace) + " s of it (a plugin's hook had not returned, or the run was busy elsewhere).";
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
    // Only which kickoffs the plan plays: its draw, and the numbers of the kickoffs it writes out.
    explicit Follower(const RunPlan& plan) {
        numbers_.drawn = plan.drawn;
        numbers_.kickoffs.reserve(plan.kickoffs.size());
        for (const PlannedKickoff& kickoff : plan.kickoffs) numbers_.kickoffs.push_back(PlannedKickoff{kickoff.number, {}, 0, {}});
    }
    void OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) override { Enter(kickoff.number); }
    void OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) override {
        Enter(kickoff.number);
        ended_ = kickoff.number;
    }
    void OnSent(const SentMessage& message) override { Enter(message.kickoff); }
    void OnFinish(SimulatedMatch&, const Totals&) override { finished_ = true; }

    // Asked by the watch without the run's lock too.
    bool finished() const { return finished_; }
    int Current() const {
        if (ended_ < current_) return current_;
        return KickoffAfter(numbers_, ended_).value_or(current_);
    }

private:
    // Only moves forward, so a message marked with kickoff 0 or an earlier kickoff cannot take the
    // run back.
    void Enter(int number) { current_ = std::max(current_, number); }

    RunPlan numbers_;  // the plan's kickoffs, in the order played
    int current_ = 0;
    int ended_ = 0;
    std::atomic<bool> finished_{false};
};

// Follows where in the match the run is, for the point where it stops at its limit: the match (from
// its start to its finish) with its world steps, and the shot being played. The run's thread only.
class RunTimeLimit::Position : public RunObserver {
public:
    void OnStart(SimulatedMatch& match) override { match_ = &match; }
    void OnKickoff(SimulatedMatch&, const KickoffRecord&) override { shot_ = 0; }
    void OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) override { shot_ = shot.number; }
    void OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord&) override { shot_ = 0; }
    void OnKickoffEnd(SimulatedMatch&, const KickoffRecord&) override { shot_ = 0; }
    void OnFinish(SimulatedMatch&, const Totals&) override { match_ = nullptr; }

    // Nothing while the games are set up, or once the run is over.
    SimulatedMatch* match() const { return match_; }
    int shot() const { return shot_; }

private:
    SimulatedMatch* match_ = nullptr;
    int shot_ = 0;
};

// Another observer with each of its calls made under the run's lock.
class RunTimeLimit::Guarded : public RunObserver {
public:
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
    void OnStopped(const StopRecord& stopped) override {
        const auto held = Hold();
        target_.OnStopped(stopped);
    }
    void OnSessionStep(const SessionStep& step) override {
        const auto held = Hold();
        target_.OnSessionStep(step);
    }
    void OnStepOffPlan(const std::string& why) override {
        const auto held = Hold();
        target_.OnStepOffPlan(why);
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

RunTimeLimit::RunTimeLimit(double seconds, const RunPlan& plan, Finish finish, std::function<int()> stopSignal,
                           FinishStopped finishStopped)
    : seconds_(seconds),
      finish_(std::move(finish)),
      stopSignal_(std::move(stopSignal)),
      finishStopped_(std::move(finishStopped)),
      follower_(std::make_unique<Follower>(plan)),
      position_(std::make_unique<Position>()) {
    watch_ = std::thread([this] { Watch(); });
}

RunTimeLimit::~RunTimeLimit() { Stop(); }

std::vector<RunObserver*> RunTimeLimit::Guard(const std::vector<RunObserver*>& observers) {
    std::vector<RunObserver*> guarded;
    guarded_.push_back(std::make_unique<Guarded>(*follower_, runLock_));
    guarded.push_back(guarded_.back().get());
    guarded_.push_back(std::make_unique<Guarded>(*position_, runLock_));
    guarded.push_back(guarded_.back().get());
    for (RunObserver* observer : observers) {
        guarded_.push_back(std::make_unique<Guarded>(*observer, runLock_));
        guarded.push_back(guarded_.back().get());
    }
    return guarded;
}

std::function<bool()> RunTimeLimit::AtSafePoints(std::function<bool()> stopRequested) {
    return [this, stopRequested = std::move(stopRequested)] {
        EndAtPoint();
        const bool stop = stopRequested && stopRequested();
        if (stop) answeredStop_ = true;
        return stop;
    };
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
    // A limit past a few decades (kNoTimeLimit, --run-timeout 1e300) is none: the clock cannot
    // hold its end.
    const bool limited = seconds_ < kLongestLimitSeconds;
    const Clock::time_point deadline =
        limited ? Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds_))
                : Clock::time_point::max();
    int signal = 0;
    Clock::time_point signalled{};
    {
        std::unique_lock<std::mutex> state(stateLock_);
        while (!stop_) {
            const Clock::time_point now = Clock::now();
            if (signal == 0 && stopSignal_) {
                signal = stopSignal_();
                signalled = now;
            }
            if (signal != 0) {
                // A run that answered the stop, or had finished before it, ends in order unless
                // letting go of its games hangs too.
                const bool inOrder = answeredStop_ || follower_->finished();
                if (now - signalled >= (inOrder ? Clock::duration(kLetGoGrace) : Clock::duration(kStopGrace))) break;
            } else if (now >= deadline && !expired_) {
                // The run stops at its next point; the watch ends it if it comes to none.
                expired_ = true;
                continue;
            } else if (expired_ && now >= deadline + Clock::duration(kPointGrace)) {
                break;
            }
            const Clock::time_point next = expired_ ? deadline + Clock::duration(kPointGrace) : deadline;
            if (stopSignal_) stopped_.wait_until(state, std::min(next, now + Clock::duration(kStopPoll)));
            else if (limited) stopped_.wait_until(state, next);
            else stopped_.wait(state);
        }
        if (stop_) return;
    }
    if (signal != 0) EndStopped(signal);
    else EndHung();
}

void RunTimeLimit::EndAtPoint() {
    SimulatedMatch* match = position_->match();
    if (match == nullptr) return;
    const std::uint64_t tick = match->authority().StepCount();
    const bool newStep = !asked_ || tick != askedAt_;
    asked_ = true;
    askedAt_ = tick;
    if (!newStep) return;
    // A replay that is slower than its recording reaches its own limit at a point too: its stop
    // record then differs from the recorded one, and the replay says so.
    const bool atRecorded = recordedStop_ && tick >= recordedStop_->tick;
    if (!atRecorded && !expired_) return;
    endingAtPoint_ = true;
    const std::unique_lock<std::timed_mutex> run(runLock_);
    LimitReached reached;
    StopRecord& stopped = reached.stopped.emplace();
    stopped.kickoff = follower_->Current();
    stopped.shot = position_->shot();
    stopped.tick = tick;
    stopped.limit = atRecorded ? recordedStop_->limit : seconds_;
    reached.hang = HangViolation(stopped.kickoff, stopped.limit);
    reached.asRecorded = atRecorded;
    const int status = finish_(reached);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void RunTimeLimit::EndHung() {
    // The run is ending at a point of its own, on its thread: the process ends there.
    if (endingAtPoint_) return;
    std::unique_lock<std::timed_mutex> run(runLock_, std::defer_lock);
    if (!run.try_lock_for(kLockWait)) {
        if (endingAtPoint_) return;
        // The run is stuck in the simulator's own code, inside a record: nothing can be written.
        std::fprintf(stderr, "flitpost-sim: the run did not end within its time limit of %g s (--run-timeout) "
                             "and is stuck writing a record: stopped without one\n", seconds_);
        std::fflush(stderr);
        std::_Exit(kExitUsageOrIo);
    }
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        if (stop_ || follower_->finished() || endingAtPoint_) return;  // over just in time
    }
    LimitReached reached;
    reached.hang = HangViolation(follower_->Current(), seconds_);
    const int status = finish_(reached);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void RunTimeLimit::EndStopped(int signal) {
    std::unique_lock<std::timed_mutex> run(runLock_, std::defer_lock);
    if (!run.try_lock_for(kStopLockWait)) {
        std::fprintf(stderr, "flitpost-sim: stopped by signal %d while the run was stuck writing a record: "
                             "what it made is left as it is\n", signal);
        std::fflush(stderr);
        std::_Exit(kExitSignalBase + signal);
    }
    {
        const std::lock_guard<std::mutex> state(stateLock_);
        if (stop_) return;  // over just in time
    }
    StoppedRun stopped;
    stopped.signal = signal;
    stopped.kickoff = follower_->Current();
    stopped.letGo = answeredStop_ || follower_->finished();
    const int status = finishStopped_ ? finishStopped_(stopped) : kExitSignalBase + signal;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace sim
