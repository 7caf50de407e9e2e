#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "CallbackList.h"
#include "quorvel/GameWrapper.h"

namespace host {

// Game-function hooks of one game, delivered as every plugin callback is (CallbackList.h): a hook
// added while an event is being delivered is called from the next delivery on; a hook removed
// during delivery is not called again.
class EventHooks {
public:
    explicit EventHooks(PluginBoundary& boundary) : boundary_(boundary) {}

    void Add(const std::string& eventName, std::uint64_t owner, GameWrapper::EventCallback callback);
    void AddWithCaller(const std::string& eventName, std::uint64_t owner,
                       GameWrapper::CallerEventCallback callback);
    void DropOwner(std::uint64_t owner);

private:
    // Plain hooks are kept in the caller form too, so a delivery makes one call per hook.
    struct Hook {
        std::uint64_t owner;
        GameWrapper::CallerEventCallback call;
    };
    using HookList = CallbackList<Hook>;

public:
    // An event found by name once, for events fired many times a tick: firing it needs no
    // look-up. Valid for as long as these hooks; an Event made by default fires nothing.
    class Event {
    public:
        Event() = default;

    private:
        friend class EventHooks;
        Event(const std::string* name, HookList* list) : name_(name), list_(list) {}
        const std::string* name_ = nullptr;
        HookList* list_ = nullptr;
    };
    Event Find(const std::string& eventName);

    // Runs the hooks of `eventName` in the order they were added, plain and caller hooks alike.
    void Fire(const std::string& eventName, std::uintptr_t caller = 0, void* params = nullptr);
    void Fire(const Event& event, std::uintptr_t caller = 0, void* params = nullptr) {
        if (event.list_ != nullptr) Deliver(*event.list_, *event.name_, caller, params);
    }
    size_t CountFor(const std::string& eventName) const;

private:
    HookList& ListFor(const std::string& eventName);
    // Inline: the world fires an event for every car every tick.
    void Deliver(HookList& list, const std::string& eventName, std::uintptr_t caller, void* params) {
        list.Deliver({"hook", &eventName},
                     [&](const Hook& hook) { hook.call(caller, params, eventName); });
    }

    PluginBoundary& boundary_;
    // Lists are never erased, and the map's nodes stay put when it grows: a list being delivered
    // survives hooks added meanwhile for new events.
    std::unordered_map<std::string, std::unique_ptr<HookList>> hooks_;
};

}  // namespace host
