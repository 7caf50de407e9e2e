#include "OutlinePoseDraw.h"
// The draw of a pose from bytes: a small reader of whole numbers and fractions, then the pose's
// parts in a fixed order (canvas, field of view, settings, goals, the feature, the rotation, the
// pixel, the depth).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "host/view/Projection.h"
#include "model/Angles.h"
#include "model/Ends.h"
#include "model/GoalGeometry.h"
#include "model/SpotRules.h"
#include "model/ViewVolume.h"

namespace judge_fuzz {

namespace {

constexpr int kQuarterTurn = 16384;
// The spots the plugin draws, both ends inclusive.
using sim::kSpotHighestX;
using sim::kSpotHighestZ;
using sim::kSpotLowestX;
using sim::kSpotLowestZ;
// The farthest a camera is put from its feature.
constexpr double kFarthestPlacement = 40000.0;

// Reads the bytes in order; past the end every read is zero.
class ByteDraw {
public:
    ByteDraw(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint32_t Bits(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }
    // A fraction in [0, 1).
    double Unit() { return Bits(4) / 4294967296.0; }
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    // Spread evenly over the orders of magnitude between low and high (both above 0).
    double LogUniform(double low, double high) { return low * std::pow(high / low, Unit()); }
    // A whole number from low to high, both inclusive (at most 2^32 of them), from as few bytes as
    // the count needs.
    std::int64_t IntIn(std::int64_t low, std::int64_t high) {
        const std::uint64_t count = static_cast<std::uint64_t>(high - low) + 1;
        const int bytes = count <= 0x100 ? 1 : count <= 0x10000 ? 2 : count <= 0x1000000 ? 3 : 4;
        return low + static_cast<std::int64_t>(Bits(bytes) % count);
    }
    int Int(int low, int high) { return static_cast<int>(IntIn(low, high)); }
    // An index into the weights, each chosen in proportion to its weight (one byte).
    int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int weight : weights) total += weight;
        int at = static_cast<int>(Byte()) % total;
        int index = 0;
        for (int weight : weights) {
            if (at < weight) return index;
            at -= weight;
            ++index;
        }
        return 0;
    }
    bool Chance(int percent) { return Weighted({100 - percent, percent}) == 1; }
    double Sign() { return Chance(50) ? -1.0 : 1.0; }

private:
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

Vector2 DrawCanvas(ByteDraw& draw) {
    static constexpr Vector2 kCommon[] = {{1920, 1080}, {1280, 720}, {2560, 1440}, {1024, 768},
                                          {3440, 1440}, {1366, 768}, {1080, 1920}, {800, 600},
                                          {1023, 767},  {1921, 1081}, {3840, 2160}, {640, 480}};
    switch (draw.Weighted({60, 30, 10})) {
        case 0: return kCommon[draw.Int(0, static_cast<int>(std::size(kCommon)) - 1)];
        case 1: return {draw.Int(320, 4096), draw.Int(240, 2400)};
        default: return {draw.Int(8, 320), draw.Int(8, 320)};
    }
}

float DrawFieldOfView(ByteDraw& draw) {
    static constexpr float kRound[] = {60.0f, 70.0f, 80.0f, 90.0f, 100.0f, 110.0f};
    switch (draw.Weighted({60, 30, 10})) {
        case 0: return static_cast<float>(draw.Uniform(60.0, 110.0));
        case 1: return static_cast<float>(draw.Uniform(20.0, 150.0));
        default: return kRound[draw.Int(0, 5)];
    }
}

int DrawBackWall(ByteDraw& draw) {
    switch (draw.Weighted({75, 12, 8, 5})) {
        case 0: return 5015;
        case 1: return draw.Int(2600, 10000);
        case 2: return draw.Int(0, 2600);
        default: return draw.Int(-10000, -1);
    }
}

// Slice counts: the default, a few, many up to the cap, and the ones that draw no slice line. Many
// slices are drawn less often than their share of the range: the judge's pairing of a thousand lines
// takes most of the bench's time.
int DrawSlices(ByteDraw& draw) {
    switch (draw.Weighted({25, 34, 8, 3, 6, 6, 12, 1})) {
        case 0: return 10;
        case 1: return draw.Int(2, 20);
        case 2: return draw.Int(21, kSliceCap - 1);
        case 3: return kSliceCap;
        case 4: return 0;
        case 5: return 1;
        case 6: return draw.Int(-1000, -1);
        default: return INT_MIN;
    }
}

// Line widths: the default, small ones, up to the largest the variable takes, 0 and below.
int DrawLineWidth(ByteDraw& draw) {
    switch (draw.Weighted({25, 30, 12, 3, 8, 15, 5, 1})) {
        case 0: return 4;
        case 1: return draw.Int(1, 20);
        case 2: return static_cast<int>(std::min(draw.LogUniform(20.0, 2147483647.0), 2147483647.0));
        case 3: return INT_MAX;
        case 4: return 0;
        case 5: return draw.Int(-20, -1);
        case 6: return -static_cast<int>(std::min(draw.LogUniform(20.0, 2147483647.0), 2147483647.0));
        default: return INT_MIN;
    }
}

LinearColor DrawColour(ByteDraw& draw) {
    auto channel = [&draw] { return static_cast<float>(draw.Int(0, 255)); };
    switch (draw.Weighted({30, 40, 30})) {
        case 0: return {255.0f, 212.0f, 0.0f, 255.0f};
        case 1: {
            const float r = channel(), g = channel(), b = channel();
            return {r, g, b, 255.0f};
        }
        default: {
            const float r = channel(), g = channel(), b = channel(), a = channel();
            return {r, g, b, a};
        }
    }
}

sim::HeldEnd DrawGoal(ByteDraw& draw) {
    sim::HeldEnd goal;
    goal.on = !draw.Chance(15);
    static constexpr int kEdgesX[] = {kSpotLowestX, kSpotHighestX, 0};
    static constexpr int kEdgesZ[] = {kSpotLowestZ, kSpotHighestZ, 1015};
    goal.x = draw.Chance(30) ? kEdgesX[draw.Int(0, 2)] : draw.Int(kSpotLowestX, kSpotHighestX);
    goal.z = draw.Chance(30) ? kEdgesZ[draw.Int(0, 2)] : draw.Int(kSpotLowestZ, kSpotHighestZ);
    return goal;
}

// The plane of a goal's back wall, as the plugin computes it: the distance negated as a 64-bit
// integer, then turned into a float.
float WallPlane(int end, int backWall) {
    return static_cast<float>(static_cast<std::int64_t>(sim::EndSign(end)) * std::int64_t{backWall});
}

// A point of the outline of the goal at `end`, or of the wall beside it.
Vector DrawFeature(ByteDraw& draw, const JudgePose& pose, int end) {
    const sim::HeldEnd& goal = pose.goals.AtEnd(end);
    const float y = WallPlane(end, pose.settings.backWall);
    const float x = static_cast<float>(goal.x), z = static_cast<float>(goal.z);
    const float x0 = x - sim::kRelocatedHalfWidth, x1 = x + sim::kRelocatedHalfWidth;
    const float top = z + sim::kRelocatedHalfHeight, bottom = z - sim::kRelocatedHalfHeight;
    Vector feature{x0, y, top};
    switch (draw.Weighted({40, 25, 15, 20})) {
        case 0:  // a corner
            feature = {draw.Chance(50) ? x1 : x0, y, draw.Chance(50) ? bottom : top};
            break;
        case 1: {  // a point of a side
            const float along = static_cast<float>(draw.Unit());
            switch (draw.Int(0, 3)) {
                case 0: feature = {x0 + along * (x1 - x0), y, top}; break;
                case 1: feature = {x1, y, top + along * (bottom - top)}; break;
                case 2: feature = {x1 + along * (x0 - x1), y, bottom}; break;
                default: feature = {x0, y, bottom + along * (top - bottom)}; break;
            }
            break;
        }
        case 2: {  // an end of a slice line, its height accumulated as the plugin does
            const int slices = std::min(pose.settings.numSlices, kSliceCap);
            if (slices <= 1) break;
            const int slice = draw.Int(1, slices - 1);
            const float step = (top - bottom) / static_cast<float>(slices);
            float height = bottom + step;
            for (int i = 1; i < slice; ++i) height = height + step;
            feature = {draw.Chance(50) ? x1 : x0, y, height};
            break;
        }
        default:  // the wall near the goal
            feature = {x + static_cast<float>(draw.Uniform(-1500.0, 1500.0)), y,
                       z + static_cast<float>(draw.Uniform(-800.0, 800.0))};
            break;
    }
    // A unit or two beside the feature, now and then.
    if (draw.Chance(30)) {
        feature.X += static_cast<float>(draw.Uniform(-2.0, 2.0));
        feature.Z += static_cast<float>(draw.Uniform(-2.0, 2.0));
    }
    return feature;
}

enum class Turn { Any, NearQuarter, Facing };

int QuarterOffset(ByteDraw& draw) {
    switch (draw.Weighted({30, 40, 30})) {
        case 0: return 0;
        case 1: return static_cast<int>(draw.Sign()) * draw.Int(1, 4);
        default: return static_cast<int>(draw.Sign()) * draw.Int(5, 400);
    }
}

int DrawRoll(ByteDraw& draw) {
    switch (draw.Weighted({50, 25, 25})) {
        case 0: return 0;
        case 1: return static_cast<int>(draw.Sign()) * draw.Int(1, 300);
        default: return draw.Int(-32768, 32767);
    }
}

Rotator DrawRotation(ByteDraw& draw, Turn turn, int facedEnd) {
    switch (turn) {
        case Turn::Any: {
            const int pitch = draw.Int(-32768, 32767), yaw = draw.Int(-32768, 32767);
            return {pitch, yaw, draw.Int(-32768, 32767)};
        }
        case Turn::NearQuarter: {
            const int pitch = kQuarterTurn * draw.Int(-2, 2) + QuarterOffset(draw);
            const int yaw = kQuarterTurn * draw.Int(-2, 2) + QuarterOffset(draw);
            return {pitch, yaw, kQuarterTurn * draw.Int(-2, 2) + QuarterOffset(draw)};
        }
        case Turn::Facing: break;
    }
    const int yaw = sim::EndSign(facedEnd) * kQuarterTurn + draw.Int(-12000, 12000);
    const int pitch = draw.Int(-10000, 10000);
    return {pitch, yaw, DrawRoll(draw)};
}

// An offset from an edge of the view, in pixels: on it, a fraction of a pixel off, or a few.
double EdgeOffset(ByteDraw& draw) {
    switch (draw.Weighted({20, 40, 40})) {
        case 0: return 0.0;
        case 1: return draw.Uniform(-1.0, 1.0);
        default: return draw.Uniform(-6.0, 6.0);
    }
}

Vector2F CornerPixel(ByteDraw& draw, Vector2 canvas) {
    const double u = (draw.Chance(50) ? canvas.X : 0) + EdgeOffset(draw);
    const double v = (draw.Chance(50) ? canvas.Y : 0) + EdgeOffset(draw);
    return {static_cast<float>(u), static_cast<float>(v)};
}

Vector2F EdgePixel(ByteDraw& draw, Vector2 canvas) {
    const int edge = draw.Int(0, 3);
    const double along = draw.Unit();
    const double offset = EdgeOffset(draw);
    switch (edge) {
        case 0: return {static_cast<float>(along * canvas.X), static_cast<float>(offset)};
        case 1: return {static_cast<float>(along * canvas.X), static_cast<float>(canvas.Y + offset)};
        case 2: return {static_cast<float>(offset), static_cast<float>(along * canvas.Y)};
        default: return {static_cast<float>(canvas.X + offset), static_cast<float>(along * canvas.Y)};
    }
}

Vector2F AnyPixel(ByteDraw& draw, Vector2 canvas) {
    if (draw.Chance(30)) return EdgePixel(draw, canvas);
    const double u = draw.Unit() * canvas.X;
    return {static_cast<float>(u), static_cast<float>(draw.Unit() * canvas.Y)};
}

// The depth of the feature: anywhere in the view, just around the near or far distance, or within
// a few thousand units.
double DrawDepth(ByteDraw& draw) {
    switch (draw.Weighted({50, 15, 25, 10})) {
        case 0: return draw.LogUniform(1.0, sim::kViewFarDistance);
        case 1: return draw.Uniform(sim::kViewNearDistance - 5.0, sim::kViewNearDistance + 10.0);
        case 2: return draw.LogUniform(sim::kViewNearDistance, 3000.0);
        default: return draw.Uniform(sim::kViewFarDistance - 100.0, sim::kViewFarDistance + 100.0);
    }
}

// How far from the wall a camera close to it stands.
double DrawWallDistance(ByteDraw& draw) {
    switch (draw.Weighted({70, 20, 10})) {
        case 0: return draw.LogUniform(1.0, 600.0);
        case 1: return draw.Uniform(sim::kViewNearDistance - 5.0, sim::kViewNearDistance + 5.0);
        default: return draw.Uniform(0.01, 1.0);
    }
}

// The direction, per unit of depth, in which the camera with `rotation` sees `pixel`.
void PixelRay(const host::CameraPose& camera, Vector2 canvas, Vector2F pixel, double ray[3]) {
    const host::Axes3 axes = host::CameraAxesOf(camera.rotation);
    const double focal = 0.5 * canvas.X / std::tan(0.5 * camera.fovDegrees * sim::kPi / 180.0);
    const double right = (pixel.X - 0.5 * canvas.X) / focal;
    const double up = -(pixel.Y - 0.5 * canvas.Y) / focal;
    for (int i = 0; i < 3; ++i) ray[i] = axes.forward[i] + right * axes.right[i] + up * axes.up[i];
}

// Puts the camera where it sees `feature` at `pixel`, `depth` units in front of it.
void PlaceCamera(JudgePose& pose, const Vector& feature, Vector2F pixel, double depth) {
    double ray[3];
    PixelRay(pose.camera, pose.canvas, pixel, ray);
    depth = std::min(depth, kFarthestPlacement);
    pose.camera.location = {static_cast<float>(feature.X - depth * ray[0]),
                            static_cast<float>(feature.Y - depth * ray[1]),
                            static_cast<float>(feature.Z - depth * ray[2])};
}

Rotator LookAt(const Vector& from, const Vector& to) {
    constexpr double kUnitsPerRadian = 32768.0 / sim::kPi;
    const double dx = double(to.X) - from.X, dy = double(to.Y) - from.Y, dz = double(to.Z) - from.Z;
    return {static_cast<int>(std::lround(std::atan2(dz, std::hypot(dx, dy)) * kUnitsPerRadian)),
            static_cast<int>(std::lround(std::atan2(dy, dx) * kUnitsPerRadian)), 0};
}

}  // namespace

const char* PoseKindName(PoseKind kind) {
    switch (kind) {
        case PoseKind::ViewCorner: return "view-corner";
        case PoseKind::ViewEdge: return "view-edge";
        case PoseKind::NearWall: return "near-wall";
        case PoseKind::Field: return "field";
        case PoseKind::Anywhere: return "anywhere";
    }
    return "?";
}

JudgePose DrawPose(const std::uint8_t* data, std::size_t size) {
    ByteDraw draw(data, size);
    JudgePose pose;
    pose.kind = static_cast<PoseKind>(draw.Weighted({25, 20, 25, 10, 20}));
    pose.canvas = DrawCanvas(draw);
    pose.camera.fovDegrees = DrawFieldOfView(draw);
    pose.settings.render = true;
    pose.settings.backWall = DrawBackWall(draw);
    pose.settings.numSlices = DrawSlices(draw);
    pose.settings.lineWidth = DrawLineWidth(draw);
    pose.settings.color = DrawColour(draw);
    pose.goals.negativeY = DrawGoal(draw);
    pose.goals.positiveY = DrawGoal(draw);

    // The feature's goal: either end, the one switched on when only one is.
    int end = draw.Chance(50) ? -1 : 1;
    if (!pose.goals.AtEnd(end).on && pose.goals.AtEnd(-end).on) end = -end;
    const Vector feature = DrawFeature(draw, pose, end);

    if (pose.kind == PoseKind::Field) {
        const double reach = std::fabs(static_cast<double>(pose.settings.backWall)) + 200.0;
        pose.camera.location = {static_cast<float>(draw.Uniform(-4096.0, 4096.0)),
                                static_cast<float>(draw.Uniform(-reach, reach)),
                                static_cast<float>(draw.Uniform(0.0, 2044.0))};
        if (draw.Chance(60)) {
            pose.camera.rotation = LookAt(pose.camera.location, feature);
            pose.camera.rotation.Roll = DrawRoll(draw);
        } else {
            pose.camera.rotation = DrawRotation(draw, Turn::Any, end);
        }
        pose.pick = draw.Bits(4);
        return pose;
    }

    Turn turn = Turn::Any;
    switch (pose.kind) {
        case PoseKind::ViewCorner: turn = static_cast<Turn>(draw.Weighted({40, 30, 30})); break;
        case PoseKind::ViewEdge: turn = static_cast<Turn>(draw.Weighted({25, 50, 25})); break;
        case PoseKind::NearWall: turn = static_cast<Turn>(draw.Weighted({15, 25, 60})); break;
        default: turn = static_cast<Turn>(draw.Weighted({50, 25, 25})); break;
    }
    pose.camera.rotation = DrawRotation(draw, turn, end);

    Vector2F pixel;
    switch (pose.kind) {
        case PoseKind::ViewCorner: pixel = CornerPixel(draw, pose.canvas); break;
        case PoseKind::ViewEdge: pixel = EdgePixel(draw, pose.canvas); break;
        default: pixel = AnyPixel(draw, pose.canvas); break;
    }

    double depth = 0.0;
    if (pose.kind == PoseKind::NearWall) {
        // The depth that puts the camera the drawn distance from the wall, on whichever side of it
        // the ray through the pixel leaves it.
        double ray[3];
        PixelRay(pose.camera, pose.canvas, pixel, ray);
        const double distance = DrawWallDistance(draw);
        depth = std::fabs(ray[1]) > distance / kFarthestPlacement ? distance / std::fabs(ray[1]) : kFarthestPlacement;
    } else {
        depth = DrawDepth(draw);
    }
    PlaceCamera(pose, feature, pixel, depth);
    pose.pick = draw.Bits(4);
    return pose;
}

std::string PoseText(const JudgePose& pose) {
    auto goal = [](const char* name, const sim::HeldEnd& end) {
        char text[96];
        if (end.on) std::snprintf(text, sizeof text, " %s=on(%d,%d)", name, end.x, end.z);
        else std::snprintf(text, sizeof text, " %s=off(%d,%d)", name, end.x, end.z);
        return std::string(text);
    };
    const LinearColor& c = pose.settings.color;
    char text[512];
    std::snprintf(text, sizeof text,
                  "kind=%s camera=(%.9g, %.9g, %.9g) rotation=(%d, %d, %d) fov=%.9g canvas=%dx%d "
                  "flit_post_back=%d flit_post_num_slices=%d flit_post_line_width=%d "
                  "flit_post_line_color=(%g, %g, %g, %g) pick=%u",
                  PoseKindName(pose.kind), static_cast<double>(pose.camera.location.X),
                  static_cast<double>(pose.camera.location.Y), static_cast<double>(pose.camera.location.Z),
                  pose.camera.rotation.Pitch, pose.camera.rotation.Yaw, pose.camera.rotation.Roll,
                  static_cast<double>(pose.camera.fovDegrees), pose.canvas.X, pose.canvas.Y,
                  pose.settings.backWall, pose.settings.numSlices, pose.settings.lineWidth,
                  static_cast<double>(c.R), static_cast<double>(c.G), static_cast<double>(c.B),
                  static_cast<double>(c.A), pose.pick);
    return text + goal("blue", pose.goals.negativeY) + goal("orange", pose.goals.positiveY);
}

bool PoseFromText(const std::string& text, JudgePose& pose) {
    char kind[32] = {0};
    char blue[4] = {0}, orange[4] = {0};
    float r = 0, g = 0, b = 0, a = 0;
    unsigned pick = 0;
    int consumed = 0;
    const int read = std::sscanf(
        text.c_str(),
        " kind=%31s camera=(%f, %f, %f) rotation=(%d, %d, %d) fov=%f canvas=%dx%d flit_post_back=%d "
        "flit_post_num_slices=%d flit_post_line_width=%d flit_post_line_color=(%f, %f, %f, %f) pick=%u "
        "blue=%3[onf](%d,%d) orange=%3[onf](%d,%d)%n",
        kind, &pose.camera.location.X, &pose.camera.location.Y, &pose.camera.location.Z,
        &pose.camera.rotation.Pitch, &pose.camera.rotation.Yaw, &pose.camera.rotation.Roll, &pose.camera.fovDegrees,
        &pose.canvas.X, &pose.canvas.Y, &pose.settings.backWall, &pose.settings.numSlices,
        &pose.settings.lineWidth, &r, &g, &b, &a, &pick, blue, &pose.goals.negativeY.x, &pose.goals.negativeY.z,
        orange, &pose.goals.positiveY.x, &pose.goals.positiveY.z, &consumed);
    if (read != 24 || consumed == 0) return false;
    bool known = false;
    for (PoseKind k : {PoseKind::ViewCorner, PoseKind::ViewEdge, PoseKind::NearWall, PoseKind::Field, PoseKind::Anywhere})
        if (std::string(kind) == PoseKindName(k)) pose.kind = k, known = true;
    const std::string blueSwitch = blue, orangeSwitch = orange;
    if (!known || (blueSwitch != "on" && blueSwitch != "off") || (orangeSwitch != "on" && orangeSwitch != "off"))
        return false;
    pose.settings.render = true;
    pose.settings.color = {r, g, b, a};
    pose.pick = pick;
    pose.goals.negativeY.on = blueSwitch == "on";
    pose.goals.positiveY.on = orangeSwitch == "on";
    return true;
}

std::string HexText(const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0xF];
    }
    return text;
}

bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

}  // namespace judge_fuzz
