/*
 * Builds a picture of the arena as a flat list of 2D primitives, by running world points through a
 * camera that first cuts away what lies too near or behind. DrawArenaAlone sets up the canvas and
 * the fixed scenery, and DrawArena extends that picture with the ball's shadow and the ball. The
 * remaining Add functions append to a picture the caller already has, so they need the pose and
 * size it was drawn with for their lines to match the scenery. Nothing is kept between calls: each
 * builds its own camera from the pose and size.
 */
#include "pictures/ArenaPicture.h"

#include <cmath>
#include <optional>
#include <vector>

#include "host/view/Projection.h"
#include "host/world/Arena.h"

namespace sim {

namespace {

namespace arena = host::arena;
using flitpost::render::FilledCircle;
using flitpost::render::FilledPolygon;
using flitpost::render::Line;
using flitpost::render::Picture;
using flitpost::render::Point;
using flitpost::render::Polyline;
using flitpost::render::Rgba;

// Points nearer to the camera than this are cut away before projecting.
constexpr double kNearDepth = 10.0;

const Rgba kSky{24, 28, 38, 255};
const Rgba kFieldLine{200, 210, 220, 255};
const Rgba kBlueWall{40, 90, 200, 70};
const Rgba kOrangeWall{230, 120, 30, 70};
const Rgba kWallEdge{150, 160, 175, 255};
const Rgba kBlueWallEdge{90, 150, 255, 255};
const Rgba kOrangeWallEdge{255, 150, 60, 255};
const Rgba kGoalMouth{10, 10, 14, 200};
const Rgba kGoalMouthEdge{245, 245, 245, 255};
const Rgba kBall{235, 235, 235, 255};
const Rgba kFloor{34, 70, 44, 255};
const Rgba kShadow{12, 26, 16, 170};

// Pairs the pose with its projection and does the near cut in world space, before projecting,
// because dividing by a depth near zero or below it would throw points far off or mirror them.
class Camera {
public:
    Camera(const host::CameraPose& pose, Vector2 size) : pose_(pose), projection_(pose, size) {}

    double Depth(const Vector& p) const { return projection_.Depth(p); }
    Point Project(const Vector& p) const {
        const Vector2F s = projection_.Project(p);
        return {s.X, s.Y};
    }

    // The polygon's part in front of the camera, projected; empty when none of it is.
    std::vector<Point> ClipAndProject(const std::vector<Vector>& polygon) const {
        // Walks the edges, the last one closing back to the first corner, and keeps each corner in
        // front plus a new point wherever an edge crosses the near plane. A quad with one corner
        // behind thus comes out with five points.
        std::vector<Vector> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector& a = polygon[i];
            const Vector& b = polygon[(i + 1) % polygon.size()];
            const double da = Depth(a) - kNearDepth;
            const double db = Depth(b) - kNearDepth;
            if (da >= 0) kept.push_back(a);
            // The signs differ here, so the divisor is never zero. With da = 30 and db = -10, t is
            // 30 / 40 = 0.75: three quarters of the way from a to b, where the depth is exactly
            // kNearDepth.
            if ((da >= 0) != (db >= 0)) kept.push_back(Lerp(a, b, da / (da - db)));
        }
        std::vector<Point> projected;
        for (const Vector& v : kept) projected.push_back(Project(v));
        return projected;
    }

    // Returns false, leaving from and to untouched, when both ends are too near. Otherwise at most
    // one end is moved, so da and db still describe the original ends when they are used.
    bool ClipSegment(Vector a, Vector b, Point& from, Point& to) const {
        const double da = Depth(a) - kNearDepth;
        const double db = Depth(b) - kNearDepth;
        if (da < 0 && db < 0) return false;
        if (da < 0) a = Lerp(a, b, da / (da - db));
        if (db < 0) b = Lerp(b, a, db / (db - da));
        from = Project(a);
        to = Project(b);
        return true;
    }

private:
    static Vector Lerp(const Vector& a, const Vector& b, double t) {
        const float f = static_cast<float>(t);
        return {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f, a.Z + (b.Z - a.Z) * f};
    }

    host::CameraPose pose_;
    host::PinholeProjection projection_;
};

void AddPolygon(Picture& picture, const Camera& camera, const std::vector<Vector>& corners,
                Rgba fill, Rgba edge, float edgeWidth) {
    const std::vector<Point> projected = camera.ClipAndProject(corners);
    // Clipping can leave nothing, or too few points to enclose an area.
    if (projected.size() < 3) return;
    picture.Primitives.push_back(FilledPolygon{projected, fill});
    picture.Primitives.push_back(Polyline{projected, edge, edgeWidth, true});
}

void AddSegment(Picture& picture, const Camera& camera, const Vector& a, const Vector& b, Rgba colour,
                float width) {
    Point from;
    Point to;
    if (camera.ClipSegment(a, b, from, to)) picture.Primitives.push_back(Line{from, to, colour, width});
}

}  // namespace

Picture DrawArenaAlone(const host::CameraPose& pose, Vector2 size) {
    Picture picture;
    picture.Width = size.X;
    picture.Height = size.Y;
    picture.Background = kSky;
    const Camera camera(pose, size);

    const float x = arena::kSideWallX;
    const float y = arena::kBackWallY;
    const float top = arena::kCeilingZ;
    AddPolygon(picture, camera, {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, kFloor, kFieldLine, 2.0f);
    AddSegment(picture, camera, {-x, 0, 0}, {x, 0, 0}, kFieldLine, 2.0f);

    // -1 is blue's end at negative Y, +1 orange's. The goal mouth is added after the wall it lies
    // in, since both share one plane.
    for (int end : {-1, 1}) {
        const float wallY = static_cast<float>(end) * y;
        AddPolygon(picture, camera, {{-x, wallY, 0}, {x, wallY, 0}, {x, wallY, top}, {-x, wallY, top}},
                   end < 0 ? kBlueWall : kOrangeWall, end < 0 ? kBlueWallEdge : kOrangeWallEdge, 2.5f);
        const float half = arena::kGoalMouthHalfWidth;
        const float high = arena::kGoalMouthHeight;
        AddPolygon(picture, camera,
                   {{-half, wallY, 0}, {half, wallY, 0}, {half, wallY, high}, {-half, wallY, high}},
                   kGoalMouth, kGoalMouthEdge, 2.0f);
    }
    for (float side : {-x, x}) {
        AddSegment(picture, camera, {side, -y, top}, {side, y, top}, kWallEdge, 1.0f);
        AddSegment(picture, camera, {side, -y, 0}, {side, y, 0}, kWallEdge, 1.0f);
    }
    return picture;
}

Picture DrawArena(const host::CameraPose& pose, Vector2 size, const Vector& ball) {
    Picture picture = DrawArenaAlone(pose, size);
    const Camera camera(pose, size);

    // The ball's shadow straight below it, so that a ball in the air is seen as one: light from
    // above, a disc the ball's size on the floor.
    std::vector<Vector> shadow;
    // Sixteen corners, 22.5 degrees apart, stand in for the circle. They lie one unit above the
    // floor, not in its plane.
    for (int corner = 0; corner < 16; ++corner) {
        const double angle = corner * 3.14159265358979323846 / 8.0;
        shadow.push_back({ball.X + arena::kBallRadius * static_cast<float>(std::cos(angle)),
                          ball.Y + arena::kBallRadius * static_cast<float>(std::sin(angle)), 1.0f});
    }
    AddPolygon(picture, camera, shadow, kShadow, kShadow, 1.0f);

    // The centre must be more than a ball's radius beyond the near plane, so the whole ball is in
    // front of it; a closer ball is left out, not clipped.
    if (camera.Depth(ball) > kNearDepth + arena::kBallRadius) {
        const Point centre = camera.Project(ball);
        const host::Axes3 axes = host::CameraAxesOf(pose.rotation);
        const Vector up{static_cast<float>(axes.up[0]), static_cast<float>(axes.up[1]),
                        static_cast<float>(axes.up[2])};
        // Projects a point one radius from the centre along the camera's up axis, so the distance
        // on the canvas shrinks as the ball moves away. The floor of 2 keeps a distant ball
        // visible.
        const Point rim = camera.Project(ball + up * arena::kBallRadius);
        const float radius = std::hypot(rim.X - centre.X, rim.Y - centre.Y);
        picture.Primitives.push_back(FilledCircle{centre, std::max(radius, 2.0f), kBall});
    }
    return picture;
}

void AddBallPath(const host::CameraPose& pose, Vector2 size, const std::vector<Vector>& path, Rgba colour,
                 Picture& picture) {
    AddWorldLine(pose, size, path, colour, 3.0f, picture);
}

void AddWorldLine(const host::CameraPose& pose, Vector2 size, const std::vector<Vector>& points, Rgba colour,
                  float width, Picture& picture) {
    const Camera camera(pose, size);
    // Each stretch is clipped by itself, so a path that passes behind the camera loses only that
    // part. Fewer than two points add nothing.
    for (size_t i = 1; i < points.size(); ++i) AddSegment(picture, camera, points[i - 1], points[i], colour, width);
}

std::optional<Point> ProjectPoint(const host::CameraPose& pose, Vector2 size, const Vector& point) {
    const Camera camera(pose, size);
    // Only depth is tested: a point in front of the camera but beyond the canvas edges still gives
    // a position, outside the canvas.
    if (camera.Depth(point) <= kNearDepth) return std::nullopt;
    return camera.Project(point);
}

// These lines are already in canvas coordinates, so no camera is involved. Widths below 1 are
// raised to 1.
void AddFrameLines(const host::FrameRecord& frame, Picture& picture) {
    for (const host::DrawnLine& line : frame.lines) {
        const Rgba colour{line.color.R, line.color.G, line.color.B, line.color.A};
        picture.Primitives.push_back(
            Line{{line.start.X, line.start.Y}, {line.end.X, line.end.Y}, colour, std::max(line.width, 1.0f)});
    }
}

}  // namespace sim
