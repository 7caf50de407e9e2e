#include "Flitpost.h"
#include "ModuleState.h"

void Flitpost::CheckBallAtGoals(CarWrapper) {}
