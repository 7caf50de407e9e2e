#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"

void Flitpost::DrawGoalOverlay(CanvasWrapper) {}
