/*
 * Answers questions about a frame already read back into plain vectors: where a text stands,
 * whether a box is ticked, which quad precedes a label. Each query is a linear scan that changes
 * nothing, and the single-text searches return the earliest match in stored order. The check box
 * queries build on one another: the label's text gives the box, and the box gives the area in
 * which tick vertices are counted. Returned pointers point into the screen's own vectors, so they
 * last only while those stay unchanged.
 */
#include "DrawnScreen.h"

#include <cmath>

namespace host {

namespace {

bool InWindow(const std::string& actual, const std::string& wanted) {
    return wanted.empty() || actual == wanted;
}

}  // namespace

const DrawnText* DrawnScreen::FindText(const std::string& text, const std::string& window) const {
    for (const DrawnText& drawn : texts)
        if (drawn.text == text && InWindow(drawn.window, window)) return &drawn;
    return nullptr;
}

const DrawnText* DrawnScreen::FindTextStartingWith(const std::string& prefix,
                                                   const std::string& window) const {
    // A text shorter than the prefix never matches; an empty prefix matches the first text in the
    // window.
    for (const DrawnText& drawn : texts)
        if (drawn.text.compare(0, prefix.size(), prefix) == 0 && InWindow(drawn.window, window))
            return &drawn;
    return nullptr;
}

std::vector<const DrawnText*> DrawnScreen::TextsIn(const std::string& window) const {
    std::vector<const DrawnText*> found;
    for (const DrawnText& drawn : texts)
        if (InWindow(drawn.window, window)) found.push_back(&drawn);
    return found;
}

// Here an empty name is no wildcard: it must equal a stored name.
bool DrawnScreen::HasWindow(const std::string& window) const {
    for (const std::string& name : windows)
        if (name == window) return true;
    return false;
}

size_t DrawnScreen::CountVertices(const ScreenRect& area, ScreenColour colour,
                                  const std::string& window) const {
    size_t count = 0;
    for (const DrawnVertex& vertex : vertices) {
        if (vertex.colour != colour || !area.Contains(vertex.position)) continue;
        // The index is looked up only when a window is asked for, and must then be within
        // `windows`.
        if (!window.empty() && windows[vertex.windowIndex] != window) continue;
        ++count;
    }
    return count;
}

std::optional<ScreenRect> DrawnScreen::CheckBoxOf(const std::string& label,
                                                  const std::string& window) const {
    const DrawnText* text = FindText(label, window);
    if (text == nullptr) return std::nullopt;
    // A check box is a square one frame high, then the inner spacing, then its label, which sits
    // one frame padding below the square's top.
    const float side = style.fontSize + 2.0f * style.framePaddingY;
    // With font size 13, padding 3 and spacing 4, a label at (43, 103) gives side 19 and a box
    // from (20, 100) to (39, 119).
    const float right = text->rect.min.x - style.itemInnerSpacingX;
    const float top = text->rect.min.y - style.framePaddingY;
    return ScreenRect{{right - side, top}, {right, top + side}};
}

std::optional<bool> DrawnScreen::IsTicked(const std::string& label,
                                          const std::string& window) const {
    const std::optional<ScreenRect> box = CheckBoxOf(label, window);
    if (!box) return std::nullopt;
    const DrawnText* text = FindText(label, window);
    // The label's own window is used, not `window`, which may be empty and would let another
    // window's vertices count.
    return CountVertices(*box, style.checkMark, text->window) > 0;
}

const DrawnQuad* DrawnScreen::QuadLeftOf(const DrawnText& text) const {
    const DrawnQuad* best = nullptr;
    for (const DrawnQuad& quad : quads) {
        if (quad.window != text.window || quad.rect.max.x > text.rect.min.x) continue;
        // On the text's row: the quad spans the text's vertical middle.
        const float middle = text.rect.Centre().y;
        if (quad.rect.min.y > middle || quad.rect.max.y < middle) continue;
        // The rightmost right edge wins; on a tie the earlier quad stays.
        if (best == nullptr || quad.rect.max.x > best->rect.max.x) best = &quad;
    }
    return best;
}

}  // namespace host
