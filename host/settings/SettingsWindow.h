#pragma once
// The host's settings window: shows a plugin's settings page with Dear ImGui, without a GPU.
//
// The host has a Dear ImGui context of its own, made by its own copy of Dear ImGui, which is
// private to pluginsdk (as every plugin's copy is private to the plugin): only the context pointer
// crosses between copies. The context has a built font atlas and a fixed display size. For every
// plugin instance the window calls AttachImGuiContext once before the first RenderSettings, and it
// calls RenderSettings between its own begin and end of a window titled with GetPluginTitle.
//
// Frames are driven from outside. Frame(input) feeds one frame of mouse and keyboard input, builds
// the window and renders it into draw data (DrawData()); a renderer with its own copy of the same
// Dear ImGui release can turn that into pixels, working on context(). Screen() reads the frame back
// (texts, solid quads, vertices), so widgets are found by their labels and clicked where they were
// drawn, as a player would. A renderer that attaches its backend to context() must detach it
// before the window's host is destroyed, which destroys the context.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DrawnScreen.h"

struct ImGuiContext;
struct ImDrawData;

namespace host {

class Host;

enum class SettingsKey { Enter, Escape, Backspace, Delete, Tab, LeftArrow, RightArrow, Home, End };
enum class MouseButton { Left, Right };

// One frame of input.
struct SettingsInput {
    std::optional<ScreenPoint> mouse;  // none: the pointer is off the display
    bool leftButton = false;
    bool rightButton = false;
    bool ctrl = false;
    bool shift = false;
    std::string typed;  // UTF-8 text typed during the frame
    std::vector<SettingsKey> keysDown;
    float seconds = 1.0f / 60.0f;  // the frame's duration; Dear ImGui needs it above zero
};

// What the page did in the last frame, measured by the host around its RenderSettings call.
struct SettingsPageReport {
    bool rendered = false;  // RenderSettings ran
    std::string title;      // GetPluginTitle
    ScreenRect window;      // the host's window
    // The layout cursor before and after RenderSettings.
    ScreenPoint cursorBefore;
    ScreenPoint cursorAfter;
    // The page's last item; none when the page submitted no item.
    std::optional<ScreenRect> lastItem;
    // Vertices the page added to the window's own draw list (popups draw into their own).
    int vertices = 0;
};

// Where the settings window stands on the game's screen, whatever the screen's size.
inline constexpr ScreenRect kSettingsWindowArea{{20.0f, 20.0f}, {580.0f, 280.0f}};

class SettingsWindow {
public:
    explicit SettingsWindow(Host& host);
    ~SettingsWindow();
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // Shows the page of plugin `pluginName` from the next frame on. False, and no page shown, when
    // no plugin of that name is loaded or it has no settings page. The page is looked up again at
    // every frame, so it disappears while the plugin is unloaded and a reloaded plugin is attached
    // afresh.
    bool Open(const std::string& pluginName);
    void Close();
    bool IsOpen() const { return !pluginName_.empty(); }
    const std::string& pluginName() const { return pluginName_; }

    // Display size in pixels, 800 x 600 unless set. The window stands at a fixed place inside it.
    void SetDisplaySize(float width, float height);

    // One frame: input, new frame, the window with the page, render.
    void Frame(const SettingsInput& input);

    // A player's actions. Each ends with one quiet frame, so that what it caused (a popup, a
    // tooltip) is on screen afterwards. The pointer stays where it was put last.
    void MoveMouse(ScreenPoint at);
    // Button down in one frame, up in the next, both at `at`.
    void Click(ScreenPoint at, MouseButton button = MouseButton::Left, bool ctrl = false);
    void Type(const std::string& text);
    // Key down in one frame, up in the next.
    void Press(SettingsKey key);
    // Frames without input.
    void Idle(int frames = 1);

    // The last frame. DrawData() is null before the first frame and valid until the next one.
    ImDrawData* DrawData() const;
    // The host's Dear ImGui context, made on first use.
    ImGuiContext* context();
    // Read on first use after each frame; references into it last until the next frame.
    const DrawnScreen& Screen();
    const SettingsPageReport& Page() const { return page_; }
    // After the last frame, Dear ImGui wants the keyboard (an item is active, a text field is being
    // edited): keys and text belong to the page, not to whatever else the player's keys drive.
    bool WantsKeyboard() const { return wantsKeyboard_; }

    // Dear ImGui's names of the window and of a popup the page opens in it, as DrawnText::window
    // gives them.
    const std::string& WindowName() const { return windowName_; }
    std::string PopupWindowName(const std::string& popupId) const;

private:
    struct Imgui;

    Imgui& EnsureImgui();
    void DrawPage();
    void FrameAt(std::optional<ScreenPoint> mouse, SettingsInput input);
    void Settle();
    bool AnyWindowBeingMeasured() const;

    Host& host_;
    std::unique_ptr<Imgui> imgui_;
    std::string pluginName_;
    std::string windowName_;
    // The plugin instances (by owner id, unique in the process) that have been handed the context.
    std::set<std::uint64_t> attachedOwners_;
    float displayWidth_ = 800.0f;
    float displayHeight_ = 600.0f;
    std::optional<ScreenPoint> mouse_;
    SettingsPageReport page_;
    std::optional<DrawnScreen> screen_;
    bool wantsKeyboard_ = false;
};

}  // namespace host
