#pragma once
// Turns Pictures (and optionally a Dear ImGui frame drawn over them) into Images without any
// window, X server or GPU: OpenGL 3.3 through EGL on Mesa's software rasteriser, drawing into an
// offscreen framebuffer that follows each picture's size.
//
// Typical use:
//     flitpost::render::Renderer renderer;            // throws std::runtime_error without EGL
//     Image plain = renderer.Render(picture);
//     renderer.Draw(picture);                         // or, with an ImGui frame on top:
//     renderer.RenderImGui(imguiContext, ImGui::GetDrawData());
//     Image withUi = renderer.ReadImage();
//
// A renderer is not thread-safe; use it from one thread at a time. Each call makes the
// renderer's OpenGL context current and afterwards restores the thread's previous one.

#include <memory>
#include <string>

#include "flitpost/render/Image.h"
#include "flitpost/render/Picture.h"

struct ImGuiContext;
struct ImDrawData;

namespace flitpost::render {

class Renderer {
public:
    // Creates the EGL context once for all pictures this renderer will draw.
    // Throws std::runtime_error explaining each way of getting a context that was tried.
    Renderer();
    ~Renderer();

    // A moved-from renderer may only be destroyed or assigned to.
    Renderer(Renderer&&) noexcept;
    Renderer& operator=(Renderer&&) noexcept;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws and reads back in one step.
    Image Render(const Picture& picture);

    // Sizes the drawing surface to the picture, fills it with the background and paints the
    // primitives in order. Throws std::invalid_argument for a size that isn't positive or exceeds
    // what OpenGL supports.
    void Draw(const Picture& picture);

    // Paints a finished Dear ImGui frame (ImGui::Render() already called, so drawData is that
    // context's ImGui::GetDrawData()) over the last drawn picture. The frame should have
    // io.DisplaySize equal to the picture size. The ImGui context is made current for the call
    // and the previously current one restored.
    //
    // The first call for a context attaches the ImGui OpenGL3 backend to it, which creates the
    // context's font texture. Draw commands recorded before that carry no texture, so this call
    // points them at the font texture; call AttachImGui before the first ImGui::NewFrame to
    // avoid touching the draw data at all.
    // Throws std::logic_error if nothing was drawn yet or the context already has a renderer
    // backend from elsewhere.
    void RenderImGui(ImGuiContext* context, ImDrawData* drawData);

    // Attaches the ImGui OpenGL3 backend to the context now (font texture included). Repeating
    // it is harmless.
    void AttachImGui(ImGuiContext* context);

    // Removes the backend and its OpenGL objects from the context. A context the renderer has
    // attached must be detached before ImGui::DestroyContext, unless the renderer is destroyed
    // first (its destructor detaches every context still attached).
    void DetachImGui(ImGuiContext* context);

    // The pixels of the last drawn picture (plus any ImGui frame), top row first.
    // Throws std::logic_error if nothing was drawn yet.
    Image ReadImage();

    // The OpenGL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)", for diagnostics.
    std::string GlRendererName();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace flitpost::render
