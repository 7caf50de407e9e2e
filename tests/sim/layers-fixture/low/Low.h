#pragma once
// A lower layer reaching up: what the layer check must refuse.
#include "high/High.h"
