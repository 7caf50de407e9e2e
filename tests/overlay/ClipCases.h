#pragma once
// Lines against the reference view (camera at the origin looking along +X, field of view 90,
// canvas 1920 x 1080, near 50, far 20000; the left and right planes are y = -x and y = x, the top
// and bottom z = +-0.5625 x), with the part of each that the clipper draws. Shared by the clipper's
// own tests and the check that the overlay pass clips exactly as the reference pass does.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "quorvel/ValueTypes.h"

struct ClipCase {
    std::string name;
    friend void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }
    Vector start;
    Vector end;
    // The world ends of the drawn part, or nothing drawn.
    std::optional<std::pair<Vector, Vector>> drawn;
    float tolerancePixels = 1e-3f;
};

inline const std::vector<ClipCase>& ReferenceViewClipCases() {
    using Ends = std::pair<Vector, Vector>;
    static const std::vector<ClipCase> cases = {
        ClipCase{"BothEndsInside",
                 {1000, -100, 0},
                 {1000, 100, 50},
                 Ends{{1000, -100, 0}, {1000, 100, 50}}},
        ClipCase{"Leaving", {1000, 0, 0}, {1000, 2000, 0}, Ends{{1000, 0, 0}, {1000, 1000, 0}}},
        ClipCase{"Entering", {1000, -2000, 0}, {1000, 0, 0}, Ends{{1000, -1000, 0}, {1000, 0, 0}}},
        ClipCase{"PassingThroughSideToSide",
                 {1000, -2000, 0},
                 {1000, 2000, 0},
                 Ends{{1000, -1000, 0}, {1000, 1000, 0}}},
        // Each end goes to the crossing nearer to it, not to the first listed plane.
        ClipCase{"PassingThroughTheOtherWay",
                 {1000, 2000, 0},
                 {1000, -2000, 0},
                 Ends{{1000, 1000, 0}, {1000, -1000, 0}}},
        ClipCase{
            "PassingThroughNearAndFar", {0, 0, 0}, {30000, 0, 0}, Ends{{50, 0, 0}, {20000, 0, 0}}},
        // Its side crossings lie above the view.
        ClipCase{"MissingAboveTheView", {1000, -3000, 2000}, {1000, 3000, 2000}, std::nullopt},
        // Half a unit outside the near plane, it crosses only the left plane on the view's
        // surface: one listed plane with both ends outside draws nothing.
        ClipCase{"TouchingAtOnePoint", {49.5f, -60, 0}, {49.5f, -40, 0}, std::nullopt},
        // Through the top-left edge at (100, -100, 56.25), then on through the far plane: top (0),
        // left (2) and far (5) are listed and only the first two count. The top and left
        // crossings differ by 0.0013 units (0.015 px). From the far end both are 21260.291 away
        // in single precision, and the tie goes to the left plane's crossing; the start is
        // nearer to it anyway. So the drawn line is the left crossing alone.
        ClipCase{"EqualDistanceTieGoesToTheHigherIndexedPlane",
                 {0, -120, 86.25f},
                 {20100, 3900, -5943.75f},
                 Ends{{100, -100, 56.25f}, {100, -100, 56.25f}},
                 1e-4f},
        // Nearly the same line the other way, its far end moved so that now the start is
        // equally far from both crossings in single precision (reversed, the crossings are
        // computed from the other end and the first line's tie falls apart). The start's tie
        // goes to the left plane's crossing; the end is nearer the top plane's. The two differ
        // by 0.002 units, 0.02 px here.
        ClipCase{"EqualDistanceTieAtTheStartGoesToTheHigherIndexedPlane",
                 {20080, 3900, -5941},
                 {0, -120, 86.25f},
                 Ends{{99.984375f, -99.9831543f, 56.2382812f}, {99.9824219f, -99.9833984f, 56.2387695f}},
                 1e-4f}};
    return cases;
}
