/*
 * Draws a kickoff's camera views from one random stream seeded with the run's seed and the kickoff
 * number. DrawViews picks a kind, canvas, field of view and end for each view, then lets the kind
 * decide where the camera stands and looks. Nothing is kept between calls, so the same arguments
 * give the same views. Since the draws share one stream, adding, removing or reordering one
 * changes those that follow it.
 */
#include "run/DrawnViews.h"

#include <algorithm>
#include <random>

#include "host/SeededStream.h"
#include "host/world/Arena.h"
#include "match/PlayerCameras.h"
#include "model/GoalGeometry.h"

namespace sim {

namespace {

// Three wide canvases of 16:9 and one of 4:3, so that the sides of the view cut at different
// places. DrawViews picks by index with Pick(4), which must match the number of entries.
constexpr Vector2 kCanvases[] = {{1920, 1080}, {1280, 720}, {2560, 1440}, {1024, 768}};

class ViewDraw {
public:
    ViewDraw(std::uint32_t seed, int kickoff) : engine_(Stream(seed, kickoff)) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    // Gives 0 to count - 1, so `count` must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }
    // The sign of the Y axis the end lies on: -1 or 1, equally likely.
    int End() { return Pick(2) == 0 ? -1 : 1; }

private:
    // Static because it runs in the constructor's initializer, before engine_ exists.
    static host::SeededStream Stream(std::uint32_t seed, int kickoff) {
        // A stream of its own, apart from the shots' (whose third word is the shot, from 1).
        return host::SeededStream({seed, static_cast<std::uint32_t>(kickoff), 0xF1E7u});
    }
    host::SeededStream engine_;
};

// A point near the relocated goal at `end`, or near the middle of the wall when it is off.
Vector NearGoal(ViewDraw& draw, const HeldGoals& held, int end, float plane, float spread) {
    // A spread of 900 moves the point up to 900 units in X and up to 450 in Z. The braces fix the
    // order of the draws: X before Z.
    const HeldEnd& goal = held.AtEnd(end);
    const float x = goal.on ? static_cast<float>(goal.x) : 0.0f;
    const float z = goal.on ? static_cast<float>(goal.z) : 1000.0f;
    return {x + draw.Uniform(-spread, spread), static_cast<float>(end) * plane, z + draw.Uniform(-spread / 2, spread / 2)};
}

}  // namespace

const char* ViewKindName(ViewKind kind) {
    switch (kind) {
        case ViewKind::Field: return "from the field";
        case ViewKind::NearWall: return "close to a back wall";
        case ViewKind::CutGoal: return "with a goal at the view's edge";
        case ViewKind::BehindBall: return "behind the ball";
        case ViewKind::Overview: return "overview";
        case ViewKind::Orbit: return "orbit";
    }
    // Reached only with a value that is none of the enumerators; the switch has no default, so a
    // compiler can warn about a kind left out.
    return "?";
}

std::vector<DrawnView> DrawViews(std::uint32_t seed, int kickoff, int count, const HeldGoals& held, int backWall,
                                 const Vector& ball) {
    if (count <= 0) return {};
    ViewDraw draw(seed, kickoff);
    // A plane of 6000 is brought back to 5120, so cameras aimed at the wall do not end up beyond
    // the field's length.
    const float plane = static_cast<float>(std::clamp(backWall, 1, 5120));
    std::vector<DrawnView> views;
    for (int i = 0; i < count; ++i) {
        DrawnView view;
        // The 6 is the number of ViewKind's enumerators and must grow with them, or a new kind is
        // never drawn.
        view.kind = static_cast<ViewKind>(draw.Pick(6));
        view.canvas = kCanvases[draw.Pick(4)];
        view.pose.fovDegrees = draw.Uniform(60.0f, 110.0f);
        // Drawn for every kind, though Field and Orbit make no use of it.
        const int end = draw.End();
        const float sign = static_cast<float>(end);
        switch (view.kind) {
            case ViewKind::Field: {
                const Vector at{draw.Uniform(-4000.0f, 4000.0f), draw.Uniform(-5000.0f, 5000.0f),
                                draw.Uniform(40.0f, 2000.0f)};
                const Vector to{draw.Uniform(-4096.0f, 4096.0f), draw.Uniform(-5120.0f, 5120.0f),
                                draw.Uniform(0.0f, 2044.0f)};
                view.pose.location = at;
                view.pose.rotation = LookAt(at, to);
                break;
            }
            case ViewKind::NearWall: {
                // From 10 to 600 units in front of the plane: the near distance (50) cuts what is closest.
                const Vector target = NearGoal(draw, held, end, plane, 900.0f);
                // With the plane at 5120 and end 1, Y lies between 4520 and 5110. Height is held
                // at 40 or more, however low the target.
                const Vector at{target.X + draw.Uniform(-600.0f, 600.0f), sign * (plane - draw.Uniform(10.0f, 600.0f)),
                                std::max(40.0f, target.Z + draw.Uniform(-300.0f, 300.0f))};
                view.pose.location = at;
                view.pose.rotation = LookAt(at, target);
                break;
            }
            case ViewKind::CutGoal: {
                // Facing the wall from 800 to 4000 units, looking past a corner of the goal.
                const HeldEnd& goal = held.AtEnd(end);
                // Two draws choose one of the goal's four corners, by its side and by its top or
                // bottom.
                const float cornerX = static_cast<float>(goal.x) + (draw.Pick(2) == 0 ? -1.0f : 1.0f) * kRelocatedHalfWidth;
                const float cornerZ = static_cast<float>(goal.z) + (draw.Pick(2) == 0 ? -1.0f : 1.0f) * kRelocatedHalfHeight;
                const Vector target{cornerX + draw.Uniform(-400.0f, 400.0f), sign * plane,
                                    cornerZ + draw.Uniform(-200.0f, 200.0f)};
                // With the plane at 5120 and end -1, Y lies between -4320 and -1120.
                const Vector at{target.X + draw.Uniform(-1500.0f, 1500.0f), sign * (plane - draw.Uniform(800.0f, 4000.0f)),
                                draw.Uniform(100.0f, 1900.0f)};
                view.pose.location = at;
                view.pose.rotation = LookAt(at, target);
                break;
            }
            // Replaces the whole pose, including the field of view drawn above.
            case ViewKind::BehindBall: view.pose = BehindBallPose(ball, end); break;
            case ViewKind::Overview: view.pose = OverviewPose(end); break;
            case ViewKind::Orbit: view.pose = OrbitPose(draw.Uniform(0.0f, 360.0f)); break;
        }
        // These three kinds look with a fixed 90 degrees; the value drawn for them is dropped, but
        // its draw still moves the stream on.
        if (view.kind == ViewKind::BehindBall || view.kind == ViewKind::Overview || view.kind == ViewKind::Orbit)
            view.pose.fovDegrees = 90.0f;
        view.pose.rotation.Roll = 0;
        views.push_back(view);
    }
    return views;
}

}  // namespace sim
