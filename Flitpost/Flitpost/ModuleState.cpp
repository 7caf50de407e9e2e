#include "ModuleState.h"

namespace plugin_state {

std::int32_t backWallLocation = 5015;
bool renderGoals = false;
std::int32_t numSlices = 10;
std::int32_t lineWidth = 4;
LinearColor lineColor{0.0f, 0.0f, 0.0f, 0.0f};

bool blueGoalEnabled = false;
Vector blueGoalLocation{0.0f, 0.0f, 0.0f};
bool orangeGoalEnabled = false;
Vector orangeGoalLocation{0.0f, 0.0f, 0.0f};

}  // namespace plugin_state
