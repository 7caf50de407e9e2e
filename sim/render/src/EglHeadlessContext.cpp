/*
 * Opens an OpenGL 3.3 context through EGL without a window and lends it to callers for a scope at
 * a time. The constructor goes through the display sources in order; TryOpen gets and initializes
 * a display, and CreateContextOn makes the context on it and tests it. These steps report failure
 * as a text, with an empty one meaning success, and the texts are joined into one exception if no
 * source works. CurrentScope makes the context current and puts back the thread's earlier API and
 * context when it ends.
 */
#include "EglHeadlessContext.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace flitpost::render {
namespace {

std::string EglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
        default: {
            std::ostringstream text;
            text << "EGL error 0x" << std::hex << error;
            return text.str();
        }
    }
}

// eglGetError also resets the stored error, so this must come straight after the failing call and
// only once for it.
std::string Failed(const char* call) { return std::string(call) + " failed (" + EglErrorName(eglGetError()) + ")"; }

// Extension strings are space-separated names; a plain strstr would also match prefixes.
bool HasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const std::size_t length = std::strlen(name);
    // A hit inside a longer name is skipped and the search goes on behind it: for EGL_EXT_foo in
    // "EGL_EXT_foo_bar EGL_EXT_foo" the first hit is followed by an underscore and the second is
    // accepted. The name must not be empty, or the search would not advance.
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length) {
        // The start of the string is tested first, so at[-1] is never read in front of it.
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Each path that returns EGL_NO_DISPLAY fills whyNot, which TryOpen passes on as its result. An
// EGL without client extensions answers the query with null, which HasExtension takes as missing.
EGLDisplay GetSurfacelessDisplay(std::string& whyNot) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        whyNot = "client extension EGL_MESA_platform_surfaceless is missing";
        return EGL_NO_DISPLAY;
    }
    // An extension's function need not be exported by the EGL library, so it is looked up at run
    // time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        whyNot = "eglGetPlatformDisplayEXT is not available";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) whyNot = Failed("eglGetPlatformDisplayEXT");
    return display;
}

EGLDisplay GetDefaultDisplay(std::string& whyNot) {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) whyNot = Failed("eglGetDisplay");
    return display;
}

// Core 3.3 first because Dear ImGui's OpenGL3 backend and our shaders target GLSL 330; a
// compatibility context of the same version serves as well for stacks that only offer that.
struct ContextRequest {
    const char* Description;
    // Three name and value pairs and the closing EGL_NONE; another pair needs a larger array.
    EGLint Attributes[7];
};
const ContextRequest kContextRequests[] = {
    {"OpenGL 3.3 core",
     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
    {"OpenGL 3.3 compatibility",
     {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE}},
};

}  // namespace

const char* DisplaySourceName(DisplaySource source) {
    switch (source) {
        case DisplaySource::SurfacelessPlatform: return "surfaceless platform";
        case DisplaySource::DefaultDisplay: return "default display";
    }
    return "unknown display source";
}

// The first source that opens is kept and the rest are not tried. An empty list goes straight to
// the exception, with no reasons attached.
EglHeadlessContext::EglHeadlessContext(const std::vector<DisplaySource>& sourcesToTry) {
    std::string reasons;
    for (DisplaySource source : sourcesToTry) {
        const std::string whyNot = TryOpen(source);
        if (whyNot.empty()) {
            source_ = source;
            return;
        }
        reasons += std::string("\n  ") + DisplaySourceName(source) + ": " + whyNot;
    }
    throw std::runtime_error(
        "Cannot create a headless OpenGL context through EGL (is Mesa's libegl-mesa0 and "
        "libgl1-mesa-dri installed?)" +
        reasons);
}

EglHeadlessContext::~EglHeadlessContext() { Release(); }

std::string EglHeadlessContext::TryOpen(DisplaySource source) {
    std::string whyNot;
    EGLDisplay display = source == DisplaySource::SurfacelessPlatform ? GetSurfacelessDisplay(whyNot)
                                                                      : GetDefaultDisplay(whyNot);
    if (display == EGL_NO_DISPLAY) return whyNot;
    // The display is deliberately never terminated: EGL hands every caller in the process the
    // same display handle, and eglTerminate would destroy other renderers' contexts with it.
    // Mesa finishes its displays at exit.
    EGLint major = 0;
    EGLint minor = 0;
    // A failure here leaves display_ unset, so there is nothing to release.
    if (!eglInitialize(display, &major, &minor)) return Failed("eglInitialize");
    // Set before the context is made, because CurrentScope and Release both work through display_.
    display_ = display;
    whyNot = CreateContextOn(display);
    // Drops whatever was made before the failure, so the next source starts with empty handles.
    if (!whyNot.empty()) Release();
    return whyNot;
}

std::string EglHeadlessContext::CreateContextOn(EGLDisplay display) {
    // The bound API decides what kind of context eglCreateContext makes; a thread starts out with
    // OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) return Failed("eglBindAPI(EGL_OPENGL_API)");

    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    const bool surfacelessContexts = HasExtension(displayExtensions, "EGL_KHR_surfaceless_context");

    // Pbuffer-capable so the fallback surface can be made from the same config.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed and still match nothing, hence the check of the count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount == 0) {
        // Rendering goes to our own framebuffer objects, so a context without any config is fine
        // as long as it never needs a surface.
        if (!surfacelessContexts || !HasExtension(displayExtensions, "EGL_KHR_no_config_context"))
            return "no EGL config offers OpenGL rendering to a pbuffer";
        // Reached only with surfaceless contexts, so the pbuffer below is never asked for without
        // a config.
        config = EGL_NO_CONFIG_KHR;
    }

    std::string refusals;
    for (const ContextRequest& request : kContextRequests) {
        context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, request.Attributes);
        if (context_ != EGL_NO_CONTEXT) break;
        // Gathers one reason per refused request, parted by semicolons; they are returned only if
        // no request succeeds.
        refusals += std::string(refusals.empty() ? "" : "; ") + request.Description + ": " + Failed("eglCreateContext");
    }
    if (context_ == EGL_NO_CONTEXT) return refusals;

    // Without surfaceless contexts EGL needs some surface to make a context current. One pixel is
    // enough, since drawing goes to framebuffer objects.
    if (!surfacelessContexts) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface_ == EGL_NO_SURFACE) return Failed("eglCreatePbufferSurface");
    }

    // Prove the context really runs before anyone relies on it.
    CurrentScope current(*this);
    GLint glMajor = 0;
    GLint glMinor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &glMajor);
    glGetIntegerv(GL_MINOR_VERSION, &glMinor);
    // 4.1 gives 41 and passes, 3.2 gives 32 and is refused. A context older than 3.0 doesn't know
    // these queries, so the zeros stand and it is refused too.
    if (glMajor * 10 + glMinor < 33) {
        const GLubyte* version = glGetString(GL_VERSION);
        return std::string("OpenGL 3.3 is needed but the context offers ") +
               (version != nullptr ? reinterpret_cast<const char*>(version) : "an unknown version");
    }
    return {};
}

void EglHeadlessContext::Release() {
    // display_ marks whether anything is held. It is cleared at the end, so a second call does
    // nothing.
    if (display_ == EGL_NO_DISPLAY) return;
    // A context that is current on this thread would only be destroyed once released.
    if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
    display_ = EGL_NO_DISPLAY;
}

EglHeadlessContext::CurrentScope::CurrentScope(const EglHeadlessContext& context)
    : savedApi_(eglQueryAPI()), ourDisplay_(context.display_) {
    // Bound before the queries below, since EGL answers them for the API bound at the time.
    eglBindAPI(EGL_OPENGL_API);
    savedDisplay_ = eglGetCurrentDisplay();
    savedContext_ = eglGetCurrentContext();
    savedDraw_ = eglGetCurrentSurface(EGL_DRAW);
    savedRead_ = eglGetCurrentSurface(EGL_READ);
    // In a nested scope the context is already current; nothing is switched, and the outer scope
    // does the restoring.
    if (savedContext_ == context.context_) return;
    if (!eglMakeCurrent(context.display_, context.surface_, context.surface_, context.context_)) {
        // Taken before eglBindAPI, which could replace the error. The API is put back here because
        // a constructor that throws gets no destructor call.
        const std::string why = Failed("eglMakeCurrent");
        eglBindAPI(savedApi_);
        throw std::runtime_error("Cannot make the renderer's OpenGL context current: " + why);
    }
    switched_ = true;
}

EglHeadlessContext::CurrentScope::~CurrentScope() {
    if (switched_) {
        // With no earlier context there was no current display either, and eglMakeCurrent needs a
        // valid one, so the release goes through our own.
        if (savedContext_ == EGL_NO_CONTEXT)
            eglMakeCurrent(ourDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        else
            eglMakeCurrent(savedDisplay_, savedDraw_, savedRead_, savedContext_);
    }
    // Comes last: releasing a context acts on the bound API, which must still be OpenGL above.
    eglBindAPI(savedApi_);
}

}  // namespace flitpost::render
