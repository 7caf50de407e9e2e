/*
 * Gives the module's shared variables their storage and load-time values; settings handlers and
 * received goal-sync messages write them later, while the ball rule reads them.
 */
#include "ModuleState.h"

namespace plugin_state {

std::int32_t backWallLocation = kInitialValues.backWallLocation;
bool renderGoals = kInitialValues.renderGoals;
std::int32_t numSlices = kInitialValues.numSlices;
std::int32_t lineWidth = kInitialValues.lineWidth;
LinearColor lineColor = kInitialValues.lineColor;

bool blueGoalEnabled = kInitialValues.blueGoalEnabled;
Vector blueGoalLocation = kInitialValues.blueGoalLocation;
bool orangeGoalEnabled = kInitialValues.orangeGoalEnabled;
Vector orangeGoalLocation = kInitialValues.orangeGoalLocation;

}  // namespace plugin_state
