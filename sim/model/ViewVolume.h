#pragma once
// The view volume a drawing pass cuts its world lines to before projecting them, built from the
// host's camera as the overlay's rules build it: a six-plane frustum between the near distance 50
// and the far distance 20000, the horizontal field of view across the canvas width, the canvas's
// aspect for the height. Computed in double; points are world units. A game builds the same
// volume in single precision: DecisionError bounds how far its planes may lie from these, and
// Outcomes gives every way its clipping may then cut a line.
//
// Planes, in this order: top, bottom, left, right, near, far. Every normal is unit length and
// points into the volume; a point is inside when all six signed distances (normal · p + w, plus
// the margin) are strictly positive, so a point exactly on a plane is outside with margin 0 and
// inside with margin 1. NaN distances count as inside. The plane order matters: a line leaving
// the volume is cut at the crossing with the lowest-indexed plane the rules accept.
#include <array>
#include <optional>
#include <vector>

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
// A game turns the camera's Rotator into axes in single precision: each component of each axis
// lies within this of the exact one (about ten roundings of 2^-24 each in the angle, its sine and
// cosine and the quaternion's products, taken eight times over).
inline constexpr double kAxisComponentError = 1.0 / (1 << 19);

// ---- Every way a game may cut a line ------------------------------------------------------------
//
// A game decides each step of the clipping rules (is an end inside, is a plane's crossing on the
// segment and within a unit of the view) with its own single-precision planes and points. Where a
// decision lies within its error bound of its threshold it may go either way; where a crossing is
// ill-conditioned (a line nearly along its plane) the game's crossing may lie anywhere along a
// stretch of the line. Outcomes follows every such decision both ways and says, for each way the
// game may draw the line, where along the line each of its ends may lie. Positions along a line
// are `lambda`: world units from its start towards its end.

// One end of a drawn line, as a game may place it.
struct CutRange {
    int plane = -1;       // the plane it is cut at, in the order above; -1: the line's own end
    double at = 0.0;      // the model's own point: its crossing, or 0 / the length for an own end
    double low = 0.0;     // the stretch of the line a game's crossing may lie on (low = high = at
    double high = 0.0;    //   for an own end)
    double across = 0.0;  // how far off the line a game's crossing may lie (world units)
};

// One way a game may draw a line: from where to where.
struct ClipOutcome {
    CutRange start;
    CutRange end;
};

struct ClipOutcomes {
    // Each way a game may draw the line, told apart by the planes its ends lie on.
    std::vector<ClipOutcome> drawn;
    bool nothing = false;  // a game may draw nothing of it
    int nominal = -1;      // the one the model's own decisions give, in `drawn`; -1: it draws nothing
};

// The point `lambda` world units along the line from its start.
Point3 PointAlong(const WorldSegment& line, double lambda);

// Where a cut end of Clip's came from: the plane it lies on, and how far along the line (world
// units) a game's own crossing with that plane may lie from this one, from the plane's error bound
// (infinite where the line runs so nearly along the plane that the crossing may lie anywhere).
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
    // Every way a game may draw `line` (ClipOutcomes), each of its decisions taken both ways where
    // its error bound straddles the threshold. `lineError`: how far (world units) the game's own
    // ends may lie from the line's (0 for the goal's corners, which are whole numbers; a slice
    // line's height is a running sum).
    ClipOutcomes Outcomes(const WorldSegment& line, double lineError = 0.0) const;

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
    const ViewPlane& plane(int index) const { return planes_[static_cast<size_t>(index)]; }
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
        // Fixed for the camera, so that DecisionError is a few products per point: p's affine
        // weights against corner0 and corner2 are r . weight0Gradient and r . weight2Gradient,
        // r = p - pivot; each corner's error; the pivot's length.
        Point3 weight0Gradient{};
        Point3 weight2Gradient{};
        double corner0Error = 0.0;
        double pivotError = 0.0;
        double corner2Error = 0.0;
        double pivotLength = 0.0;
    };
    // How far a game's float corner may lie from the exact one (world units).
    double CornerError(const Point3& corner) const;

    std::array<ViewPlane, 6> planes_{};
    std::array<PlaneCorners, 6> corners_{};
    Point3 location_;
    Point3 up_;
};

}  // namespace sim
