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
// World units: the least a decision may lie from its threshold and still be taken as this model
// takes it (below it, and below the planes' own error bound, DecisionError, a game may take it the
// other way); and the cosine under which a line runs almost along a plane.
inline constexpr double kFragileDistance = 0.05;
inline constexpr double kFragileCosine = 0.02;
// A game turns the camera's Rotator into axes in single precision: each component of each axis
// lies within this of the exact one (about ten roundings of 2^-24 each in the angle, its sine and
// cosine and the quaternion's products, taken eight times over).
inline constexpr double kAxisComponentError = 1.0 / (1 << 19);

// Where a cut end of Clip's came from: the plane it lies on, and how far along the line (world
// units) a game's own crossing with that plane may lie from this one, from the plane's error bound.
struct CutEnd {
    int plane = -1;  // -1: the end is not cut
    double shift = 0.0;
};

struct ClipDetail {
    // A decision on the way lay so close to its threshold (within the planes' error bound) that a
    // game working in single precision may decide it the other way: draw the line otherwise, or not
    // at all.
    bool fragile = false;
    CutEnd start;
    CutEnd end;
};

class ViewVolume {
public:
    ViewVolume(const host::CameraPose& pose, Vector2 canvas);

    bool Contains(const Point3& p, double margin) const;
    // The part of `line` that is drawn, cut as the overlay's clipping rules say: unchanged when both
    // ends are inside; otherwise cut at the crossings (within one unit of the volume's surface and
    // on the segment) of the first one or two planes in plane order; nothing when there is no such
    // crossing, or when both ends are outside and only one plane is crossed.
    std::optional<WorldSegment> Clip(const WorldSegment& line) const;
    // The same, saying in `detail` whether a decision on the way lay within its error of its
    // threshold (an end that close to a plane, a crossing that close to the one-unit margin, or a
    // line almost along a plane it crosses), and where each cut end came from.
    std::optional<WorldSegment> Clip(const WorldSegment& line, ClipDetail& detail) const;

    // How far a game's single-precision signed distance of `p` from plane `plane` (in the order
    // above) may lie from this one, in world units: the game builds each plane from three corners
    // it computes in float, through the cross product of two of their differences, so the plane may
    // be off by the corners' errors, weighted by where `p` lies against them, and tilted about its
    // third corner by the cross product's roundings, which grow as the two differences near each
    // other. The right plane (two near corners 56 units apart and a far one 20,000 units away) is
    // the ill-conditioned one: near the camera it may lie units off; the others within hundredths.
    double DecisionError(int plane, const Point3& p) const;

    // The signed distance of `p` from plane `plane` (positive inside).
    double Distance(int plane, const Point3& p) const { return planes_[static_cast<size_t>(plane)].Distance(p); }
    const ViewPlane& top() const { return planes_[0]; }
    // The camera's up axis (unit length).
    const Point3& up() const { return up_; }

private:
    // The three corners a plane is built from (the plane through them, its normal
    // (corner0 - pivot) x (corner2 - pivot)), and how far the cross product's roundings may tilt it.
    struct PlaneCorners {
        Point3 corner0;
        Point3 pivot;
        Point3 corner2;
        double tilt = 0.0;  // radians
    };
    // How far a game's float corner may lie from the exact one (world units).
    double CornerError(const Point3& corner) const;
    // Whether `p` lies within a plane's decision error of it (and margin): a game may take the
    // inside test either way.
    bool NearAPlane(const Point3& p, double margin) const;

    std::array<ViewPlane, 6> planes_{};
    std::array<PlaneCorners, 6> corners_{};
    Point3 location_;
    Point3 up_;
};

}  // namespace sim
