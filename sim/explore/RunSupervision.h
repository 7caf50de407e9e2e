#pragma once
// What a search (--swarm, --shrink) keeps watch of in the runs it starts. Each run stops itself at
// its time limit and records the hang (RunTimeLimit), and ends itself within a second of a stop
// signal even while a plugin's hook never returns; one stuck where even its watch cannot act, or
// that does not stop when the search is stopped, is killed once it is overdue by far. The limit a
// search hands a run is calibrated from the runs it has already played (RunLimits).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "run/RunPlan.h"

namespace sim {

// The time limits a search hands its runs (--run-timeout for each, when given). Otherwise they are
// calibrated from the runs already played to their end, held or broken but not hung: a run of
// `plan` gets kFactor times the longer of the slowest such run and what the slowest rate seen
// (seconds per kickoff of a game, with one more for setting the games up) gives for its size, and
// at least kFloorSeconds. Until kWarmUpRuns have been seen, it gets the start value:
// kStartSecondsPerUnit for each kickoff of each game and one more, and at least kFloorSeconds: ten
// times the slowest rate of the sanitizers' build (a random run takes up to about 1.5 ms a unit in
// the release build, 9 ms under the sanitizers).
//
// A run that hung under a limit shorter than the one its plan gets now (a start value, on a machine
// slower than it allows for) proves nothing: the search plays it again with the new limit
// (HangStands).
class RunLimits {
public:
    static constexpr double kFactor = 10.0;
    static constexpr double kFloorSeconds = 5.0;
    static constexpr int kWarmUpRuns = 5;
    static constexpr double kStartSecondsPerUnit = 0.1;

    // `given`: --run-timeout, or the limit a recording was made with; 0 for none.
    explicit RunLimits(double given) : given_(given) {}

    // A run's size: one for setting the games up, and one for each kickoff of each game.
    static double Units(const RunPlan& plan) {
        return 1.0 + static_cast<double>(KickoffCount(plan)) * static_cast<double>(std::max(1, plan.setup.games));
    }

    double For(const RunPlan& plan) const {
        if (given_ > 0) return given_;
        const double units = Units(plan);
        if (seen_ < kWarmUpRuns) return std::max(kFloorSeconds, kStartSecondsPerUnit * units);
        return std::max(kFloorSeconds, kFactor * std::max(slowestSeconds_, slowestRate_ * units));
    }
    // A run of `plan` that played to its end, held or broken but not hung, in `seconds`.
    void Played(const RunPlan& plan, double seconds) {
        ++seen_;
        slowestSeconds_ = std::max(slowestSeconds_, seconds);
        slowestRate_ = std::max(slowestRate_, seconds / Units(plan));
    }
    // Whether a run of `plan` that hung under `limit` is a hang the limits stand by.
    bool HangStands(const RunPlan& plan, double limit) const { return limit >= For(plan); }

private:
    double given_;
    int seen_ = 0;
    double slowestSeconds_ = 0.0;
    double slowestRate_ = 0.0;  // seconds per unit (Units)
};

class RunDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // A run with a time limit of `limit` seconds, begun now. It is overdue once the limit and its
    // grace are past: ten seconds and a tenth of the limit, for the run's own watch to write its
    // record on a machine busy with other work.
    explicit RunDeadline(double limit)
        : limit_(limit),
          overdue_(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(limit * 1.1 + 10.0))) {}

    // The limit the run was handed.
    double Limit() const { return limit_; }
    double SecondsLeft() const {
        const double left = std::chrono::duration<double>(overdue_ - Clock::now()).count();
        return left > 0 ? left : 0.0;
    }
    // Past its grace: to be killed (said once).
    bool Overdue() {
        if (killed_ || Clock::now() < overdue_) return false;
        killed_ = true;
        return true;
    }
    bool Killed() const { return killed_; }
    // The run was asked to stop with the search: its watch ends it within a second even while a
    // plugin's hook never returns.
    void AskedToStop() {
        if (stopAsked_ == Clock::time_point{}) stopAsked_ = Clock::now();
    }
    // Asked to stop and not ended after kStopKill: to be killed (said once).
    bool StopOverdue() {
        AskedToStop();
        if (killed_ || Clock::now() - stopAsked_ < kStopKill) return false;
        killed_ = true;
        return true;
    }

    static constexpr std::chrono::milliseconds kStopKill{1500};

private:
    double limit_;
    Clock::time_point overdue_;
    Clock::time_point stopAsked_{};
    bool killed_ = false;
};

// A number of seconds as an argument of the run that keeps it ("2", "0.5").
inline std::string SecondsArgument(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", seconds);
    return text;
}

}  // namespace sim
