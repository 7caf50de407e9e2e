#pragma once
// A plain value description of one image: its size, a background and 2-D shapes drawn in order.
// Coordinates are pixels with the origin at the top-left corner and Y growing downwards, so a
// picture reads the same way as the PNG it becomes. Later primitives are painted over earlier ones.

#include <variant>
#include <vector>

namespace flitpost::render {

struct Point {
    float X = 0.0f;
    float Y = 0.0f;
};

// Colour components on a 0 to 255 scale, kept as floats like the host's colours; A is opacity.
struct Rgba {
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 255.0f;
};

// A straight stroke with square (butt) ends; a zero-length line draws nothing.
struct Line {
    Point From;
    Point To;
    Rgba Colour;
    float Width = 1.0f;
};

// Filled interior of a convex polygon given by its corners in either winding order.
struct FilledPolygon {
    std::vector<Point> Corners;
    Rgba Colour;
};

// A connected stroke through the points, with mitred joins so thick outlines have clean corners.
struct Polyline {
    std::vector<Point> Points;
    Rgba Colour;
    float Width = 1.0f;
    bool Closed = false;  // joins the last point back to the first
};

struct FilledCircle {
    Point Centre;
    float Radius = 0.0f;
    Rgba Colour;
};

using Primitive = std::variant<Line, FilledPolygon, Polyline, FilledCircle>;

struct Picture {
    int Width = 0;
    int Height = 0;
    Rgba Background{0.0f, 0.0f, 0.0f, 255.0f};
    std::vector<Primitive> Primitives;
};

}  // namespace flitpost::render
