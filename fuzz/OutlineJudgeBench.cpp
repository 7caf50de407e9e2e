#include "OutlineJudgeBench.h"
// The bench: the plugin and the reference pass drawing one pose, the judge on the plugin's frame,
// the lines a perturbation may take, and the table of perturbations.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "Flitpost/ModuleState.h"
#include "ReferenceOverlayPass.h"
#include "checks/OutlineJudge.h"
#include "host/Host.h"
#include "host/view/Projection.h"
#include "model/Angles.h"
#include "model/Ends.h"
#include "model/GoalGeometry.h"
#include "model/ViewVolume.h"
#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace judge_fuzz {

namespace {


// What "well inside the view" and "told apart" mean for a line a perturbation takes.
constexpr double kInsideUnits = 3.0;
constexpr double kInsidePixels = 6.0;
constexpr float kApartPixels = 3.0f;

// ---- Text ---------------------------------------------------------------------------------------

std::string PointText(Vector2F p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.9g, %.9g)", static_cast<double>(p.X), static_cast<double>(p.Y));
    return text;
}

std::string LineText(const host::DrawnLine& line) {
    char text[128];
    std::snprintf(text, sizeof text, " width %.9g%s colour (%g, %g, %g, %g)", static_cast<double>(line.width),
                  line.widthGiven ? "" : " (default)", static_cast<double>(line.color.R),
                  static_cast<double>(line.color.G), static_cast<double>(line.color.B),
                  static_cast<double>(line.color.A));
    return PointText(line.start) + "-" + PointText(line.end) + text;
}

std::string LinesText(const std::vector<host::DrawnLine>& lines) {
    std::string text = std::to_string(lines.size()) + " lines [";
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "; " : "") + LineText(lines[i]);
    return text + "]";
}

std::string SentencesText(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& s : sentences) text += (text.empty() ? "\"" : " \"") + s + "\"";
    return text.empty() ? "(nothing)" : text;
}

// ---- Geometry -----------------------------------------------------------------------------------

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector2F a, Vector2F b) { return SameBits(a.X, b.X) && SameBits(a.Y, b.Y); }

bool SameLine(const host::DrawnLine& a, const host::DrawnLine& b) {
    return SameBits(a.start, b.start) && SameBits(a.end, b.end) && SameBits(a.width, b.width) &&
           a.widthGiven == b.widthGiven && a.color == b.color;
}

float Gap(Vector2F a, Vector2F b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The larger of the two end gaps between two segments, taken whichever way round fits better.
float EndsGap(Vector2F a0, Vector2F a1, Vector2F b0, Vector2F b1) {
    return std::min(std::max(Gap(a0, b0), Gap(a1, b1)), std::max(Gap(a0, b1), Gap(a1, b0)));
}

Vector2F Plus(Vector2F p, double dx, double dy) {
    return {static_cast<float>(p.X + dx), static_cast<float>(p.Y + dy)};
}

// The unit direction from a to b (zero for a segment under a pixel).
bool Direction(Vector2F a, Vector2F b, double& dx, double& dy) {
    const double length = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
    if (!(length >= 1.0)) return false;
    dx = (double(b.X) - a.X) / length;
    dy = (double(b.Y) - a.Y) / length;
    return true;
}

float WallPlane(int end, int backWall) {
    return static_cast<float>(static_cast<std::int64_t>(sim::EndSign(end)) * std::int64_t{backWall});
}

// The world ends of an expected line, in the order the plugin draws it.
void WorldEnds(const sim::ExpectedLine& line, const JudgePose& pose, Vector& from, Vector& to) {
    const sim::HeldEnd& goal = pose.goals.AtEnd(line.end);
    const float y = WallPlane(line.end, pose.settings.backWall);
    const float x = static_cast<float>(goal.x), z = static_cast<float>(goal.z);
    const float x0 = x - sim::kRelocatedHalfWidth, x1 = x + sim::kRelocatedHalfWidth;
    const float top = z + sim::kRelocatedHalfHeight, bottom = z - sim::kRelocatedHalfHeight;
    switch (line.part) {
        case sim::OutlinePart::TopSide: from = {x0, y, top}, to = {x1, y, top}; return;
        case sim::OutlinePart::HighXSide: from = {x1, y, top}, to = {x1, y, bottom}; return;
        case sim::OutlinePart::BottomSide: from = {x1, y, bottom}, to = {x0, y, bottom}; return;
        case sim::OutlinePart::LowXSide: from = {x0, y, bottom}, to = {x0, y, top}; return;
        case sim::OutlinePart::Slice: from = {x0, y, line.sliceZ}, to = {x1, y, line.sliceZ}; return;
    }
}

// The host's projection of the pose, the view volume the judge's model builds, and how many pixels
// a world unit can move a projection at a point: f / d sqrt(1 + t^2), f the focal length in pixels,
// d the depth, t the distance from the view's centre in focal lengths.
class Sight {
public:
    Sight(const host::CameraPose& camera, Vector2 canvas)
        : projection_(camera, canvas),
          volume_(camera, canvas),
          canvas_(canvas),
          focal_(0.5 * canvas.X / std::tan(0.5 * camera.fovDegrees * sim::kPi / 180.0)) {}

    Vector2F Project(const Vector& world) const { return projection_.Project(world); }

    // Three world units beyond the error bound of a game's single-precision planes inside every
    // plane of the view (near and far too), and six pixels and three units' worth of pixels inside
    // every edge of the canvas: no game may take it for a point outside, or cut the line near it.
    bool WellInside(const Vector& world) const {
        const sim::Point3 point{world.X, world.Y, world.Z};
        for (int plane = 0; plane < 6; ++plane)
            if (!(volume_.Distance(plane, point) >= volume_.DecisionError(plane, point) + kInsideUnits)) return false;
        const double depth = projection_.Depth(world);
        if (!(depth >= sim::kViewNearDistance + kInsideUnits && depth <= sim::kViewFarDistance - kInsideUnits)) return false;
        const Vector2F p = Project(world);
        const double off = std::hypot(p.X - 0.5 * canvas_.X, p.Y - 0.5 * canvas_.Y) / focal_;
        const double pixelsPerUnit = focal_ / depth * std::sqrt(1.0 + off * off);
        const double inside = std::min(std::min(double(p.X), canvas_.X - double(p.X)),
                                       std::min(double(p.Y), canvas_.Y - double(p.Y)));
        return inside >= std::max(kInsidePixels, kInsideUnits * pixelsPerUnit);
    }
    bool InCanvas(Vector2F p, double margin) const {
        return p.X >= margin && p.X <= canvas_.X - margin && p.Y >= margin && p.Y <= canvas_.Y - margin;
    }

private:
    host::PinholeProjection projection_;
    sim::ViewVolume volume_;
    Vector2 canvas_;
    double focal_;
};

// ---- The lines a perturbation may take ----------------------------------------------------------

struct Known {
    size_t expected = 0;
    size_t drawn = 0;
    bool anchorAtStart = true;  // the anchor is the drawn line's start
    Vector anchorWorld;         // the uncut end, in the world
    // How far the judge may let that end lie from where it belongs (a slice line's height is a
    // running sum in float): a move is that much larger, so that it is the move a player sees.
    float allowance = 0.0f;
    bool apart = false;         // no other line within kApartPixels of both its ends
};

struct Frame {
    const JudgePose& pose;
    const Sight& sight;
    const sim::WallDemand& demand;
    const std::vector<host::DrawnLine>& drawn;
    std::vector<Known> known;

    Vector2F& Anchor(host::DrawnLine& line, const Known& k) const { return k.anchorAtStart ? line.start : line.end; }
    Vector2F& Other(host::DrawnLine& line, const Known& k) const { return k.anchorAtStart ? line.end : line.start; }

    // Whether a segment lies within kApartPixels at both ends of any line but the ones skipped.
    bool Crowded(Vector2F a, Vector2F b, size_t skipExpected, size_t skipDrawn) const {
        for (size_t d = 0; d < drawn.size(); ++d)
            if (d != skipDrawn && EndsGap(a, b, drawn[d].start, drawn[d].end) <= kApartPixels) return true;
        for (size_t e = 0; e < demand.lines.size(); ++e)
            if (e != skipExpected && EndsGap(a, b, demand.lines[e].start, demand.lines[e].stop) <= kApartPixels)
                return true;
        return false;
    }
};

// Each expected line with an end the view does not cut, well inside it, taken by exactly one drawn
// line that ends at that very pixel and runs the same way.
std::vector<Known> FindKnownLines(const Frame& frame) {
    std::vector<Known> known;
    for (size_t e = 0; e < frame.demand.lines.size(); ++e) {
        const sim::ExpectedLine& line = frame.demand.lines[e];
        Vector from, to;
        WorldEnds(line, frame.pose, from, to);
        for (const bool atStart : {true, false}) {
            const Vector& world = atStart ? from : to;
            const Vector2F anchor = frame.sight.Project(world);
            const Vector2F expectedAnchor = atStart ? line.start : line.stop;
            const Vector2F expectedOther = atStart ? line.stop : line.start;
            if (Gap(anchor, expectedAnchor) > 1e-3f || !frame.sight.WellInside(world)) continue;
            double ex = 0, ey = 0;
            if (!Direction(anchor, expectedOther, ex, ey)) continue;
            int found = 0;
            Known k;
            for (size_t d = 0; d < frame.drawn.size(); ++d) {
                const host::DrawnLine& shown = frame.drawn[d];
                for (const bool drawnStart : {true, false}) {
                    if (!SameBits(drawnStart ? shown.start : shown.end, anchor)) continue;
                    double dx = 0, dy = 0;
                    if (!Direction(anchor, drawnStart ? shown.end : shown.start, dx, dy)) continue;
                    if (dx * ex + dy * ey < 0.99) continue;
                    ++found;
                    k = {e, d, drawnStart, world, atStart ? line.startAllowance : line.stopAllowance, false};
                }
            }
            if (found != 1) continue;
            const host::DrawnLine& shown = frame.drawn[k.drawn];
            k.apart = !frame.Crowded(shown.start, shown.end, k.expected, k.drawn);
            known.push_back(k);
            break;
        }
    }
    return known;
}

// ---- The perturbations --------------------------------------------------------------------------

// Changes the frame for one known line; false where this line does not show the change.
using Change = std::function<bool(const Frame&, const Known&, std::vector<host::DrawnLine>&, std::string& what)>;

struct Perturbation {
    const char* name;
    Change change;
};

float Length(const host::DrawnLine& line) { return Gap(line.start, line.end); }

// An end moved by `pixels`: across the line, or along it away from the other end.
Change MoveEnd(double pixels, bool across) {
    return [pixels, across](const Frame& frame, const Known& k, std::vector<host::DrawnLine>& lines, std::string& what) {
        host::DrawnLine& line = lines[k.drawn];
        Vector2F& anchor = frame.Anchor(line, k);
        double dx = 0, dy = 0;
        if (!k.apart || !Direction(frame.Other(line, k), anchor, dx, dy)) return false;
        const double by = pixels + k.allowance;
        const Vector2F moved = across ? Plus(anchor, -dy * by, dx * by) : Plus(anchor, dx * by, dy * by);
        what = "end " + PointText(anchor) + " moved to " + PointText(moved);
        anchor = moved;
        return true;
    };
}

// The width times `factor`, where the judge's tolerance is well below the change and the width the
// other way of measuring it (when the game may take that) is not the changed one.
Change ScaleWidth(float factor) {
    return [factor](const Frame& frame, const Known& k, std::vector<host::DrawnLine>& lines, std::string& what) {
        const sim::ExpectedLine& expected = frame.demand.lines[k.expected];
        host::DrawnLine& line = lines[k.drawn];
        const float changed = line.width * factor;
        const float change = std::fabs(changed - line.width);
        if (!k.apart || !(change >= 3.0f * expected.widthTolerance) || !(change > 0.0f)) return false;
        if (expected.otherWidth != 0.0f && !(std::fabs(changed - expected.otherWidth) > 3.0f * expected.widthTolerance))
            return false;
        char text[96];
        std::snprintf(text, sizeof text, "width %.9g made %.9g", static_cast<double>(line.width),
                      static_cast<double>(changed));
        what = text;
        line.width = changed;
        line.widthGiven = true;
        return true;
    };
}

// A line the rules may leave out (its cut lies at a decision's threshold) is not missed when left out.
Change RemoveLine() {
    return [](const Frame& frame, const Known& k, std::vector<host::DrawnLine>& lines, std::string& what) {
        if (!k.apart || Length(lines[k.drawn]) < 3.0f || frame.demand.lines[k.expected].fragile) return false;
        what = "line " + LineText(lines[k.drawn]) + " left out";
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k.drawn));
        return true;
    };
}

// The line moved (or a copy of it added) across itself by the first of `shifts` pixels that puts it
// apart from every other line, its anchor still in the canvas.
Change Shift(std::vector<double> shifts, bool keepOriginal, bool slicesOnly) {
    return [shifts, keepOriginal, slicesOnly](const Frame& frame, const Known& k, std::vector<host::DrawnLine>& lines,
                                              std::string& what) {
        if (slicesOnly && frame.demand.lines[k.expected].part != sim::OutlinePart::Slice) return false;
        const host::DrawnLine line = lines[k.drawn];
        double dx = 0, dy = 0;
        if (!k.apart || Length(line) < 3.0f || !Direction(line.start, line.end, dx, dy)) return false;
        for (double shift : shifts) {
            shift += shift > 0 ? k.allowance : -k.allowance;
            host::DrawnLine moved = line;
            moved.start = Plus(line.start, -dy * shift, dx * shift);
            moved.end = Plus(line.end, -dy * shift, dx * shift);
            Vector2F anchor = k.anchorAtStart ? moved.start : moved.end;
            if (!frame.sight.InCanvas(anchor, kApartPixels)) continue;
            const size_t noDrawn = keepOriginal ? lines.size() : k.drawn;
            if (frame.Crowded(moved.start, moved.end, keepOriginal ? frame.demand.lines.size() : k.expected, noDrawn))
                continue;
            char text[64];
            std::snprintf(text, sizeof text, " %s by %.6g px", keepOriginal ? "copied aside" : "moved", shift);
            what = "line " + LineText(line) + text;
            if (keepOriginal) lines.push_back(moved);
            else lines[k.drawn] = moved;
            return true;
        }
        return false;
    };
}

// One channel of the colour moved by 16 of 255 (toward the middle of its range).
Change Recolour(int channel) {
    return [channel](const Frame&, const Known& k, std::vector<host::DrawnLine>& lines, std::string& what) {
        host::DrawnLine& line = lines[k.drawn];
        // A change of colour shows only on a line that shows at all.
        if (channel != 3 && line.color.A < 64.0f) return false;
        float* value = channel == 0 ? &line.color.R : channel == 1 ? &line.color.G : channel == 2 ? &line.color.B : &line.color.A;
        const float changed = *value >= 128.0f ? *value - 16.0f : *value + 16.0f;
        char text[64];
        std::snprintf(text, sizeof text, "colour channel %d %g made %g", channel, static_cast<double>(*value),
                      static_cast<double>(changed));
        what = text;
        *value = changed;
        return true;
    };
}

const std::vector<Perturbation>& Table() {
    static const std::vector<Perturbation> table{
        {"end-moved-across-2px", MoveEnd(2.0, true)},
        {"end-moved-along-2px", MoveEnd(2.0, false)},
        {"width-10%-wide", ScaleWidth(1.1f)},
        {"width-10%-thin", ScaleWidth(0.9f)},
        {"line-missing", RemoveLine()},
        {"line-copied-aside", Shift({6.0, -6.0, 10.0, -10.0, 15.0, -15.0}, true, false)},
        {"slice-moved-3px", Shift({3.0, -3.0, 5.0, -5.0}, false, true)},
        {"colour-green-off-16", Recolour(1)},
        {"alpha-off-16", Recolour(3)},
    };
    return table;
}

// The last row of the table is not a change of lines but of the goal: the plugin draws the goal one
// unit toward +X, as a plugin that misplaces what its message says would.
constexpr const char* kGoalAside = "goal-one-unit-aside";

}  // namespace

std::vector<std::string> PerturbationNames() {
    std::vector<std::string> names;
    for (const Perturbation& p : Table()) names.push_back(p.name);
    names.push_back(kGoalAside);
    return names;
}

struct OutlineJudgeBench::Game {
    Game() {
        host.world().StartLocalMatch();
    }

    // The plugin's module state for the pose: flit_post_render on, its settings, its goals.
    void SetPluginState(const JudgePose& pose) {
        using namespace plugin_state;
        backWallLocation = pose.settings.backWall;
        renderGoals = true;
        numSlices = pose.settings.numSlices;
        lineWidth = pose.settings.lineWidth;
        lineColor = pose.settings.color;
        const float wall = static_cast<float>(pose.settings.backWall);
        blueGoalEnabled = pose.goals.negativeY.on;
        blueGoalLocation = {static_cast<float>(pose.goals.negativeY.x), wall, static_cast<float>(pose.goals.negativeY.z)};
        orangeGoalEnabled = pose.goals.positiveY.on;
        orangeGoalLocation = {static_cast<float>(pose.goals.positiveY.x), wall, static_cast<float>(pose.goals.positiveY.z)};
    }

    // The plugin's own pass through the host's draw callback.
    host::FrameRecord PluginFrame(const JudgePose& pose) {
        host.view().SetCamera(pose.camera);
        host.view().SetCanvasSize(pose.canvas);
        return host.RenderFrame();
    }

    std::vector<host::DrawnLine> ReferenceLines() {
        host::ScopedFrame frame(host.view());
        reference_pass::DrawGoalOverlay(*plugin, frame.canvas());
        return frame.record().lines;
    }

    TempFolder folder{"outline-judge"};
    host::Host host{{folder.path(), "judge"}};
    InProcessFlitpost plugin{host, true};
};

OutlineJudgeBench::OutlineJudgeBench() : game_(std::make_unique<Game>()) {}
OutlineJudgeBench::~OutlineJudgeBench() = default;

PoseResult OutlineJudgeBench::Judge(const JudgePose& pose, const std::string& inputHex) {
    PoseResult result;
    const std::string repeat = " | pose " + PoseText(pose) + " | input " + inputHex;

    game_->SetPluginState(pose);
    const host::FrameRecord record = game_->PluginFrame(pose);
    const std::vector<host::DrawnLine>& drawn = record.lines;
    result.linesDrawn = static_cast<int>(drawn.size());
    const std::vector<host::DrawnLine> reference = game_->ReferenceLines();
    result.drawnAsReference = drawn.size() == reference.size() &&
                              std::equal(drawn.begin(), drawn.end(), reference.begin(), SameLine);
    if (!result.drawnAsReference) {
        result.failures.push_back("outline-judge: NOT AS THE REFERENCE: the plugin draws " + LinesText(drawn) +
                                  " where the reference pass draws " + LinesText(reference) + repeat);
        return result;
    }

    // As the outline check judges a view: the wall the camera faces more, and a goal switched off
    // there leaves the other's lines to draw.
    const int faced = host::CameraAxesOf(record.camera.rotation).forward[1] >= 0.0 ? 1 : -1;
    sim::WallDemand demand = sim::DemandAt(faced, pose.settings, pose.goals, true, record.camera, record.size);
    if (!demand.lines.empty()) demand.whyNothing.clear();
    auto judge = [&demand](const std::vector<host::DrawnLine>& lines) {
        return sim::JudgeOutlineFrame("game", demand, lines);
    };
    result.falseAlarm = judge(drawn);
    if (!result.falseAlarm.empty()) {
        result.failures.push_back("outline-judge: FALSE ALARM: " + SentencesText(result.falseAlarm) + " | drawn " +
                                  LinesText(drawn) + repeat);
        return result;
    }

    const Sight sight(record.camera, record.size);
    Frame frame{pose, sight, demand, drawn, {}};
    frame.known = FindKnownLines(frame);

    const std::vector<Perturbation>& table = Table();
    for (size_t c = 0; c < table.size(); ++c) {
        CaseResult outcome;
        outcome.name = table[c].name;
        // Each case starts at its own line of the known ones and takes the first that shows it.
        const size_t count = frame.known.size();
        const size_t first = count == 0 ? 0 : (pose.pick + c * 2654435761u) % count;
        for (size_t i = 0; i < count && !outcome.applied; ++i) {
            const Known& k = frame.known[(first + i) % count];
            std::vector<host::DrawnLine> changed = drawn;
            std::string what;
            if (!table[c].change(frame, k, changed, what)) continue;
            outcome.applied = true;
            const std::vector<std::string> said = judge(changed);
            outcome.caught = !said.empty();
            if (!outcome.caught) {
                const sim::ExpectedLine& line = demand.lines[k.expected];
                result.failures.push_back(std::string("outline-judge: MISSED ") + table[c].name + ": the " +
                                          sim::PartName(line.part, line.slice, sim::SliceLineCount(pose.settings.numSlices)) +
                                          " of the " + sim::GoalName(line.end) + ", " + what + repeat);
            }
        }
        result.cases.push_back(outcome);
    }

    // The goal one unit toward +X: a goal with a known side whose uncut end moves a pixel or more.
    CaseResult aside;
    aside.name = kGoalAside;
    for (size_t i = 0; i < frame.known.size() && !aside.applied; ++i) {
        const Known& k = frame.known[(pose.pick + i) % frame.known.size()];
        const sim::ExpectedLine& line = demand.lines[k.expected];
        if (line.part == sim::OutlinePart::Slice || !k.apart) continue;
        const Vector movedWorld{k.anchorWorld.X + 1.0f, k.anchorWorld.Y, k.anchorWorld.Z};
        if (!sight.WellInside(movedWorld) || Gap(sight.Project(movedWorld), sight.Project(k.anchorWorld)) < 1.0f)
            continue;
        JudgePose moved = pose;
        moved.goals.AtEnd(line.end).x += 1;
        game_->SetPluginState(moved);
        const host::FrameRecord movedRecord = game_->PluginFrame(moved);
        game_->SetPluginState(pose);
        aside.applied = true;
        aside.caught = !judge(movedRecord.lines).empty();
        if (!aside.caught)
            result.failures.push_back(std::string("outline-judge: MISSED ") + kGoalAside + ": the " +
                                      sim::GoalName(line.end) + " drawn at X " + std::to_string(moved.goals.AtEnd(line.end).x) +
                                      " | drawn " + LinesText(movedRecord.lines) + repeat);
    }
    result.cases.push_back(aside);
    return result;
}

std::string OutlineJudgeBench::Explain(const JudgePose& pose) {
    game_->SetPluginState(pose);
    const host::FrameRecord record = game_->PluginFrame(pose);
    const int faced = host::CameraAxesOf(record.camera.rotation).forward[1] >= 0.0 ? 1 : -1;
    sim::WallDemand demand = sim::DemandAt(faced, pose.settings, pose.goals, true, record.camera, record.size);
    if (!demand.lines.empty()) demand.whyNothing.clear();
    std::string text = "pose " + PoseText(pose) + "\nfaced end " + std::to_string(faced) + ", why nothing: \"" +
                       demand.whyNothing + "\"\nexpected " + std::to_string(demand.lines.size()) + " lines:\n";
    for (size_t e = 0; e < demand.lines.size(); ++e) {
        const sim::ExpectedLine& line = demand.lines[e];
        char row[512];
        std::snprintf(row, sizeof row,
                      "  e%zu %s %s: %s-%s slack %.6g/%.6g allowance %.3g/%.3g%s width %.9g tolerance %.3g other %.9g\n", e,
                      sim::GoalName(line.end).c_str(),
                      sim::PartName(line.part, line.slice, sim::SliceLineCount(pose.settings.numSlices)).c_str(),
                      PointText(line.start).c_str(), PointText(line.stop).c_str(), static_cast<double>(line.startSlack),
                      static_cast<double>(line.stopSlack), static_cast<double>(line.startAllowance),
                      static_cast<double>(line.stopAllowance), line.fragile ? " fragile" : "",
                      static_cast<double>(line.width), static_cast<double>(line.widthTolerance),
                      static_cast<double>(line.otherWidth));
        text += row;
        for (const sim::LineOutcome& outcome : line.outcomes) {
            std::snprintf(row, sizeof row, "    may draw from %s..%s within %.6g to %s..%s within %.6g\n",
                          PointText(outcome.start.from).c_str(), PointText(outcome.start.to).c_str(),
                          static_cast<double>(outcome.start.within), PointText(outcome.stop.from).c_str(),
                          PointText(outcome.stop.to).c_str(), static_cast<double>(outcome.stop.within));
            text += row;
        }
    }
    text += "drawn " + std::to_string(record.lines.size()) + " lines:\n";
    for (size_t d = 0; d < record.lines.size(); ++d) text += "  d" + std::to_string(d) + " " + LineText(record.lines[d]) + "\n";
    const Sight sight(record.camera, record.size);
    Frame frame{pose, sight, demand, record.lines, {}};
    frame.known = FindKnownLines(frame);
    text += "known lines:";
    for (const Known& k : frame.known)
        text += " e" + std::to_string(k.expected) + "=d" + std::to_string(k.drawn) + (k.anchorAtStart ? "(start" : "(end") +
                (k.apart ? ", apart)" : ")");
    text += "\njudge: " + SentencesText(sim::JudgeOutlineFrame("game", demand, record.lines)) + "\n";
    return text;
}

}  // namespace judge_fuzz
