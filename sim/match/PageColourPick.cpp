// Types a colour into the picker of a game's settings page, found where the page drew it.
#include "match/PageColourPick.h"

#include "host/CVarRegistry.h"
#include "host/Host.h"
#include "host/settings/SettingsWindow.h"

namespace sim {

namespace {

// The popup the page opens from its swatch, by the id it gives it.
constexpr const char* kPickerPopup = "Line Color selector";

}  // namespace

bool PickColourOnPage(host::Host& game, const std::string& colour) {
    const std::optional<LinearColor> wanted = host::ParseColorText(colour);
    if (!wanted) return false;
    host::SettingsWindow& window = game.settingsWindow();
    if (!window.IsOpen() && !window.Open("Flitpost")) return false;
    window.Idle();
    const host::DrawnText* label = window.Screen().FindText(kColourLabel, window.WindowName());
    if (label == nullptr) return false;
    const host::DrawnQuad* swatch = window.Screen().QuadLeftOf(*label);
    if (swatch == nullptr) return false;
    window.Click(swatch->rect.Centre());

    const std::string popup = window.PopupWindowName(kPickerPopup);
    const char* const fields[] = {"R:", "G:", "B:", "A:"};
    const float components[] = {wanted->R, wanted->G, wanted->B, wanted->A};
    bool typed = true;
    for (int i = 0; i < 4 && typed; ++i) {
        const host::DrawnText* field = window.Screen().FindTextStartingWith(fields[i], popup);
        if (field == nullptr) {
            typed = false;
            break;
        }
        window.Click(field->rect.Centre(), host::MouseButton::Left, true);
        window.Type(std::to_string(static_cast<int>(components[i])));
        window.Press(host::SettingsKey::Enter);
    }
    // A click outside the popup closes it; the title bar holds no widget of the page.
    const host::ScreenRect area = window.Page().window;
    window.Click({area.min.x + 4.0f, area.min.y + 4.0f});
    return typed;
}

}  // namespace sim
