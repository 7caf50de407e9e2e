// The goal's replay that every game shows after a kickoff that ended in a goal: while it is shown
// the plugin has no match to act on. A plugin that does not ask whether a replay is shown sends the
// ball back, counts goals and draws outlines through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "SimTestSupport.h"

namespace {

struct GoalReplayCase {
    const char* name;
    const char* plugin;  // the plugin library every game loads
    bool holds;
};
std::ostream& operator<<(std::ostream& out, const GoalReplayCase& c) { return out << c.name; }

class GoalReplayRunTest : public testing::TestWithParam<GoalReplayCase> {};

TEST_P(GoalReplayRunTest, NothingActsOrIsDrawnWhileTheReplayIsShown) {
    const GoalReplayCase& c = GetParam();
    sim::SimOptions options = SmallRun(2);
    options.games = 2;
    SimRun run(options, {c.plugin, NETCODE_MODULE_PATH});
    run.Run(sim::DrawPlan(options));
    // The default shots score through the relocated goal in every kickoff: each ends in a replay.
    const auto& violations = run.recorder.violations;
    const auto during = [](const sim::Violation& v, sim::Violation::Kind kind) {
        return v.kind == kind && v.what.find("replay") != std::string::npos;
    };
    const bool probed = std::any_of(violations.begin(), violations.end(), [&](const sim::Violation& v) {
        return during(v, sim::Violation::Kind::Probe);
    });
    const bool drawn = std::any_of(violations.begin(), violations.end(), [&](const sim::Violation& v) {
        return during(v, sim::Violation::Kind::Outline);
    });
    if (c.holds) {
        EXPECT_TRUE(violations.empty()) << violations.front().what;
    } else {
        EXPECT_TRUE(probed) << "the ball was acted on during the replay, and no probe said so";
        EXPECT_TRUE(drawn) << "outlines were drawn during the replay, and no check said so";
        // Only the replay is wrong: the kickoffs themselves are played right.
        EXPECT_TRUE(std::all_of(violations.begin(), violations.end(),
                                [](const sim::Violation& v) { return v.what.find("replay") != std::string::npos; }))
            << "a violation outside the replay";
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, GoalReplayRunTest,
                         testing::Values(GoalReplayCase{"AsBuilt", FLITPOST_MODULE_PATH, true},
                                         GoalReplayCase{"ActsDuringReplays", PLANTED_ACTS_IN_REPLAY_PATH, false}),
                         [](const testing::TestParamInfo<GoalReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
