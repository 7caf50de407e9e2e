#pragma once
// Reads a finished Dear ImGui frame back into a DrawnScreen. Text is recognised by the texture
// coordinates of the font's glyphs: every glyph Dear ImGui draws is one quad whose corners carry
// exactly that glyph's corners in the font atlas, which nothing else in the frame uses.
#include <cstdint>
#include <unordered_map>

#include <imgui.h>

#include "DrawnScreen.h"

namespace host {

class DrawDataReader {
public:
    // `font` must be the font the frame was drawn with; it must outlive the reader.
    DrawDataReader(const ImFont& font, ImVec2 whitePixelUv);

    DrawnScreen Read(const ImDrawData& drawData, const DrawnStyle& style) const;

private:
    const ImFontGlyph* GlyphAt(const ImDrawVert* quad) const;
    bool IsSolidQuad(const ImDrawVert* quad) const;

    const ImFont& font_;
    ImVec2 whitePixelUv_;
    float spaceAdvance_;
    // Keyed by the glyph's top-left texture coordinate.
    std::unordered_map<std::uint64_t, const ImFontGlyph*> glyphsByCorner_;
};

}  // namespace host
