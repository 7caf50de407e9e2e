#include "model/ViewVolume.h"
// The overlay's view volume and its line clipping, from the camera the host projects with.

#include <algorithm>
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
        // The weights of p's foot against the corners solve the Gram system [aa ab; ab bb] w = [ra rb]
        // (r = p - pivot), so each is r dotted with a fixed vector.
        const double aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b);
        const double determinant = aa * bb - ab * ab;
        c.weight0Gradient = Scale(Sub(Scale(a, bb), Scale(b, ab)), 1.0 / determinant);
        c.weight2Gradient = Scale(Sub(Scale(b, aa), Scale(a, ab)), 1.0 / determinant);
    }
    for (PlaneCorners& c : corners_) {
        c.corner0Error = CornerError(c.corner0);
        c.pivotError = CornerError(c.pivot);
        c.corner2Error = CornerError(c.corner2);
        c.pivotLength = Length(c.pivot);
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
    const Point3 r = Sub(p, c.pivot);
    const double weight0 = Dot(r, c.weight0Gradient);
    const double weight2 = Dot(r, c.weight2Gradient);
    const double weightPivot = 1.0 - weight0 - weight2;
    const double corners = std::fabs(weight0) * c.corner0Error + std::fabs(weightPivot) * c.pivotError +
                           std::fabs(weight2) * c.corner2Error;
    // The tilt turns the plane about its pivot; the offset -n.pivot and the distance n.p + w are
    // sums of three products, rounded a few times each.
    return corners + c.tilt * Length(r) + kDistanceRoundings * kFloatRounding * (Length(p) + c.pivotLength);
}

bool ViewVolume::Contains(const Point3& p, double margin) const {
    for (const ViewPlane& plane : planes_)
        if (plane.Distance(p) + margin <= 0.0) return false;
    return true;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line) const {
    const bool startInside = Contains(line.start, 0.0);
    const bool endInside = Contains(line.end, 0.0);
    if (startInside && endInside) return line;
    // Crossings on the segment and on the volume's surface, in plane order.
    std::vector<Point3> crossings;
    for (const ViewPlane& plane : planes_) {
        if (!Crosses(plane, line)) continue;
        const Point3 crossing = Crossing(plane, line);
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

// ---- Every way a game may cut a line ------------------------------------------------------------
//
// Derivation (u = 2^-24, a float's unit roundoff; λ world units along the line from its start; d̂
// its unit direction; L its length; docs/checks.md, "Ends and colours"):
//   - A game's plane i is its float one: its signed distance at p lies within E_i(p) =
//     DecisionError(i, p) of the model's (plus the line's own error, for a slice line's height).
//     Apart from the distance's own roundings that error is affine in p (the plane through three
//     corners each moved a little, and turned about its third), so along d̂ it changes by at most
//     θ_i = (E_i(m + H d̂) + E_i(m − H d̂)) / 2H for any m and large H: the error of the game's normal
//     in the line's direction.
//   - The game's crossing is start − d̂_g (s_g / k_g) in float: d̂_g within 12u of d̂ in each
//     component (a difference, a length and a division); s_g off by 4.01u (|start| + |w|) of its
//     rounding; k_g off n·d̂ by 15u (the direction's 12u and the dot's 3u). Its distance from the
//     game's own plane is then at most ρ(λ) = 4.01u(|start| + |w|) + 17u|λ| (with the division's
//     rounding), and it lies off the exact line by at most across(λ) = 2√3u(‖start‖ + |λ|) + 12u|λ|
//     (each coordinate's product and difference rounded, and the direction's error over λ).
//   - So the game's crossing lies where the model's distance |s + kλ| is at most E_i + ρ + across:
//     with E_i bounded over a stretch by its ends (it is convex), a stretch of the line found by
//     narrowing the segment a few times; on the whole line, |λ − λX| ≤ e0 / (|k| − θ_i − 34u) about
//     the model's crossing λX (ρ and across grow by 17u and 2√3u + 12u per unit of λ), unbounded
//     when |k| is no larger (a line nearly along the plane).
//   - It is kept when every other plane's distance there, plus the margin of 1, is positive: within
//     E_j + across of the model's; when it lies on the segment, t = λ / L within 10u L + across of
//     [0, 1]; and when the sine test passes: |d̂ × û| is at most across / |λ| + 20u (the two unit
//     vectors' and the cross product's roundings), so a crossing within
//     λ_sine = 2√3u‖start‖ / (0.001 − 40u) of the start may fail it.
//   - An end is inside when all six distances are positive: a game may take it either way where
//     one lies within E_j of 0.
// Every decision that may go both ways is followed both ways; the outcomes are what the rules draw
// for each combination. The bounds make the set larger than any one game's, never smaller.

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How far to look along a line for its plane's error in that direction (world units): far beyond
// the field, so that the affine part of the error dominates.
constexpr double kSlopeReach = 1.0e7;

// A closed stretch of a line, in λ; empty when low > high.
struct Span {
    double low = -kInfinity;
    double high = kInfinity;
    bool Empty() const { return !(low <= high); }
    bool Bounded() const { return std::isfinite(low) && std::isfinite(high); }
    Span Meet(const Span& o) const { return {std::max(low, o.low), std::min(high, o.high)}; }
    bool Inside(const Span& o) const { return !Empty() && o.low <= low && high <= o.high; }
    double Reach() const { return std::max(std::fabs(low), std::fabs(high)); }
};

// Where a + bλ ≥ 0.
Span NotBelowZero(double a, double b) {
    if (b > 0.0) return {-a / b, kInfinity};
    if (b < 0.0) return {-kInfinity, -a / b};
    return a >= 0.0 ? Span{} : Span{kInfinity, -kInfinity};
}

double LargestCoordinate(const Point3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

}  // namespace

Point3 PointAlong(const WorldSegment& line, double lambda) {
    const Point3 along = Sub(line.end, line.start);
    const double length = Length(along);
    if (!(length > 0.0)) return line.start;
    return Add(line.start, Scale(along, lambda / length));
}

namespace {

// The crossing of a line with one plane, as a game may find it.
struct CrossingChoice {
    bool mayKeep = false;
    bool mayDrop = false;
    bool keeps = false;   // the model's own decision
    double at = 0.0;      // the model's crossing, λ
    Span kept;            // where a game's kept crossing may lie
    double across = 0.0;  // how far off the line
    double shift = 0.0;   // half the stretch a game's crossing may lie on, about the model's
};

CrossingChoice CrossingOf(const ViewVolume& volume, int plane, const WorldSegment& line, double lineError) {
    CrossingChoice choice;
    constexpr int kPlanes = 6;
    const Point3 along = Sub(line.end, line.start);
    const double length = Length(along);
    const Point3 direction = Scale(along, 1.0 / length);
    const ViewPlane& own = volume.plane(plane);
    const double k = Dot(own.normal, direction);
    const double s = own.Distance(line.start);
    const double startSize = LargestCoordinate(line.start);
    const double u = kFloatRounding;
    auto error = [&](int j, double lambda) { return volume.DecisionError(j, PointAlong(line, lambda)) + lineError; };
    auto across = [&](double reach) { return 2.0 * std::sqrt(3.0) * u * (startSize + reach) + 12.0 * u * reach + lineError; };
    auto rounding = [&](double reach) { return 4.01 * u * (Length(line.start) + std::fabs(own.w)) + 17.0 * u * reach; };
    // Over a finite stretch E is at most its larger end (convex).
    auto worst = [&](int j, const Span& span) { return std::max(error(j, span.low), error(j, span.high)); };

    // The model's own decision, as Clip takes it.
    choice.at = k != 0.0 ? -s / k : kInfinity;
    if (Crosses(own, line)) {
        const Point3 crossing = Crossing(own, line);
        choice.keeps = volume.Contains(crossing, 1.0) && OnSegment(line, crossing);
    }

    // On the whole line: about the model's crossing, unless the line runs nearly along the plane.
    const Point3 middle = PointAlong(line, 0.5 * length);
    const double slope = (volume.DecisionError(plane, Add(middle, Scale(direction, kSlopeReach))) +
                          volume.DecisionError(plane, Sub(middle, Scale(direction, kSlopeReach)))) /
                         (2.0 * kSlopeReach);
    Span anywhere;
    choice.shift = kInfinity;
    if (std::fabs(k) > slope + 34.0 * u && std::isfinite(choice.at)) {
        const double reach = std::fabs(choice.at);
        const double e0 = error(plane, choice.at) + rounding(reach) + across(reach);
        choice.shift = e0 / (std::fabs(k) - slope - 34.0 * u);
        anywhere = {choice.at - choice.shift, choice.at + choice.shift};
    }

    // Kept: on the segment (t within its roundings of [0, 1]), near the plane, and within a unit
    // of every other plane; each bound narrowed with the stretch it is taken over.
    const double tSlack = 10.0 * u * length + across(length);
    Span kept = Span{-tSlack, length + tSlack}.Meet(anywhere);
    for (int round = 0; round < 4 && !kept.Empty(); ++round) {
        const double reach = kept.Reach();
        const double band = worst(plane, kept) + rounding(reach) + across(reach);
        Span next = kept.Meet(NotBelowZero(s + band, k)).Meet(NotBelowZero(band - s, -k));
        for (int j = 0; j < kPlanes && !next.Empty(); ++j) {
            if (j == plane) continue;
            const ViewPlane& other = volume.plane(j);
            next = next.Meet(NotBelowZero(other.Distance(line.start) + 1.0 + worst(j, kept) + across(reach),
                                          Dot(other.normal, direction)));
        }
        kept = next;
    }
    choice.kept = kept;
    choice.mayKeep = !kept.Empty();
    choice.across = across(kept.Empty() ? length : kept.Reach());

    // Surely kept only if every place the game's crossing may lie passes every test.
    bool surelyKept = anywhere.Bounded() && anywhere.Inside({tSlack, length - tSlack});
    if (surelyKept) {
        const double sineZone = 2.0 * std::sqrt(3.0) * u * startSize / (kOnSegmentSine - 40.0 * u);
        surelyKept = anywhere.low > sineZone;
    }
    for (int j = 0; j < kPlanes && surelyKept; ++j) {
        if (j == plane) continue;
        const ViewPlane& other = volume.plane(j);
        const double margin = worst(j, anywhere) + across(anywhere.Reach());
        const double rate = Dot(other.normal, direction);
        const double lowest = other.Distance(line.start) + 1.0 + std::min(rate * anywhere.low, rate * anywhere.high);
        surelyKept = lowest - margin > 0.0;
    }
    choice.mayDrop = !surelyKept || !choice.mayKeep;
    // The model's own decision is one a game may take.
    if (choice.keeps && !choice.mayKeep) {
        choice.mayKeep = true;
        choice.kept = {choice.at, choice.at};
    }
    if (!choice.keeps) choice.mayDrop = true;
    return choice;
}

}  // namespace

ClipOutcomes ViewVolume::Outcomes(const WorldSegment& line, double lineError) const {
    ClipOutcomes outcomes;
    const double length = Length(Sub(line.end, line.start));
    // Inside, both ways where a distance lies within its error of 0.
    auto inside = [&](const Point3& p, bool& mayIn, bool& mayOut) {
        mayIn = true;
        mayOut = false;
        for (int j = 0; j < static_cast<int>(planes_.size()); ++j) {
            const double distance = Distance(j, p);
            const double error = DecisionError(j, p) + lineError;
            if (!(distance + error > 0.0)) mayIn = false;
            if (!(distance - error > 0.0)) mayOut = true;
        }
        const bool model = Contains(p, 0.0);
        mayIn = mayIn || model;
        mayOut = mayOut || !model;
        return model;
    };
    bool startMayIn = false, startMayOut = false, endMayIn = false, endMayOut = false;
    const bool startIn = inside(line.start, startMayIn, startMayOut);
    const bool endIn = inside(line.end, endMayIn, endMayOut);

    const bool anyCut = startMayOut || endMayOut;
    // Both ends surely inside: no decision is open, and every game draws the line whole. The most
    // common case by far, so it skips the crossings and the combinations below.
    if (!anyCut) {
        CutRange start, end;
        start.at = start.low = start.high = 0.0;
        end.at = end.low = end.high = length;
        outcomes.drawn.push_back({start, end});
        outcomes.nominal = 0;
        return outcomes;
    }
    std::array<CrossingChoice, 6> crossings{};
    if (anyCut && length > 0.0)
        for (int i = 0; i < static_cast<int>(planes_.size()); ++i) crossings[static_cast<size_t>(i)] = CrossingOf(*this, i, line, lineError);

    auto own = [&](bool atStart) {
        CutRange end;
        end.at = end.low = end.high = atStart ? 0.0 : length;
        return end;
    };
    auto cut = [&](int plane) {
        const CrossingChoice& c = crossings[static_cast<size_t>(plane)];
        CutRange end;
        end.plane = plane;
        end.low = c.kept.low;
        end.high = c.kept.high;
        end.at = std::min(std::max(c.at, end.low), end.high);
        end.across = c.across;
        return end;
    };
    auto add = [&](const CutRange& start, const CutRange& end, bool nominal) {
        for (size_t o = 0; o < outcomes.drawn.size(); ++o) {
            if (outcomes.drawn[o].start.plane == start.plane && outcomes.drawn[o].end.plane == end.plane) {
                if (nominal) outcomes.nominal = static_cast<int>(o);
                return;
            }
        }
        outcomes.drawn.push_back({start, end});
        if (nominal) outcomes.nominal = static_cast<int>(outcomes.drawn.size() - 1);
    };
    // How far two crossings' distances from an end may be mistaken for each other.
    const double tieSlack = 4.0 * kFloatRounding * length;

    // Each combination of the decisions that may go both ways, the model's own among them.
    struct Decision {
        bool mayTrue, mayFalse, model;
    };
    // The two ends' and the six crossings' decisions: fixed size, so no round allocates.
    constexpr size_t kDecisions = 8;
    std::array<Decision, kDecisions> decisions{};
    decisions[0] = {startMayIn, startMayOut, startIn};
    decisions[1] = {endMayIn, endMayOut, endIn};
    for (size_t i = 0; i < crossings.size(); ++i)
        decisions[2 + i] = {crossings[i].mayKeep, crossings[i].mayDrop, crossings[i].keeps};
    std::array<size_t, kDecisions> open{};
    size_t openCount = 0;
    for (size_t d = 0; d < decisions.size(); ++d)
        if (decisions[d].mayTrue && decisions[d].mayFalse) open[openCount++] = d;
    const size_t combinations = size_t{1} << openCount;
    for (size_t combination = 0; combination <= combinations; ++combination) {
        // The last round is the model's own decisions.
        const bool nominal = combination == combinations;
        std::array<bool, kDecisions> taken{};
        for (size_t d = 0; d < decisions.size(); ++d) taken[d] = decisions[d].mayTrue && !decisions[d].mayFalse;
        for (size_t o = 0; o < openCount; ++o) taken[open[o]] = (combination >> o) & 1u;
        if (nominal)
            for (size_t d = 0; d < decisions.size(); ++d) taken[d] = decisions[d].model;
        const bool inStart = taken[0], inEnd = taken[1];
        if (inStart && inEnd) {
            add(own(true), own(false), nominal);
            continue;
        }
        std::array<int, 6> listed{};
        size_t listedCount = 0;
        for (int i = 0; i < 6; ++i)
            if (taken[2 + static_cast<size_t>(i)]) listed[listedCount++] = i;
        if (listedCount == 0 || (!inStart && !inEnd && listedCount < 2)) {
            outcomes.nothing = true;
            continue;
        }
        if (inStart) {
            add(own(true), cut(listed[0]), nominal);
            continue;
        }
        if (inEnd) {
            add(cut(listed[0]), own(false), nominal);
            continue;
        }
        // Both outside: each end takes the nearer of the first two crossings, the later plane's
        // on a tie; both ways where their distances may be mistaken for each other.
        const CutRange a = cut(listed[0]), b = cut(listed[1]);
        auto choices = [&](bool fromStart, int& modelPick) {
            auto distance = [&](double lambda) { return fromStart ? std::fabs(lambda) : std::fabs(length - lambda); };
            const double aNear = std::min(distance(a.low), distance(a.high)), aFar = std::max(distance(a.low), distance(a.high));
            const double bNear = std::min(distance(b.low), distance(b.high)), bFar = std::max(distance(b.low), distance(b.high));
            const double aSlack = tieSlack + a.across, bSlack = tieSlack + b.across;
            // Inside a stretch that holds the end, the nearest distance is 0.
            const double aLeast = (a.low <= (fromStart ? 0.0 : length) && (fromStart ? 0.0 : length) <= a.high) ? 0.0 : aNear;
            const double bLeast = (b.low <= (fromStart ? 0.0 : length) && (fromStart ? 0.0 : length) <= b.high) ? 0.0 : bNear;
            modelPick = distance(b.at) <= distance(a.at) ? 1 : 0;
            std::vector<int> picks;
            if (bLeast <= aFar + aSlack + bSlack) picks.push_back(1);
            if (bFar + aSlack + bSlack > aLeast) picks.push_back(0);
            return picks;
        };
        int modelStart = 0, modelEnd = 0;
        const std::vector<int> starts = choices(true, modelStart), ends = choices(false, modelEnd);
        if (nominal) {
            add(modelStart ? b : a, modelEnd ? b : a, true);
            continue;
        }
        for (int s : starts)
            for (int e : ends) add(s ? b : a, e ? b : a, false);
    }
    return outcomes;
}

std::optional<WorldSegment> ViewVolume::Clip(const WorldSegment& line, ClipDetail& detail) const {
    detail = ClipDetail{};
    const ClipOutcomes outcomes = Outcomes(line);
    detail.fragile = outcomes.drawn.size() + (outcomes.nothing ? 1 : 0) > 1;
    if (outcomes.nominal < 0) return std::nullopt;
    const ClipOutcome& seen = outcomes.drawn[static_cast<size_t>(outcomes.nominal)];
    auto cutEnd = [&](const CutRange& range) {
        CutEnd end;
        end.plane = range.plane;
        if (range.plane >= 0) end.shift = CrossingOf(*this, range.plane, line, 0.0).shift;
        return end;
    };
    detail.start = cutEnd(seen.start);
    detail.end = cutEnd(seen.end);
    return WorldSegment{seen.start.plane < 0 ? line.start : PointAlong(line, seen.start.at),
                        seen.end.plane < 0 ? line.end : PointAlong(line, seen.end.at)};
}

}  // namespace sim
