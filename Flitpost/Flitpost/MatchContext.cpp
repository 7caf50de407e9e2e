#include "Flitpost.h"
#include "ModuleState.h"

ServerWrapper Flitpost::GetMatchServer() { return ServerWrapper(0); }

Vector Flitpost::PickGoalSpot() { return {}; }
