// Outlines judged from cameras that cut a goal: close to a back wall (the near distance cuts it)
// and with a goal at the view's edge. One simulated match of one kickoff is shared; each case takes
// game 2's frame from one pose, and either judges it as drawn (the plugin is right) or moves one
// cut end the way a wrong clipper would.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "checks/OutlineCheck.h"
#include "checks/OutlineJudge.h"
#include "match/PlayerCameras.h"
#include "match/WallView.h"

namespace {

constexpr int kGame = 1;  // game 2, an online client

class CutViewsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<SimRun>(SmallRun(1));
        run_->Run();
    }
    static void TearDownTestSuite() { run_.reset(); }

    static host::Host& Game() { return run_->match().game(kGame); }
    static const sim::HeldGoals& Held() { return run_->match().delivered().Held(kGame); }

    // A camera `distance` units in front of the orange goal's wall, off to its low-X side and
    // looking at the goal's high-X top corner, so that lines are cut by the view.
    static host::CameraPose FacingCorner(float distance) {
        const sim::HeldEnd& goal = Held().positiveY;
        const Vector corner{static_cast<float>(goal.x) + 893.0f, 5015.0f, static_cast<float>(goal.z) + 321.0f};
        const Vector at{corner.X - 250.0f, 5015.0f - distance, corner.Z - 120.0f};
        return {at, sim::LookAt(at, corner), 90.0f};
    }

    static sim::WallDemand Demand(const host::FrameRecord& frame) {
        return sim::DemandAt(1, sim::ReadOutlineSettings(Game()), Held(), true, frame.camera, frame.size);
    }

    static std::unique_ptr<SimRun> run_;
};

std::unique_ptr<SimRun> CutViewsTest::run_;

struct PoseCase {
    const char* name;
    float distance;  // from the wall
};
std::ostream& operator<<(std::ostream& out, const PoseCase& c) { return out << c.name; }

class CutViewsPoseTest : public CutViewsTest, public testing::WithParamInterface<PoseCase> {};

TEST_P(CutViewsPoseTest, TheRightPluginsCutLinesAreWhereTheRulesCutThem) {
    const host::FrameRecord frame = sim::RenderFrom(Game(), FacingCorner(GetParam().distance), {1920, 1080});
    const sim::WallDemand demand = Demand(frame);
    bool anyCut = false;
    for (const sim::ExpectedLine& line : demand.lines) anyCut = anyCut || line.startSlack > 0 || line.stopSlack > 0;
    ASSERT_TRUE(anyCut) << "the pose must cut some line";
    EXPECT_EQ(sim::JudgeOutlineFrame("game 2", demand, frame.lines), std::vector<std::string>{});
}

TEST_P(CutViewsPoseTest, ALineDrawnFromTheWrongEndOfItsCutIsCaught) {
    const host::FrameRecord frame = sim::RenderFrom(Game(), FacingCorner(GetParam().distance), {1920, 1080});
    const sim::WallDemand demand = Demand(frame);
    // The first line with one end cut and the other not: drawn instead from its cut end onward,
    // past the view's edge, as a clipper that kept the wrong part would.
    std::vector<host::DrawnLine> drawn = frame.lines;
    bool moved = false;
    for (size_t e = 0; e < demand.lines.size() && !moved; ++e) {
        const sim::ExpectedLine& line = demand.lines[e];
        if ((line.stopSlack > 0) == (line.startSlack > 0)) continue;
        for (host::DrawnLine& d : drawn) {
            const Vector2F cut = line.stopSlack > 0 ? line.stop : line.start;
            const Vector2F kept = line.stopSlack > 0 ? line.start : line.stop;
            auto near = [](Vector2F a, Vector2F b) { return std::abs(a.X - b.X) < 2 && std::abs(a.Y - b.Y) < 2; };
            if (!(near(d.start, kept) || near(d.end, kept)) || !(near(d.start, cut) || near(d.end, cut))) continue;
            // The outside part: from the cut on, as far again beyond it.
            const Vector2F beyond{cut.X + (cut.X - kept.X), cut.Y + (cut.Y - kept.Y)};
            d.start = cut;
            d.end = beyond;
            moved = true;
            break;
        }
    }
    ASSERT_TRUE(moved) << "the pose must cut a line at one end";
    EXPECT_FALSE(sim::JudgeOutlineFrame("game 2", demand, drawn).empty());
}

INSTANTIATE_TEST_SUITE_P(Poses, CutViewsPoseTest,
                         testing::Values(PoseCase{"NearPlaneCutsTheGoal", 30.0f}, PoseCase{"CloseToTheWall", 200.0f},
                                         PoseCase{"CornerAtTheViewsEdge", 1500.0f}),
                         [](const testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

sim::SettingChange SlicesChange(const std::string& value) {
    sim::SettingChange change;
    change.game = kGame;
    change.variable = "flit_post_num_slices";
    change.value = value;
    change.how = "\"flit_post_num_slices " + value + "\"";
    return change;
}

// A setting changed mid-kickoff is judged from the tick after it: a plugin that keeps drawing
// the old number of slices is caught then, and the right plugin holds.
TEST_F(CutViewsTest, ASlicesChangeTheGameIgnoresIsCaughtTheTickAfterIt) {
    SimRun run(SmallRun(1));
    run.Run();
    sim::SimulatedMatch& match = run.match();
    host::Host& game = match.game(kGame);

    sim::OutlineCheck check;
    game.console().Execute("flit_post_num_slices 5");
    match.Tick();
    check.OnSettingChanged(match, SlicesChange("5"));
    EXPECT_TRUE(check.TakeFindings().empty()) << "the plugin follows the change";

    host::CVar* slices = game.cvars().Find("flit_post_num_slices");
    ASSERT_NE(slices, nullptr);
    slices->DropOwner(slices->owner());  // the plugin no longer hears of it
    game.console().Execute("flit_post_num_slices 7");
    match.Tick();
    check.OnSettingChanged(match, SlicesChange("7"));
    const std::vector<sim::Check::Finding> found = check.TakeFindings();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().kind, sim::Violation::Kind::Outline);
    EXPECT_NE(found.front().what.find("flit_post_num_slices 7"), std::string::npos) << found.front().what;
}

// Whole runs with drawn views and changes mid-kickoff hold with the right plugin.
TEST(DrawnViewsRun, TheRightPluginHoldsFromEveryDrawnViewAndChange) {
    sim::SimOptions options = SmallRun(6);
    options.views = 12;
    options.changeRate = 1.0;
    options.games = 3;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        options.seed = seed;
        SimRun run(options);
        const sim::Totals totals = run.Run();
        EXPECT_EQ(totals.violations, 0) << "seed " << seed << ": "
                                        << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
        EXPECT_GE(totals.Count(sim::OutlineCheck::kFramesJudged), 6 * 3 * 12) << "seed " << seed;
    }
}

}  // namespace
