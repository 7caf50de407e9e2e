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

// The module variables above (all but moduleCvars) as one value. A new module variable gets a
// field here, its initial value in kInitialValues, and a line in each of the two functions of
// testing/ModuleStateAccess.cpp; the definitions and every reset take their values from here.
struct Values {
    std::int32_t backWallLocation;
    bool renderGoals;
    std::int32_t numSlices;
    std::int32_t lineWidth;
    LinearColor lineColor;
    bool blueGoalEnabled;
    Vector blueGoalLocation;
    bool orangeGoalEnabled;
    Vector orangeGoalLocation;
};

// What every module variable holds when the library is loaded. The colour is all zero, not the
// registered default "#000000FF": nothing is mirrored until the host reports a change.
inline constexpr Values kInitialValues{
    5015, false, 10, 4, LinearColor{0.0f, 0.0f, 0.0f, 0.0f}, false, Vector{}, false, Vector{},
};

}  // namespace plugin_state
