// Getting and sharing the OpenGL context: failure is a clear exception, every way of opening a
// display yields a context that draws, and the renderer leaves the thread's current context as it found it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "EglHeadlessContext.h"
#include "OffscreenTarget.h"
#include "PicturePainter.h"
#include "RenderTestSupport.h"
#include "flitpost/render/Renderer.h"

namespace flitpost::render {

// Beside DisplaySource (not in the unnamed namespace) so GoogleTest finds it for messages.
void PrintTo(DisplaySource source, std::ostream* out) { *out << DisplaySourceName(source); }

namespace {

const Picture kSmallPicture{8, 8, Rgba{255, 255, 255, 255}, {}};

class DisplaySources : public ::testing::TestWithParam<DisplaySource> {};

TEST_P(DisplaySources, YieldsAContextThatDraws) {
    // Mesa picks the default display's platform from EGL_PLATFORM; without X the surfaceless one
    // is the only one available. overwrite=0 respects a value the person running tests chose.
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    EglHeadlessContext context({GetParam()});
    EXPECT_EQ(context.Source(), GetParam());

    EglHeadlessContext::CurrentScope current(context);
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    EXPECT_GE(major * 10 + minor, 33);

    // The same drawing path the renderer uses, declared after `current` so the GL objects are
    // released while the context is still current.
    OffscreenTarget target;
    PicturePainter painter;
    target.BindForDrawing(16, 16);
    painter.Paint(Picture{16, 16, Rgba{0, 255, 0, 255}, {FilledCircle{{8, 8}, 4, Rgba{255, 0, 0, 255}}}});
    const Image image = target.Read();
    EXPECT_TRUE(PixelIs(image, 8, 8, kOpaqueRed));
    EXPECT_TRUE(PixelIs(image, 0, 0, kOpaqueGreen));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Egl, DisplaySources,
                         ::testing::Values(DisplaySource::SurfacelessPlatform, DisplaySource::DefaultDisplay),
                         [](const ::testing::TestParamInfo<DisplaySource>& info) {
                             return info.param == DisplaySource::SurfacelessPlatform ? "SurfacelessPlatform"
                                                                                     : "DefaultDisplay";
                         });

TEST(RendererSetup, LeavesTheThreadsCurrentContextAsItFoundIt) {
    Renderer renderer;
    renderer.Render(kSmallPicture);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT) << "renderer left its context current";

    EglHeadlessContext callers({DisplaySource::SurfacelessPlatform});
    EglHeadlessContext::CurrentScope callersCurrent(callers);
    const EGLContext before = eglGetCurrentContext();
    ASSERT_NE(before, EGL_NO_CONTEXT);
    renderer.Render(kSmallPicture);
    EXPECT_EQ(eglGetCurrentContext(), before) << "renderer did not restore the caller's context";
}

TEST(RendererSetup, NamesTheOpenGlRendererForDiagnostics) {
    Renderer renderer;
    EXPECT_FALSE(renderer.GlRendererName().empty());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST(RendererSetup, TwoRenderersAliveAtOnceBothKeepWorking) {
    auto first = std::make_unique<Renderer>();
    Renderer second;
    EXPECT_TRUE(PixelIs(first->Render(kSmallPicture), 0, 0, kOpaqueWhite));
    first.reset();  // must not take the shared EGL display down with it
    EXPECT_TRUE(PixelIs(second.Render(kSmallPicture), 7, 7, kOpaqueWhite));
}

// Runs in a fresh process (threadsafe death-test style re-executes the binary) so that GLVND
// reads the vendor override before anything in this process has touched EGL.
TEST(RendererSetupDeathTest, ConstructorThrowsAClearErrorWhenEglHasNoDriver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/flitpost_no_vendor.json", 1);
            ::unsetenv("__EGL_VENDOR_LIBRARY_DIRS");
            try {
                Renderer renderer;
                std::cerr << "constructed without any EGL driver";
                std::exit(1);
            } catch (const std::runtime_error& error) {
                std::cerr << error.what();
                std::exit(0);
            }
        },
        ::testing::ExitedWithCode(0), "Cannot create a headless OpenGL context through EGL(.|\n)*surfaceless platform");
}

}  // namespace
}  // namespace flitpost::render
