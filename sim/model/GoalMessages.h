#pragma once
// The goal-sync messages as a receiving game must read them, written here from the message rules
// alone (not from the plugin's code), so that the simulator knows what every game must hold from
// the messages it was delivered.
#include <optional>
#include <string>

#include "model/Ends.h"

namespace sim {

// The goal state a game holds: per end its switch and the centre of its relocated goal.
struct HeldEnd {
    bool on = false;
    int x = 0;
    int z = 0;

    // What a player sees: the spot of a switched-off end does not show.
    bool SameView(const HeldEnd& o) const { return on == o.on && (!on || (x == o.x && z == o.z)); }
};

// `negativeY` is blue's goal (switched by "oenable", placed by "bgoal"); `positiveY` is orange's
// (switched by "benable", placed by "ogoal").
struct HeldGoals {
    HeldEnd negativeY;
    HeldEnd positiveY;

    const HeldEnd& AtEnd(int end) const { return EndIndex(end) == 1 ? positiveY : negativeY; }
    HeldEnd& AtEnd(int end) { return EndIndex(end) == 1 ? positiveY : negativeY; }
    bool SameView(const HeldGoals& o) const {
        return negativeY.SameView(o.negativeY) && positiveY.SameView(o.positiveY);
    }
};

// One change a message makes.
struct GoalChange {
    enum class Kind { Switch, Spot } kind = Kind::Switch;
    int end = 1;  // +1 positive-Y end, -1 negative-Y end
    bool on = false;      // Switch
    int x = 0, z = 0;     // Spot
};

// The change a message's content makes, or nothing when the message is ignored or rejected.
std::optional<GoalChange> ReadGoalMessage(const std::string& content);

// The content of an envelope "[Flitpost]content" as the relay carries it, or nothing for another
// tag or a text that is no envelope.
std::optional<std::string> FlitpostContent(const std::string& envelope);

void Apply(const GoalChange& change, HeldGoals& held);

}  // namespace sim
