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

    static constexpr Rgba8 kTextColour{255, 255, 255, 255};
    static constexpr Rgba8 kBandColour{0, 0, 0, 190};

    // Paints the lines, first on top, over the renderer's last picture of `width` x `height`.
    void Paint(const std::vector<std::string>& lines, int width, int height);

    // Text at chosen places, each line's top-left corner at its point, over the renderer's last
    // picture of `width` x `height`, in the same font and without a band.
    struct Label {
        float X = 0.0f;
        float Y = 0.0f;
        std::string Text;
        Rgba8 Colour = kTextColour;
    };
    void PaintLabels(const std::vector<Label>& labels, int width, int height);

    // The height of one line of text, in pixels.
    float LineHeight() const { return lineHeight_; }

    // Pixel rows the band covers for `lineCount` lines in a picture `height` tall: [top, height).
    int BandTop(int lineCount, int height) const;

private:
    Renderer& renderer_;
    ImGuiContext* context_ = nullptr;
    float lineHeight_ = 0.0f;
};

}  // namespace flitpost::render
