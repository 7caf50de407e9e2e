// The window's panels beside the settings window: at every size a player may give the window,
// from the smallest it is meant for to a large screen, none covers another or the settings
// window, each is on screen and large enough to read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/settings/SettingsWindow.h"
#include "window/PanelLayout.h"

namespace {

bool Overlap(const host::ScreenRect& a, const host::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(PanelLayoutTest, NoPanelCoversAnotherOrTheSettingsWindowAndAllStayOnScreen) {
    for (const Vector2 size : {Vector2{800, 500}, Vector2{960, 540}, Vector2{1060, 600}, Vector2{1280, 720},
                               Vector2{1920, 1080}, Vector2{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(size.X) + " x " + std::to_string(size.Y));
        const sim::window::PanelLayout layout = sim::window::LayOutPanels(size, host::kSettingsWindowArea);
        const std::vector<std::pair<const char*, host::ScreenRect>> areas = {
            {"settings", host::kSettingsWindowArea},
            {"match", layout.match},
            {"outcomes", layout.outcomes},
            {"keys", layout.keys}};
        for (size_t i = 0; i < areas.size(); ++i) {
            const host::ScreenRect& area = areas[i].second;
            EXPECT_GE(area.min.x, 0.0f) << areas[i].first;
            EXPECT_GE(area.min.y, 0.0f) << areas[i].first;
            EXPECT_LE(area.max.x, static_cast<float>(size.X)) << areas[i].first;
            EXPECT_LE(area.max.y, static_cast<float>(size.Y)) << areas[i].first;
            if (i > 0) {
                EXPECT_GE(area.Width(), 300.0f) << areas[i].first;
                EXPECT_GE(area.Height(), 90.0f) << areas[i].first;
            }
            for (size_t j = i + 1; j < areas.size(); ++j)
                EXPECT_FALSE(Overlap(area, areas[j].second)) << areas[i].first << " covers " << areas[j].first;
        }
    }
}

}  // namespace
