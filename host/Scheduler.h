#pragma once
#include <cstdint>

#include "CallbackList.h"
#include "quorvel/GameWrapper.h"

namespace host {

// The host's own clock, its timers and the callables handed over with GameWrapper::Execute. Time
// moves only when the owner of the host advances it, never with the wall clock. Both are delivered
// as every plugin callback is (CallbackList.h): one set or queued while they are being delivered
// waits for the next Advance.
class Scheduler {
public:
    explicit Scheduler(PluginBoundary& boundary) : timers_(boundary), deferred_(boundary) {}

    // How far short of a time the clock may be and still count as having reached it.
    static constexpr double kClockSlack = 1e-9;

    double Now() const { return now_; }

    void AddTimeout(std::uint64_t owner, double delaySeconds, GameWrapper::GameCallback callback);
    void AddDeferred(std::uint64_t owner, GameWrapper::GameCallback callback);
    void DropOwner(std::uint64_t owner);
    size_t PendingTimers() const { return timers_.size(); }
    size_t PendingDeferred() const { return deferred_.size(); }

    // Moves the clock forward, then runs the deferred callables queued before this call, then every
    // timer that is due, earliest first (ties in the order they were set). Each callable gets the
    // game service of the host `hostHandle` on behalf of the plugin that registered it.
    void Advance(double seconds, std::uintptr_t hostHandle);

private:
    struct Timer {
        double due;
        std::uint64_t owner;
        GameWrapper::GameCallback callback;
    };
    struct EarlierDue {
        bool operator()(const Timer& a, const Timer& b) const { return a.due < b.due; }
    };
    struct Deferred {
        std::uint64_t owner;
        GameWrapper::GameCallback callback;
    };

    double now_ = 0.0;
    CallbackList<Timer, EarlierDue> timers_;
    CallbackList<Deferred> deferred_;
};

}  // namespace host
