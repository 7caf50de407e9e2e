#pragma once
// The relay's faults and its counters, each described once: the options, the start-up line, the
// presets, the report, the events file and the window's panel all read these tables, so a fault
// or a counter added here reaches every one of them.
#include <array>
#include <cstdint>
#include <string>

#include "host/network/NetworkLink.h"

namespace sim {

// A fault the relay can apply to each message and receiving game, at a rate from 0 to 1.
struct RelayFaultKind {
    const char* option;  // the command-line option that sets its rate
    const char* word;    // its name in the run's start-up line
    const char* help;
    double host::RelayFaults::*rate;
    const char* counterKey;  // the relay counter (kRelayCounterKinds) that counts what it did
};

inline constexpr std::array<RelayFaultKind, 4> kRelayFaultKinds{{
    {"--loss", "loss", "Relay: chance that a game never gets a message", &host::RelayFaults::dropRate, "dropped"},
    {"--duplication", "duplication", "Relay: chance that a game gets a message twice",
     &host::RelayFaults::duplicateRate, "duplicated"},
    {"--reordering", "reordering", "Relay: chance that a message overtakes the one sent before it",
     &host::RelayFaults::reorderRate, "reordered"},
    {"--delay", "delay",
     "Relay: chance that a message arrives 1 to --max-delay ticks late, maybe after the next kickoff's",
     &host::RelayFaults::delayRate, "delayed"},
}};

// Whether any fault has a rate above 0.
bool AnyRelayFaults(const host::RelayFaults& faults);

// A preset of fault rates (--fault-profile); options the user gives as well win.
struct RelayFaultProfile {
    const char* name;
    const char* help;  // what it does, for --help and the check scenarios
    std::array<double, kRelayFaultKinds.size()> rates;  // in the order of kRelayFaultKinds
    int maxDelayTicks;
    bool forgeSenders;
};

inline constexpr std::array<RelayFaultProfile, 2> kRelayFaultProfiles{{
    // 20% loss; 4% of messages overtake the one before them, both due on the next tick.
    {"lossy", "20% of messages lost, 4% reordered within 50 ms", {0.2, 0.0, 0.04, 0.0}, 30, false},
    // Half the messages lost, half duplicated, every one delayed by up to a second.
    {"hostile", "half the messages lost, half duplicated, every one up to a second late, forged senders",
     {0.5, 0.5, 0.0, 1.0}, 120, true},
}};

// The profile called `name`, or nullptr.
const RelayFaultProfile* FindRelayFaultProfile(const std::string& name);

// A count the relay keeps, summed over receiving games.
struct RelayCounterKind {
    const char* key;    // its key in the events file
    const char* words;  // after its number in the report and the panel: "12 delivered"
};

inline constexpr std::array<RelayCounterKind, 7> kRelayCounterKinds{{
    {"sent", "sent"},
    {"delivered", "delivered"},
    {"dropped", "dropped"},
    {"duplicated", "duplicated"},
    {"reordered", "reordered"},
    {"delayed", "delayed"},
    {"in_flight", "still in flight"},
}};

using RelayCounterValues = std::array<std::int64_t, kRelayCounterKinds.size()>;

// The counters in the order of kRelayCounterKinds. Written with a structured binding: a counter
// added to host::RelayCounters does not compile here until the table has it too.
RelayCounterValues CounterValues(const host::RelayCounters& counters);

// What the relay did between two readings of its counters.
host::RelayCounters Difference(const host::RelayCounters& after, const host::RelayCounters& before);

// "4 sent, 12 delivered, 0 dropped, ..." in the table's order.
std::string CountersText(const host::RelayCounters& counters);

}  // namespace sim
