/*
 * Translates a picture's shapes into Dear ImGui draw calls. The background rectangle goes in first
 * and the primitives follow in list order, so later shapes cover earlier ones. Coordinates pass
 * through unchanged, which puts the picture's origin at the draw list's own (0, 0).
 */
#include "window/DrawListPainter.h"

#include <imgui.h>

#include <type_traits>
#include <variant>
#include <vector>

namespace sim::window {

namespace {

using namespace flitpost::render;

ImU32 Packed(const Rgba& c) {
    // Clamping comes before the cast, so no channel spills into its neighbour when packed. Adding
    // 0.5 rounds to nearest: 127.4 gives 127 and 127.6 gives 128.
    auto channel = [](float v) { return static_cast<int>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v + 0.5f); };
    return IM_COL32(channel(c.R), channel(c.G), channel(c.B), channel(c.A));
}

std::vector<ImVec2> Points(const std::vector<Point>& points) {
    std::vector<ImVec2> out;
    out.reserve(points.size());
    for (const Point& p : points) out.emplace_back(p.X, p.Y);
    return out;
}

}  // namespace

void PaintPicture(const Picture& picture, ImDrawList& drawList) {
    drawList.AddRectFilled(ImVec2(0.0f, 0.0f),
                           ImVec2(static_cast<float>(picture.Width), static_cast<float>(picture.Height)),
                           Packed(picture.Background));
    for (const Primitive& primitive : picture.Primitives) {
        std::visit(
            [&drawList](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, Line>) {
                    drawList.AddLine(ImVec2(shape.From.X, shape.From.Y), ImVec2(shape.To.X, shape.To.Y),
                                     Packed(shape.Colour), shape.Width);
                } else if constexpr (std::is_same_v<Shape, FilledPolygon>) {
                    // Dear ImGui fills this as a convex shape, so the corners must form a convex
                    // outline in order.
                    const std::vector<ImVec2> corners = Points(shape.Corners);
                    drawList.AddConvexPolyFilled(corners.data(), static_cast<int>(corners.size()),
                                                 Packed(shape.Colour));
                } else if constexpr (std::is_same_v<Shape, Polyline>) {
                    const std::vector<ImVec2> points = Points(shape.Points);
                    drawList.AddPolyline(points.data(), static_cast<int>(points.size()), Packed(shape.Colour),
                                         shape.Closed ? ImDrawFlags_Closed : ImDrawFlags_None, shape.Width);
                } else {
                    // This last branch takes whatever the tests above did not, so a new primitive
                    // type needs its own branch unless it has Centre, Radius and Colour.
                    drawList.AddCircleFilled(ImVec2(shape.Centre.X, shape.Centre.Y), shape.Radius,
                                             Packed(shape.Colour));
                }
            },
            primitive);
    }
}

}  // namespace sim::window
