#pragma once
// Where the window's own panels go beside the viewed game's settings window: the match panel, the
// last outcomes and the keys. Worked out again for every frame's size, so that at any size from
// 800 x 500 up none covers another or the settings window, and all stay on screen.
#include "host/settings/DrawnScreen.h"
#include "quorvel/ValueTypes.h"

namespace sim::window {

struct PanelLayout {
    host::ScreenRect match;     // each game's switches and goals, the relay's counters
    host::ScreenRect outcomes;  // the last outcomes
    host::ScreenRect keys;      // what the keys do
};

// The panels for a window of `size` pixels with the settings window at `settings`.
PanelLayout LayOutPanels(Vector2 size, const host::ScreenRect& settings);

}  // namespace sim::window
