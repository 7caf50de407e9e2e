/*
 * Tests the fault rates, finds presets and turns the relay's counters into text by walking the
 * header's tables. CountersText takes its numbers from CounterValues, which must keep the order of
 * kRelayCounterKinds, since a value and its words share an index.
 */
#include "options/RelayFaultTable.h"

namespace sim {

bool AnyRelayFaults(const host::RelayFaults& faults) {
    // Only rates count: a longest delay set while every rate is 0 is still no fault.
    for (const RelayFaultKind& kind : kRelayFaultKinds)
        if (faults.*kind.rate > 0.0) return true;
    return false;
}

// The match is exact, case included; the result points into the constant table, so callers need
// not free it.
const RelayFaultProfile* FindRelayFaultProfile(const std::string& name) {
    for (const RelayFaultProfile& profile : kRelayFaultProfiles)
        if (name == profile.name) return &profile;
    return nullptr;
}

RelayCounterValues CounterValues(const host::RelayCounters& counters) {
    // Names bind by position: members of the struct put in another order could still compile, with
    // counts under the wrong words.
    const auto& [sent, delivered, dropped, duplicated, reordered, delayed, inFlight] = counters;
    return {static_cast<std::int64_t>(sent),       static_cast<std::int64_t>(delivered),
            static_cast<std::int64_t>(dropped),    static_cast<std::int64_t>(duplicated),
            static_cast<std::int64_t>(reordered),  static_cast<std::int64_t>(delayed),
            inFlight};
}

host::RelayCounters Difference(const host::RelayCounters& after, const host::RelayCounters& before) {
    host::RelayCounters difference;
    auto& [sent, delivered, dropped, duplicated, reordered, delayed, inFlight] = difference;
    const auto& [sentAfter, deliveredAfter, droppedAfter, duplicatedAfter, reorderedAfter, delayedAfter,
                 inFlightAfter] = after;
    const auto& [sentBefore, deliveredBefore, droppedBefore, duplicatedBefore, reorderedBefore, delayedBefore,
                 inFlightBefore] = before;
    // With 10 sent before and 14 after, this gives 4.
    sent = sentAfter - sentBefore;
    delivered = deliveredAfter - deliveredBefore;
    dropped = droppedAfter - droppedBefore;
    duplicated = duplicatedAfter - duplicatedBefore;
    reordered = reorderedAfter - reorderedBefore;
    delayed = delayedAfter - delayedBefore;
    inFlight = inFlightAfter - inFlightBefore;
    return difference;
}

std::string CountersText(const host::RelayCounters& counters) {
    const RelayCounterValues values = CounterValues(counters);
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]) + " " + kRelayCounterKinds[i].words;
    return text;
}

}  // namespace sim
