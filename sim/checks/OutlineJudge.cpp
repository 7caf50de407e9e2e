#include "checks/OutlineJudge.h"
// Line-by-line judgement of a game's outlines: the frames facing each wall, the least-cost pairing
// of drawn and expected lines, and the sentences that say what is wrong.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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

// ---- Where a drawn line may lie -----------------------------------------------------------------
//
// Each expected line carries every way a game may draw it (ExpectedLine::outcomes, from
// ViewVolume::Outcomes): for each way, where each end may lie, as a stretch of the line's own
// projection (where the game's single-precision cut may fall) widened by what its arithmetic and
// the projections' rounding can move it off that stretch. The allowances are derived there, in
// world units seen at each end (ExpectedOutline.cpp; docs/checks.md, "Ends and colours"); here a
// drawn end either lies within its range or it does not.

// The distance of `p` from the stretch from `a` to `b`.
double OffStretch(Vector2F p, Vector2F a, Vector2F b) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0.0 ? ((double(p.X) - a.X) * dx + (double(p.Y) - a.Y) * dy) / squared : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    const double offX = double(p.X) - (a.X + t * dx), offY = double(p.Y) - (a.Y + t * dy);
    return std::sqrt(offX * offX + offY * offY);
}

// How far beyond where it may lie a drawn end lies (0: within its range).
float Beyond(Vector2F drawn, const EndRange& range) {
    return static_cast<float>(std::max(0.0, OffStretch(drawn, range.from, range.to) - double(range.within)));
}

// The ways a game may draw `line`: the model's outcomes, or for a line given by its ends alone,
// those ends: one cut to the view within its slack and a pixel (the two projections' rounding),
// one not cut within its allowance.
std::vector<LineOutcome> WaysOf(const ExpectedLine& line) {
    if (!line.outcomes.empty()) return line.outcomes;
    auto end = [](Vector2F at, float slack, float allowance) {
        EndRange range;
        range.at = range.from = range.to = at;
        range.within = slack > 0.0f ? slack + kEndpointTolerance : allowance;
        return range;
    };
    return {{end(line.start, line.startSlack, line.startAllowance), end(line.stop, line.stopSlack, line.stopAllowance)}};
}

// Where any end of any way of a line may lie, as a box: a drawn line with an end outside it fits
// none of its ways, so most pairs are passed over without measuring them. Widened by a little more
// than the ranges' own reach, so that no end that fits is ever outside it.
struct EndBox {
    double lowX = std::numeric_limits<double>::infinity(), highX = -std::numeric_limits<double>::infinity();
    double lowY = std::numeric_limits<double>::infinity(), highY = -std::numeric_limits<double>::infinity();

    bool anywhere = false;  // a range not finite: measured as it comes

    void Take(const EndRange& range) {
        const double reach = double(range.within) * 1.001 + 1e-3;
        if (!std::isfinite(reach) || !std::isfinite(range.from.X) || !std::isfinite(range.from.Y) ||
            !std::isfinite(range.to.X) || !std::isfinite(range.to.Y))
            anywhere = true;
        lowX = std::min(lowX, std::min(double(range.from.X), double(range.to.X)) - reach);
        highX = std::max(highX, std::max(double(range.from.X), double(range.to.X)) + reach);
        lowY = std::min(lowY, std::min(double(range.from.Y), double(range.to.Y)) - reach);
        highY = std::max(highY, std::max(double(range.from.Y), double(range.to.Y)) + reach);
    }
    bool Holds(Vector2F p) const {
        return anywhere || !std::isfinite(p.X) || !std::isfinite(p.Y) ||
               (lowX <= p.X && p.X <= highX && lowY <= p.Y && p.Y <= highY);
    }
};

EndBox BoxOf(const std::vector<LineOutcome>& ways) {
    EndBox box;
    for (const LineOutcome& way : ways) {
        box.Take(way.start);
        box.Take(way.stop);
    }
    return box;
}

// How a drawn line fits an expected one, taken whichever way round (a player cannot tell a line's
// direction) and whichever way the game may have cut it fits best: how far its worse end lies
// beyond where it may lie (0: it is that line), and among the ways it fits, the least distance of
// its two ends from the model's own points.
struct Fit {
    float excess = std::numeric_limits<float>::infinity();
    double apart = std::numeric_limits<double>::infinity();
};

Fit FitOf(const std::vector<LineOutcome>& ways, const host::DrawnLine& drawn) {
    Fit fit;
    for (const LineOutcome& way : ways) {
        for (bool reversed : {false, true}) {
            const Vector2F first = reversed ? drawn.end : drawn.start;
            const Vector2F second = reversed ? drawn.start : drawn.end;
            const float excess = std::max(Beyond(first, way.start), Beyond(second, way.stop));
            fit.excess = std::min(fit.excess, excess);
            if (excess <= 0.0f)
                fit.apart = std::min(fit.apart, double(Distance(first, way.start.at)) + Distance(second, way.stop.at));
        }
    }
    return fit;
}

bool SameColor(const LinearColor& a, const LinearColor& b) {
    return std::fabs(a.R - b.R) <= kColorTolerance && std::fabs(a.G - b.G) <= kColorTolerance &&
           std::fabs(a.B - b.B) <= kColorTolerance && std::fabs(a.A - b.A) <= kColorTolerance;
}

// The game measures a width in single precision, the model in double: each line carries how far
// apart the two may honestly lie (ExpectedOutline's error analysis), and where the game may measure
// the other way, that width too. A line width one unit off moves a width by at least a twelfth.
// The width is taken at the line's first end before any cut, so no cut moves it.
bool SameWidth(float drawn, const ExpectedLine& expected) {
    if (!expected.widthJudged) return true;
    if (std::fabs(drawn - expected.width) <= expected.widthTolerance) return true;
    return expected.otherWidth != 0.0f && std::fabs(drawn - expected.otherWidth) <= expected.widthTolerance;
}

// ---- Pairing ------------------------------------------------------------------------------------

// Least-cost assignment (the Hungarian method, O(n^3)) of the rows of a square cost matrix to its
// columns: the column of each row.
std::vector<size_t> LeastCostAssignment(const std::vector<std::vector<double>>& cost) {
    const size_t n = cost.size();
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> rowPotential(n + 1, 0.0), columnPotential(n + 1, 0.0);
    std::vector<size_t> rowOf(n + 1, 0), way(n + 1, 0);
    for (size_t row = 1; row <= n; ++row) {
        rowOf[0] = row;
        size_t column = 0;
        std::vector<double> least(n + 1, infinity);
        std::vector<bool> used(n + 1, false);
        do {
            used[column] = true;
            const size_t taker = rowOf[column];
            double delta = infinity;
            size_t next = 0;
            for (size_t j = 1; j <= n; ++j) {
                if (used[j]) continue;
                const double reduced = cost[taker - 1][j - 1] - rowPotential[taker] - columnPotential[j];
                if (reduced < least[j]) {
                    least[j] = reduced;
                    way[j] = column;
                }
                if (least[j] < delta) {
                    delta = least[j];
                    next = j;
                }
            }
            for (size_t j = 0; j <= n; ++j) {
                if (used[j]) {
                    rowPotential[rowOf[j]] += delta;
                    columnPotential[j] -= delta;
                } else {
                    least[j] -= delta;
                }
            }
            column = next;
        } while (rowOf[column] != 0);
        do {
            const size_t previous = way[column];
            rowOf[column] = rowOf[previous];
            column = previous;
        } while (column != 0);
    }
    std::vector<size_t> columnOfRow(n, 0);
    for (size_t j = 1; j <= n; ++j) columnOfRow[rowOf[j] - 1] = j - 1;
    return columnOfRow;
}

struct Judgement {
    const std::string& game;
    const WallDemand& demand;
    const std::vector<host::DrawnLine>& drawn;
    std::vector<int> matchOf;        // per expected line: the drawn line matched, or -1
    std::vector<bool> drawnUsed;     // per drawn line
    std::vector<OutlineFault> faults;

    // A fault and the lines it is about: the expected line `e` and the drawn line `d` (-1: none).
    void Fault(std::string what, size_t e, int d) { faults.push_back({std::move(what), static_cast<int>(e), d}); }
    void Fault(std::string what, int d) { faults.push_back({std::move(what), -1, d}); }

    std::string Name(const ExpectedLine& line) const {
        return PartName(line.part, line.slice, SliceLineCount(demand.settings.numSlices));
    }

    // Pass 1: expected and drawn lines paired one to one where each belongs. Among all pairings in
    // which every pair fits, the one that leaves the fewest faults (a line no game may leave out
    // unpaired, a drawn line unpaired), then the fewest widths that differ (where geometry cannot
    // tell two lines apart, as two slivers at one corner of the view: each side's width is taken
    // at its own first end, so slivers there may differ a lot), then the least total distance of
    // the drawn ends from the model's own. Solved exactly as a least-cost assignment on each set
    // of lines that fit one another.
    void Pair() {
        const size_t expectedCount = demand.lines.size(), drawnCount = drawn.size();
        std::vector<std::vector<LineOutcome>> ways(expectedCount);
        std::vector<EndBox> boxes(expectedCount);
        for (size_t e = 0; e < expectedCount; ++e) {
            ways[e] = WaysOf(demand.lines[e]);
            boxes[e] = BoxOf(ways[e]);
        }
        std::vector<std::vector<std::pair<size_t, double>>> fits(expectedCount);  // drawn line, distance
        std::vector<std::vector<size_t>> fittedBy(drawnCount);
        std::vector<std::vector<bool>> widthDiffers(expectedCount);
        for (size_t e = 0; e < expectedCount; ++e) {
            for (size_t d = 0; d < drawnCount; ++d) {
                if (!boxes[e].Holds(drawn[d].start) || !boxes[e].Holds(drawn[d].end)) continue;
                const Fit fit = FitOf(ways[e], drawn[d]);
                if (!(fit.excess <= 0.0f)) continue;
                fits[e].emplace_back(d, fit.apart);
                fittedBy[d].push_back(e);
            }
        }
        // The sets of lines that fit one another, each solved on its own.
        std::vector<int> expectedSet(expectedCount, -1), drawnSet(drawnCount, -1);
        int sets = 0;
        for (size_t first = 0; first < expectedCount; ++first) {
            if (expectedSet[first] >= 0 || fits[first].empty()) continue;
            std::vector<size_t> rows, columns, queue{first};
            expectedSet[first] = sets;
            while (!queue.empty()) {
                const size_t e = queue.back();
                queue.pop_back();
                rows.push_back(e);
                for (const auto& fit : fits[e]) {
                    if (drawnSet[fit.first] >= 0) continue;
                    drawnSet[fit.first] = sets;
                    columns.push_back(fit.first);
                    for (size_t other : fittedBy[fit.first])
                        if (expectedSet[other] < 0) {
                            expectedSet[other] = sets;
                            queue.push_back(other);
                        }
                }
            }
            ++sets;
            Solve(rows, columns, fits);
        }
    }

    // The least-cost pairing of one set: rows the expected lines and as many stand-ins for "drawn
    // nothing", columns the drawn lines and as many stand-ins for "belongs to nothing". The costs
    // are tiers far apart, so that a tier outweighs every sum of the ones below it.
    void Solve(const std::vector<size_t>& rows, const std::vector<size_t>& columns,
               const std::vector<std::vector<std::pair<size_t, double>>>& fits) {
        const size_t size = rows.size() + columns.size();
        constexpr double kFarthest = 1.0e4;  // pixels: a pair's distance counts up to this
        const double widthTier = kFarthest * static_cast<double>(size + 1);
        const double faultTier = widthTier * static_cast<double>(size + 1);
        const double cannot = faultTier * static_cast<double>(size + 1);
        std::vector<std::vector<double>> cost(size, std::vector<double>(size, 0.0));
        for (size_t r = 0; r < rows.size(); ++r) {
            const ExpectedLine& line = demand.lines[rows[r]];
            for (size_t c = 0; c < columns.size(); ++c) cost[r][c] = cannot;
            for (const auto& fit : fits[rows[r]]) {
                const size_t c = static_cast<size_t>(std::find(columns.begin(), columns.end(), fit.first) - columns.begin());
                cost[r][c] = std::min(fit.second, kFarthest) +
                             (SameWidth(drawn[fit.first].width, line) ? 0.0 : widthTier);
            }
            // Left unpaired: a fault unless a game may draw nothing of it.
            for (size_t c = columns.size(); c < size; ++c) cost[r][c] = line.fragile ? 0.0 : faultTier;
        }
        for (size_t r = rows.size(); r < size; ++r)
            for (size_t c = 0; c < columns.size(); ++c) cost[r][c] = faultTier;
        const std::vector<size_t> columnOf = LeastCostAssignment(cost);
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t c = columnOf[r];
            if (c >= columns.size() || cost[r][c] >= cannot) continue;
            matchOf[rows[r]] = static_cast<int>(columns[c]);
            drawnUsed[columns[c]] = true;
        }
    }

    // A free drawn line that fits a line already paired is that line drawn again: the pairing left
    // no unpaired line it could be.
    void FindRepeats() {
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (drawnUsed[d]) continue;
            for (size_t e = 0; e < demand.lines.size(); ++e) {
                if (matchOf[e] < 0 || LineExcess(demand.lines[e], drawn[d]) > 0.0f) continue;
                const ExpectedLine& line = demand.lines[e];
                Fault(game + " draws the " + Name(line) + " of the " + GoalName(line.end) + " twice", e,
                      static_cast<int>(d));
                drawnUsed[d] = true;
                break;
            }
        }
    }

    static float LineExcess(const ExpectedLine& expected, const host::DrawnLine& shown) {
        return FitOf(WaysOf(expected), shown).excess;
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
            Fault(game + " draws the " + Name(line) + " of the " + GoalName(line.end) + " " +
                      PixelsText(nearestDistance) + " from where it belongs: from " + PointText(off.start) + " to " +
                      PointText(off.end) + " instead of from " + PointText(line.start) + " to " + PointText(line.stop),
                  e, nearest);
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
        size_t widthLine = 0, colorLine = 0;
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            const ExpectedLine& line = demand.lines[e];
            if (line.end != end || matchOf[e] < 0) continue;
            const host::DrawnLine& shown = drawn[static_cast<size_t>(matchOf[e])];
            ++lines;
            if (!SameWidth(shown.width, line) && wrongWidth++ == 0) {
                firstWidth = &line;
                firstWidthDrawn = &shown;
                widthLine = e;
            }
            if (!SameColor(shown.color, line.color) && wrongColor++ == 0) {
                firstColorDrawn = &shown;
                colorLine = e;
            }
        }
        const std::string of = std::to_string(lines) + " lines of the " + GoalName(end);
        if (firstWidth)
            Fault(game + " draws " + std::to_string(wrongWidth) + " of the " + of + " at the wrong width: its " +
                      Name(*firstWidth) + " is " + PixelsText(firstWidthDrawn->width) +
                      " wide where flit_post_line_width " + std::to_string(demand.settings.lineWidth) + " asks for " +
                      PixelsText(firstWidth->width),
                  widthLine, matchOf[widthLine]);
        if (firstColorDrawn)
            Fault(game + " draws " + std::to_string(wrongColor) + " of the " + of + " in the wrong colour: " +
                      host::FormatColorText(firstColorDrawn->color) + " where flit_post_line_color asks for " +
                      host::FormatColorText(demand.settings.color),
                  colorLine, matchOf[colorLine]);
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
            // One a game may leave out: the count cannot be held then.
            if (matchOf[e] < 0 && line.fragile) return;
            ++inView;
            if (matchOf[e] >= 0) ++matched;
        }
        int extra = 0;
        for (size_t d = 0; d < drawn.size(); ++d) {
            if (drawnUsed[d] || !LooksLikeSlice(end, drawn[d])) continue;
            Fault(game + " draws a slice line on the " + GoalName(end) + " from " + PointText(drawn[d].start) +
                      " to " + PointText(drawn[d].end) + " at no height its settings give",
                  static_cast<int>(d));
            drawnUsed[d] = true;
            ++extra;
        }
        // Only when every slice line is in view can the count be held against the settings.
        const int asked = SliceLineCount(demand.settings.numSlices);
        if (inView == asked && matched + extra != asked)
            Fault(game + " draws " + std::to_string(matched + extra) + " slice lines on the " + GoalName(end) +
                      ", its settings ask for " + std::to_string(asked) + " (flit_post_num_slices " +
                      std::to_string(demand.settings.numSlices) + ")",
                  -1);
    }

    void ReportMissing() {
        for (size_t e = 0; e < demand.lines.size(); ++e) {
            if (matchOf[e] >= 0) continue;
            const ExpectedLine& line = demand.lines[e];
            if (line.fragile) continue;
            Fault(game + " draws the " + GoalName(line.end) + " without its " + Name(line) + " (from " +
                      PointText(line.start) + " to " + PointText(line.stop) + ")",
                  e, -1);
        }
    }

    void ReportExtra() {
        std::vector<size_t> left;
        for (size_t d = 0; d < drawn.size(); ++d)
            if (!drawnUsed[d]) left.push_back(d);
        if (left.empty()) return;
        const std::string wall = "the back wall of the " + GoalName(demand.wallEnd);
        if (!demand.whyNothing.empty()) {
            Fault(game + " draws " + std::to_string(left.size()) + " line" + (left.size() == 1 ? "" : "s") +
                      " facing " + wall + ", but " + demand.whyNothing + ": it must draw nothing there",
                  static_cast<int>(left.front()));
            return;
        }
        for (size_t d : left)
            Fault(game + " draws a line from " + PointText(drawn[d].start) + " to " + PointText(drawn[d].end) +
                      " facing " + wall + " that belongs to no side or slice",
                  static_cast<int>(d));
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

std::vector<OutlineFault> JudgeOutlineFaults(const std::string& gameName, const WallDemand& demand,
                                             const std::vector<host::DrawnLine>& drawn) {
    Judgement judgement{gameName, demand, drawn, std::vector<int>(demand.lines.size(), -1),
                        std::vector<bool>(drawn.size(), false), {}};
    judgement.Pair();
    judgement.FindRepeats();
    for (int end : {-1, 1}) judgement.CheckLooks(end);
    judgement.FindMisplaced();
    for (int end : {-1, 1}) judgement.CheckSlices(end);
    judgement.ReportMissing();
    judgement.ReportExtra();
    return judgement.faults;
}

std::vector<std::string> JudgeOutlineFrame(const std::string& gameName, const WallDemand& demand,
                                           const std::vector<host::DrawnLine>& drawn) {
    std::vector<std::string> sentences;
    for (OutlineFault& fault : JudgeOutlineFaults(gameName, demand, drawn)) sentences.push_back(std::move(fault.what));
    return sentences;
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
