#pragma once
// Where a game shows its relocated goals: the simulator reads the goal spots a game holds from the
// outlines the plugin draws there, as a player would see them, not from the plugin's memory.
#include <optional>

#include "host/Host.h"

#include "match/WallView.h"
#include "model/Ends.h"

namespace sim {

// One end of the field as a game shows it.
struct SightedGoal {
    bool drawn = false;  // an outline was drawn on that back wall
    int x = 0;           // centre of the outline, rounded to whole units
    int z = 0;
    float width = 0.0f;  // outline size, for checking what was read
    float height = 0.0f;

    bool operator==(const SightedGoal& o) const {
        return drawn == o.drawn && (!drawn || (x == o.x && z == o.z));
    }
    bool operator!=(const SightedGoal& o) const { return !(*this == o); }
};

// Both ends: `negativeY` is blue's goal (switched by flit_post_orange), `positiveY` orange's.
struct SightedGoals {
    SightedGoal negativeY;
    SightedGoal positiveY;

    const SightedGoal& AtEnd(int end) const { return EndIndex(end) == 1 ? positiveY : negativeY; }
    bool operator==(const SightedGoals& o) const {
        return negativeY == o.negativeY && positiveY == o.positiveY;
    }
    bool operator!=(const SightedGoals& o) const { return !(*this == o); }
};

// Renders two frames in `game`, one facing each back wall from the centre spot, and reads the
// outlines drawn on the wall planes Y = -backWall and Y = +backWall. The game's camera is put back
// as it was. Reads nothing where the outlines are not readable. Shows nothing when the game does not draw its goals (flit_post_render off).
SightedGoals SightGoals(host::Host& game, int backWall);

// What `game` draws by its own console now: its flit_post_render and flit_post_back, which a
// player may change on the settings page at any moment. Empty when the game draws no goals or its
// back wall's outlines cannot be read.
std::optional<SightedGoals> SightDrawnGoals(host::Host& game);

// The same read from frames already rendered facing each wall (RenderWalls).
std::optional<SightedGoals> SightedInFrames(const GameWallFrames& frames);

}  // namespace sim
