// The pictures beside a kept finding: --swarm and --check replay each events file they keep, of
// the first few, with pictures into a folder named after it, and say the folder; a failure to draw
// is a note that changes neither the verdict nor what is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "explore/KeptPictures.h"
#include "pictures/FindingDrawing.h"
#include "pictures/Pictures.h"
#include "support/PngImages.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptPictureFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// The kept folders named *.pictures, by name.
std::vector<std::string> KeptPictureFolders(const fs::path& kept) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(kept, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".pictures") names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct KeptCase {
    const char* name;
    std::string arguments;
    const char* kept;          // the events file kept in `kept/`
    const char* firstPicture;  // one the finding's replay draws
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptPicturesTest : public testing::TestWithParam<KeptCase> {};

// The kept file has its folder beside it, said under its commands, and every file in it is a
// finding's picture (read back whole, at a finding picture's size).
TEST_P(KeptPicturesTest, TheKeptFindingHasItsPicturesBesideIt) {
    const KeptCase& c = GetParam();
    const TempFolder folder("kept-pictures");
    const ProgramRun run = RunSim(c.arguments + " --failures kept", folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    ASSERT_TRUE(fs::exists(folder.path() / "kept" / c.kept)) << run.output;
    const std::string pictures = "kept/" + fs::path(c.kept).stem().string() + ".pictures";
    EXPECT_TRUE(std::regex_search(run.output, std::regex("recheck with: [^\n]*" + std::string(c.kept) +
                                                         "\n +pictures: " + pictures + "\n")))
        << run.output;
    const std::vector<fs::path> files = KeptPictureFiles(folder.path() / pictures);
    ASSERT_FALSE(files.empty()) << run.output;
    EXPECT_TRUE(fs::exists(folder.path() / pictures / c.firstPicture)) << run.output;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(file.filename().string().rfind("finding-", 0), 0u) << "no kickoff's pictures, only the findings'";
        EXPECT_EQ(file.extension(), ".png");
        const flitpost::render::Image image = test_support::ReadPng(file.string());
        EXPECT_EQ(image.Width, static_cast<int>(sim::kFindingPictureSize.X));
        EXPECT_EQ(image.Height, static_cast<int>(sim::kFindingPictureSize.Y));
    }
}

const std::string kKeptNoBottomSide = std::string(" --plugin ") + PLANTED_NO_BOTTOM_SIDE_PATH;
const std::string kKeptOtherGoals = std::string(" --plugin ") + PLANTED_PLUGIN_PATH;

INSTANTIATE_TEST_SUITE_P(
    Searches, KeptPicturesTest,
    testing::Values(
        KeptCase{"SwarmOutline", "--swarm --seed 3 --runs 8 --jobs 2" + kKeptNoBottomSide, "flitpost-swarm-3-run-0.jsonl",
                 "finding-k01-outline-g1.png"},
        KeptCase{"SwarmProbe", "--swarm --seed 3 --runs 8 --jobs 2" + kKeptOtherGoals, "flitpost-swarm-3-run-0.jsonl",
                 "finding-k01-probe-g1.png"},
        KeptCase{"CheckOutline", "--check --seed 3" + kKeptNoBottomSide, "flitpost-check-default.jsonl",
                 "finding-k01-outline-g1.png"}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A plugin that breaks every scenario: the first scenarios kept get pictures, those after them
// only their files.
TEST(KeptPicturesLimitTest, OnlyTheFirstFindingsKeptArePictured) {
    const TempFolder folder("kept-pictures-first");
    const ProgramRun run = RunSim("--check --seed 3 --failures kept" + kKeptNoBottomSide, folder.path());
    ASSERT_EQ(run.status, 1) << run.output;
    std::vector<std::string> broken;
    const std::regex scenario("\n  ([a-z0-9-]+) +BROKEN ");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), scenario), end; it != end; ++it)
        broken.push_back((*it)[1]);
    ASSERT_GT(broken.size(), static_cast<size_t>(sim::kMostKeptPictured)) << run.output;
    std::vector<std::string> expected;
    for (size_t i = 0; i < static_cast<size_t>(sim::kMostKeptPictured); ++i)
        expected.push_back("flitpost-check-" + broken[i] + ".pictures");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(KeptPictureFolders(folder.path() / "kept"), expected) << run.output;
    for (const std::string& name : broken) EXPECT_TRUE(fs::exists(folder.path() / "kept" / ("flitpost-check-" + name + ".jsonl"))) << name;
    const std::regex saysPictures("pictures: ");
    const std::ptrdiff_t said =
        std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), saysPictures), std::sregex_iterator());
    EXPECT_EQ(said, sim::kMostKeptPictured) << run.output;
}

// The plugin as built keeps nothing, so nothing is pictured.
TEST(KeptPicturesLimitTest, TheCorrectPluginLeavesNoPictures) {
    const TempFolder folder("kept-pictures-none");
    const ProgramRun check = RunSim("--check --seed 3 --failures kept", folder.path());
    ASSERT_EQ(check.status, 0) << check.output;
    const ProgramRun swarm = RunSim("--swarm --seed 3 --runs 8 --jobs 2 --failures kept", folder.path());
    ASSERT_EQ(swarm.status, 0) << swarm.output;
    EXPECT_EQ(check.output.find("pictures:"), std::string::npos) << check.output;
    EXPECT_EQ(swarm.output.find("pictures:"), std::string::npos) << swarm.output;
    EXPECT_TRUE(KeptPictureFolders(folder.path() / "kept").empty());
}

// A replay that cannot draw (a file where its folder goes): the finding is kept and reported as it
// would be, the exit status is the search's verdict, and a note names the file and the reason.
TEST(KeptPicturesLimitTest, AFailureToDrawIsANoteNotAVerdict) {
    const TempFolder folder("kept-pictures-fail");
    fs::create_directories(folder.path() / "kept");
    { std::ofstream blocker(folder.path() / "kept" / "flitpost-swarm-3-run-0.pictures"); }
    const ProgramRun run = RunSim("--swarm --seed 3 --runs 8 --jobs 2 --failures kept" + kKeptNoBottomSide, folder.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(fs::exists(folder.path() / "kept" / "flitpost-swarm-3-run-0.jsonl")) << run.output;
    EXPECT_NE(run.output.find("recheck with: " FLITPOST_SIM_PATH " --recheck kept/flitpost-swarm-3-run-0.jsonl"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("flitpost-sim: no pictures of kept/flitpost-swarm-3-run-0.jsonl: --pictures "
                              "kept/flitpost-swarm-3-run-0.pictures is not a folder"),
              std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("pictures: "), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "kept" / "flitpost-swarm-3-run-0.pictures")) << "left as it was";
}

}  // namespace
