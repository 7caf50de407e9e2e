// The line-by-line outline check against the real plugin's drawing. One simulated match of one
// kickoff (both ends switched on, outlines on, flit_post_line_color #FFD400FF, 10 slices, width 4)
// is shared by the suite; each case looks at game 2's frame facing the orange goal's wall (+Y),
// where the plugin draws the orange goal's 13 lines (4 sides, then 9 slice lines from the bottom
// up; blue's goal is behind the camera), and changes what was drawn or what the game must show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "checks/OutlineJudge.h"

namespace {

constexpr int kGame = 1;  // game 2, an online client
constexpr int kWall = 1;  // the orange goal's wall

class OutlineCheckTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<SimRun>(SmallRun(1));
        run_->Run();
    }
    static void TearDownTestSuite() { run_.reset(); }

    static host::Host& Game(int index = kGame) { return run_->match().game(index); }
    static const sim::HeldGoals& Held(int index = kGame) { return run_->match().delivered().Held(index); }

    static std::unique_ptr<SimRun> run_;
};

std::unique_ptr<SimRun> OutlineCheckTest::run_;

TEST_F(OutlineCheckTest, EveryGameDrawsExactlyItsOutlinesAfterARun) {
    EXPECT_EQ(run_->recorder.violations.size(), 0u);
    for (int game = 0; game < run_->match().GameCount(); ++game) {
        SCOPED_TRACE(game);
        EXPECT_EQ(sim::CheckGameOutlines(Game(game), "game", Held(game), run_->match().delivered().Acts(game)), std::vector<std::string>{});
    }
}

TEST_F(OutlineCheckTest, TheCheckedFrameHoldsTheWholeOutlineOfTheGoalFaced) {
    const host::FrameRecord frame = sim::RenderFacingWall(Game(), kWall, 5015);
    ASSERT_TRUE(Held().positiveY.on);
    EXPECT_EQ(frame.lines.size(), 13u);
}

// Settings changed in the game's console after start-up are what the check holds the game to.
struct SettingsCase {
    std::string name;
    std::string command;
    std::string restore;
};

std::ostream& operator<<(std::ostream& out, const SettingsCase& c) { return out << c.name; }

class OutlineSettingsTest : public OutlineCheckTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(OutlineSettingsTest, CheckFollowsTheConsoleAsItIsNow) {
    const SettingsCase& c = GetParam();
    Game().console().Execute(c.command);
    const std::vector<std::string> faults = sim::CheckGameOutlines(Game(), "game 2", Held(), true);
    Game().console().Execute(c.restore);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Console, OutlineSettingsTest,
    testing::Values(SettingsCase{"FourSlices", "flit_post_num_slices 4", "flit_post_num_slices 10"},
                    SettingsCase{"NoSlices", "flit_post_num_slices 0", "flit_post_num_slices 10"},
                    SettingsCase{"NegativeSlices", "flit_post_num_slices -3", "flit_post_num_slices 10"},
                    SettingsCase{"WiderLines", "flit_post_line_width 9", "flit_post_line_width 4"},
                    // The variables take any whole number a player types: a width of 0 or below
                    // is drawn as asked, and held to it as closely as a positive one.
                    SettingsCase{"NoWidth", "flit_post_line_width 0", "flit_post_line_width 4"},
                    SettingsCase{"NegativeWidth", "flit_post_line_width -2", "flit_post_line_width 4"},
                    // The lowest whole number: no slice line (one fewer than it has no int), and a
                    // width whose size has no int either.
                    SettingsCase{"LowestSlices", "flit_post_num_slices -2147483648", "flit_post_num_slices 10"},
                    SettingsCase{"LowestWidth", "flit_post_line_width -2147483648", "flit_post_line_width 4"},
                    SettingsCase{"OtherColour", "flit_post_line_color #20A0FF80", "flit_post_line_color #FFD400FF"},
                    SettingsCase{"OverlayOff", "flit_post_render 0", "flit_post_render 1"},
                    SettingsCase{"OtherBackWall", "flit_post_back 5100", "flit_post_back 5015"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// What the judgement is given: the lines drawn, and what the game must show.
struct Inputs {
    std::vector<host::DrawnLine> drawn;
    sim::HeldGoals held;
    bool takesPart = true;
    sim::OutlineSettings settings;
};

// Indices into the frame: 0 top side, 1 high-X side, 2 bottom side, 3 low-X side, 4 to 12 slices.
constexpr size_t kFirstSlice = 4;

struct FaultCase {
    std::string name;
    std::function<void(Inputs&)> change;
    std::vector<std::string> faults;  // each the start of one reported fault, in report order
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class OutlineFaultTest : public OutlineCheckTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(OutlineFaultTest, ReportsExactlyWhatIsWrong) {
    const FaultCase& c = GetParam();
    Inputs inputs;
    inputs.settings = sim::ReadOutlineSettings(Game());
    const host::FrameRecord frame = sim::RenderFacingWall(Game(), kWall, inputs.settings.backWall);
    inputs.drawn = frame.lines;
    inputs.held = Held();
    ASSERT_EQ(inputs.drawn.size(), 13u);
    c.change(inputs);
    const sim::WallDemand demand =
        sim::DemandAt(kWall, inputs.settings, inputs.held, inputs.takesPart, frame.camera, frame.size);
    const std::vector<std::string> faults = sim::JudgeOutlineFrame("game 2", demand, inputs.drawn);
    ASSERT_EQ(faults.size(), c.faults.size()) << testing::PrintToString(faults);
    for (size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << faults[i];
}

host::DrawnLine Between(const host::DrawnLine& a, const host::DrawnLine& b) {
    host::DrawnLine line = a;
    line.start.Y = 0.5f * (a.start.Y + b.start.Y);
    line.end.Y = 0.5f * (a.end.Y + b.end.Y);
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, OutlineFaultTest,
    testing::Values(
        FaultCase{"AsDrawn", [](Inputs&) {}, {}},
        FaultCase{"EveryLineDrawnBackwards",
                  [](Inputs& in) {
                      for (host::DrawnLine& line : in.drawn) std::swap(line.start, line.end);
                  },
                  {}},
        // An end the view does not cut is the host's projection of the game's own point: exact.
        FaultCase{"UncutEndpointAFractionOfAPixelOff", [](Inputs& in) { in.drawn[2].end.X += 0.9f; },
                  {"game 2 draws the bottom side of the orange goal (+Y) 0.90 px from where it belongs"}},
        FaultCase{"TopSideMissing",
                  [](Inputs& in) { in.drawn.erase(in.drawn.begin()); },
                  {"game 2 draws the orange goal (+Y) without its top side"}},
        FaultCase{"SideDrawnTwice",
                  [](Inputs& in) { in.drawn.push_back(in.drawn[1]); },
                  {"game 2 draws the high-X side of the orange goal (+Y) twice"}},
        FaultCase{"OneSliceLineTooMany",
                  [](Inputs& in) { in.drawn.push_back(Between(in.drawn[kFirstSlice], in.drawn[kFirstSlice + 1])); },
                  {"game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws 10 slice lines on the orange goal (+Y), its settings ask for 9 (flit_post_num_slices 10)"}},
        FaultCase{"OneSliceLineMissing",
                  [](Inputs& in) { in.drawn.erase(in.drawn.begin() + kFirstSlice + 4); },
                  {"game 2 draws 8 slice lines on the orange goal (+Y), its settings ask for 9",
                   "game 2 draws the orange goal (+Y) without its slice line 5 of 9"}},
        FaultCase{"SlicesForOtherSettings",
                  [](Inputs& in) { in.settings.numSlices = 4; },
                  {"game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws a slice line on the orange goal (+Y) from",
                   "game 2 draws 9 slice lines on the orange goal (+Y), its settings ask for 3 (flit_post_num_slices 4)",
                   "game 2 draws the orange goal (+Y) without its slice line 1 of 3",
                   "game 2 draws the orange goal (+Y) without its slice line 3 of 3"}},
        FaultCase{"EveryLineTooWide",
                  [](Inputs& in) {
                      for (host::DrawnLine& line : in.drawn) line.width *= 1.25f;
                  },
                  {"game 2 draws 13 of the 13 lines of the orange goal (+Y) at the wrong width: its top side is"}},
        FaultCase{"OneLineTooThin",
                  [](Inputs& in) { in.drawn[2].width *= 0.75f; },
                  {"game 2 draws 1 of the 13 lines of the orange goal (+Y) at the wrong width: its bottom side is"}},
        FaultCase{"WrongColour",
                  [](Inputs& in) {
                      for (host::DrawnLine& line : in.drawn) line.color = {255.0f, 0.0f, 0.0f, 255.0f};
                  },
                  {"game 2 draws 13 of the 13 lines of the orange goal (+Y) in the wrong colour: #FF0000FF where "
                   "flit_post_line_color asks for #FFD400FF"}},
        FaultCase{"AlphaOffByOne",
                  [](Inputs& in) { in.drawn[7].color.A -= 1.0f; },
                  {"game 2 draws 1 of the 13 lines of the orange goal (+Y) in the wrong colour: #FFD400FE where"}},
        FaultCase{"EndpointTwoPixelsOff",
                  [](Inputs& in) { in.drawn[3].start.Y += 2.0f; },
                  {"game 2 draws the low-X side of the orange goal (+Y) 2.00 px from where it belongs"}},
        FaultCase{"StrayLine",
                  [](Inputs& in) { in.drawn.push_back({{100.0f, 100.0f}, {200.0f, 150.0f}, in.drawn[0].color, 1.0f, false}); },
                  {"game 2 draws a line from (100.0, 100.0) to (200.0, 150.0) facing the back wall of the orange goal "
                   "(+Y) that belongs to no side or slice"}},
        FaultCase{"GoalSwitchedOff",
                  [](Inputs& in) { in.held.positiveY.on = false; },
                  {"game 2 draws 13 lines facing the back wall of the orange goal (+Y), but its delivered messages "
                   "switch that goal off: it must draw nothing there"}},
        FaultCase{"PluginTakesNoPart",
                  [](Inputs& in) { in.takesPart = false; },
                  {"game 2 draws 13 lines facing the back wall of the orange goal (+Y), but its plugin takes no part"}},
        FaultCase{"OverlayOff",
                  [](Inputs& in) { in.settings.render = false; },
                  {"game 2 draws 13 lines facing the back wall of the orange goal (+Y), but its flit_post_render is off"}},
        FaultCase{"NothingDrawn",
                  [](Inputs& in) { in.drawn.clear(); },
                  {"game 2 draws 0 slice lines on the orange goal (+Y), its settings ask for 9",
                   "game 2 draws the orange goal (+Y) without its top side",
                   "game 2 draws the orange goal (+Y) without its high-X side",
                   "game 2 draws the orange goal (+Y) without its bottom side",
                   "game 2 draws the orange goal (+Y) without its low-X side",
                   "game 2 draws the orange goal (+Y) without its slice line 1 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 2 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 3 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 4 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 5 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 6 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 7 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 8 of 9",
                   "game 2 draws the orange goal (+Y) without its slice line 9 of 9"}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A goal's corner just inside the view's right edge, as a camera in the field saw it: its top side
// and its high-X side reach the edge, its bottom side only as a sliver a hundredth of a pixel long,
// which the rules may cut away or keep (so the model expects it as a line a game may leave out).
// The sliver lies on the end of the high-X side, and is not that side drawn twice.
TEST(OutlineCornerTest, ASliverAtTheViewsEdgeIsNoRepeat) {
    sim::WallDemand demand;
    demand.wallEnd = 1;
    demand.canvas = {1280, 720};
    auto expect = [&](sim::OutlinePart part, Vector2F start, Vector2F stop, float startSlack, float stopSlack,
                      bool fragile = false) {
        sim::ExpectedLine line;
        line.part = part;
        line.start = start;
        line.stop = stop;
        line.startSlack = startSlack;
        line.stopSlack = stopSlack;
        line.fragile = fragile;
        line.width = 4.0f;
        demand.lines.push_back(line);
    };
    expect(sim::OutlinePart::TopSide, {1280.0f, 358.961f}, {1279.04f, 358.999f}, 0.205f, 0.0f);
    expect(sim::OutlinePart::HighXSide, {1279.04f, 358.999f}, {1280.0f, 376.48f}, 0.0f, 0.206f);
    expect(sim::OutlinePart::BottomSide, {1280.01f, 376.56f}, {1280.0f, 376.56f}, 0.2f, 0.2f, true);
    auto draw = [](Vector2F start, Vector2F end) {
        host::DrawnLine line;
        line.start = start;
        line.end = end;
        line.width = 4.0f;
        line.widthGiven = true;
        return line;
    };
    std::vector<host::DrawnLine> drawn{draw({1280.01f, 358.96f}, {1279.04f, 358.999f}),
                                       draw({1279.04f, 358.999f}, {1280.01f, 376.656f}),
                                       draw({1280.01f, 376.56f}, {1280.0f, 376.56f})};
    EXPECT_EQ(sim::JudgeOutlineFrame("game 1", demand, drawn), std::vector<std::string>{});
    // The same sliver in the middle of the view is a line of its own.
    drawn.back() = draw({640.01f, 376.56f}, {640.0f, 376.56f});
    EXPECT_EQ(sim::JudgeOutlineFrame("game 1", demand, drawn).size(), 1u);
}

}  // namespace

// A slice line cut at the view's bottom edge near its corner, and a sliver of a side drawn in that
// corner first, at a little more width (its first end lies elsewhere). The slice line is the one
// drawn where it belongs, and the sliver is the side, one a game may draw or not. (As a 2,000-run search, master seed 1618033, run 211 saw it,
// slice line 4 of 9 "2.47 px wide where ... asks for 2.44 px".)
TEST(OutlineCornerTest, ALineTakesItsOwnDrawingNotACornerSliverBesideIt) {
    sim::WallDemand demand;
    demand.wallEnd = -1;
    demand.canvas = {1920, 1080};
    demand.settings.numSlices = 10;
    sim::ExpectedLine slice;
    slice.end = -1;
    slice.part = sim::OutlinePart::Slice;
    slice.slice = 4;
    slice.start = {1888.844f, 1080.0f};
    slice.stop = {1920.0f, 1078.941f};
    slice.startSlack = 1.59f;
    slice.stopSlack = 5.761f;
    slice.fragile = true;
    slice.width = 2.44344f;
    slice.widthTolerance = 0.00005f;
    demand.lines.push_back(slice);
    sim::ExpectedLine side;
    side.end = -1;
    side.part = sim::OutlinePart::HighXSide;
    side.start = {1920.148f, 1080.0f};
    side.stop = {1920.02f, 1080.55f};
    side.startSlack = 1.0f;
    side.stopSlack = 1.0f;
    side.fragile = true;
    side.width = 2.46714f;
    side.widthTolerance = 0.00005f;
    demand.lines.push_back(side);
    auto draw = [](Vector2F start, Vector2F end, float width) {
        host::DrawnLine line;
        line.start = start;
        line.end = end;
        line.width = width;
        line.widthGiven = true;
        return line;
    };
    const std::vector<host::DrawnLine> drawn{draw({1920.148f, 1080.001f}, {1920.025f, 1080.554f}, 2.46714f),
                                             draw({1888.82f, 1080.001f}, {1920.025f, 1078.94f}, 2.44344f)};
    EXPECT_EQ(sim::JudgeOutlineFrame("game 4", demand, drawn), std::vector<std::string>{});
}

// ---- Frames the judge once broke on, drawn right -------------------------------------------------
//
// Each: the camera, the goals and settings a game held, and the lines the plugin drew there, as a
// search recorded them (bit for bit); the plugin's drawing agreed with the overlay written from the
// rules alone, so each must hold. And each stays sharp: an end moved a pixel off its line, or a
// width 10% off, is caught.

namespace {

struct RecordedLine {
    float startX, startY, endX, endY, width;
};

struct RecordedFrame {
    const char* name;
    host::CameraPose camera;
    Vector2 canvas;
    int wallEnd;
    sim::HeldEnd blue;
    sim::HeldEnd orange;
    std::vector<RecordedLine> drawn;
};

void PrintTo(const RecordedFrame& c, std::ostream* out) { *out << c.name; }

class RecordedFrameTest : public testing::TestWithParam<RecordedFrame> {
protected:
    static sim::OutlineSettings Settings() {
        sim::OutlineSettings settings;
        settings.render = true;
        settings.backWall = 5015;
        settings.numSlices = 10;
        settings.lineWidth = 4;
        settings.color = {255.0f, 212.0f, 0.0f, 255.0f};
        return settings;
    }
    static sim::WallDemand Demand() {
        const RecordedFrame& c = GetParam();
        sim::HeldGoals held;
        held.negativeY = c.blue;
        held.positiveY = c.orange;
        return sim::DemandAt(c.wallEnd, Settings(), held, true, c.camera, c.canvas);
    }
    static std::vector<host::DrawnLine> Drawn() {
        std::vector<host::DrawnLine> drawn;
        for (const RecordedLine& line : GetParam().drawn)
            drawn.push_back({{line.startX, line.startY}, {line.endX, line.endY}, Settings().color, line.width, true});
        return drawn;
    }
};

TEST_P(RecordedFrameTest, ThePluginsDrawingHolds) {
    EXPECT_EQ(sim::JudgeOutlineFrame("game 1", Demand(), Drawn()), std::vector<std::string>{});
}

TEST_P(RecordedFrameTest, AnEndMovedAPixelOffItsLineIsCaught) {
    const sim::WallDemand demand = Demand();
    const std::vector<host::DrawnLine> drawn = Drawn();
    for (size_t d = 0; d < drawn.size(); ++d) {
        const float dx = drawn[d].end.X - drawn[d].start.X, dy = drawn[d].end.Y - drawn[d].start.Y;
        const float length = std::hypot(dx, dy);
        if (length >= 1.0f) {
            // Either end, a pixel across the line.
            for (bool atStart : {true, false}) {
                std::vector<host::DrawnLine> off = drawn;
                Vector2F& end = atStart ? off[d].start : off[d].end;
                end = {end.X - dy / length, end.Y + dx / length};
                EXPECT_FALSE(sim::JudgeOutlineFrame("game 1", demand, off).empty())
                    << "line " << d << (atStart ? " start" : " end");
            }
            continue;
        }
        // A sliver shows no direction of its own: moved a pixel sideways and a pixel up, it leaves
        // its line at least one way (a line runs along one of them at most).
        int caught = 0;
        for (const Vector2F& by : {Vector2F{1.0f, 0.0f}, Vector2F{0.0f, 1.0f}}) {
            std::vector<host::DrawnLine> off = drawn;
            off[d].start = {off[d].start.X + by.X, off[d].start.Y + by.Y};
            off[d].end = {off[d].end.X + by.X, off[d].end.Y + by.Y};
            if (!sim::JudgeOutlineFrame("game 1", demand, off).empty()) ++caught;
        }
        EXPECT_GE(caught, 1) << "sliver " << d;
    }
}

TEST_P(RecordedFrameTest, AWidthTenPercentOffIsCaught) {
    const sim::WallDemand demand = Demand();
    const std::vector<host::DrawnLine> drawn = Drawn();
    for (size_t d = 0; d < drawn.size(); ++d) {
        std::vector<host::DrawnLine> off = drawn;
        off[d].width *= 1.1f;
        EXPECT_FALSE(sim::JudgeOutlineFrame("game 1", demand, off).empty()) << "line " << d;
    }
}

// Two slivers at a corner: close to the orange goal's wall its high-X and bottom sides meet at the
// view's right edge under a tenth of a pixel long, each within reach of both sides' places; each
// side's width is taken at its own first end (4.63 and 4.16 px), and pairing them crosswise broke
// (a 100,000-run search, master seed 2718281, run 3614).
// A line grazing a plane near the camera: 46 units behind the blue goal's wall, that goal's low-X
// side runs almost along the view's right plane (a cosine of 0.075) into the view's bottom corner;
// the judge's own planes, in double, dropped the line a game keeps (master seed 8675309, run 91108).
// A cut close to the camera at the view's edge: the camera half a unit behind the orange goal's
// wall, every line of the goal cut to slivers of a few pixels at the view's bottom-right corner,
// where a world unit is hundreds of pixels (a sweep of 40,000 such poses broke the judge once with
// its fixed 2-pixel band at the view's edge).
INSTANTIATE_TEST_SUITE_P(
    Searches, RecordedFrameTest,
    testing::Values(
        RecordedFrame{"TwoSliversAtACornerOfTheView",
                      {{1339.203f, 4579.89648f, 858.602295f}, {-1478, 19296, 0}, 107.97654f},
                      {2560, 1440},
                      1,
                      {false, 488, 830},
                      {true, -958, 493},
                      {{2559.82129f, 1308.9209f, 2559.81348f, 1308.9574f, 4.63193369f},
                       {2559.81348f, 1308.9574f, 2559.82129f, 1308.95459f, 4.16223621f}}},
        RecordedFrame{"ALineGrazingAPlaneNearTheCamera",
                      {{-489.084503f, -5061.12354f, 1584.99292f}, {-1107, 16384, 0}, 90.0f},
                      {2560, 1440},
                      1,
                      {true, 355, 1618},
                      {true, 27, 437},
                      {{2548.95825f, 1439.96472f, 2555.92065f, 1377.99182f, 67.0401917f},
                       {1327.73425f, 688.965027f, 1101.54724f, 688.965027f, 0.506579578f},
                       {1101.54724f, 688.965027f, 1102.73999f, 769.480347f, 0.506579578f},
                       {1102.73999f, 769.480347f, 1327.41516f, 769.480347f, 0.503193378f},
                       {1327.41516f, 769.480347f, 1327.73425f, 688.965027f, 0.503193378f},
                       {1327.4469f, 761.477295f, 1102.62146f, 761.477295f, 0.503530264f},
                       {1327.47864f, 753.463501f, 1102.50269f, 753.463501f, 0.503864765f},
                       {1327.5105f, 745.438965f, 1102.38379f, 745.438965f, 0.504201651f},
                       {1327.54236f, 737.403687f, 1102.26477f, 737.403687f, 0.504541039f},
                       {1327.57422f, 729.357666f, 1102.14563f, 729.357666f, 0.504880369f},
                       {1327.60608f, 721.300842f, 1102.02625f, 721.300842f, 0.505219698f},
                       {1327.63806f, 713.233154f, 1101.90674f, 713.233154f, 0.505556643f},
                       {1327.67017f, 705.154663f, 1101.78711f, 705.154663f, 0.505898416f},
                       {1327.70215f, 697.065247f, 1101.66724f, 697.065247f, 0.506235361f}}},
        RecordedFrame{"ACutCloseToTheCameraAtTheViewsEdge",
                      {{-277.100403f, 5015.56982f, 1131.60535f}, {-3902, 21941, -2822}, 101.789146f},
                      {2560, 1440},
                      1,
                      {false, 0, 0},
                      {true, -1116, 715},
                      {{2568.65039f, 1439.99719f, 2562.29932f, 1445.95386f, 4.87714577f},
                       {2559.62256f, 1440.00024f, 2560.29883f, 1439.37476f, 17.0904884f},
                       {2560.32642f, 1439.4679f, 2559.75073f, 1440.00037f, 3.90970707f},
                       {2560.36084f, 1439.57983f, 2559.90649f, 1440.00024f, 3.99781728f},
                       {2560.40308f, 1439.71863f, 2560.09912f, 1440.00012f, 4.09000015f},
                       {2560.45654f, 1439.89465f, 2560.34277f, 1439.99988f, 4.18652344f},
                       {2560.66162f, 1439.99963f, 2560.52637f, 1440.12488f, 4.28771973f},
                       {2561.09644f, 1439.99915f, 2560.62183f, 1440.43933f, 4.39392567f},
                       {2561.72485f, 1439.99866f, 2560.76001f, 1440.89404f, 4.50552225f},
                       {2562.71094f, 1439.99963f, 2560.97754f, 1441.6106f, 4.62294436f},
                       {2564.49048f, 1439.99866f, 2561.37256f, 1442.9043f, 4.74664307f}}}),
    [](const testing::TestParamInfo<RecordedFrame>& info) { return std::string(info.param.name); });

}  // namespace
