#pragma once
// A Flitpost object compiled into the test and wired to a stand-in host as the host wires a loaded
// plugin, so a test can read and set the plugin's module variables directly.
#include <cstdint>
#include <memory>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "host/Host.h"
#include "support/InProcessFlitpost.h"

// The goal state the tests start from: every field differs from what the messages under test write,
// so an unwanted change shows.
inline void SetStartingGoalState() {
    plugin_state::backWallLocation = 5015;
    plugin_state::blueGoalEnabled = true;
    plugin_state::orangeGoalEnabled = false;
    plugin_state::blueGoalLocation = {1.0f, 2.0f, 3.0f};
    plugin_state::orangeGoalLocation = {4.0f, 5.0f, 6.0f};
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

inline std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const GoalState& s) {
    return out << "blue " << (s.blueEnabled ? "on" : "off") << " at " << s.blueLocation
               << ", orange " << (s.orangeEnabled ? "on" : "off") << " at " << s.orangeLocation;
}

// The plugin loaded into `game`, as every goal-sync test wants it.
class LinkedFlitpost : public InProcessFlitpost {
public:
    explicit LinkedFlitpost(host::Host& game) : InProcessFlitpost(game, true) {}
};
