// Moments when the plugin has no match to act on: the goal's replay that every game shows after a
// kickoff that ended in a goal, and a client's match context its host cannot give (no online game,
// no playlist, no match at all while its player is in the menus). A plugin that does not ask whether
// a replay is shown, that takes a missing playlist for its own, or that keeps acting on the last
// match it saw, sends the ball back, counts goals and draws outlines there.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "SimTestSupport.h"

namespace {

struct NothingActsCase {
    const char* name;
    const char* plugin;  // the plugin library every game loads
    const char* when;    // nullptr: the run holds; else words every violation holds, saying when it was
};
std::ostream& operator<<(std::ostream& out, const NothingActsCase& c) { return out << c.name; }

class NothingActsRunTest : public testing::TestWithParam<NothingActsCase> {};

TEST_P(NothingActsRunTest, NothingActsOrIsDrawnWithoutAMatchToActOn) {
    const NothingActsCase& c = GetParam();
    sim::SimOptions options = SmallRun(3);
    options.games = 2;
    SimRun run(options, {c.plugin, NETCODE_MODULE_PATH});
    run.Run(sim::DrawPlan(options));
    // The default shots score through the relocated goal in every kickoff: each ends in a replay;
    // kickoff 1 then takes game 2's online game away, kickoff 2 its playlist, kickoff 3 its match.
    const auto& violations = run.recorder.violations;
    const auto during = [&c](const sim::Violation& v, sim::Violation::Kind kind) {
        return v.kind == kind && v.what.find(c.when) != std::string::npos;
    };
    const bool probed = std::any_of(violations.begin(), violations.end(), [&](const sim::Violation& v) {
        return during(v, sim::Violation::Kind::Probe);
    });
    const bool drawn = std::any_of(violations.begin(), violations.end(), [&](const sim::Violation& v) {
        return during(v, sim::Violation::Kind::Outline);
    });
    if (c.when == nullptr) {
        EXPECT_TRUE(violations.empty()) << violations.front().what;
    } else {
        EXPECT_TRUE(probed) << "the ball was acted on " << c.when << ", and no probe said so";
        EXPECT_TRUE(drawn) << "outlines were drawn " << c.when << ", and no check said so";
        // Only that moment is wrong: the kickoffs themselves are played right.
        EXPECT_TRUE(std::all_of(violations.begin(), violations.end(),
                                [&c](const sim::Violation& v) { return v.what.find(c.when) != std::string::npos; }))
            << "a violation outside it: " << violations.front().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, NothingActsRunTest,
    testing::Values(NothingActsCase{"AsBuilt", FLITPOST_MODULE_PATH, nullptr},
                    NothingActsCase{"ActsDuringReplays", PLANTED_ACTS_IN_REPLAY_PATH, "the goal's replay"},
                    NothingActsCase{"TakesAMissingPlaylistForItsOwn", PLANTED_TAKES_MISSING_PLAYLIST_PATH,
                                    "the host gives no playlist"},
                    NothingActsCase{"KeepsTheLastMatchItSaw", PLANTED_KEEPS_LAST_MATCH_PATH,
                                    "in the menus"}),
    [](const testing::TestParamInfo<NothingActsCase>& info) { return std::string(info.param.name); });

}  // namespace
