/*
 * Recovers readable text, solid rectangles and coloured vertices from the vertex buffers Dear
 * ImGui produced. The constructor indexes the font's visible glyphs by their top-left atlas
 * corner. Read then walks each draw list's vertices, asking GlyphAt and then IsSolidQuad what the
 * next four are, and joins neighbouring glyphs into lines. All progress is kept in locals, so one
 * reader can serve many frames, but the font and white pixel must be those the draw data was built
 * with.
 */
#include "DrawDataReader.h"

#include <cmath>
#include <cstring>

#include "Utf8.h"

namespace host {

namespace {

// Packs the bit patterns of both floats into one key, u in the high half: (0.5, 0.25) gives
// 0x3F0000003E800000. Lookups therefore need bit-identical coordinates, with no tolerance.
std::uint64_t CornerKey(ImVec2 uv) {
    std::uint32_t u = 0;
    std::uint32_t v = 0;
    std::memcpy(&u, &uv.x, sizeof u);
    std::memcpy(&v, &uv.y, sizeof v);
    return (static_cast<std::uint64_t>(u) << 32) | v;
}

bool Same(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

// The shifts come from Dear ImGui's own macros because the channel order of a packed colour
// depends on how it is configured.
ScreenColour ToScreenColour(ImU32 packed) {
    return ScreenColour{static_cast<std::uint8_t>((packed >> IM_COL32_R_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_G_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_B_SHIFT) & 0xFF),
                        static_cast<std::uint8_t>((packed >> IM_COL32_A_SHIFT) & 0xFF)};
}

// A line of glyphs being put together.
struct PendingLine {
    DrawnText text;
    // Where the pen stood after the last glyph's advance; the next glyph's pen is measured against
    // it.
    float penEnd = 0.0f;
    bool open = false;
};

}  // namespace

DrawDataReader::DrawDataReader(const ImFont& font, ImVec2 whitePixelUv)
    : font_(font), whitePixelUv_(whitePixelUv) {
    // Looked up without fallback, so a font lacking a space is noticed and its fallback advance
    // used instead of another glyph's.
    const ImFontGlyph* space = font_.FindGlyphNoFallback(' ');
    spaceAdvance_ = space != nullptr ? space->AdvanceX : font_.FallbackAdvanceX;
    // Invisible glyphs never produce a quad and are left out. If two glyphs share a corner,
    // emplace keeps the first. The map points into font_.Glyphs, so that array must not be rebuilt
    // while the reader is in use.
    for (const ImFontGlyph& glyph : font_.Glyphs)
        if (glyph.Visible) glyphsByCorner_.emplace(CornerKey(ImVec2(glyph.U0, glyph.V0)), &glyph);
}

// The quad Dear ImGui writes for a glyph: top-left, top-right, bottom-right, bottom-left, with the
// glyph's atlas corners in the same order.
const ImFontGlyph* DrawDataReader::GlyphAt(const ImDrawVert* quad) const {
    const auto found = glyphsByCorner_.find(CornerKey(quad[0].uv));
    if (found == glyphsByCorner_.end()) return nullptr;
    const ImFontGlyph& g = *found->second;
    // One matching corner is not proof, so the other three are compared as well. A glyph trimmed
    // by clipping has shifted coordinates and is not recognised.
    if (!Same(quad[1].uv, ImVec2(g.U1, g.V0)) || !Same(quad[2].uv, ImVec2(g.U1, g.V1)) ||
        !Same(quad[3].uv, ImVec2(g.U0, g.V1)))
        return nullptr;
    return &g;
}

// A solid rectangle: four corners in the same order, one colour, all on the atlas' white pixel.
bool DrawDataReader::IsSolidQuad(const ImDrawVert* quad) const {
    for (int i = 0; i < 4; ++i)
        if (!Same(quad[i].uv, whitePixelUv_) || quad[i].col != quad[0].col) return false;
    // Requires straight edges and a positive width and height, so slanted or empty quads are
    // refused.
    return quad[0].pos.y == quad[1].pos.y && quad[1].pos.x == quad[2].pos.x &&
           quad[2].pos.y == quad[3].pos.y && quad[3].pos.x == quad[0].pos.x &&
           quad[0].pos.x < quad[1].pos.x && quad[0].pos.y < quad[3].pos.y;
}

DrawnScreen DrawDataReader::Read(const ImDrawData& drawData, const DrawnStyle& style) const {
    DrawnScreen screen;
    screen.style = style;
    for (int listIndex = 0; listIndex < drawData.CmdListsCount; ++listIndex) {
        const ImDrawList& list = *drawData.CmdLists[listIndex];
        const std::string window = list._OwnerName != nullptr ? list._OwnerName : "";
        const auto windowIndex = static_cast<std::uint32_t>(screen.windows.size());
        // One entry per draw list, even when names repeat, so windowIndex equals the list's
        // position.
        screen.windows.push_back(window);

        const ImDrawVert* vertices = list.VtxBuffer.Data;
        const int count = list.VtxBuffer.Size;
        // Copies every vertex, including those later recognised as text or rectangles.
        for (int i = 0; i < count; ++i)
            screen.vertices.push_back(DrawnVertex{{vertices[i].pos.x, vertices[i].pos.y},
                                                  ToScreenColour(vertices[i].col), windowIndex});

        PendingLine line;
        // Resets the line after storing it, so closing twice in a row adds nothing.
        const auto closeLine = [&] {
            if (line.open) screen.texts.push_back(line.text);
            line = PendingLine{};
        };
        int i = 0;
        // Moves four vertices past a recognised quad and one past anything else, which finds the
        // next quad after shapes of other sizes. After a three-vertex triangle, starts 0 to 2 fail
        // and the glyph at 3 is found.
        while (i < count) {
            const ImDrawVert* quad = vertices + i;
            // The bound is checked first because GlyphAt reads four vertices; with six left in
            // total, the last possible start is 2.
            const ImFontGlyph* glyph = i + 4 <= count ? GlyphAt(quad) : nullptr;
            if (glyph == nullptr) {
                if (i + 4 <= count && IsSolidQuad(quad)) {
                    screen.quads.push_back(DrawnQuad{{{quad[0].pos.x, quad[0].pos.y},
                                                      {quad[2].pos.x, quad[2].pos.y}},
                                                     ToScreenColour(quad[0].col), window});
                    closeLine();
                    i += 4;
                    continue;
                }
                // Anything else drawn between two glyphs ends the line.
                closeLine();
                ++i;
                continue;
            }
            // Compares the drawn width with the font's to get the scale, then takes off the
            // glyph's own offset to find the pen. A glyph from X0 1 to X1 9 drawn 16 wide at x 102
            // has scale 2 and its pen at 100.
            const float glyphWidth = glyph->X1 - glyph->X0;
            const float drawnWidth = quad[1].pos.x - quad[0].pos.x;
            const float scale = glyphWidth > 0.0f ? drawnWidth / glyphWidth : 1.0f;
            const float pen = quad[0].pos.x - glyph->X0 * scale;
            const float top = quad[0].pos.y - glyph->Y0 * scale;
            const float space = spaceAdvance_ * scale;
            // With a space 4 wide, a gap of 8 adds two spaces, while a gap of 16 starts a new
            // line. Half a pixel backwards is tolerated for rounding.
            const float gap = pen - line.penEnd;
            // A new line of text starts on another baseline, behind the pen, or after a wide gap.
            const bool continues = line.open && std::fabs(top - line.text.rect.min.y) < 0.5f &&
                                   gap > -0.5f && gap < 4.0f * space;
            if (!continues) {
                closeLine();
                line.open = true;
                line.text.window = window;
                // The top stays that of the first glyph, so later glyphs are compared with it and
                // small differences cannot add up.
                line.text.rect.min = {pen, top};
                line.text.rect.max.y = top + font_.FontSize * scale;
            } else if (space > 0.0f) {
                // Blank glyphs (spaces) draw nothing; they show as the pen's jump.
                for (long n = std::lround(gap / space); n > 0; --n) line.text.text += ' ';
            }
            AppendUtf8(line.text.text, glyph->Codepoint);
            line.penEnd = pen + glyph->AdvanceX * scale;
            line.text.rect.max.x = line.penEnd;
            i += 4;
        }
        // Ends the last line with its list, so text never runs from one window into the next.
        closeLine();
    }
    return screen;
}

}  // namespace host
