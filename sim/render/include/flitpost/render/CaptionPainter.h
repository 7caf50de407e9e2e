#pragma once
// Lines of text in a dark band along the bottom of a picture, painted with Dear ImGui over what a
// Renderer drew last. The painter keeps its own Dear ImGui context, with the default font at a size
// that stays readable in a picture shrunk for a web page.

#include <string>
#include <vector>

#include "flitpost/render/Image.h"
#include "flitpost/render/Renderer.h"

struct ImGuiContext;

namespace flitpost::render {

class CaptionPainter {
public:
    // The renderer must outlive the painter.
    explicit CaptionPainter(Renderer& renderer, float fontPixels = 20.0f);
    ~CaptionPainter();
    CaptionPainter(const CaptionPainter&) = delete;
    CaptionPainter& operator=(const CaptionPainter&) = delete;

    // Paints the lines, first on top, over the renderer's last picture of `width` x `height`.
    void Paint(const std::vector<std::string>& lines, int width, int height);

    // Pixel rows the band covers for `lineCount` lines in a picture `height` tall: [top, height).
    int BandTop(int lineCount, int height) const;

    static constexpr Rgba8 kTextColour{255, 255, 255, 255};
    static constexpr Rgba8 kBandColour{0, 0, 0, 190};

private:
    Renderer& renderer_;
    ImGuiContext* context_ = nullptr;
    float lineHeight_ = 0.0f;
};

}  // namespace flitpost::render
