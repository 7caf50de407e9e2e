#pragma once
// A headless OpenGL context owned through EGL: no window, no X server, no GPU needed.
// Rendering goes into framebuffer objects, so the context needs no real surface of its own.

#include <string>
#include <vector>

#include "GlApi.h"

namespace flitpost::render {

// Where the EGL display comes from, in the order the renderer normally tries them.
enum class DisplaySource {
    // Mesa's surfaceless platform: needs nothing from the machine but Mesa's EGL and DRI drivers,
    // and with no GPU present it runs on the llvmpipe software rasteriser.
    SurfacelessPlatform,
    // The implementation's default display with a 1x1 pbuffer: for EGL stacks without the
    // surfaceless platform. Mesa picks the default display's platform from EGL_PLATFORM, so on
    // a machine without X this works only when EGL_PLATFORM=surfaceless is set by the caller.
    DefaultDisplay,
};

const char* DisplaySourceName(DisplaySource source);

class EglHeadlessContext {
public:
    // Tries each source in turn and keeps the first that yields an OpenGL 3.3 context.
    // Throws std::runtime_error saying why every source failed.
    explicit EglHeadlessContext(const std::vector<DisplaySource>& sourcesToTry);
    ~EglHeadlessContext();

    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    DisplaySource Source() const { return source_; }

    // Makes this context current on the calling thread for the scope's lifetime, then puts back
    // whatever OpenGL context (or none) the thread had, so callers' own contexts survive us.
    class CurrentScope {
    public:
        explicit CurrentScope(const EglHeadlessContext& context);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        EGLenum savedApi_;
        EGLDisplay savedDisplay_;
        EGLContext savedContext_;
        EGLSurface savedDraw_;
        EGLSurface savedRead_;
        EGLDisplay ourDisplay_;
        bool switched_ = false;
    };

private:
    // Returns an empty string on success, otherwise why this source can't be used.
    std::string TryOpen(DisplaySource source);
    std::string CreateContextOn(EGLDisplay display);
    void Release();

    DisplaySource source_ = DisplaySource::SurfacelessPlatform;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;  // stays EGL_NO_SURFACE when surfaceless contexts work
};

}  // namespace flitpost::render
