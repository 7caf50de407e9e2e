// The shrink's result on planted faults is 1-minimal: it breaks the way the whole run did, and
// leaving out any one element of its plan (played as the shrink plays a candidate, with the
// recording's contents carried) no longer does. One fault needs a setting changed mid-kickoff, the
// other a second game; a window session's recording, whose plan is its user's steps, shrinks to the
// steps its fault needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "explore/PlanCuts.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "record/RunGist.h"
#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

struct MinimalCase {
    const char* name;
    const char* plugin;
    const char* run;  // the whole failing run
    std::function<void(const sim::RunPlan&)> checkShrunk;
    // Writes what the run reads into the test's folder first (a plan file); nullptr: nothing.
    void (*prepare)(const std::filesystem::path& folder);
};
void PrintTo(const MinimalCase& c, std::ostream* os) { *os << c.name; }

// The plan an events file played, a window session's steps among it.
sim::RunPlan RecordedPlan(const std::filesystem::path& events) { return sim::RecordedRun(events).header().plan; }

sim::SessionStep At(sim::SessionStep step, std::uint64_t tick) {
    step.tick = tick;
    return step;
}

// A window session of two games whose user changed the match host's line width mid-kickoff, among
// other steps: each at a tick well after the one before it is over, so that each is taken at its
// place. The planted width fault needs the change and a kickoff's end after it, nothing else.
sim::RunPlan WidthChangedInASession() {
    sim::SimOptions options;
    options.games = 2;
    options.window = true;
    sim::RunPlan plan = sim::DrawPlan(options);
    using When = sim::SessionStep::When;
    plan.steps = {At(sim::PlayStep(sim::Play::Kickoff), 1000),
                  At(sim::PlayStep(sim::Play::ShootWall, 1), 2000),
                  At(sim::SettingStep(0, "flit_post_line_width", "7", When::BetweenTicks), 3000),
                  At(sim::PlayStep(sim::Play::ShootEdge, -1), 4000),
                  At(sim::PlayStep(sim::Play::Kickoff), 5000),
                  At(sim::SettingStep(1, "flit_post_num_slices", "5", When::Queued), 6000),
                  At(sim::PlayStep(sim::Play::ShootGoalMouth, -1), 7000),
                  At(sim::CloseStep(), 8000)};
    return plan;
}

void WriteSessionPlan(const std::filesystem::path& folder) {
    sim::WritePlanFile(WidthChangedInASession(), folder / "session.plan.json");
}

class ShrinkMinimalTest : public testing::TestWithParam<MinimalCase> {};

TEST_P(ShrinkMinimalTest, EveryElementLeftIsNeeded) {
    const MinimalCase& c = GetParam();
    const TempFolder folder("shrink-minimal");
    const std::string plugin = std::string(" --plugin ") + c.plugin;
    if (c.prepare) c.prepare(folder.path());
    const ProgramRun whole = RunSim(std::string(c.run) + " --quiet --events whole.jsonl" + plugin, folder.path());
    ASSERT_EQ(whole.status, 1) << whole.output;
    const std::optional<sim::Violation> target = sim::ReadRunGist(folder.path() / "whole.jsonl").firstViolation;
    ASSERT_TRUE(target.has_value());

    const ProgramRun shrunk = RunSim("--shrink whole.jsonl --events shrunk.jsonl" + plugin, folder.path());
    ASSERT_EQ(shrunk.status, 1) << shrunk.output;
    EXPECT_NE(shrunk.output.find("every part is needed"), std::string::npos) << shrunk.output;
    const sim::RunPlan plan = RecordedPlan(folder.path() / "shrunk.jsonl");
    c.checkShrunk(plan);
    const std::optional<sim::Violation> first = sim::ReadRunGist(folder.path() / "shrunk.jsonl").firstViolation;
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, target->kind);
    // The shrunk run's own file plays again record for record.
    const ProgramRun replayed = RunSim("--replay shrunk.jsonl --quiet" + plugin, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;

    const sim::PlanCuts cuts(plan);
    const sim::Elements all = cuts.All();
    ASSERT_FALSE(all.empty());
    for (const int left : all) {
        SCOPED_TRACE("without " + cuts.Describe(left));
        sim::Elements rest;
        for (const int element : all)
            if (element != left) rest.push_back(element);
        sim::WritePlanFile(cuts.Build(rest), folder.path() / "without.plan.json");
        const ProgramRun without = RunSim("--plan without.plan.json --carry whole.jsonl --quiet --events without.jsonl" +
                                              plugin,
                                          folder.path());
        ASSERT_TRUE(without.status == 0 || without.status == 1) << without.output;
        const std::optional<sim::Violation> broken = sim::ReadRunGist(folder.path() / "without.jsonl").firstViolation;
        EXPECT_FALSE(without.status == 1 && broken && broken->kind == target->kind)
            << "still breaks by " << sim::KindRow(target->kind).key << ":\n" << without.output;
    }
}

// A window session's events file is its plan: each step recorded where it was taken, read back as
// the plan's steps, played again record for record, and rechecked as any run's; the planted fault
// breaks it, the plugin as built holds it.
TEST(WindowSessionRecordTest, IsItsPlanAndReplaysAndRechecksAsAnyRun) {
    const TempFolder folder("session-record");
    WriteSessionPlan(folder.path());
    const std::string planted = std::string(" --plugin ") + PLANTED_WIDTH_IGNORED_PATH;
    const ProgramRun played = RunSim("--plan session.plan.json --quiet --events session.jsonl" + planted, folder.path());
    ASSERT_EQ(played.status, 1) << played.output;
    EXPECT_EQ(RecordedPlan(folder.path() / "session.jsonl"), WidthChangedInASession())
        << "every step is recorded at the tick it was planned at";

    const ProgramRun replayed = RunSim("--replay session.jsonl --quiet" + planted, folder.path());
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("every record as recorded"), std::string::npos) << replayed.output;
    const ProgramRun rechecked = RunSim("--recheck session.jsonl" + planted, folder.path());
    EXPECT_EQ(rechecked.status, 1) << rechecked.output;
    EXPECT_NE(rechecked.output.find("still breaks"), std::string::npos) << rechecked.output;
    const ProgramRun held = RunSim("--recheck session.jsonl", folder.path());
    EXPECT_EQ(held.status, 0) << held.output;
}

INSTANTIATE_TEST_SUITE_P(
    PlantedFaults, ShrinkMinimalTest,
    testing::Values(
        // The outlines keep the width they started with: only a width changed mid-kickoff shows it.
        MinimalCase{"WidthChangeIgnored", PLANTED_WIDTH_IGNORED_PATH,
                    "--kickoffs 10 --games 3 --changes 1 --views 2 --loss 0.1 --seed 11",
                    [](const sim::RunPlan& plan) {
                        ASSERT_EQ(plan.kickoffs.size(), 1u);
                        ASSERT_TRUE(plan.kickoffs.front().change.has_value());
                        EXPECT_EQ(std::string(plan.kickoffs.front().change->Kind().variable), "flit_post_line_width");
                        EXPECT_EQ(plan.setup.faults.dropRate, 0.0) << "the loss is not needed";
                    },
                    nullptr},
        // A client lets the ball into the goal: a match host alone holds.
        MinimalCase{"ClientScores", PLANTED_CLIENT_SCORES_PATH, "--kickoffs 6 --games 4 --forge-senders 1 --seed 5",
                    [](const sim::RunPlan& plan) {
                        EXPECT_EQ(plan.kickoffs.size(), 1u);
                        EXPECT_EQ(plan.setup.games, 2);
                        EXPECT_FALSE(plan.setup.forgeSenders);
                    },
                    nullptr},
        // The same fault met in a window session: its steps are cut as a run's kickoffs are.
        MinimalCase{"WidthChangedInAWindowSession", PLANTED_WIDTH_IGNORED_PATH, "--plan session.plan.json",
                    [](const sim::RunPlan& plan) {
                        ASSERT_TRUE(plan.windowSession);
                        EXPECT_EQ(plan.setup.games, 1) << "the second game is not needed";
                        const std::vector<sim::SessionStep> whole = WidthChangedInASession().steps;
                        ASSERT_GE(plan.steps.size(), 2u);
                        EXPECT_LT(plan.steps.size(), whole.size());
                        EXPECT_EQ(plan.steps.back(), whole.back()) << "the close stays";
                        EXPECT_NE(std::find(plan.steps.begin(), plan.steps.end(), whole[2]), plan.steps.end())
                            << "the width change is needed";
                    },
                    WriteSessionPlan}),
    [](const testing::TestParamInfo<MinimalCase>& info) { return std::string(info.param.name); });

}  // namespace
