#include "model/ViewVolume.h"
// The overlay's view volume and its line clipping, from the camera the host projects with.

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/view/Projection.h"
#include "model/Angles.h"

namespace sim {

namespace {

// How far from the line through a segment a point may lie and still count as on it: the sine of
// the angle between the segment and the way to the point.
constexpr double kOnSegmentSine = 0.001;

// Single precision's unit roundoff, 2^-24: one rounding moves a value by at most that share of it.
constexpr double kFloatRounding = 1.0 / (1 << 24);
// Roundings counted in a game's corner (its centre, the half width and height, their sums) and in
// a signed distance (the plane's offset and the distance itself, each a sum of three products).
constexpr double kCornerRoundings = 10.0;
constexpr double kDistanceRoundings = 5.0;

Point3 Add(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 Scale(const Point3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point3& a) { return std::sqrt(Dot(a, a)); }
Point3 Unit(const Point3& a) { return Scale(a, 1.0 / Length(a)); }
Point3 FromArray(const double v[3]) { return {v[0], v[1], v[2]}; }

// The plane through three points, its normal (p0 - p1) × (p2 - p1).
ViewPlane PlaneThrough(const Point3& p0, const Point3& p1, const Point3& p2) {
    const Point3 normal = Unit(Cross(Sub(p0, p1), Sub(p2, p1)));
    return {normal, -Dot(normal, p1)};
}

bool Crosses(const ViewPlane& plane, const WorldSegment& line) {
    const double k = Dot(Unit(plane.normal), Unit(Sub(line.end, line.start)));
    return !(k == 0.0);  // NaN (a zero-length segment) crosses
}

Point3 Crossing(const ViewPlane& plane, const WorldSegment& line) {
    const Point3 direction = Unit(Sub(line.end, line.start));
    const double s = plane.Distance(line.start);
    const double k = Dot(plane.normal, direction);
    return Sub(line.start, Scale(direction, s / k));
}

bool OnSegment(const WorldSegment& line, const Point3& p) {
    const Point3 toStart = Unit(Sub(line.start, p));
    const Point3 along = Sub(line.end, line.start);
    if (Length(Cross(Unit(along), toStart)) > kOnSegmentSine) return false;
    const double t = Dot(Sub(p, line.start), along) / Dot(along, along);
    return !(t < 0.0 || t > 1.0);
}

}  // namespace

ViewVolume::ViewVolume(const host::CameraPose& pose, Vector2 canvas) {
    const host::Axes3 axes = host::CameraAxesOf(pose.rotation);
    const Point3 forward = Unit(FromArray(axes.forward));
    const Point3 right = Unit(FromArray(axes.right));
    up_ = Unit(FromArray(axes.up));
    location_ = {pose.location.X, pose.location.Y, pose.location.Z};
    const Point3& location = location_;

    const double aspect = static_cast<double>(canvas.X) / static_cast<double>(canvas.Y);
    const double widthPerDistance = 2.0 * std::tan(pose.fovDegrees * 0.5 * kPi / 180.0);
    struct Rectangle {
        Point3 topLeft, topRight, bottomRight, bottomLeft;
    };
    auto rectangleAt = [&](double distance) {
        const double width = widthPerDistance * distance;
        const double height = width / aspect;
        const Point3 centre = Add(location, Scale(forward, distance));
        const Point3 u = Scale(up_, height * 0.5);
        const Point3 r = Scale(right, width * 0.5);
        return Rectangle{Sub(Add(centre, u), r), Add(Add(centre, u), r), Add(Sub(centre, u), r),
                         Sub(Sub(centre, u), r)};
    };
    const Rectangle far = rectangleAt(kViewFarDistance);
    const Rectangle near = rectangleAt(kViewNearDistance);
    // Point orders chosen so that every normal points into the volume.
    corners_ = {{
        {far.topLeft, far.topRight, near.topLeft},              // top
        {far.bottomRight, far.bottomLeft, near.bottomRight},    // bottom
        {far.topLeft, near.topLeft, far.bottomLeft},            // left
        {near.topRight, far.topRight, near.bottomRight},        // right
        {near.topLeft, near.topRight, near.bottomLeft},         // near
        {far.topRight, far.topLeft, far.bottomRight},           // far
    }};
    for (size_t i = 0; i < planes_.size(); ++i) {
        PlaneCorners& c = corners_[i];
        planes_[i] = PlaneThrough(c.corner0, c.pivot, c.corner2);
        // Each component of the game's cross product a x b is two rounded products and a rounded
        // difference, off by up to 2u|a||b| + u|a x b|; a and b are rounded differences (u each).
        // Over |a x b| that is the normal's tilt: (2 sqrt(3) + 2) u k + u, k = |a||b| / |a x b|,
        // and the division by its length rounds each component once more.
        const Point3 a = Sub(c.corner0, c.pivot), b = Sub(c.corner2, c.pivot);
        const double conditioning = Length(a) * Length(b) / Length(Cross(a, b));
        c.tilt = ((2.0 * std::sqrt(3.0) + 2.0) * conditioning + 2.0) * kFloatRounding;
    }
}

double ViewVolume::CornerError(const Point3& corner) const {
    // location + forward d + up h/2 +- right w/2: a few roundings of sums no larger than the
    // location's size plus the corner's distance from it (widths and heights carry the field of
    // view's tangent, its own few roundings, in the same sums); the axes' own errors move the corner
    // by its distance times theirs.
    const double reach = Length(Sub(corner, location_));
    return kCornerRoundings * kFloatRounding * (Length(location_) + reach) + std::sqrt(3.0) * kAxisComponentError * reach;
}

double ViewVolume::DecisionError(int plane, const Point3& p) const {
    const PlaneCorners& c = corners_[static_cast<size_t>(plane)];
    // The plane moved by its corners' errors moves at p by each error times p's weight against that
    // corner: p's affine coordinates in the plane of the three (of p's foot on it).
    const Point3 a = Sub(c.corner0, c.pivot), b = Sub(c.corner2, c.pivot), r = Sub(p, c.pivot);
    const double aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b), ra = Dot(r, a), rb = Dot(r, b);
    const double determinant = aa * bb - ab * ab;
    const double weight0 = (ra * bb - rb * ab) / determinant;
    const double weight2 = (rb * aa - ra * ab) / determinant;
    const double weightPivot = 1.0 - weight0 - weight2;
    const double corners = std::fabs(weight0) * CornerError(c.corner0) + std::fabs(weightPivot) * CornerError(c.pivot) +
                           std::fabs(weight2) * CornerError(c.corner2);
    // The tilt turns the plane about its pivot; the offset -n.pivot and the distance n.p + w are
    // sums of three products, rounded a few times each.
    return corners + c.tilt * Length(r) + kDistanceRoundings * kFloatRounding * (Length(p) + Length(c.pivot));
}

bool ViewVolume::Contains(const Point3& p, double margin) const {
    for (const ViewPlane& plane : planes_)
        if (plane.Distance(p) + margin <= 0.0) return false;
    return true;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line) const {
    ClipDetail detail;
    return Clip(line, detail);
}

bool ViewVolume::NearAPlane(const Point3& p, double margin) const {
    for (size_t i = 0; i < planes_.size(); ++i)
        if (std::fabs(planes_[i].Distance(p) + margin) < std::max(kFragileDistance, DecisionError(static_cast<int>(i), p)))
            return true;
    return false;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line, ClipDetail& detail) const {
    detail = ClipDetail{};
    const bool startInside = Contains(line.start, 0.0);
    const bool endInside = Contains(line.end, 0.0);
    detail.fragile = NearAPlane(line.start, 0.0) || NearAPlane(line.end, 0.0);
    if (startInside && endInside) return line;

    // Crossings on the segment and on the volume's surface, in plane order.
    struct Found {
        Point3 point;
        CutEnd from;
    };
    std::vector<Found> crossings;
    const Point3 direction = Unit(Sub(line.end, line.start));
    for (size_t i = 0; i < planes_.size(); ++i) {
        const ViewPlane& plane = planes_[i];
        if (!Crosses(plane, line)) continue;
        const Point3 crossing = Crossing(plane, line);
        const double along = std::fabs(Dot(Unit(plane.normal), direction));
        // A game's crossing lies where its own plane meets the line: off along the line by the
        // plane's error over the cosine, which moves every other plane's distance by that times
        // its own cosine with the line.
        const double shift = DecisionError(static_cast<int>(i), crossing) / along;
        // Deciding the one-unit margin: the plane itself at 0, the others at about 1.
        bool nearMargin = false;
        for (size_t j = 0; j < planes_.size(); ++j) {
            if (j == i) continue;
            const double error = DecisionError(static_cast<int>(j), crossing) +
                                 shift * std::fabs(Dot(Unit(planes_[j].normal), direction));
            if (std::fabs(planes_[j].Distance(crossing) + 1.0) < std::max(kFragileDistance, error)) nearMargin = true;
        }
        const bool onSegment = OnSegment(line, crossing);
        if (onSegment && (nearMargin || along < kFragileCosine)) detail.fragile = true;
        if (Contains(crossing, 1.0) && onSegment) crossings.push_back({crossing, {static_cast<int>(i), shift}});
    }
    if (crossings.empty()) return std::nullopt;

    WorldSegment cut = line;
    if (startInside) {
        cut.end = crossings[0].point;
        detail.end = crossings[0].from;
    } else if (endInside) {
        cut.start = crossings[0].point;
        detail.start = crossings[0].from;
    } else {
        if (crossings.size() < 2) return std::nullopt;
        const Found& a = crossings[0];
        const Found& b = crossings[1];
        // Each end takes the nearer crossing; a tie goes to the later plane's.
        const Found& start = Length(Sub(line.start, b.point)) <= Length(Sub(line.start, a.point)) ? b : a;
        const Found& end = Length(Sub(line.end, b.point)) <= Length(Sub(line.end, a.point)) ? b : a;
        cut.start = start.point;
        cut.end = end.point;
        detail.start = start.from;
        detail.end = end.from;
    }
    return cut;
}

}  // namespace sim
