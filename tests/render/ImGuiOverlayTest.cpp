// Dear ImGui frames drawn over a picture: the window appears where ImGui placed it, with its
// background and text (both of which need the font texture the renderer makes), and nothing
// outside it changes.

#include <gtest/gtest.h>
#include <imgui.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "flitpost/render/Renderer.h"

namespace flitpost::render {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
// The window rectangle, in pixels.
constexpr float kLeft = 40.0f;
constexpr float kTop = 30.0f;
constexpr float kWindowWidth = 120.0f;
constexpr float kWindowHeight = 80.0f;

enum class AttachMoment { BeforeFirstFrame, ByFirstRender };

struct OverlayCase {
    const char* Name;
    AttachMoment Attach;
};

void PrintTo(const OverlayCase& testCase, std::ostream* out) { *out << testCase.Name; }

class ImGuiOverlay : public ::testing::TestWithParam<OverlayCase> {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // keep imgui.ini out of the working directory
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.Fonts->Build();
        // Opaque, saturated colours make "the window is there" an exact pixel check.
        ImGuiStyle& style = ImGui::GetStyle();
        style.Colors[ImGuiCol_WindowBg] = ImVec4(0.0f, 1.0f, 0.0f, 1.0f);
        style.Colors[ImGuiCol_Text] = ImVec4(1.0f, 1.0f, 1.0f, 1.0f);
        style.WindowBorderSize = 0.0f;
        style.WindowRounding = 0.0f;
        ImGui::SetCurrentContext(nullptr);
    }

    void TearDown() override {
        renderer_.DetachImGui(context_);
        ImGui::DestroyContext(context_);
    }

    // Builds one frame in our context and leaves no ImGui context current, like a caller might.
    ImDrawData* BuildFrame() {
        ImGui::SetCurrentContext(context_);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(kLeft, kTop));
        ImGui::SetNextWindowSize(ImVec2(kWindowWidth, kWindowHeight));
        ImGui::Begin("Scoreboard", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Text("BLUE 3 - 1 ORANGE");
        ImGui::End();
        ImGui::Render();
        ImDrawData* drawData = ImGui::GetDrawData();
        ImGui::SetCurrentContext(nullptr);
        return drawData;
    }

    Renderer renderer_;
    ImGuiContext* context_ = nullptr;
};

int CountWhitishPixels(const Image& image, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Rgba8 p = image.At(x, y);
            if (p.R > 200 && p.G > 200 && p.B > 200) ++count;
        }
    return count;
}

TEST_P(ImGuiOverlay, WindowIsDrawnInsideItsRectangleOnlyOnEveryFrame) {
    if (GetParam().Attach == AttachMoment::BeforeFirstFrame) renderer_.AttachImGui(context_);
    const Picture background{kWidth, kHeight, Rgba{0, 0, 0, 255}, {}};

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ImDrawData* drawData = BuildFrame();
        renderer_.Draw(background);
        renderer_.RenderImGui(context_, drawData);
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "the caller's current ImGui context was not restored";
        const Image image = renderer_.ReadImage();

        // Window background, away from the text line.
        EXPECT_TRUE(PixelIs(image, 45, 100, kOpaqueGreen));
        EXPECT_TRUE(PixelIs(image, 155, 105, kOpaqueGreen));
        // Glyphs: white text exists on the first line but does not fill it.
        const int textPixels = CountWhitishPixels(image, 40, 30, 160, 55);
        EXPECT_GT(textPixels, 40);
        EXPECT_LT(textPixels, 120 * 25 / 2);
        // Just outside each side of the window, and the far corners.
        EXPECT_TRUE(PixelIs(image, 38, 60, kOpaqueBlack));
        EXPECT_TRUE(PixelIs(image, 161, 60, kOpaqueBlack));
        EXPECT_TRUE(PixelIs(image, 100, 28, kOpaqueBlack));
        EXPECT_TRUE(PixelIs(image, 100, 111, kOpaqueBlack));
        EXPECT_TRUE(PixelIs(image, 0, 0, kOpaqueBlack));
        EXPECT_TRUE(PixelIs(image, kWidth - 1, kHeight - 1, kOpaqueBlack));
    }
}

INSTANTIATE_TEST_SUITE_P(Attach, ImGuiOverlay,
                         ::testing::Values(OverlayCase{"AttachedBeforeFirstFrame", AttachMoment::BeforeFirstFrame},
                                           OverlayCase{"AttachedByFirstRender", AttachMoment::ByFirstRender}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) { return info.param.Name; });

TEST(ImGuiOverlaySharing, ContextAttachedToOneRendererIsRefusedByAnother) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    {
        Renderer first;
        Renderer second;
        first.AttachImGui(context);
        EXPECT_THROW(second.AttachImGui(context), std::logic_error);
        first.DetachImGui(context);
        EXPECT_NO_THROW(second.AttachImGui(context));
        // second's destructor detaches the context, so destroying it afterwards is safe.
    }
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace flitpost::render
