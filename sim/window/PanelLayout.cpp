#include "window/PanelLayout.h"

#include <algorithm>

namespace sim::window {

namespace {

constexpr float kMargin = 10.0f;
constexpr float kWidestMatch = 480.0f;
constexpr float kWidestOutcomes = 560.0f;
constexpr float kBottomHeight = 130.0f;
// Narrower than this, the match panel's table no longer reads: it goes below the settings window.
constexpr float kNarrowestMatch = 380.0f;

host::ScreenRect Rect(float x, float y, float width, float height) {
    return {{x, y}, {x + std::max(width, 0.0f), y + std::max(height, 0.0f)}};
}

}  // namespace

PanelLayout LayOutPanels(Vector2 size, const host::ScreenRect& settings) {
    const float width = static_cast<float>(size.X);
    const float height = static_cast<float>(size.Y);
    PanelLayout layout;
    const float beside = width - settings.max.x - 2.0f * kMargin;  // the column right of the settings window
    if (beside >= kNarrowestMatch) {
        // Wide: the match panel in the right-hand column, the outcomes and keys along the bottom,
        // below the settings window.
        const float matchWidth = std::min(kWidestMatch, beside);
        const float matchX = width - kMargin - matchWidth;
        const float bottomY = std::max(height - kMargin - kBottomHeight, settings.max.y + kMargin);
        layout.match = Rect(matchX, kMargin, matchWidth, bottomY - 2.0f * kMargin);
        layout.keys = Rect(matchX, bottomY, matchWidth, height - kMargin - bottomY);
        const float outcomesWidth = std::min(kWidestOutcomes, matchX - 2.0f * kMargin);
        layout.outcomes = Rect(kMargin, bottomY, outcomesWidth, height - kMargin - bottomY);
        return layout;
    }
    // Narrow: everything below the settings window, the match panel on the right and the outcomes
    // above the keys on the left.
    const float top = settings.max.y + kMargin;
    const float below = height - kMargin - top;
    const float half = (width - 3.0f * kMargin) / 2.0f;
    layout.match = Rect(width - kMargin - half, top, half, below);
    layout.outcomes = Rect(kMargin, top, half, (below - kMargin) / 2.0f);
    layout.keys = Rect(kMargin, layout.outcomes.max.y + kMargin, half, (below - kMargin) / 2.0f);
    return layout;
}

}  // namespace sim::window
