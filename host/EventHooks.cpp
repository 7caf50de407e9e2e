#include "EventHooks.h"

#include <algorithm>

namespace host {

void EventHooks::Add(const std::string& eventName, std::uint64_t owner,
                     GameWrapper::EventCallback callback) {
    hooks_[eventName].push_back(std::make_shared<Hook>(Hook{owner, std::move(callback), nullptr}));
}

void EventHooks::AddWithCaller(const std::string& eventName, std::uint64_t owner,
                               GameWrapper::CallerEventCallback callback) {
    hooks_[eventName].push_back(std::make_shared<Hook>(Hook{owner, nullptr, std::move(callback)}));
}

void EventHooks::DropOwner(std::uint64_t owner) {
    for (auto& [name, list] : hooks_) {
        for (auto& hook : list) {
            if (hook->owner != owner) continue;
            hook->alive = false;
            hook->plain = nullptr;
            hook->withCaller = nullptr;
        }
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h->alive; }),
                   list.end());
    }
}

void EventHooks::Fire(const std::string& eventName, std::uintptr_t caller, void* params) {
    const auto found = hooks_.find(eventName);
    if (found == hooks_.end()) return;
    // Index-based with the count taken up front: hooks added during delivery wait for the next one.
    // The list itself may be compacted by a DropOwner during delivery, so each hook is held while it
    // runs and dead ones are skipped.
    std::vector<std::shared_ptr<Hook>>& list = found->second;
    const size_t count = list.size();
    if (count == 1) {
        const std::shared_ptr<Hook> hook = list[0];
        if (hook->alive) {
            if (hook->plain) hook->plain(eventName);
            else hook->withCaller(caller, params, eventName);
        }
        return;
    }
    const std::vector<std::shared_ptr<Hook>> snapshot(list.begin(), list.begin() + count);
    for (const auto& hook : snapshot) {
        if (!hook->alive) continue;
        if (hook->plain) hook->plain(eventName);
        else if (hook->withCaller) hook->withCaller(caller, params, eventName);
    }
}

size_t EventHooks::CountFor(const std::string& eventName) const {
    const auto found = hooks_.find(eventName);
    return found == hooks_.end() ? 0 : found->second.size();
}

}  // namespace host
