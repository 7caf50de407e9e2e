#include "Scheduler.h"

namespace host {

void Scheduler::AddTimeout(std::uint64_t owner, double delaySeconds,
                           GameWrapper::GameCallback callback) {
    if (!(delaySeconds > 0.0)) delaySeconds = 0.0;
    timers_.Add({now_ + delaySeconds, owner, std::move(callback)});
}

void Scheduler::AddDeferred(std::uint64_t owner, GameWrapper::GameCallback callback) {
    deferred_.Add({owner, std::move(callback)});
}

void Scheduler::DropOwner(std::uint64_t owner) {
    timers_.DropOwner(owner);
    deferred_.DropOwner(owner);
}

void Scheduler::Advance(double seconds, std::uintptr_t hostHandle) {
    if (seconds > 0.0) now_ += seconds;
    deferred_.DeliverOnce(
        {"deferred call"}, [](const Deferred&) { return true; },
        [hostHandle](const Deferred& item) {
            GameWrapper game(hostHandle, item.owner);
            item.callback(&game);
        });
    // Timers are kept in due order, so the due ones are at the front. The clock is a sum of tick
    // lengths that are not exact in binary (1/120 s), so it may fall a hair short of a time it has
    // reached: within a nanosecond counts as reached, or a timer set for every 2 s would run one
    // tick late each time and drift.
    timers_.DeliverOnce(
        {"timer"}, [this](const Timer& timer) { return timer.due <= now_ + kClockSlack; },
        [hostHandle](const Timer& timer) {
            GameWrapper game(hostHandle, timer.owner);
            timer.callback(&game);
        });
}

}  // namespace host
