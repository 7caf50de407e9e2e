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

float ScreenDistance(Vector2F a, Vector2F b) { return std::hypot(a.X - b.X, a.Y - b.Y); }
double LargestOf(const Point3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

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

// The most pixels a unit can move a projection anywhere on the segment from `a` to `b` (both in
// front of the camera): J = f/d sqrt(1 + t^2) = f |p - c| / d^2 at a point p of depth d, c the
// camera, so at most f times the larger distance from the camera (convex along the segment) over
// the smaller depth (linear along it) squared. Infinite when the segment reaches the camera's plane.
double SegmentPixelsPerUnit(const host::CameraPose& camera, Vector2 canvas, const Point3& a, const Point3& b) {
    const double focal = 0.5 * canvas.X / std::tan(0.5 * camera.fovDegrees * kPi / 180.0);
    const host::Axes3 axes = host::CameraAxesOf(camera.rotation);
    const Point3 c{camera.location.X, camera.location.Y, camera.location.Z};
    auto depth = [&](const Point3& p) {
        return (p.x - c.x) * axes.forward[0] + (p.y - c.y) * axes.forward[1] + (p.z - c.z) * axes.forward[2];
    };
    auto reach = [&](const Point3& p) { return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z)); };
    const double least = std::min(depth(a), depth(b));
    if (!(least > 0.0)) return std::numeric_limits<double>::infinity();
    return focal * std::max(reach(a), reach(b)) / (least * least);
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

// numSlices - 1 > 0, without taking 1 from the lowest int.
int SliceLineCount(int numSlices) { return numSlices > 1 ? numSlices - 1 : 0; }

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
        // the error scales with its size (taken in double: the lowest int has no int size).
        line.widthTolerance =
            static_cast<float>(measured.bound * std::fabs(static_cast<double>(settings.lineWidth)) + Ulp(line.width));
        line.otherWidth = static_cast<float>(measured.otherScale * settings.lineWidth);
        line.widthJudged = !(measured.bound > 0.5 * measured.scale);
        line.color = settings.color;
        // The height is a running sum in float: each of its `slice` additions rounds by at most half
        // an ulp of the sum, which stays below the top's. A game that sums in another order lands
        // within that of the model's height: the line's own error, in world units.
        const double lineError = part == OutlinePart::Slice ? slice * Ulp(zTop) / 2.0 : 0.0;
        const WorldSegment world{ToPoint(from), ToPoint(to)};
        const ClipOutcomes outcomes = volume.Outcomes(world, lineError);
        if (outcomes.drawn.empty()) return;
        line.fragile = outcomes.nothing;
        // An end the view does not cut is the host's projection of the game's own point: exact for
        // a side (whole numbers); for a slice line its height's error, at most J = f/d sqrt(1 + t^2)
        // pixels per unit there, and an ulp of each screen coordinate for the projection's rounding.
        const auto ownEnd = [&](const Vector& point) {
            EndRange end;
            end.at = end.from = end.to = projection.Project(point);
            if (lineError > 0.0)
                end.within = static_cast<float>(lineError * PixelsPerUnitBound(projection, camera, canvas, point, end.at) +
                                                Ulp(end.at.X) + Ulp(end.at.Y));
            return end;
        };
        // An end cut to the view lies on the stretch of the line where a game's crossing may fall
        // (CutRange): its projection is the stretch between the projections of its two ends, and the
        // crossing's distance off the line, with the rounding of the stretch's ends to float, moves
        // the drawn end at most J = f |p - c| / d^2 pixels per unit anywhere on it; the host rounds
        // both projections to float (half an ulp of each coordinate each).
        const auto cutEnd = [&](const CutRange& range) {
            const Point3 low = PointAlong(world, range.low), high = PointAlong(world, range.high);
            EndRange end;
            end.at = projection.Project(ToVector(PointAlong(world, range.at)));
            end.from = projection.Project(ToVector(low));
            end.to = projection.Project(ToVector(high));
            const double toFloat = std::sqrt(3.0) / 2.0 * std::max(Ulp(LargestOf(low)), Ulp(LargestOf(high)));
            const double screenUlps = std::max(Ulp(end.from.X), Ulp(end.to.X)) + std::max(Ulp(end.from.Y), Ulp(end.to.Y));
            end.within = static_cast<float>(SegmentPixelsPerUnit(camera, canvas, low, high) * (range.across + toFloat) +
                                            screenUlps);
            return end;
        };
        for (const ClipOutcome& outcome : outcomes.drawn)
            line.outcomes.push_back({outcome.start.plane < 0 ? ownEnd(from) : cutEnd(outcome.start),
                                     outcome.end.plane < 0 ? ownEnd(to) : cutEnd(outcome.end)});
        const size_t own = outcomes.nominal >= 0 ? static_cast<size_t>(outcomes.nominal) : 0;
        const ClipOutcome& cut = outcomes.drawn[own];
        const LineOutcome& shown = line.outcomes[own];
        line.start = shown.start.at;
        line.stop = shown.stop.at;
        // The radius about the model's own point that holds its whole range.
        const auto radius = [](const EndRange& end) {
            return std::max(ScreenDistance(end.at, end.from), ScreenDistance(end.at, end.to)) + end.within;
        };
        line.startSlack = cut.start.plane >= 0 ? radius(shown.start) : 0.0f;
        line.stopSlack = cut.end.plane >= 0 ? radius(shown.stop) : 0.0f;
        line.startAllowance = cut.start.plane < 0 ? shown.start.within : 0.0f;
        line.stopAllowance = cut.end.plane < 0 ? shown.stop.within : 0.0f;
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
