#include "model/ExpectedOutline.h"

#include "model/GoalGeometry.h"
// One goal's outline as the camera must show it: world lines, cut to the view, projected, sized.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "host/view/Projection.h"
#include "model/Angles.h"
#include "model/ViewVolume.h"

namespace sim {

namespace {

// The thickness is measured over this many world units along the camera's up axis.
constexpr double kScaleProbe = 100.0;

Point3 ToPoint(const Vector& v) { return {v.X, v.Y, v.Z}; }
Vector ToVector(const Point3& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Pixels per world unit at `point`, measured upward unless the point 100 units up lies a unit or
// more beyond the top of the view, then downward.
float ScreenScaleAt(const host::PinholeProjection& projection, const ViewVolume& volume,
                    const Vector& point) {
    const Point3 p = ToPoint(point);
    const Point3 up = volume.up();
    const Point3 above{p.x + up.x * kScaleProbe, p.y + up.y * kScaleProbe, p.z + up.z * kScaleProbe};
    const Point3 below{p.x - up.x * kScaleProbe, p.y - up.y * kScaleProbe, p.z - up.z * kScaleProbe};
    const Point3 probe = volume.top().Distance(above) + 1.0 > 0.0 ? above : below;
    const Vector2F a = projection.Project(point);
    const Vector2F b = projection.Project(ToVector(probe));
    const double scale = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y) / kScaleProbe;
    return static_cast<float>(scale > 0.0 ? scale : 0.0);
}

// ---- How far a game's width may lie from the one measured here ----------------------------------
//
// The game measures the same way in single precision. Its two projections come from the host's
// projection, computed in double and rounded once, as here; the point is the same float point.
// What differs is the probe point 100 units along the camera's up axis:
//   - the game's up axis comes from its own float rotation of the Rotator: each component within
//     kUpAxisError of the exact one (ViewVolume.h);
//   - it multiplies by 100 (half an ulp of 100) and adds the point in float (half an ulp of each
//     coordinate); here the exact sum is rounded once (another half ulp): so each coordinate of the
//     probe point may differ by 100 kUpAxisError + ulp(100)/2 + ulp(coordinate);
//   - the host's projection moves by at most J = f / d * sqrt(1 + t^2) pixels per unit the probe
//     point moves (f the focal length in pixels, d the probe's depth, t its distance from the
//     view's centre in focal lengths), then rounds to float (an ulp of each screen coordinate);
//   - the game subtracts, squares, adds, takes the root and divides by 100 in float: at most four
//     roundings of the result, and one more when it multiplies by the line width; here one.
// Far off the view's axis (t large, as for the unclipped end of a line that passes beside the
// camera) J is many times the scale itself, which is why no fixed share of the width can hold.
constexpr double kUpAxisError = kAxisComponentError;
constexpr double kHalfEpsilon = 1.0 / (1 << 24);

double Ulp(double value) {
    const float magnitude = static_cast<float>(std::fabs(value));
    return static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude);
}

struct WidthMeasure {
    double scale = 0.0;       // pixels per unit, as ScreenScaleAt
    double bound = 0.0;       // pixels per unit the game's scale may lie from it
    double otherScale = 0.0;  // above 0: measured the other way, which the game may take
};

// How many pixels the projection of `point` (at `screen`) can move per world unit it moves:
// f / d * sqrt(1 + t^2), f the focal length in pixels, d the point's depth, t its distance from
// the view's centre in focal lengths.
double PixelsPerUnitBound(const host::PinholeProjection& projection, const host::CameraPose& camera, Vector2 canvas,
                          const Vector& point, const Vector2F& screen) {
    const double focal = 0.5 * canvas.X / std::tan(0.5 * camera.fovDegrees * kPi / 180.0);
    const double depth = std::fabs(projection.Depth(point));
    const double off = std::hypot(double(screen.X) - 0.5 * canvas.X, double(screen.Y) - 0.5 * canvas.Y) / focal;
    return depth > 0.0 ? focal / depth * std::sqrt(1.0 + off * off) : std::numeric_limits<double>::infinity();
}

double ProbeBound(const host::PinholeProjection& projection, const host::CameraPose& camera, Vector2 canvas,
                  const Point3& probe, const Vector2F& a, const Vector2F& b) {
    const double moved = std::sqrt(3.0) * (kScaleProbe * kUpAxisError + Ulp(kScaleProbe) / 2.0 +
                                           std::max({Ulp(probe.x), Ulp(probe.y), Ulp(probe.z)}));
    const double perUnit = PixelsPerUnitBound(projection, camera, canvas, ToVector(probe), b);
    const double pixels = perUnit * moved + Ulp(b.X) + Ulp(b.Y) + Ulp(a.X) + Ulp(a.Y);
    const double scale = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y) / kScaleProbe;
    return pixels / kScaleProbe + 6.0 * kHalfEpsilon * scale;
}

WidthMeasure MeasureWidthScale(const host::PinholeProjection& projection, const ViewVolume& volume,
                               const host::CameraPose& camera, Vector2 canvas, const Vector& point) {
    const Point3 p = ToPoint(point);
    const Point3 up = volume.up();
    const Point3 above{p.x + up.x * kScaleProbe, p.y + up.y * kScaleProbe, p.z + up.z * kScaleProbe};
    const Point3 below{p.x - up.x * kScaleProbe, p.y - up.y * kScaleProbe, p.z - up.z * kScaleProbe};
    const double decision = volume.top().Distance(above) + 1.0;
    const Vector2F a = projection.Project(point);
    auto measure = [&](const Point3& probe, double& bound) {
        const Vector2F b = projection.Project(ToVector(probe));
        bound = ProbeBound(projection, camera, canvas, probe, a, b);
        return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y) / kScaleProbe;
    };
    WidthMeasure result;
    const bool upward = decision > 0.0;
    result.scale = measure(upward ? above : below, result.bound);
    // The game's top plane and its probe point are its own float ones: its distance of the point
    // above may lie off this one by the probe point's error plus a float rounding of each of the
    // plane's terms (each at most the size of the camera's or the point's coordinates).
    const double magnitude = std::max({std::fabs(above.x), std::fabs(above.y), std::fabs(above.z)}) +
                             std::max({std::fabs(camera.location.X), std::fabs(camera.location.Y),
                                       std::fabs(camera.location.Z)});
    const double decisionError = std::sqrt(3.0) * (kScaleProbe * kUpAxisError + Ulp(magnitude)) +
                                 8.0 * (kUpAxisError + kHalfEpsilon) * magnitude;
    if (std::fabs(decision) <= decisionError) {
        double otherBound = 0.0;
        result.otherScale = measure(upward ? below : above, otherBound);
        result.bound = std::max(result.bound, otherBound);
    }
    return result;
}

}  // namespace

int SliceLineCount(int numSlices) { return numSlices - 1 > 0 ? numSlices - 1 : 0; }

std::vector<ExpectedLine> ExpectedOutline(const GoalOnWall& goal, const OutlineSettings& settings,
                                          const host::CameraPose& camera, Vector2 canvas) {
    const host::PinholeProjection projection(camera, canvas);
    const ViewVolume volume(camera, canvas);
    // The wall's distance is negated as an integer, then turned into a float.
    const std::int64_t wall = EndSign(goal.end) * std::int64_t{settings.backWall};
    const float y = static_cast<float>(wall);
    const float x = static_cast<float>(goal.x);
    const float z = static_cast<float>(goal.z);
    const float x0 = x - kRelocatedHalfWidth, x1 = x + kRelocatedHalfWidth;
    const float zTop = z + kRelocatedHalfHeight, zBottom = z - kRelocatedHalfHeight;

    std::vector<ExpectedLine> lines;
    auto add = [&](OutlinePart part, int slice, float sliceZ, Vector from, Vector to) {
        ExpectedLine line;
        line.end = goal.end;
        line.part = part;
        line.slice = slice;
        line.sliceZ = sliceZ;
        // Sized at the line's own first end, before any cut.
        line.width = ScreenScaleAt(projection, volume, from) * static_cast<float>(settings.lineWidth);
        const WidthMeasure measured = MeasureWidthScale(projection, volume, camera, canvas, from);
        // The variable takes any whole number: a width of 0 or below is asked for as it stands, and
        // the error scales with its size.
        line.widthTolerance = static_cast<float>(measured.bound * std::abs(settings.lineWidth) + Ulp(line.width));
        line.otherWidth = static_cast<float>(measured.otherScale * settings.lineWidth);
        line.color = settings.color;
        ClipDetail clipped;
        const std::optional<WorldSegment> seen = volume.Clip({ToPoint(from), ToPoint(to)}, clipped);
        line.fragile = clipped.fragile;
        if (!seen) return;
        line.start = projection.Project(ToVector(seen->start));
        line.stop = projection.Project(ToVector(seen->end));
        // A point a world unit beyond a plane of the view projects at most J = f/d sqrt(1 + t^2)
        // pixels beyond that plane's edge (its nearest point on the plane is a unit away and projects
        // onto the edge), the most a unit can move a projection there: toward the view's corners J
        // grows to half again the scale across the view's middle. The game's own crossing may lie
        // further along the line where its plane is ill-conditioned (CutEnd::shift).
        const auto slackAt = [&](const Point3& cut, const CutEnd& from, const Vector2F& screen) {
            if (from.plane < 0) return 0.0f;
            const double units = std::max(static_cast<double>(kCutSlackUnits), 1.0 + from.shift);
            return static_cast<float>(units * PixelsPerUnitBound(projection, camera, canvas, ToVector(cut), screen));
        };
        line.startSlack = slackAt(seen->start, clipped.start, line.start);
        line.stopSlack = slackAt(seen->end, clipped.end, line.stop);
        if (part == OutlinePart::Slice) {
            // The height is a running sum in float: each of its `slice` additions rounds by at most
            // half an ulp of the sum, which stays below the top's. A game that sums in another order
            // lands within that; in pixels, at most J = f/d sqrt(1 + t^2) per unit at the end, and an
            // ulp of each screen coordinate for the projection's rounding.
            const double heightError = slice * Ulp(zTop) / 2.0;
            line.startAllowance = static_cast<float>(heightError * PixelsPerUnitBound(projection, camera, canvas, from, line.start) +
                                                     Ulp(line.start.X) + Ulp(line.start.Y));
            line.stopAllowance = static_cast<float>(heightError * PixelsPerUnitBound(projection, camera, canvas, to, line.stop) +
                                                    Ulp(line.stop.X) + Ulp(line.stop.Y));
        }
        lines.push_back(line);
    };
    add(OutlinePart::TopSide, 0, 0.0f, {x0, y, zTop}, {x1, y, zTop});
    add(OutlinePart::HighXSide, 0, 0.0f, {x1, y, zTop}, {x1, y, zBottom});
    add(OutlinePart::BottomSide, 0, 0.0f, {x1, y, zBottom}, {x0, y, zBottom});
    add(OutlinePart::LowXSide, 0, 0.0f, {x0, y, zBottom}, {x0, y, zTop});

    const int count = SliceLineCount(settings.numSlices);
    if (count > 0) {
        const float step = (zTop - zBottom) / static_cast<float>(settings.numSlices);
        // Each height is the previous one plus a step, as the game accumulates it.
        float sliceZ = zBottom + step;
        for (int slice = 1; slice <= count; ++slice) {
            add(OutlinePart::Slice, slice, sliceZ, {x0, y, sliceZ}, {x1, y, sliceZ});
            sliceZ += step;
        }
    }
    return lines;
}


std::string PartName(OutlinePart part, int slice, int sliceLines) {
    switch (part) {
        case OutlinePart::TopSide: return "top side";
        case OutlinePart::HighXSide: return "high-X side";
        case OutlinePart::BottomSide: return "bottom side";
        case OutlinePart::LowXSide: return "low-X side";
        case OutlinePart::Slice:
            return "slice line " + std::to_string(slice) + " of " + std::to_string(sliceLines);
    }
    return "?";
}

}  // namespace sim
