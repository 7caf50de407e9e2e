#include "Scheduler.h"

#include <algorithm>

namespace host {

void Scheduler::AddTimeout(std::uint64_t owner, double delaySeconds,
                           GameWrapper::GameCallback callback) {
    if (!(delaySeconds > 0.0)) delaySeconds = 0.0;
    timers_.push_back({now_ + delaySeconds, nextSequence_++, owner, std::move(callback)});
}

void Scheduler::AddDeferred(std::uint64_t owner, GameWrapper::GameCallback callback) {
    deferred_.push_back({owner, std::move(callback)});
}

void Scheduler::DropOwner(std::uint64_t owner) {
    if (runningBatch_) droppedDuringBatch_.push_back(owner);
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [owner](const Timer& t) { return t.owner == owner; }),
                  timers_.end());
    deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(),
                                   [owner](const Deferred& d) { return d.owner == owner; }),
                    deferred_.end());
}

void Scheduler::Advance(double seconds, const Runner& run) {
    if (seconds > 0.0) now_ += seconds;

    if (!deferred_.empty()) {
        std::vector<Deferred> batch;
        batch.swap(deferred_);
        runningBatch_ = true;
        droppedDuringBatch_.clear();
        for (Deferred& item : batch) {
            // A callable earlier in the batch may have unloaded this one's plugin.
            if (std::find(droppedDuringBatch_.begin(), droppedDuringBatch_.end(), item.owner) !=
                droppedDuringBatch_.end())
                continue;
            run(item.owner, item.callback);
        }
        runningBatch_ = false;
    }

    // One due timer at a time: a timer may set or drop others while it runs.
    while (true) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->due > now_) continue;
            if (due == timers_.end() || it->due < due->due ||
                (it->due == due->due && it->sequence < due->sequence))
                due = it;
        }
        if (due == timers_.end()) break;
        Timer timer = std::move(*due);
        timers_.erase(due);
        run(timer.owner, timer.callback);
    }
}

}  // namespace host
