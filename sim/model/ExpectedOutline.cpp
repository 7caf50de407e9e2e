#include "model/ExpectedOutline.h"

#include "model/GoalGeometry.h"
// One goal's outline as the camera must show it: world lines, cut to the view, projected, sized.

#include <cmath>
#include <cstdint>
#include <optional>

#include "host/view/Projection.h"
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

}  // namespace

int SliceLineCount(int numSlices) { return numSlices - 1 > 0 ? numSlices - 1 : 0; }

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
        line.color = settings.color;
        const std::optional<WorldSegment> seen = volume.Clip({ToPoint(from), ToPoint(to)}, line.fragile);
        if (!seen) return;
        line.start = projection.Project(ToVector(seen->start));
        line.stop = projection.Project(ToVector(seen->end));
        const auto slackAt = [&](const Point3& cut, const Vector& original) {
            const Vector at = ToVector(cut);
            const bool wasCut = at.X != original.X || at.Y != original.Y || at.Z != original.Z;
            return wasCut ? kCutSlackUnits * ScreenScaleAt(projection, volume, at) : 0.0f;
        };
        line.startSlack = slackAt(seen->start, from);
        line.stopSlack = slackAt(seen->end, to);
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
