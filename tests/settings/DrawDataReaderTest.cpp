// Reading a Dear ImGui frame back into texts and solid quads, on frames drawn by the test's own
// Dear ImGui context: what the settings tests rely on to find widgets by their labels.
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/settings/DrawDataReader.h"

namespace {

// Position of the test window; the geometry test adds the window padding to it to know where the
// first text must start.
constexpr float kLeft = 10.0f;
constexpr float kTop = 20.0f;

// One window without decoration at (kLeft, kTop), holding what `draw` submits.
class OneWindowFrame {
public:
    // Sets up the least Dear ImGui needs to run frames without a window system or a graphics
    // backend: a display size, a time step and a built font atlas.
    OneWindowFrame() : context_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name Dear ImGui neither loads nor saves window positions, so a run
        // depends on nothing left by an earlier one.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(400.0f, 300.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called for its side effect: asking for the pixels builds the atlas, which has to exist
        // before NewFrame. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~OneWindowFrame() { ImGui::DestroyContext(context_); }
    // The destructor destroys the context, so a copy would destroy the same one twice.
    OneWindowFrame(const OneWindowFrame&) = delete;
    OneWindowFrame& operator=(const OneWindowFrame&) = delete;

    // Runs one complete frame and reads it back; it may be called again on the same object, as the
    // scale test does. The result is read before returning because Dear ImGui's draw data is valid
    // only until the next NewFrame.
    host::DrawnScreen Draw(const std::function<void()>& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(kLeft, kTop));
        ImGui::SetNextWindowSize(ImVec2(380.0f, 260.0f));
        // With no title bar and no background, the window adds no text or filled rectangle of its
        // own, so what is read back comes from `draw`.
        ImGui::Begin("frame", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        draw();
        ImGui::End();
        ImGui::Render();
        const ImGuiIO& io = ImGui::GetIO();
        // Solid shapes take their texture coordinate from the atlas's white pixel and letters take
        // theirs from the font's glyphs, so the reader is given both.
        host::DrawDataReader reader(*io.Fonts->Fonts[0], io.Fonts->TexUvWhitePixel);
        host::DrawnStyle style;
        style.fontSize = io.Fonts->Fonts[0]->FontSize;
        return reader.Read(*ImGui::GetDrawData(), style);
    }

private:
    ImGuiContext* context_;
};

// Keeps the reader's order, so comparing with an expected list also checks the order and that
// there is no extra text.
std::vector<std::string> Texts(const host::DrawnScreen& screen) {
    std::vector<std::string> texts;
    for (const host::DrawnText& text : screen.texts) texts.push_back(text.text);
    return texts;
}

// What to draw and the lines that must come back; a text holding a line break is expected as one
// entry for each line.
struct TextCase {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> texts;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class ReadTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadTextTest, ReadsEveryLineAsDrawn) {
    OneWindowFrame frame;
    const host::DrawnScreen screen = frame.Draw(GetParam().draw);
    EXPECT_EQ(Texts(screen), GetParam().texts);
    for (const host::DrawnText& text : screen.texts) EXPECT_EQ(text.window, "frame");
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ReadTextTest,
    ::testing::Values(
        TextCase{"OneWord", [] { ImGui::TextUnformatted("Goal"); }, {"Goal"}},
        // Spaces draw nothing: they come back from the gaps they leave.
        TextCase{"SpacesBetweenWords", [] { ImGui::TextUnformatted("Move orange's goal"); },
                 {"Move orange's goal"}},
        TextCase{"RunOfSpaces", [] { ImGui::TextUnformatted("R:   5"); }, {"R:   5"}},
        TextCase{"LinesOfOneText", [] { ImGui::TextUnformatted("first line\nsecond"); },
                 {"first line", "second"}},
        TextCase{"FormattedNumbers", [] { ImGui::Text("(%.3f, %.3f)", 0.2, -0.1); },
                 {"(0.200, -0.100)"}},
        // A check box's square stands between the two labels.
        TextCase{"TwoCheckBoxesOnOneRow",
                 [] {
                     // Locals are enough here, since a check box uses the pointer only during the
                     // call.
                     bool a = false;
                     bool b = true;
                     ImGui::Checkbox("alpha one", &a);
                     ImGui::SameLine();
                     ImGui::Checkbox("beta", &b);
                 },
                 {"alpha one", "beta"}},
        TextCase{"NothingDrawn", [] {}, {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ReaderGeometryTest, TextRectangleRunsFromThePenOverTheLineHeightAtAnyScale) {
    OneWindowFrame frame;
    const float padding = ImGui::GetStyle().WindowPadding.x;
    // Both scales run in the same context, so the second pass also reads a frame that follows
    // another one.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        const host::DrawnScreen screen = frame.Draw([scale] {
            ImGui::SetWindowFontScale(scale);
            ImGui::TextUnformatted("Wide goals");
        });
        // Must hold before texts[0] is used below.
        ASSERT_EQ(Texts(screen), std::vector<std::string>{"Wide goals"});
        const host::ScreenRect rect = screen.texts[0].rect;
        const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
        EXPECT_FLOAT_EQ(rect.min.x, kLeft + padding);
        EXPECT_FLOAT_EQ(rect.min.y, kTop + ImGui::GetStyle().WindowPadding.y);
        EXPECT_FLOAT_EQ(rect.Height(), font.FontSize * scale);
        // Dear ImGui's own measurement is the reference. The huge maximum width and the wrap width
        // of 0 make it measure the text as one unbroken line.
        EXPECT_FLOAT_EQ(rect.Width(), font.CalcTextSizeA(font.FontSize * scale, 1e9f, 0.0f, "Wide goals").x);
    }
}

TEST(ReaderGeometryTest, ColourButtonIsASolidQuadOfItsColourLeftOfTheNextText) {
    OneWindowFrame frame;
    const host::DrawnScreen screen = frame.Draw([] {
        ImGui::ColorButton("swatch", ImVec4(0.2f, 0.4f, 0.6f, 1.0f));
        ImGui::SameLine();
        ImGui::TextUnformatted("Line");
    });
    const host::DrawnText* text = screen.FindText("Line");
    ASSERT_NE(text, nullptr);
    const host::DrawnQuad* swatch = screen.QuadLeftOf(*text);
    ASSERT_NE(swatch, nullptr);
    // The components are scaled by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_EQ(swatch->colour, (host::ScreenColour{51, 102, 153, 255}));
    EXPECT_LT(swatch->rect.max.x, text->rect.min.x);
    // A point one pixel inside the swatch's left edge, at the height of the text's middle, lies in
    // the swatch, so the two stand on the same row.
    EXPECT_TRUE(swatch->rect.Contains({swatch->rect.min.x + 1.0f, text->rect.Centre().y}));
}

}  // namespace
