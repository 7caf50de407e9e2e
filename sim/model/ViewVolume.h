#pragma once
// The view volume a drawing pass cuts its world lines to before projecting them, built from the
// host's camera as the overlay's rules build it: a six-plane frustum between the near distance 50
// and the far distance 20000, the horizontal field of view across the canvas width, the canvas's
// aspect for the height. Computed in double; points are world units.
//
// Planes, in this order: top, bottom, left, right, near, far. Every normal is unit length and
// points into the volume; a point is inside when all six signed distances (normal · p + w, plus
// the margin) are strictly positive, so a point exactly on a plane is outside with margin 0 and
// inside with margin 1. NaN distances count as inside. The plane order matters: a line leaving
// the volume is cut at the crossing with the lowest-indexed plane the rules accept.
#include <array>
#include <optional>

#include "host/view/Camera.h"
#include "quorvel/ValueTypes.h"

namespace sim {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct ViewPlane {
    Point3 normal;
    double w = 0.0;
    double Distance(const Point3& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + w; }
};

struct WorldSegment {
    Point3 start;
    Point3 end;
};

inline constexpr double kViewNearDistance = 50.0;
inline constexpr double kViewFarDistance = 20000.0;
// World units; and the cosine under which a line runs almost along a plane.
inline constexpr double kFragileDistance = 0.05;
inline constexpr double kFragileCosine = 0.02;

class ViewVolume {
public:
    ViewVolume(const host::CameraPose& pose, Vector2 canvas);

    bool Contains(const Point3& p, double margin) const;
    // The part of `line` that is drawn, cut as the overlay's clipping rules say: unchanged when both
    // ends are inside; otherwise cut at the crossings (within one unit of the volume's surface and
    // on the segment) of the first one or two planes in plane order; nothing when there is no such
    // crossing, or when both ends are outside and only one plane is crossed.
    std::optional<WorldSegment> Clip(const WorldSegment& line) const;
    // The same, saying in `fragile` whether a decision on the way lay so close to its threshold
    // (an end within kFragileDistance of a plane, a crossing within it of the one-unit margin, or a
    // line almost along a plane it crosses) that a game working in single precision may decide it
    // the other way: draw the line otherwise, or not at all.
    std::optional<WorldSegment> Clip(const WorldSegment& line, bool& fragile) const;

    const ViewPlane& top() const { return planes_[0]; }
    // The camera's up axis (unit length).
    const Point3& up() const { return up_; }

private:
    // The smallest |distance + margin| of `p` to any plane.
    double Closest(const Point3& p, double margin) const;
    std::array<ViewPlane, 6> planes_{};
    Point3 up_;
};

}  // namespace sim
