/*
 * Ties the headless context, the offscreen target, the picture painter and the ImGui overlay into
 * one renderer. Each operation that touches OpenGL makes the private context current for its own
 * duration only. Draw fills the target, RenderImGui adds interface drawing on top, and ReadImage
 * copies the result out, so the last two need an earlier successful Draw.
 */
#include "flitpost/render/Renderer.h"

#include <stdexcept>

#include "EglHeadlessContext.h"
#include "ImGuiOverlay.h"
#include "OffscreenTarget.h"
#include "PicturePainter.h"

namespace flitpost::render {

struct Renderer::Impl {
    // Declared first, so it is constructed before the objects that depend on it and destroyed
    // after them.
    EglHeadlessContext Egl{{DisplaySource::SurfacelessPlatform, DisplaySource::DefaultDisplay}};
    // Everything below holds OpenGL objects, so it is made and destroyed with Egl current.
    std::unique_ptr<OffscreenTarget> Target;
    std::unique_ptr<PicturePainter> Painter;
    std::unique_ptr<ImGuiOverlay> Overlay;

    Impl() {
        EglHeadlessContext::CurrentScope current(Egl);
        Target = std::make_unique<OffscreenTarget>();
        Painter = std::make_unique<PicturePainter>();
        Overlay = std::make_unique<ImGuiOverlay>();
    }

    ~Impl() {
        try {
            EglHeadlessContext::CurrentScope current(Egl);
            // The overlay shuts down its ImGui backends here, which needs the OpenGL context still
            // current.
            Overlay.reset();
            Painter.reset();
            Target.reset();
        } catch (...) {
            // Without a current context the GL objects go with the EGL context anyway; only the
            // ImGui backends' bookkeeping is lost, which beats terminating in a destructor.
        }
    }

    // Looks only at the stored size, so it can run before the context is made current.
    void RequireDrawing(const char* operation) const {
        if (!Target->HasContent())
            throw std::logic_error(std::string(operation) + " needs a picture drawn first (call Draw)");
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
// Moving hands over the Impl pointer, so a moved-from Renderer may only be destroyed or assigned
// to.
Renderer::Renderer(Renderer&&) noexcept = default;
Renderer& Renderer::operator=(Renderer&&) noexcept = default;

Image Renderer::Render(const Picture& picture) {
    Draw(picture);
    return ReadImage();
}

void Renderer::Draw(const Picture& picture) {
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    impl_->Target->BindForDrawing(picture.Width, picture.Height);
    impl_->Painter->Paint(picture);
}

void Renderer::RenderImGui(ImGuiContext* context, ImDrawData* drawData) {
    impl_->RequireDrawing("RenderImGui");
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    // Passing the target's own size rebinds it and resets the viewport without reallocating, which
    // would lose the picture underneath.
    impl_->Target->BindForDrawing(impl_->Target->Width(), impl_->Target->Height());
    impl_->Overlay->Render(context, drawData);
}

void Renderer::AttachImGui(ImGuiContext* context) {
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    impl_->Overlay->Attach(context);
}

void Renderer::DetachImGui(ImGuiContext* context) {
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    impl_->Overlay->Detach(context);
}

Image Renderer::ReadImage() {
    impl_->RequireDrawing("ReadImage");
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    return impl_->Target->Read();
}

std::string Renderer::GlRendererName() {
    EglHeadlessContext::CurrentScope current(impl_->Egl);
    const GLubyte* name = glGetString(GL_RENDERER);
    // The string belongs to OpenGL; it is copied into the result before the scope gives the
    // context up.
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace flitpost::render
