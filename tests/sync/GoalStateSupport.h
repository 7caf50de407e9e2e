#pragma once
// The goal state (switches and spots) of the plugin linked into a goal-sync test: a known start
// and a comparable, printable snapshot of it.
#include <ostream>

#include "testing/ModuleStateAccess.h"
#include "support/InProcessFlitpost.h"
#include "support/Printers.h"

// The goal state the tests start from: every field differs from what the messages under test write,
// so an unwanted change shows.
inline void SetStartingGoalState() {
    plugin_state::Values start = plugin_state::kInitialValues;
    start.blueGoalEnabled = true;
    start.orangeGoalEnabled = false;
    start.blueGoalLocation = {1.0f, 2.0f, 3.0f};
    start.orangeGoalLocation = {4.0f, 5.0f, 6.0f};
    plugin_state::SetValues(start);
}

struct GoalState {
    bool blueEnabled = true;
    bool orangeEnabled = false;
    Vector blueLocation{1.0f, 2.0f, 3.0f};
    Vector orangeLocation{4.0f, 5.0f, 6.0f};

    static GoalState Current() {
        return {plugin_state::blueGoalEnabled, plugin_state::orangeGoalEnabled,
                plugin_state::blueGoalLocation, plugin_state::orangeGoalLocation};
    }
    bool operator==(const GoalState& o) const {
        return blueEnabled == o.blueEnabled && orangeEnabled == o.orangeEnabled &&
               blueLocation == o.blueLocation && orangeLocation == o.orangeLocation;
    }
};

inline std::ostream& operator<<(std::ostream& out, const GoalState& s) {
    return out << "blue " << (s.blueEnabled ? "on" : "off") << " at " << s.blueLocation
               << ", orange " << (s.orangeEnabled ? "on" : "off") << " at " << s.orangeLocation;
}

