#pragma once
// Makes a Dear ImGui context current for a scope and restores the one that was current before:
// the hosts' settings windows, the captions and the live window each keep a context of their own.
#include <imgui.h>

namespace flitpost::render {

class ImGuiContextScope {
public:
    explicit ImGuiContextScope(ImGuiContext* context) : saved_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ImGuiContextScope() { ImGui::SetCurrentContext(saved_); }
    ImGuiContextScope(const ImGuiContextScope&) = delete;
    ImGuiContextScope& operator=(const ImGuiContextScope&) = delete;

private:
    ImGuiContext* saved_;
};

}  // namespace flitpost::render
