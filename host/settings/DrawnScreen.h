#pragma once
// What one finished Dear ImGui frame of the settings window shows, read back from its draw data the
// way a player reads the screen: the texts with where they stand, the solid rectangles with their
// colours, and every vertex with its colour. Tests and the simulator find widgets here by their
// labels and click where they were drawn.
//
// Positions are display pixels, origin top left, y down. A rectangle's `max` is exclusive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct ScreenRect {
    ScreenPoint min;
    ScreenPoint max;

    ScreenPoint Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(ScreenPoint p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
};

// 8 bits per channel, as the vertices carry it.
struct ScreenColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const ScreenColour& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const ScreenColour& o) const { return !(*this == o); }
};

// One line of text as drawn. Gaps between glyphs come back as spaces; a glyph cut by its clip
// rectangle is not read.
struct DrawnText {
    std::string text;
    // From the pen's start to its end, over the font's full line height.
    ScreenRect rect;
    // The Dear ImGui window that drew it (popups are "##Popup_xxxxxxxx", tooltips "##Tooltip_NN").
    std::string window;
};

// A solid axis-aligned rectangle (a frame, a colour swatch, a window background).
struct DrawnQuad {
    ScreenRect rect;
    ScreenColour colour;
    std::string window;
};

struct DrawnVertex {
    ScreenPoint position;
    ScreenColour colour;
    std::uint32_t windowIndex = 0;  // into DrawnScreen::windows
};

// Style measures the queries below need, taken from the context that drew the frame.
struct DrawnStyle {
    float fontSize = 0.0f;
    float framePaddingY = 0.0f;
    float itemInnerSpacingX = 0.0f;
    ScreenColour checkMark;
};

class DrawnScreen {
public:
    // Windows in drawing order (back to front).
    std::vector<std::string> windows;
    std::vector<DrawnText> texts;
    std::vector<DrawnQuad> quads;
    std::vector<DrawnVertex> vertices;
    DrawnStyle style;

    // The first text equal to `text` (in `window`, or in any window when `window` is empty).
    const DrawnText* FindText(const std::string& text, const std::string& window = {}) const;
    const DrawnText* FindTextStartingWith(const std::string& prefix,
                                          const std::string& window = {}) const;
    std::vector<const DrawnText*> TextsIn(const std::string& window) const;
    bool HasWindow(const std::string& window) const;

    // Vertices of exactly `colour` inside `area` (in `window`, or anywhere when empty).
    size_t CountVertices(const ScreenRect& area, ScreenColour colour,
                         const std::string& window = {}) const;

    // The square a check box draws left of its label, and whether a tick is drawn in it. Empty when
    // the label is not on screen.
    std::optional<ScreenRect> CheckBoxOf(const std::string& label,
                                         const std::string& window = {}) const;
    std::optional<bool> IsTicked(const std::string& label, const std::string& window = {}) const;

    // The solid quad closest left of `text` on its row, such as the swatch before a colour's label.
    const DrawnQuad* QuadLeftOf(const DrawnText& text) const;
};

}  // namespace host
