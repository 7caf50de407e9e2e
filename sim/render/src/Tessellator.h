#pragma once
// Turns a picture's primitives into one triangle list, so the whole picture is a single draw
// call that keeps the painting order. Lines become quads because core-profile OpenGL has no
// wide lines.

#include <vector>

#include "flitpost/render/Picture.h"

namespace flitpost::render {

// Position in picture pixels (Y down); colour with 0..1 components, ready for the shader.
struct ColouredVertex {
    float X;
    float Y;
    float R;
    float G;
    float B;
    float A;
};

// Every three vertices form one triangle. Degenerate primitives (zero-length lines, polygons
// with fewer than three corners, circles without radius) contribute nothing.
std::vector<ColouredVertex> Tessellate(const std::vector<Primitive>& primitives);

// Enough fan segments that a circle's edge strays at most a quarter pixel from the true circle.
int CircleSegmentCount(float radius);

}  // namespace flitpost::render
