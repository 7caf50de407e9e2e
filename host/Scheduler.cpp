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
    // Timers are kept in due order, so the due ones are at the front.
    timers_.DeliverOnce(
        {"timer"}, [this](const Timer& timer) { return timer.due <= now_; },
        [hostHandle](const Timer& timer) {
            GameWrapper game(hostHandle, timer.owner);
            timer.callback(&game);
        });
}

}  // namespace host
