/*
 * Copies the plugin's settings into one Values and back, so a caller can save a state and restore
 * it later.
 */
#include "testing/ModuleStateAccess.h"

namespace plugin_state {

Values CurrentValues() {
    // Filled by position, so the order matters here; a setting left out of either function would
    // not survive a save and restore.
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
