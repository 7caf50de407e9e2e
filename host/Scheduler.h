#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "quorvel/GameWrapper.h"

namespace host {

// The host's own clock, its timers and the callables handed over with GameWrapper::Execute. Time
// moves only when the owner of the host advances it, never with the wall clock.
class Scheduler {
public:
    // Runs a callable on behalf of the plugin that registered it.
    using Runner = std::function<void(std::uint64_t owner, const GameWrapper::GameCallback&)>;

    double Now() const { return now_; }

    void AddTimeout(std::uint64_t owner, double delaySeconds, GameWrapper::GameCallback callback);
    void AddDeferred(std::uint64_t owner, GameWrapper::GameCallback callback);
    void DropOwner(std::uint64_t owner);
    size_t PendingTimers() const { return timers_.size(); }
    size_t PendingDeferred() const { return deferred_.size(); }

    // Moves the clock forward, then runs the deferred callables queued before this call, then every
    // timer that is due, earliest first (ties in the order they were set).
    void Advance(double seconds, const Runner& run);

private:
    struct Timer {
        double due;
        std::uint64_t sequence;
        std::uint64_t owner;
        GameWrapper::GameCallback callback;
    };
    struct Deferred {
        std::uint64_t owner;
        GameWrapper::GameCallback callback;
    };

    double now_ = 0.0;
    std::uint64_t nextSequence_ = 0;
    std::vector<Timer> timers_;
    std::vector<Deferred> deferred_;
    // Owners dropped while a batch of deferred callables runs: their remaining ones are skipped.
    std::vector<std::uint64_t> droppedDuringBatch_;
    bool runningBatch_ = false;
};

}  // namespace host
