#pragma once
// State that lives once per loaded library and survives the plugin object: a new object made after
// deleteMe finds these as the last one left them.
#include <cstdint>
#include <memory>

#include "quorvel/Quorvel.h"

namespace plugin_state {

// Kept referenced until the library is unloaded.
extern std::shared_ptr<CVarManagerWrapper> moduleCvars;

// Mirrors of settings variables, kept current by their change handlers.
extern std::int32_t backWallLocation;  // world units from Y = 0 to each back wall
extern bool renderGoals;
extern std::int32_t numSlices;
extern std::int32_t lineWidth;
extern LinearColor lineColor;

// Goal state, written only by received goal-sync messages.
// The negative-Y end: goal object 0, driven by flit_post_orange.
extern bool blueGoalEnabled;
extern Vector blueGoalLocation;
// The positive-Y end: goal object 1, driven by flit_post_blue.
extern bool orangeGoalEnabled;
extern Vector orangeGoalLocation;

}  // namespace plugin_state
