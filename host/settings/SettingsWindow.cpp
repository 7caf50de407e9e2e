#include "SettingsWindow.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <iterator>

#include <imgui.h>
#include <imgui_internal.h>

#include "../Host.h"
#include "DrawDataReader.h"

namespace host {

namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

// Makes a context current for as long as it lives, then puts back whatever was current before:
// several hosts in one process each have a context, and the current one is a global of the copy.
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context) : saved_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(saved_); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    ImGuiContext* saved_;
};

ImGuiKey_ ToImGuiKey(SettingsKey key) {
    switch (key) {
        case SettingsKey::Enter: return ImGuiKey_Enter;
        case SettingsKey::Escape: return ImGuiKey_Escape;
        case SettingsKey::Backspace: return ImGuiKey_Backspace;
        case SettingsKey::Delete: return ImGuiKey_Delete;
        case SettingsKey::Tab: return ImGuiKey_Tab;
        case SettingsKey::LeftArrow: return ImGuiKey_LeftArrow;
        case SettingsKey::RightArrow: return ImGuiKey_RightArrow;
        case SettingsKey::Home: return ImGuiKey_Home;
        case SettingsKey::End: return ImGuiKey_End;
    }
    return ImGuiKey_Enter;
}

ScreenPoint ToPoint(ImVec2 v) { return {v.x, v.y}; }

ScreenColour ToScreenColour(ImU32 packed) {
    return ScreenColour{static_cast<std::uint8_t>((packed >> IM_COL32_R_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_G_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_B_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_A_SHIFT) & 0xFF)};
}

}  // namespace

struct SettingsWindow::Imgui {
    ImGuiContext* context = nullptr;
    std::unique_ptr<DrawDataReader> reader;
    ImDrawData* drawData = nullptr;

    Imgui() {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        // Nothing of the window's state goes to disk.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.BackendPlatformName = "pluginsdk settings window";
        // Key indices are Dear ImGui's own key numbers.
        for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
        // Building the atlas is all a frame needs of the font. The texture stays unassigned: a
        // renderer that draws the frames gives it the texture it uploads.
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        reader = std::make_unique<DrawDataReader>(*io.Fonts->Fonts[0], io.Fonts->TexUvWhitePixel);
        ImGui::SetCurrentContext(previous);
    }
    ~Imgui() {
        reader.reset();
        CurrentContext current(context);
        ImGui::DestroyContext(context);
    }
    Imgui(const Imgui&) = delete;
    Imgui& operator=(const Imgui&) = delete;
};

SettingsWindow::SettingsWindow(Host& host) : host_(host) {}

SettingsWindow::~SettingsWindow() = default;

SettingsWindow::Imgui& SettingsWindow::EnsureImgui() {
    if (!imgui_) imgui_ = std::make_unique<Imgui>();
    return *imgui_;
}

ImGuiContext* SettingsWindow::context() { return EnsureImgui().context; }

ImDrawData* SettingsWindow::DrawData() const { return imgui_ ? imgui_->drawData : nullptr; }

bool SettingsWindow::Open(const std::string& pluginName) {
    Close();
    if (host_.plugins().SettingsWindow(pluginName) == nullptr) return false;
    pluginName_ = pluginName;
    return true;
}

void SettingsWindow::Close() {
    pluginName_.clear();
    windowName_.clear();
}

void SettingsWindow::SetDisplaySize(float width, float height) {
    displayWidth_ = width;
    displayHeight_ = height;
}

std::string SettingsWindow::PopupWindowName(const std::string& popupId) const {
    // Dear ImGui names a popup's window after the popup's identifier, which is taken in the scope
    // of the window that opens it.
    const ImGuiID windowId = ImHashStr(windowName_.c_str());
    const ImGuiID popup = ImHashStr(popupId.c_str(), 0, windowId);
    char name[32];
    std::snprintf(name, sizeof name, "##Popup_%08x", popup);
    return name;
}

void SettingsWindow::Frame(const SettingsInput& input) {
    Imgui& imgui = EnsureImgui();
    CurrentContext current(imgui.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(displayWidth_, displayHeight_);
    io.DeltaTime = input.seconds > 0.0f ? input.seconds : kDefaultFrameSeconds;
    mouse_ = input.mouse;
    io.MousePos = input.mouse ? ImVec2(input.mouse->x, input.mouse->y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = input.leftButton;
    io.MouseDown[1] = input.rightButton;
    io.KeyCtrl = input.ctrl;
    io.KeyShift = input.shift;
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    for (SettingsKey key : input.keysDown) io.KeysDown[ToImGuiKey(key)] = true;
    if (!input.typed.empty()) io.AddInputCharactersUTF8(input.typed.c_str());

    screen_.reset();
    page_ = SettingsPageReport{};
    // The page is plugin code: a plugin unloaded meanwhile goes once the frame is complete.
    const CallbackScope running(host_.boundary());
    ImGui::NewFrame();
    DrawPage();
    ImGui::Render();
    imgui.drawData = ImGui::GetDrawData();
    // Set by NewFrame from the frame before; an item activated in this frame counts at once.
    wantsKeyboard_ = io.WantCaptureKeyboard || io.WantTextInput || ImGui::IsAnyItemActive();
}

void SettingsWindow::DrawPage() {
    if (pluginName_.empty()) return;
    Quorvel::Plugin::PluginSettingsWindow* page = host_.plugins().SettingsWindow(pluginName_);
    // Unloaded: a plugin loaded again under this name is a new instance, with a new owner id.
    if (page == nullptr) return;
    if (attachedOwners_.insert(host_.plugins().OwnerOf(pluginName_)).second)
        page->AttachImGuiContext(imgui_->context);

    page_.title = page->GetPluginTitle();
    // Shown as the title; the part after "##" keeps two plugins with one title apart.
    windowName_ = page_.title + "##" + pluginName_;
    ImGui::SetNextWindowPos(ImVec2(kSettingsWindowArea.min.x, kSettingsWindowArea.min.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kSettingsWindowArea.Width(), kSettingsWindowArea.Height()), ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin(windowName_.c_str(), nullptr, flags)) {
        const ImVec2 position = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        page_.window = ScreenRect{ToPoint(position), {position.x + size.x, position.y + size.y}};
        const ImDrawList* drawList = ImGui::GetWindowDrawList();
        const int verticesBefore = drawList->VtxBuffer.Size;
        const ImVec2 itemMinBefore = ImGui::GetItemRectMin();
        const ImVec2 itemMaxBefore = ImGui::GetItemRectMax();
        page_.cursorBefore = ToPoint(ImGui::GetCursorScreenPos());

        host_.boundary().Call(host_.plugins().OwnerOf(pluginName_), {"settings page"},
                              [page] { page->RenderSettings(); });
        page_.rendered = true;

        page_.cursorAfter = ToPoint(ImGui::GetCursorScreenPos());
        page_.vertices = drawList->VtxBuffer.Size - verticesBefore;
        const ImVec2 itemMin = ImGui::GetItemRectMin();
        const ImVec2 itemMax = ImGui::GetItemRectMax();
        // Before the page, the last item is the window's title bar.
        if (itemMin.x != itemMinBefore.x || itemMin.y != itemMinBefore.y ||
            itemMax.x != itemMaxBefore.x || itemMax.y != itemMaxBefore.y)
            page_.lastItem = ScreenRect{ToPoint(itemMin), ToPoint(itemMax)};
    }
    ImGui::End();
}

const DrawnScreen& SettingsWindow::Screen() {
    if (!screen_) {
        if (imgui_ == nullptr || imgui_->drawData == nullptr) {
            screen_ = DrawnScreen{};
        } else {
            CurrentContext current(imgui_->context);
            const ImGuiStyle& style = ImGui::GetStyle();
            DrawnStyle drawnStyle;
            drawnStyle.fontSize = ImGui::GetIO().Fonts->Fonts[0]->FontSize;
            drawnStyle.framePaddingY = style.FramePadding.y;
            drawnStyle.itemInnerSpacingX = style.ItemInnerSpacing.x;
            drawnStyle.checkMark = ToScreenColour(ImGui::GetColorU32(ImGuiCol_CheckMark));
            screen_ = imgui_->reader->Read(*imgui_->drawData, drawnStyle);
        }
    }
    return *screen_;
}

void SettingsWindow::FrameAt(std::optional<ScreenPoint> mouse, SettingsInput input) {
    input.mouse = mouse;
    Frame(input);
}

void SettingsWindow::MoveMouse(ScreenPoint at) {
    FrameAt(at, SettingsInput{});
    Settle();
}

void SettingsWindow::Click(ScreenPoint at, MouseButton button, bool ctrl) {
    SettingsInput down;
    down.ctrl = ctrl;
    (button == MouseButton::Left ? down.leftButton : down.rightButton) = true;
    FrameAt(at, down);
    SettingsInput up;
    up.ctrl = ctrl;
    FrameAt(at, up);
    Settle();
}

void SettingsWindow::Type(const std::string& text) {
    SettingsInput input;
    input.typed = text;
    FrameAt(mouse_, input);
    Settle();
}

// Dear ImGui keeps a new popup or tooltip hidden for a frame or two while it measures it, so every
// action ends with quiet frames until no window that is up is still hidden.
void SettingsWindow::Settle() {
    constexpr int kMostFrames = 4;
    for (int frame = 0; frame < kMostFrames; ++frame) {
        FrameAt(mouse_, SettingsInput{});
        if (!AnyWindowBeingMeasured()) return;
    }
}

bool SettingsWindow::AnyWindowBeingMeasured() const {
    const ImGuiContext& context = *imgui_->context;
    for (const ImGuiWindow* window : context.Windows)
        if (window->Active && window->Hidden) return true;
    return false;
}

void SettingsWindow::Press(SettingsKey key) {
    SettingsInput down;
    down.keysDown.push_back(key);
    FrameAt(mouse_, down);
    FrameAt(mouse_, SettingsInput{});
    Settle();
}

void SettingsWindow::Idle(int frames) {
    for (int i = 0; i < frames; ++i) FrameAt(mouse_, SettingsInput{});
}

}  // namespace host
