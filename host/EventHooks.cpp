#include "EventHooks.h"

namespace host {

EventHooks::HookList& EventHooks::ListFor(const std::string& eventName) {
    std::unique_ptr<HookList>& list = hooks_[eventName];
    if (!list) list = std::make_unique<HookList>(boundary_);
    return *list;
}

void EventHooks::Add(const std::string& eventName, std::uint64_t owner,
                     GameWrapper::EventCallback callback) {
    ListFor(eventName).Add(Hook{owner, std::move(callback), nullptr});
}

void EventHooks::AddWithCaller(const std::string& eventName, std::uint64_t owner,
                               GameWrapper::CallerEventCallback callback) {
    ListFor(eventName).Add(Hook{owner, nullptr, std::move(callback)});
}

void EventHooks::DropOwner(std::uint64_t owner) {
    for (auto& [name, list] : hooks_) list->DropOwner(owner);
}

void EventHooks::Fire(const std::string& eventName, std::uintptr_t caller, void* params) {
    const auto found = hooks_.find(eventName);
    if (found == hooks_.end()) return;
    found->second->Deliver({"hook", &eventName}, [&](const Hook& hook) {
        if (hook.plain) hook.plain(eventName);
        else if (hook.withCaller) hook.withCaller(caller, params, eventName);
    });
}

size_t EventHooks::CountFor(const std::string& eventName) const {
    const auto found = hooks_.find(eventName);
    return found == hooks_.end() ? 0 : found->second->size();
}

}  // namespace host
