#include "model/ViewVolume.h"
// The overlay's view volume and its line clipping, from the camera the host projects with.

#include <cmath>
#include <limits>
#include <vector>

#include "host/view/Projection.h"
#include "model/Angles.h"

namespace sim {

namespace {

// How far from the line through a segment a point may lie and still count as on it: the sine of
// the angle between the segment and the way to the point.
constexpr double kOnSegmentSine = 0.001;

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
    const Point3 location{pose.location.X, pose.location.Y, pose.location.Z};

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
    planes_ = {
        PlaneThrough(far.topLeft, far.topRight, near.topLeft),              // top
        PlaneThrough(far.bottomRight, far.bottomLeft, near.bottomRight),    // bottom
        PlaneThrough(far.topLeft, near.topLeft, far.bottomLeft),            // left
        PlaneThrough(near.topRight, far.topRight, near.bottomRight),        // right
        PlaneThrough(near.topLeft, near.topRight, near.bottomLeft),         // near
        PlaneThrough(far.topRight, far.topLeft, far.bottomRight),           // far
    };
}

bool ViewVolume::Contains(const Point3& p, double margin) const {
    for (const ViewPlane& plane : planes_)
        if (plane.Distance(p) + margin <= 0.0) return false;
    return true;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line) const {
    bool fragile = false;
    return Clip(line, fragile);
}

double ViewVolume::Closest(const Point3& p, double margin) const {
    double closest = std::numeric_limits<double>::infinity();
    for (const ViewPlane& plane : planes_) closest = std::min(closest, std::fabs(plane.Distance(p) + margin));
    return closest;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line, bool& fragile) const {
    const bool startInside = Contains(line.start, 0.0);
    const bool endInside = Contains(line.end, 0.0);
    fragile = Closest(line.start, 0.0) < kFragileDistance || Closest(line.end, 0.0) < kFragileDistance;
    if (startInside && endInside) return line;

    // Crossings on the segment and on the volume's surface, in plane order.
    std::vector<Point3> crossings;
    for (const ViewPlane& plane : planes_) {
        if (!Crosses(plane, line)) continue;
        const Point3 crossing = Crossing(plane, line);
        const double along = std::fabs(Dot(Unit(plane.normal), Unit(Sub(line.end, line.start))));
        // Deciding the one-unit margin: the plane itself at 0, the others at about 1.
        double nearMargin = std::numeric_limits<double>::infinity();
        for (const ViewPlane& other : planes_)
            if (&other != &plane) nearMargin = std::min(nearMargin, std::fabs(other.Distance(crossing) + 1.0));
        if (OnSegment(line, crossing) && (nearMargin < kFragileDistance || along < kFragileCosine)) fragile = true;
        if (Contains(crossing, 1.0) && OnSegment(line, crossing)) crossings.push_back(crossing);
    }
    if (crossings.empty()) return std::nullopt;

    WorldSegment cut = line;
    if (startInside) {
        cut.end = crossings[0];
    } else if (endInside) {
        cut.start = crossings[0];
    } else {
        if (crossings.size() < 2) return std::nullopt;
        const Point3& a = crossings[0];
        const Point3& b = crossings[1];
        // Each end takes the nearer crossing; a tie goes to the later plane's.
        cut.start = Length(Sub(line.start, b)) <= Length(Sub(line.start, a)) ? b : a;
        cut.end = Length(Sub(line.end, b)) <= Length(Sub(line.end, a)) ? b : a;
    }
    return cut;
}

}  // namespace sim
