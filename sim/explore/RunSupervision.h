#pragma once
// What a search (--swarm, --shrink) keeps watch of in the runs it starts. Each run stops itself at
// its time limit and records the hang (RunTimeLimit); one stuck where even that cannot act, or
// that does not stop when the search is stopped, is killed once it is overdue by far.
#include <chrono>
#include <cstdio>
#include <string>

namespace sim {

class RunDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // A run with a time limit of `limit` seconds, begun now. It is overdue once the limit and its
    // grace are past: ten seconds and a tenth of the limit, for the run's own watch to write its
    // record on a machine busy with other work.
    explicit RunDeadline(double limit)
        : overdue_(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(limit * 1.1 + 10.0))) {}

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
    // Asked to stop with the search: to be killed once five seconds have passed since first asked.
    bool StopOverdue() {
        const Clock::time_point now = Clock::now();
        if (stopAsked_ == Clock::time_point{}) stopAsked_ = now;
        if (killed_ || now - stopAsked_ < std::chrono::seconds(5)) return false;
        killed_ = true;
        return true;
    }

private:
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
