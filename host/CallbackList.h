#pragma once
// The one way the host delivers plugin callbacks: hooks, settings listeners, timers, deferred calls
// and draw callbacks all sit in a CallbackList. One rule for all of them:
//   - a delivery calls the entries present when it starts, in list order, each inside the plugin
//     boundary (marked as running, exceptions caught and reported);
//   - while a delivery runs (nested ones included), additions wait and join the list after the
//     outermost delivery; a removed entry is not called again;
//   - a removed callable is destroyed at once unless it is running, and then as soon as it returns:
//     never under its own feet, and never later than needed (its code may belong to a library
//     that is about to be closed).
// Delivery allocates nothing: it walks the list by index, and the list does not move meanwhile.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "PluginBoundary.h"

namespace host {

// Entries join at the end of the list.
struct AppendOrder {
    template <typename Entry>
    bool operator()(const Entry&, const Entry&) const { return false; }
};

// `Entry` has a public `owner` (the plugin's owner id). `Order` is a strict ordering of entries;
// an entry joins after every entry it does not come before (ties keep the order of addition).
template <typename Entry, typename Order = AppendOrder>
class CallbackList {
public:
    explicit CallbackList(PluginBoundary& boundary) : boundary_(&boundary) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    void Add(Entry entry) {
        if (delivering_ > 0) {
            pending_.push_back(std::move(entry));
            return;
        }
        Insert(std::move(entry));
    }

    template <typename Predicate>
    void RemoveIf(Predicate matches) {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), matches), pending_.end());
        if (delivering_ == 0) {
            slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                        [&](const Slot& slot) { return matches(*slot.entry); }),
                         slots_.end());
            return;
        }
        for (Slot& slot : slots_) {
            if (slot.removed || !matches(*slot.entry)) continue;
            slot.removed = true;
            hasRemoved_ = true;
            if (slot.running == 0) slot.entry.reset();
        }
    }
    void DropOwner(std::uint64_t owner) {
        RemoveIf([owner](const Entry& entry) { return entry.owner == owner; });
    }

    // Entries that later deliveries will call, those waiting to join included.
    size_t size() const {
        size_t live = pending_.size();
        for (const Slot& slot : slots_) live += slot.removed ? 0 : 1;
        return live;
    }
    bool empty() const { return size() == 0; }

    // Calls `invoke(entry)` for every entry.
    template <typename Invoke>
    void Deliver(const CallbackEvent& event, Invoke&& invoke) {
        Walk(event, [](const Entry&) { return true; }, invoke, false);
    }

    // Calls `invoke(entry)` for the entries at the front of the list for which `due(entry)` holds,
    // up to the first that is not due, and removes each once called (timers, deferred calls).
    template <typename Due, typename Invoke>
    void DeliverOnce(const CallbackEvent& event, Due&& due, Invoke&& invoke) {
        Walk(event, due, invoke, true);
    }

private:
    struct Slot {
        std::optional<Entry> entry;  // empty once removed and no longer running
        bool removed = false;
        int running = 0;
    };

    // Ends a delivery even when an entry's call threw past the boundary (it cannot, but the list
    // must not stay locked if it ever did).
    class DeliveryGuard {
    public:
        explicit DeliveryGuard(CallbackList& list) : list_(list) { ++list_.delivering_; }
        ~DeliveryGuard() {
            if (--list_.delivering_ == 0 && list_.HasChanges()) list_.ApplyChanges();
        }
        DeliveryGuard(const DeliveryGuard&) = delete;
        DeliveryGuard& operator=(const DeliveryGuard&) = delete;

    private:
        CallbackList& list_;
    };

    template <typename Due, typename Invoke>
    void Walk(const CallbackEvent& event, const Due& due, Invoke& invoke, bool once) {
        if (slots_.empty()) return;
        // Timers not yet due, the usual case, end the walk before it starts.
        if (once && !slots_.front().removed && !due(*slots_.front().entry)) return;
        const CallbackScope running(*boundary_);
        const DeliveryGuard delivering(*this);
        // The slots stay put: the list does not grow or shrink while delivering.
        Slot* const end = slots_.data() + slots_.size();
        for (Slot* at = slots_.data(); at != end; ++at) {
            Slot& slot = *at;
            if (slot.removed) continue;
            if (!due(*slot.entry)) {
                if (once) break;
                continue;
            }
            if (once) {
                slot.removed = true;
                hasRemoved_ = true;
            }
            ++slot.running;
            boundary_->Call(slot.entry->owner, event, [&] { invoke(*slot.entry); });
            --slot.running;
            if (slot.removed && slot.running == 0) slot.entry.reset();
        }
    }

    void Insert(Entry entry) {
        const auto at = std::upper_bound(
            slots_.begin(), slots_.end(), entry,
            [](const Entry& joining, const Slot& slot) { return Order{}(joining, *slot.entry); });
        slots_.insert(at, Slot{std::move(entry)});
    }

    // Checked before ApplyChanges is called, so that a delivery that changed nothing costs no call.
    bool HasChanges() const { return hasRemoved_ || !pending_.empty(); }

    void ApplyChanges() {
        if (hasRemoved_) {
            slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                        [](const Slot& slot) { return slot.removed; }),
                         slots_.end());
            hasRemoved_ = false;
        }
        // Insert leaves pending_ alone, and clearing keeps its capacity for the next delivery.
        for (Entry& entry : pending_) Insert(std::move(entry));
        pending_.clear();
    }

    PluginBoundary* boundary_;
    std::vector<Slot> slots_;
    std::vector<Entry> pending_;
    int delivering_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace host
