#pragma once
// Draws finished Dear ImGui frames with ImGui's own OpenGL3 backend. The backend keeps its state
// (shaders, font texture) inside each ImGui context, so every context the renderer serves is
// attached once and remembered here until detached.

#include <set>

struct ImGuiContext;
struct ImDrawData;

namespace flitpost::render {

class ImGuiOverlay {
public:
    ImGuiOverlay() = default;
    // Detach every context still attached; the renderer's OpenGL context must be current.
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // All members need the renderer's OpenGL context current; the ImGui context is made current
    // by them and the previous one restored.
    void Attach(ImGuiContext* context);
    void Detach(ImGuiContext* context);
    // Expects the target framebuffer bound.
    void Render(ImGuiContext* context, ImDrawData* drawData);

private:
    bool IsAttached(ImGuiContext* context) const;

    std::set<ImGuiContext*> attached_;
};

}  // namespace flitpost::render
