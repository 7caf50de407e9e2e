/*
 * Paints text over a finished picture by running one complete Dear ImGui frame per call and
 * handing its draw data to the renderer. Paint and PaintLabels differ only in what they put on the
 * foreground list; PaintOver does the rest for both. It sets the display size to the picture's, so
 * ImGui coordinates are picture pixels. The renderer must have drawn a picture before either is
 * called.
 */
#include "flitpost/render/CaptionPainter.h"

#include "flitpost/render/ImGuiContextScope.h"

#include <imgui.h>

namespace flitpost::render {

namespace {

// In pixels: once above and once below the text, and twice as the left margin.
constexpr float kPadding = 8.0f;

ImU32 Packed(Rgba8 c) { return IM_COL32(c.R, c.G, c.B, c.A); }

}  // namespace

CaptionPainter::CaptionPainter(Renderer& renderer, float fontPixels) : renderer_(renderer) {
    ImGuiContext* saved = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig font;
    font.SizePixels = fontPixels;
    io.Fonts->AddFontDefault(&font);
    lineHeight_ = fontPixels + 2.0f;
    ImGui::SetCurrentContext(saved);
    // Before the first frame, so the font texture exists when text is laid out.
    renderer_.AttachImGui(context_);
}

CaptionPainter::~CaptionPainter() {
    renderer_.DetachImGui(context_);
    ImGui::DestroyContext(context_);
}

// Two lines at a line height of 22 need 44 + 16 = 60 pixels, so in a picture 480 tall the band
// starts at row 420. More lines than fit give a negative row.
int CaptionPainter::BandTop(int lineCount, int height) const {
    return height - static_cast<int>(lineCount * lineHeight_ + 2.0f * kPadding);
}

namespace {

// One frame of the painter's own context over the renderer's last picture: `add` puts what it
// paints on the frame's foreground list.
template <typename Add>
void PaintOver(ImGuiContext* context, Renderer& renderer, int width, int height, Add add) {
    {
        ImGuiContextScope current(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        // ImGui wants a time step above zero between frames. Nothing here is animated, so a fixed
        // one does.
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        add(*ImGui::GetForegroundDrawList());
        ImGui::Render();
    }
    // GetDrawData answers for the current context, so the painter's must be current again here.
    ImGuiContextScope current(context);
    renderer.RenderImGui(context, ImGui::GetDrawData());
}

}  // namespace

// No lines means no band either: the picture stays untouched.
void CaptionPainter::Paint(const std::vector<std::string>& lines, int width, int height) {
    if (lines.empty()) return;
    PaintOver(context_, renderer_, width, height, [&](ImDrawList& draw) {
        const float top = static_cast<float>(BandTop(static_cast<int>(lines.size()), height));
        draw.AddRectFilled(ImVec2(0.0f, top), ImVec2(static_cast<float>(width), static_cast<float>(height)),
                           Packed(kBandColour));
        // With the band's top at 420, the first line starts at 428 and the second at 450.
        float y = top + kPadding;
        for (const std::string& line : lines) {
            draw.AddText(ImVec2(kPadding * 2.0f, y), Packed(kTextColour), line.c_str());
            y += lineHeight_;
        }
    });
}

// Labels are drawn in the order given, so a later one covers an earlier one where they overlap.
void CaptionPainter::PaintLabels(const std::vector<Label>& labels, int width, int height) {
    if (labels.empty()) return;
    PaintOver(context_, renderer_, width, height, [&](ImDrawList& draw) {
        for (const Label& label : labels) draw.AddText(ImVec2(label.X, label.Y), Packed(label.Colour), label.Text.c_str());
    });
}

}  // namespace flitpost::render
