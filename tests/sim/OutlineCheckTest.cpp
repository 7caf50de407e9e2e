// The line-by-line outline check against the real plugin's drawing. One simulated match of one
// kickoff (both ends switched on, outlines on, flit_post_line_color #FFD400FF, 10 slices, width 4)
// is shared by the suite; each case looks at game 2's frame facing the orange goal's wall (+Y),
// where the plugin draws the orange goal's 13 lines (4 sides, then 9 slice lines from the bottom
// up; blue's goal is behind the camera), and changes what was drawn or what the game must show.
#include <gtest/gtest.h>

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
