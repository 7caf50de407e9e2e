// The shrink's result on planted faults is 1-minimal: it breaks the way the whole run did, and
// leaving out any one element of its plan (played as the shrink plays a candidate, with the
// recording's contents carried) no longer does. One fault needs a setting changed mid-kickoff, the
// other a second game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "explore/PlanCuts.h"
#include "record/PlanJson.h"
#include "record/RunGist.h"
#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

struct MinimalCase {
    const char* name;
    const char* plugin;
    const char* run;  // the whole failing run
    std::function<void(const sim::RunPlan&)> checkShrunk;
};
void PrintTo(const MinimalCase& c, std::ostream* os) { *os << c.name; }

sim::RunPlan HeaderPlan(const std::filesystem::path& events) {
    const std::string text = ReadFile(events);
    return sim::PlanFromJson(nlohmann::json::parse(text.substr(0, text.find('\n'))).at("plan"));
}

class ShrinkMinimalTest : public testing::TestWithParam<MinimalCase> {};

TEST_P(ShrinkMinimalTest, EveryElementLeftIsNeeded) {
    const MinimalCase& c = GetParam();
    const TempFolder folder("shrink-minimal");
    const std::string plugin = std::string(" --plugin ") + c.plugin;
    const ProgramRun whole = RunSim(std::string(c.run) + " --quiet --events whole.jsonl" + plugin, folder.path());
    ASSERT_EQ(whole.status, 1) << whole.output;
    const std::optional<sim::Violation> target = sim::ReadRunGist(folder.path() / "whole.jsonl").firstViolation;
    ASSERT_TRUE(target.has_value());

    const ProgramRun shrunk = RunSim("--shrink whole.jsonl --events shrunk.jsonl" + plugin, folder.path());
    ASSERT_EQ(shrunk.status, 1) << shrunk.output;
    EXPECT_NE(shrunk.output.find("every part is needed"), std::string::npos) << shrunk.output;
    const sim::RunPlan plan = HeaderPlan(folder.path() / "shrunk.jsonl");
    c.checkShrunk(plan);
    const std::optional<sim::Violation> first = sim::ReadRunGist(folder.path() / "shrunk.jsonl").firstViolation;
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, target->kind);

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
                    }},
        // A client lets the ball into the goal: a match host alone holds.
        MinimalCase{"ClientScores", PLANTED_CLIENT_SCORES_PATH, "--kickoffs 6 --games 4 --forge-senders 1 --seed 5",
                    [](const sim::RunPlan& plan) {
                        EXPECT_EQ(plan.kickoffs.size(), 1u);
                        EXPECT_EQ(plan.setup.games, 2);
                        EXPECT_FALSE(plan.setup.forgeSenders);
                    }}),
    [](const testing::TestParamInfo<MinimalCase>& info) { return std::string(info.param.name); });

}  // namespace
