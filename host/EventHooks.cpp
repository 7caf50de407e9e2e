#include "EventHooks.h"

namespace host {

EventHooks::HookList& EventHooks::ListFor(const std::string& eventName) {
    std::unique_ptr<HookList>& list = hooks_[eventName];
    if (!list) list = std::make_unique<HookList>(boundary_);
    return *list;
}

void EventHooks::Add(const std::string& eventName, std::uint64_t owner,
                     GameWrapper::EventCallback callback) {
    // An empty callback is kept (and counted) but never called, as every hook list does.
    ListFor(eventName).Add(Hook{owner, [plain = std::move(callback)](std::uintptr_t, void*,
                                                                      const std::string& name) {
                                    if (plain) plain(name);
                                }});
}

void EventHooks::AddWithCaller(const std::string& eventName, std::uint64_t owner,
                               GameWrapper::CallerEventCallback callback) {
    if (!callback) callback = [](std::uintptr_t, void*, const std::string&) {};
    ListFor(eventName).Add(Hook{owner, std::move(callback)});
}

void EventHooks::DropOwner(std::uint64_t owner) {
    for (auto& [name, list] : hooks_) list->DropOwner(owner);
}

EventHooks::Event EventHooks::Find(const std::string& eventName) {
    ListFor(eventName);
    const auto found = hooks_.find(eventName);
    // The key and the list stay where they are for as long as the map: lists are never erased.
    return Event(&found->first, found->second.get());
}

void EventHooks::Fire(const std::string& eventName, std::uintptr_t caller, void* params) {
    const auto found = hooks_.find(eventName);
    if (found == hooks_.end()) return;
    Deliver(*found->second, eventName, caller, params);
}

size_t EventHooks::CountFor(const std::string& eventName) const {
    const auto found = hooks_.find(eventName);
    return found == hooks_.end() ? 0 : found->second->size();
}

}  // namespace host
