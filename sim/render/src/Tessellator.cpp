#include "Tessellator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace flitpost::render {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sharper turns than this (mitre longer than 4 stroke widths, about 29 degrees) get plain ends
// instead of a spike, the same limit SVG uses by default.
constexpr float kMiterLimit = 4.0f;
constexpr float kTiny = 1e-6f;

struct Vec {
    float X;
    float Y;
};
Vec operator+(Vec a, Vec b) { return {a.X + b.X, a.Y + b.Y}; }
Vec operator-(Vec a, Vec b) { return {a.X - b.X, a.Y - b.Y}; }
Vec operator*(Vec a, float s) { return {a.X * s, a.Y * s}; }
float Dot(Vec a, Vec b) { return a.X * b.X + a.Y * b.Y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec ToVec(Point p) { return {p.X, p.Y}; }
// A quarter turn of a unit direction: the stroke's sideways offset.
Vec Perpendicular(Vec a) { return {-a.Y, a.X}; }
Vec Normalised(Vec a) { return a * (1.0f / Length(a)); }

struct Shade {
    float R;
    float G;
    float B;
    float A;
};

float Unit(float component) { return std::clamp(component / 255.0f, 0.0f, 1.0f); }
Shade ToShade(const Rgba& c) { return {Unit(c.R), Unit(c.G), Unit(c.B), Unit(c.A)}; }

class TriangleSink {
public:
    explicit TriangleSink(std::vector<ColouredVertex>& out) : out_(out) {}

    void Triangle(Vec a, Vec b, Vec c, Shade s) {
        for (Vec v : {a, b, c}) out_.push_back({v.X, v.Y, s.R, s.G, s.B, s.A});
    }
    // Corners in order around the edge.
    void Quad(Vec a, Vec b, Vec c, Vec d, Shade s) {
        Triangle(a, b, c, s);
        Triangle(a, c, d, s);
    }

private:
    std::vector<ColouredVertex>& out_;
};

void Add(TriangleSink& sink, const Line& line) {
    const Vec from = ToVec(line.From);
    const Vec to = ToVec(line.To);
    const float length = Length(to - from);
    if (length < kTiny || line.Width <= 0.0f) return;
    const Vec side = Perpendicular((to - from) * (1.0f / length)) * (line.Width * 0.5f);
    sink.Quad(from + side, to + side, to - side, from - side, ToShade(line.Colour));
}

void Add(TriangleSink& sink, const FilledPolygon& polygon) {
    const auto& corners = polygon.Corners;
    if (corners.size() < 3) return;
    const Shade shade = ToShade(polygon.Colour);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        sink.Triangle(ToVec(corners[0]), ToVec(corners[i]), ToVec(corners[i + 1]), shade);
}

void Add(TriangleSink& sink, const FilledCircle& circle) {
    if (circle.Radius <= 0.0f) return;
    const Vec centre = ToVec(circle.Centre);
    const int segments = CircleSegmentCount(circle.Radius);
    const Shade shade = ToShade(circle.Colour);
    auto rim = [&](int k) {
        const float angle = 2.0f * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
        return centre + Vec{std::cos(angle), std::sin(angle)} * circle.Radius;
    };
    for (int k = 0; k < segments; ++k) sink.Triangle(centre, rim(k), rim(k + 1), shade);
}

// Offset from a join point to the outer edge of the stroke when both segments meet on a mitre,
// or nothing when the turn is too sharp (or reverses) and each segment should end square.
std::optional<Vec> MitreOffset(Vec before, Vec at, Vec after, float halfWidth) {
    const Vec normalIn = Perpendicular(Normalised(at - before));
    const Vec normalOut = Perpendicular(Normalised(after - at));
    const Vec sum = normalIn + normalOut;
    if (Length(sum) < kTiny) return std::nullopt;
    const Vec bisector = Normalised(sum);
    const float cosHalfTurn = Dot(bisector, normalIn);
    if (cosHalfTurn < 1.0f / kMiterLimit) return std::nullopt;
    return bisector * (halfWidth / cosHalfTurn);
}

void Add(TriangleSink& sink, const Polyline& polyline) {
    if (polyline.Width <= 0.0f) return;
    // Repeated points have no direction and would poison the join maths.
    std::vector<Vec> points;
    for (const Point& p : polyline.Points)
        if (points.empty() || Length(ToVec(p) - points.back()) >= kTiny) points.push_back(ToVec(p));
    if (polyline.Closed && points.size() > 1 && Length(points.front() - points.back()) < kTiny) points.pop_back();
    if (points.size() < 2) return;
    const bool closed = polyline.Closed && points.size() >= 3;

    const std::size_t count = points.size();
    const float halfWidth = polyline.Width * 0.5f;
    std::vector<std::optional<Vec>> mitres(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool isJoin = closed || (i > 0 && i + 1 < count);
        if (isJoin)
            mitres[i] = MitreOffset(points[(i + count - 1) % count], points[i], points[(i + 1) % count], halfWidth);
    }

    const Shade shade = ToShade(polyline.Colour);
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t a = s;
        const std::size_t b = (s + 1) % count;
        const Vec side = Perpendicular(Normalised(points[b] - points[a])) * halfWidth;
        const Vec startSide = mitres[a].value_or(side);
        const Vec endSide = mitres[b].value_or(side);
        sink.Quad(points[a] + startSide, points[b] + endSide, points[b] - endSide, points[a] - startSide, shade);
    }
}

}  // namespace

int CircleSegmentCount(float radius) {
    constexpr float kMaxEdgeError = 0.25f;
    if (radius <= kMaxEdgeError) return 8;
    const float segments = kPi / std::acos(1.0f - kMaxEdgeError / radius);
    return std::clamp(static_cast<int>(std::ceil(segments)), 8, 1024);
}

std::vector<ColouredVertex> Tessellate(const std::vector<Primitive>& primitives) {
    std::vector<ColouredVertex> vertices;
    TriangleSink sink(vertices);
    for (const Primitive& primitive : primitives) {
        // One Add overload per primitive kind: a new kind without one fails to compile here.
        std::visit([&sink](const auto& shape) { Add(sink, shape); }, primitive);
    }
    return vertices;
}

}  // namespace flitpost::render
