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

Values CurrentValues() {
    return {backWallLocation, renderGoals,       numSlices,         lineWidth,         lineColor,
            blueGoalEnabled,  blueGoalLocation,  orangeGoalEnabled, orangeGoalLocation};
}

void SetValues(const Values& values) {
    backWallLocation = values.backWallLocation;
    renderGoals = values.renderGoals;
    numSlices = values.numSlices;
    lineWidth = values.lineWidth;
    lineColor = values.lineColor;
    blueGoalEnabled = values.blueGoalEnabled;
    blueGoalLocation = values.blueGoalLocation;
    orangeGoalEnabled = values.orangeGoalEnabled;
    orangeGoalLocation = values.orangeGoalLocation;
}

}  // namespace plugin_state
