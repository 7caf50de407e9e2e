#pragma once
// The desktop window: GLFW with an OpenGL 3.3 core context, a Dear ImGui context of the window's own
// (GLFW and OpenGL3 backends) for the scene and the panel, and the keys and mouse clicks the user
// gave, queued so that a quick press and release between two frames is not lost.
#include <deque>
#include <optional>
#include <string>

#include "quorvel/ValueTypes.h"

struct GLFWwindow;
struct ImGuiContext;
struct ImDrawData;

namespace sim::window {

class LiveWindow {
public:
    // Opens the window. Throws std::runtime_error when there is no display or no OpenGL 3.3.
    LiveWindow(int width, int height, const char* title);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // Also once the display connection is lost.
    bool CloseRequested() const;
    // The connection to the display is gone: nothing more can be drawn or read.
    bool DisplayLost() const { return displayLost_; }
    void RequestClose();
    void PollEvents();

    // GLFW key codes pressed since they were last taken, oldest first.
    std::optional<int> TakeKey();
    // Text typed since last taken, UTF-8.
    std::string TakeTyped();
    // A press or release of the left button, with the modifiers held as it happened (a Ctrl+click
    // must still be one when the frame that sees it comes after Ctrl was let go).
    struct ButtonChange {
        bool pressed = false;
        bool ctrl = false;
        bool shift = false;
    };
    // The left button's presses and releases since last taken, oldest first.
    std::optional<ButtonChange> TakeLeftButton();
    // The pointer in framebuffer pixels; none while it is outside the window.
    std::optional<Vector2F> Pointer() const;

    Vector2 FramebufferSize() const;
    // Starts a frame of the window's own Dear ImGui context (left current until EndFrame).
    void BeginFrame();
    // Clears, renders the window's frame, then another context's finished frame on top (when both
    // are given; the context must have been attached), and shows the result.
    void EndFrame(ImGuiContext* overlay = nullptr, ImDrawData* overlayData = nullptr);
    // Attaches the window's OpenGL3 backend to another Dear ImGui context (such as a host's settings
    // window) and makes its font texture; call before that context's first frame. Repeats are
    // harmless.
    void Attach(ImGuiContext* context);
    // Takes the backend off again, before that context is destroyed. The destructor forgets every
    // context still attached.
    void Forget(ImGuiContext* context);

private:
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnChar(GLFWwindow* window, unsigned int codepoint);

    GLFWwindow* window_ = nullptr;
    ImGuiContext* context_ = nullptr;
    std::deque<int> keys_;
    std::string typed_;
    std::deque<ButtonChange> leftButton_;
    std::deque<ImGuiContext*> attached_;
    bool displayLost_ = false;
};

}  // namespace sim::window
