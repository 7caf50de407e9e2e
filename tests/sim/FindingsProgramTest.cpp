// Runs a search once broke on with the plugin as it is, played again from their plans with the
// relay contents they carried (data/findings, where each came from): the plugin's drawing in each
// was right, so each must hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Finding {
    const char* name;
    const char* events;  // in data/findings
};

void PrintTo(const Finding& c, std::ostream* out) { *out << c.name; }

class RecordedFindingTest : public testing::TestWithParam<Finding> {};

TEST_P(RecordedFindingTest, HoldsPlayedAgainFromItsPlanWithWhatItCarried) {
    TempFolder folder("finding");
    const fs::path events = fs::path(FLITPOST_FINDINGS_DIR) / GetParam().events;
    std::ifstream in(events);
    std::string header;
    ASSERT_TRUE(std::getline(in, header)) << events;
    const fs::path plan = folder.path() / "plan.json";
    std::ofstream(plan) << nlohmann::json::parse(header).at("plan").dump() << '\n';
    const ProgramRun run =
        RunSim("--quiet --plan '" + plan.string() + "' --carry '" + events.string() + "'", folder.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("All invariants held."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("BROKEN"), std::string::npos) << run.output;
}

// Master seed 8675309 run 91108: a side nearly along the view's right plane, close to the camera.
// Master seed 2718281 run 3614: two sides' slivers at a corner of the view, close to a back wall.
INSTANTIATE_TEST_SUITE_P(OutlineJudge, RecordedFindingTest,
                         testing::Values(Finding{"GrazingTheRightPlaneBehindTheBall", "swarm-8675309-run-91108.jsonl"},
                                         Finding{"SliversAtACornerCloseToTheWall", "swarm-2718281-run-3614.jsonl"}),
                         [](const testing::TestParamInfo<Finding>& info) { return std::string(info.param.name); });

}  // namespace
