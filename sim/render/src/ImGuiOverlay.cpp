#include "ImGuiOverlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <stdexcept>

namespace flitpost::render {
namespace {

// GLSL 330 matches the 3.3 context we ask EGL for.
constexpr const char* kGlslVersion = "#version 330";

class CurrentImGuiContext {
public:
    explicit CurrentImGuiContext(ImGuiContext* context) : saved_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~CurrentImGuiContext() { ImGui::SetCurrentContext(saved_); }
    CurrentImGuiContext(const CurrentImGuiContext&) = delete;
    CurrentImGuiContext& operator=(const CurrentImGuiContext&) = delete;

private:
    ImGuiContext* saved_;
};

void RequireContext(ImGuiContext* context) {
    if (context == nullptr) throw std::invalid_argument("ImGui context must not be null");
}

// Commands recorded while the atlas had no texture yet carry a null texture id; they are the
// font and solid-colour draws, all of which sample the font atlas.
void PointUntexturedCommandsAtFont(ImDrawData& drawData, ImTextureID fontTexture) {
    for (int list = 0; list < drawData.CmdListsCount; ++list) {
        for (ImDrawCmd& command : drawData.CmdLists[list]->CmdBuffer) {
            if (command.UserCallback == nullptr && command.TextureId == ImTextureID{}) command.TextureId = fontTexture;
        }
    }
}

}  // namespace

ImGuiOverlay::~ImGuiOverlay() {
    while (!attached_.empty()) Detach(*attached_.begin());
}

bool ImGuiOverlay::IsAttached(ImGuiContext* context) const {
    // A context destroyed and recreated at the same address without Detach has no backend data;
    // treat it as new rather than trusting the stale entry.
    return attached_.count(context) != 0 && ImGui::GetIO().BackendRendererUserData != nullptr;
}

void ImGuiOverlay::Attach(ImGuiContext* context) {
    RequireContext(context);
    CurrentImGuiContext current(context);
    if (IsAttached(context)) return;
    attached_.erase(context);
    if (ImGui::GetIO().BackendRendererUserData != nullptr)
        throw std::logic_error("This ImGui context already has a renderer backend (another Renderer or the caller's)");
    // Init loads the GL entry points through libGL.so.1's glXGetProcAddressARB. With GLVND those
    // are dispatch stubs that call into whichever context is current, EGL-made ones included.
    if (!ImGui_ImplOpenGL3_Init(kGlslVersion)) throw std::runtime_error("ImGui's OpenGL3 backend failed to initialise");
    // NewFrame builds the shaders and uploads the font atlas as a texture, setting its TexID.
    ImGui_ImplOpenGL3_NewFrame();
    attached_.insert(context);
}

void ImGuiOverlay::Detach(ImGuiContext* context) {
    RequireContext(context);
    CurrentImGuiContext current(context);
    const bool attached = IsAttached(context);
    attached_.erase(context);
    if (attached) ImGui_ImplOpenGL3_Shutdown();
}

void ImGuiOverlay::Render(ImGuiContext* context, ImDrawData* drawData) {
    RequireContext(context);
    if (drawData == nullptr) throw std::invalid_argument("ImGui draw data must not be null");
    Attach(context);
    CurrentImGuiContext current(context);
    PointUntexturedCommandsAtFont(*drawData, ImGui::GetIO().Fonts->TexID);
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
}

}  // namespace flitpost::render
