/*
 * Runs a GLFW window with OpenGL and Dear ImGui, and queues the user's input until the caller
 * takes it. PollEvents triggers the static callbacks, which find the object through the window's
 * user pointer and fill the queues that the Take methods empty. A frame is drawn between
 * BeginFrame and EndFrame, and EndFrame can lay the frame of a second, attached context on top.
 * displayLost_ is set from outside through a pointer once the display is gone, and it makes
 * polling and teardown skip their GLFW and OpenGL calls.
 */
#include "window/LiveWindow.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "flitpost/render/ImGuiContextScope.h"
#include "host/settings/Utf8.h"
#include "window/DisplayConnection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sim::window {

namespace {

constexpr const char* kGlslVersion = "#version 330";

// The text belongs to GLFW and can vanish with the next error or at glfwTerminate, so it is
// returned as a copy.
std::string LastGlfwError() {
    const char* description = nullptr;
    glfwGetError(&description);
    return description != nullptr ? description : "no reason given";
}

}  // namespace

LiveWindow::LiveWindow(int width, int height, const char* title) {
    if (glfwInit() != GLFW_TRUE) throw std::runtime_error("cannot open a window: " + LastGlfwError());
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window_ == nullptr) {
        // The reason is read before glfwTerminate, which would discard it. Terminating here is
        // needed because the destructor does not run for an object whose constructor throws.
        const std::string why = LastGlfwError();
        glfwTerminate();
        throw std::runtime_error("cannot open a window with OpenGL 3.3: " + why);
    }
    // GLFW and the display handler keep pointers into this object from here on, so it must stay at
    // one address; the deleted copy operations ensure that.
    WatchDisplayConnection(window_, &displayLost_);
    glfwMakeContextCurrent(window_);
    // Buffer swaps wait for the screen's refresh, so EndFrame also paces the caller's loop.
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    // Installed before the backend's, which calls them after its own.
    glfwSetKeyCallback(window_, &LiveWindow::OnKey);
    glfwSetMouseButtonCallback(window_, &LiveWindow::OnMouseButton);
    glfwSetCharCallback(window_, &LiveWindow::OnChar);

    context_ = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one is selected
    // explicitly before its settings are touched.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops Dear ImGui from loading or saving its window layout in an ini file.
    io.IniFilename = nullptr;
    ImFontConfig font;
    font.SizePixels = 13.0f;
    io.Fonts->AddFontDefault(&font);
    // Passing true installs the backend's own callbacks, which chain to the ones set above, so
    // both Dear ImGui and the queues receive the input.
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    ImGui_ImplOpenGL3_Init(kGlslVersion);
}

LiveWindow::~LiveWindow() {
    // Without a display, OpenGL and the window cannot be taken down: the process ends right after.
    if (displayLost_) {
        ImGui::DestroyContext(context_);
        return;
    }
    while (!attached_.empty()) Forget(attached_.front());
    // The backends shut down whichever context is current, and the renderer still needs the OpenGL
    // context to free its objects. That is why both go before the Dear ImGui context, the window
    // and finally GLFW.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(context_);
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool LiveWindow::CloseRequested() const { return displayLost_ || glfwWindowShouldClose(window_) == GLFW_TRUE; }
void LiveWindow::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

void LiveWindow::PollEvents() {
    if (displayLost_) return;
    // The backend's callbacks feed whichever context is current.
    flitpost::render::ImGuiContextScope current(context_);
    glfwPollEvents();
}

void LiveWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
    auto* self = static_cast<LiveWindow*>(glfwGetWindowUserPointer(window));
    // A held key queues one entry for each repeat, and releases are dropped.
    if (action == GLFW_PRESS || action == GLFW_REPEAT) self->keys_.push_back(key);
}

void LiveWindow::OnMouseButton(GLFWwindow* window, int button, int action, int mods) {
    auto* self = static_cast<LiveWindow*>(glfwGetWindowUserPointer(window));
    if (button == GLFW_MOUSE_BUTTON_LEFT)
        self->leftButton_.push_back({action == GLFW_PRESS, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0});
}

void LiveWindow::OnChar(GLFWwindow* window, unsigned int codepoint) {
    auto* self = static_cast<LiveWindow*>(glfwGetWindowUserPointer(window));
    host::AppendUtf8(self->typed_, codepoint);
}

std::string LiveWindow::TakeTyped() {
    std::string typed;
    // Swapping with an empty string hands over the text and clears the buffer in one step, so
    // nothing is returned twice.
    typed.swap(typed_);
    return typed;
}

// Gives one key per call, so a caller that wants all of them repeats until it gets nullopt.
std::optional<int> LiveWindow::TakeKey() {
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<LiveWindow::ButtonChange> LiveWindow::TakeLeftButton() {
    if (leftButton_.empty()) return std::nullopt;
    const ButtonChange change = leftButton_.front();
    leftButton_.pop_front();
    return change;
}

std::optional<Vector2F> LiveWindow::Pointer() const {
    if (glfwGetWindowAttrib(window_, GLFW_HOVERED) != GLFW_TRUE) return std::nullopt;
    double x = 0.0;
    double y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    // The cursor is scaled by framebuffer size over window size: in a window 800 wide with 1600
    // pixels, x = 100 becomes 200. A width or height of 0 is raised to 1 so the division stays
    // defined.
    int windowWidth = 1;
    int windowHeight = 1;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    const Vector2 framebuffer = FramebufferSize();
    // Screen coordinates differ from pixels on high-density displays.
    return Vector2F{static_cast<float>(x * framebuffer.X / std::max(windowWidth, 1)),
                    static_cast<float>(y * framebuffer.Y / std::max(windowHeight, 1))};
}

// A minimised window can report 0 by 0; raising both sides to at least 1 spares callers an empty
// size.
Vector2 LiveWindow::FramebufferSize() const {
    Vector2 size{1, 1};
    glfwGetFramebufferSize(window_, &size.X, &size.Y);
    return {std::max(size.X, 1), std::max(size.Y, 1)};
}

void LiveWindow::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    // Both backends go before ImGui::NewFrame, which relies on the display size, elapsed time and
    // input that the platform backend sets.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
}

void LiveWindow::Attach(ImGuiContext* context) {
    if (std::find(attached_.begin(), attached_.end(), context) != attached_.end()) return;
    flitpost::render::ImGuiContextScope current(context);
    // A context has room for one renderer backend, so initialising a second would clash with the
    // first.
    if (ImGui::GetIO().BackendRendererUserData != nullptr)
        throw std::logic_error("this Dear ImGui context is already drawn by another renderer");
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    ImGui_ImplOpenGL3_NewFrame();  // makes the font texture and gives the atlas its id
    attached_.push_back(context);
}

void LiveWindow::Forget(ImGuiContext* context) {
    const auto it = std::find(attached_.begin(), attached_.end(), context);
    if (it == attached_.end()) return;
    // The entry is removed even when the display is lost, which keeps a context about to be
    // destroyed out of the list. Only the OpenGL shutdown is skipped then.
    attached_.erase(it);
    if (displayLost_) return;
    flitpost::render::ImGuiContextScope current(context);
    ImGui_ImplOpenGL3_Shutdown();
}

void LiveWindow::EndFrame(ImGuiContext* overlay, ImDrawData* overlayData) {
    ImGui::SetCurrentContext(context_);
    // Render closes the frame begun in BeginFrame and produces the draw data used below.
    ImGui::Render();
    const Vector2 size = FramebufferSize();
    glViewport(0, 0, size.X, size.Y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // An overlay that is not attached has no OpenGL3 backend data from this window, so it is left
    // out without an error.
    if (overlay != nullptr && overlayData != nullptr &&
        std::find(attached_.begin(), attached_.end(), overlay) != attached_.end()) {
        // The backend keeps its state per context, so the overlay's must be current while its data
        // is drawn.
        flitpost::render::ImGuiContextScope current(overlay);
        ImGui_ImplOpenGL3_RenderDrawData(overlayData);
    }
    glfwSwapBuffers(window_);
}

}  // namespace sim::window
