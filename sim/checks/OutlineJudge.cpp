#include "checks/OutlineJudge.h"
// Line-by-line judgement of a game's outlines: the frames facing each wall, the one-to-one match
// of drawn and expected lines, and the sentences that say what is wrong.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "host/CVarRegistry.h"
#include "match/WallView.h"

namespace sim {

namespace {

// A drawn line this close to an unmatched expected one is reported as that line out of place
// rather than as one line missing and another extra.
constexpr float kMisplacedTolerance = 4.0f;
// Colours come from byte texts, so a real difference is at least 1 on the 0-255 scale; anything
// closer is the same colour.
constexpr float kColorTolerance = 0.5f;

std::string PointText(Vector2F p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.X), static_cast<double>(p.Y));
    return text;
}

std::string PixelsText(float pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f px", static_cast<double>(pixels));
    return text;
}

float Distance(Vector2F a, Vector2F b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// How far `p` lies inside the canvas's edge (negative: beyond it).
float InsideBorder(Vector2F p, Vector2 canvas) {
    return std::min(std::min(p.X, static_cast<float>(canvas.X) - p.X), std::min(p.Y, static_cast<float>(canvas.Y) - p.Y));
}

// The rules cut a line where it meets the view within one world unit of its surface, and near a
// corner of the view or along a line that runs almost with its edge that place is ill-conditioned:
// two games in single precision may take another plane's crossing, or none. So a cut end that lies
// on the view's edge may be anywhere along that edge band, provided it stays on the line; and a line
// whose whole visible part hugs the edge may be drawn or not.
constexpr float kBorderBand = 2.0f;  // pixels, beyond the cut's own slack

bool OnBorder(Vector2F p, Vector2 canvas, float slack) {
    return canvas.X > 0 && InsideBorder(p, canvas) <= kBorderBand + slack;
}

// The distance of `p` from the infinite line through `a` and `b`.
float OffLine(Vector2F p, Vector2F a, Vector2F b) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-6) return Distance(p, a);
    return static_cast<float>(std::fabs((double(p.X) - a.X) * dy - (double(p.Y) - a.Y) * dx) / length);
}

// Short, along one edge, or outside the view's edge all the way (the middle too).
bool HugsBorder(const ExpectedLine& line, Vector2 canvas) {
    const float slack = std::max(line.startSlack, line.stopSlack);
    const Vector2F middle{(line.start.X + line.stop.X) * 0.5f, (line.start.Y + line.stop.Y) * 0.5f};
    return OnBorder(line.start, canvas, line.startSlack) && OnBorder(line.stop, canvas, line.stopSlack) &&
           (Distance(line.start, line.stop) <= kBorderBand + slack ||
            std::min(std::fabs(line.start.X - line.stop.X), std::fabs(line.start.Y - line.stop.Y)) <= kBorderBand ||
            OnBorder(middle, canvas, slack));
}

// How far along a line a point on the view's edge band may move while staying in the band: the
// band's width over the sine of the angle between the line and the edge `p` is nearest to.
float AlongBorderAllowance(Vector2F p, Vector2F a, Vector2F b, Vector2 canvas, float slack) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-6) return kBorderBand + slack;
    const float toSide = std::min(p.X, static_cast<float>(canvas.X) - p.X);
    const float toTopOrBottom = std::min(p.Y, static_cast<float>(canvas.Y) - p.Y);
    // Against a side the edge runs up and down: the line's sideways part is the sine.
    const double sine = std::max(0.02, (toSide <= toTopOrBottom ? std::fabs(dx) : std::fabs(dy)) / length);
    return static_cast<float>((kBorderBand + slack) / sine);
}

// How far the worse end of a drawn line lies beyond what its end may honestly differ by (0: the
// line is the expected one), with the drawn line taken whichever way round fits better.
//   - An end the view does not cut is the host's own projection of the very point the game
//     computes: the corners are whole numbers, exact in single precision, so a side's end may not
//     differ at all; a slice line's height is a running sum in float, and may lie as far as its
//     roundings can move it (ExpectedLine::startAllowance), a ten-thousandth of a pixel or so.
//   - An end cut to the view may lie its slack (ExpectedLine::startSlack) and a pixel further off:
//     the rules take any crossing within a world unit of the view's surface, and the game finds it
//     in single precision.
//   - An end on the view's edge band, cut there by either (a float decides whether it is cut at
//     all), may lie anywhere along the line within the band.
float LineExcess(const ExpectedLine& expected, const host::DrawnLine& drawn, Vector2 canvas = {0, 0}) {
    auto off = [&](Vector2F want, Vector2F got, float slack, float allowance) {
        if (OnBorder(want, canvas, slack) && OnBorder(got, canvas, slack)) {
            const float along = std::max(0.0f, Distance(want, got) -
                                                   AlongBorderAllowance(want, expected.start, expected.stop, canvas, slack));
            const float off = std::max(along, std::max(0.0f, OffLine(got, expected.start, expected.stop) - kEndpointTolerance));
            // And the pixel of the two projections' rounding, as for any cut end.
            return std::max(0.0f, off - kEndpointTolerance);
        }
        const float allowed = slack > 0.0f ? slack + kEndpointTolerance : allowance;
        return std::max(0.0f, Distance(want, got) - allowed);
    };
    const float forward = std::max(off(expected.start, drawn.start, expected.startSlack, expected.startAllowance),
                                   off(expected.stop, drawn.end, expected.stopSlack, expected.stopAllowance));
    const float backward = std::max(off(expected.start, drawn.end, expected.startSlack, expected.startAllowance),
                                    off(expected.stop, drawn.start, expected.stopSlack, expected.stopAllowance));
    return std::min(forward, backward);
}

// How far apart a drawn line's ends lie from an expected line's, taken whichever way round fits
// better: the tie-break between drawn lines that are each within their allowance.
float EndsApart(const ExpectedLine& expected, const host::DrawnLine& drawn) {
    const float forward = Distance(expected.start, drawn.start) + Distance(expected.stop, drawn.end);
    const float backward = Distance(expected.start, drawn.end) + Distance(expected.stop, drawn.start);
    return std::min(forward, backward);
}

bool SameColor(const LinearColor& a, const LinearColor& b) {
    return std::fabs(a.R - b.R) <= kColorTolerance && std::fabs(a.G - b.G) <= kColorTolerance &&
           std::fabs(a.B - b.B) <= kColorTolerance && std::fabs(a.A - b.A) <= kColorTolerance;
}

// The game measures a width in single precision, the model in double: each line carries how far
// apart the two may honestly lie (ExpectedOutline's error analysis), and where the game may measure
// the other way, that width too. A line width one unit off moves a width by at least a twelfth.
bool SameWidth(float drawn, const ExpectedLine& expected) {
    if (std::fabs(drawn - expected.width) <= expected.widthTolerance) return true;
    return expected.otherWidth != 0.0f && std::fabs(drawn - expected.otherWidth) <= expected.widthTolerance;
}

struct Judgement {
    const std::string& game;
    const WallDemand& demand;
    const std::vector<host::DrawnLine>& drawn;
    std::vector<int> matchOf;        // per expected line: the drawn line matched, or -1
    std::vector<bool> drawnUsed;     // per drawn line
    std::vector<std::string> faults;

    std::string Name(const ExpectedLine& line) const {
        return PartName(line.part, line.slice, SliceLineCount(demand.settings.numSlices));
    }

    // Pass 1: expected and drawn lines paired one to one where each belongs, as many pairs as can
    // be, each expected line taking the nearest drawn line it can keep. Not simply the first that
    // fits: at a corner of the view a sliver of another line lies within the edge band's allowance
    // of a line cut there too, and taking it would leave the line itself unmatched and judge the
    // sliver's width against it.
    void MatchWithinAPixel() {
        std::vector<std::vector<int>> candidates(demand.lines.size());
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            std::vector<std::pair<float, int>> fits;
            for (size_t d = 0; d < drawn.size(); ++d)
                if (LineExcess(demand.lines[e], drawn[d], demand.canvas) <= 0.0f)
                    fits.emplace_back(EndsApart(demand.lines[e], drawn[d]), static_cast<int>(d));
            std::stable_sort(fits.begin(), fits.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& fit : fits) candidates[e].push_back(fit.second);
        }
        // Augmenting paths (Kuhn): a drawn line already taken passes to its taker's next choice
        // when that frees it for this one.
        std::vector<int> takenBy(drawn.size(), -1);
        std::vector<bool> tried;
        std::function<bool(size_t)> take = [&](size_t e) {
            for (int d : candidates[e]) {
                if (tried[static_cast<size_t>(d)]) continue;
                tried[static_cast<size_t>(d)] = true;
                const int holder = takenBy[static_cast<size_t>(d)];
                if (holder < 0 || take(static_cast<size_t>(holder))) {
                    takenBy[static_cast<size_t>(d)] = static_cast<int>(e);
                    matchOf[e] = d;
                    return true;
                }
            }
            return false;
        };
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            tried.assign(drawn.size(), false);
            take(e);
        }
        for (size_t d = 0; d < drawn.size(); ++d) drawnUsed[d] = takenBy[d] >= 0;
        // A line cut at the rules' threshold may be cut elsewhere along itself: a free drawn line on
        // it (both ends within a pixel of it) that shares one end with it is that line.
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            const ExpectedLine& line = demand.lines[e];
            if (matchOf[e] >= 0 || !line.fragile) continue;
            for (size_t d = 0; d < drawn.size(); ++d) {
                if (drawnUsed[d]) continue;
                const host::DrawnLine& shown = drawn[d];
                const bool onLine = OffLine(shown.start, line.start, line.stop) <= kEndpointTolerance &&
                                    OffLine(shown.end, line.start, line.stop) <= kEndpointTolerance;
                const bool sharesAnEnd = std::min({Distance(shown.start, line.start), Distance(shown.start, line.stop),
                                                   Distance(shown.end, line.start), Distance(shown.end, line.stop)}) <=
                                         kEndpointTolerance;
                if (!onLine || !sharesAnEnd) continue;
                matchOf[e] = static_cast<int>(d);
                drawnUsed[d] = true;
                break;
            }
        }
    }

    // A sliver along the view's edge where the rules' cut is ill-conditioned (see HugsBorder), when
    // the goal may show at all: a game may draw it or not.
    bool EdgeSliver(size_t d) const {
        ExpectedLine sliver;
        sliver.start = drawn[d].start;
        sliver.stop = drawn[d].end;
        return demand.whyNothing.empty() && HugsBorder(sliver, demand.canvas);
    }

    // A free drawn line on top of a matched one is the same line drawn again; a sliver at the view's
    // edge is not (at a corner of the view it lies on the end of every line that reaches there).
    void FindRepeats() {
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (drawnUsed[d] || EdgeSliver(d)) continue;
            for (size_t e = 0; e < demand.lines.size(); ++e) {
                if (matchOf[e] < 0 || LineExcess(demand.lines[e], drawn[d], demand.canvas) > 0.0f) continue;
                const ExpectedLine& line = demand.lines[e];
                faults.push_back(game + " draws the " + Name(line) + " of the " + GoalName(line.end) +
                                 " twice");
                drawnUsed[d] = true;
                break;
            }
        }
    }

    // Pass 2: an unmatched expected line with a free drawn line a few pixels off.
    void FindMisplaced() {
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            if (matchOf[e] >= 0) continue;
            int nearest = -1;
            float nearestDistance = kMisplacedTolerance;
            for (size_t d = 0; d < drawn.size(); ++d) {
                if (drawnUsed[d]) continue;
                const float distance = LineExcess(demand.lines[e], drawn[d]);
                if (distance <= nearestDistance) {
                    nearest = static_cast<int>(d);
                    nearestDistance = distance;
                }
            }
            if (nearest < 0) continue;
            const ExpectedLine& line = demand.lines[e];
            const host::DrawnLine& off = drawn[static_cast<size_t>(nearest)];
            faults.push_back(game + " draws the " + Name(line) + " of the " + GoalName(line.end) + " " +
                             PixelsText(nearestDistance) + " from where it belongs: from " +
                             PointText(off.start) + " to " + PointText(off.end) + " instead of from " +
                             PointText(line.start) + " to " + PointText(line.stop));
            matchOf[e] = nearest;
            drawnUsed[static_cast<size_t>(nearest)] = true;
        }
    }

    // Width and colour of the lines matched within a pixel, one sentence per goal and fault.
    void CheckLooks(int end) {
        int lines = 0, wrongWidth = 0, wrongColor = 0;
        const ExpectedLine* firstWidth = nullptr;
        const host::DrawnLine* firstWidthDrawn = nullptr;
        const host::DrawnLine* firstColorDrawn = nullptr;
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            const ExpectedLine& line = demand.lines[e];
            if (line.end != end || matchOf[e] < 0) continue;
            const host::DrawnLine& shown = drawn[static_cast<size_t>(matchOf[e])];
            ++lines;
            if (!SameWidth(shown.width, line) && wrongWidth++ == 0) {
                firstWidth = &line;
                firstWidthDrawn = &shown;
            }
            if (!SameColor(shown.color, line.color) && wrongColor++ == 0) firstColorDrawn = &shown;
        }
        const std::string of = std::to_string(lines) + " lines of the " + GoalName(end);
        if (firstWidth)
            faults.push_back(game + " draws " + std::to_string(wrongWidth) + " of the " + of +
                             " at the wrong width: its " + Name(*firstWidth) + " is " +
                             PixelsText(firstWidthDrawn->width) + " wide where flit_post_line_width " +
                             std::to_string(demand.settings.lineWidth) + " asks for " +
                             PixelsText(firstWidth->width));
        if (firstColorDrawn)
            faults.push_back(game + " draws " + std::to_string(wrongColor) + " of the " + of +
                             " in the wrong colour: " + host::FormatColorText(firstColorDrawn->color) +
                             " where flit_post_line_color asks for " +
                             host::FormatColorText(demand.settings.color));
    }

    // Whether a drawn line runs across the goal of `end` as a slice line does: level, from one
    // side to the other, strictly between the top and the bottom.
    bool LooksLikeSlice(int end, const host::DrawnLine& line) const {
        const ExpectedLine* top = Find(end, OutlinePart::TopSide);
        const ExpectedLine* bottom = Find(end, OutlinePart::BottomSide);
        if (!top || !bottom) return false;
        const float left = std::min(top->start.X, top->stop.X), right = std::max(top->start.X, top->stop.X);
        const float high = std::min(top->start.Y, bottom->start.Y), low = std::max(top->start.Y, bottom->start.Y);
        const float lineLeft = std::min(line.start.X, line.end.X), lineRight = std::max(line.start.X, line.end.X);
        return std::fabs(line.start.Y - line.end.Y) <= kEndpointTolerance &&
               std::fabs(lineLeft - left) <= kEndpointTolerance && std::fabs(lineRight - right) <= kEndpointTolerance &&
               line.start.Y > high + kEndpointTolerance && line.start.Y < low - kEndpointTolerance;
    }

    const ExpectedLine* Find(int end, OutlinePart part) const {
        for (const ExpectedLine& line : demand.lines)
            if (line.end == end && line.part == part) return &line;
        return nullptr;
    }

    // Slice lines drawn where none belongs, and the count when it differs from the settings'.
    void CheckSlices(int end) {
        int matched = 0, inView = 0;
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            const ExpectedLine& line = demand.lines[e];
            if (line.end != end || line.part != OutlinePart::Slice) continue;
            // One hugging the view's edge may be drawn or not: the count cannot be held then.
            if (matchOf[e] < 0 && (line.fragile || HugsBorder(line, demand.canvas))) return;
            ++inView;
            if (matchOf[e] >= 0) ++matched;
        }
        int extra = 0;
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (drawnUsed[d] || !LooksLikeSlice(end, drawn[d])) continue;
            faults.push_back(game + " draws a slice line on the " + GoalName(end) + " from " +
                             PointText(drawn[d].start) + " to " + PointText(drawn[d].end) +
                             " at no height its settings give");
            drawnUsed[d] = true;
            ++extra;
        }
        // Only when every slice line is in view can the count be held against the settings.
        const int asked = SliceLineCount(demand.settings.numSlices);
        if (inView == asked && matched + extra != asked)
            faults.push_back(game + " draws " + std::to_string(matched + extra) + " slice lines on the " +
                             GoalName(end) + ", its settings ask for " + std::to_string(asked) +
                             " (flit_post_num_slices " + std::to_string(demand.settings.numSlices) + ")");
    }

    void ReportMissing() {
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            if (matchOf[e] >= 0) continue;
            const ExpectedLine& line = demand.lines[e];
            if (line.fragile || HugsBorder(line, demand.canvas)) continue;
            faults.push_back(game + " draws the " + GoalName(line.end) + " without its " + Name(line) +
                             " (from " + PointText(line.start) + " to " + PointText(line.stop) + ")");
        }
    }

    void ReportExtra() {
        std::vector<size_t> left;
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (drawnUsed[d] || EdgeSliver(d)) continue;
            left.push_back(d);
        }
        if (left.empty()) return;
        const std::string wall = "the back wall of the " + GoalName(demand.wallEnd);
        if (!demand.whyNothing.empty()) {
            faults.push_back(game + " draws " + std::to_string(left.size()) + " line" +
                             (left.size() == 1 ? "" : "s") + " facing " + wall + ", but " + demand.whyNothing +
                             ": it must draw nothing there");
            return;
        }
        for (size_t d : left)
            faults.push_back(game + " draws a line from " + PointText(drawn[d].start) + " to " +
                             PointText(drawn[d].end) + " facing " + wall +
                             " that belongs to no side or slice");
    }
};

}  // namespace

WallDemand DemandAt(int wallEnd, const OutlineSettings& settings, const HeldGoals& held, bool takesPart,
                    const host::CameraPose& camera, Vector2 canvas) {
    WallDemand demand;
    demand.wallEnd = wallEnd;
    demand.canvas = canvas;
    demand.settings = settings;
    if (!takesPart) demand.whyNothing = "its plugin takes no part in this match";
    else if (!settings.render) demand.whyNothing = "its flit_post_render is off";
    else if (!held.AtEnd(wallEnd).on) demand.whyNothing = "its delivered messages switch that goal off";
    if (!takesPart || !settings.render) return demand;
    // Blue's goal is drawn before orange's.
    for (int end : {-1, 1}) {
        const HeldEnd& goal = held.AtEnd(end);
        if (!goal.on) continue;
        const std::vector<ExpectedLine> lines =
            ExpectedOutline({end, goal.x, goal.z}, settings, camera, canvas);
        demand.lines.insert(demand.lines.end(), lines.begin(), lines.end());
    }
    return demand;
}

std::vector<std::string> JudgeOutlineFrame(const std::string& gameName, const WallDemand& demand,
                                           const std::vector<host::DrawnLine>& drawn) {
    Judgement judgement{gameName, demand, drawn, std::vector<int>(demand.lines.size(), -1),
                        std::vector<bool>(drawn.size(), false), {}};
    judgement.MatchWithinAPixel();
    judgement.FindRepeats();
    for (int end : {-1, 1}) judgement.CheckLooks(end);
    judgement.FindMisplaced();
    for (int end : {-1, 1}) judgement.CheckSlices(end);
    judgement.ReportMissing();
    judgement.ReportExtra();
    return judgement.faults;
}

std::vector<std::string> CheckGameOutlines(host::Host& game, const std::string& gameName,
                                           const HeldGoals& held, bool takesPart) {
    return JudgeGameWalls(gameName, RenderWalls(game), held, takesPart);
}

std::vector<std::string> JudgeGameWalls(const std::string& gameName, const GameWallFrames& frames,
                                        const HeldGoals& held, bool takesPart) {
    if (!frames.readable) return {};
    std::vector<std::string> faults;
    for (int end : {-1, 1}) {
        const host::FrameRecord& frame = frames.Facing(end);
        const WallDemand demand = DemandAt(end, frames.settings, held, takesPart, frame.camera, frame.size);
        const std::vector<std::string> found = JudgeOutlineFrame(gameName, demand, frame.lines);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

}  // namespace sim
