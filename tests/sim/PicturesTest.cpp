// Pictures of a run: the relocated goals' outlines appear in the line colour where they project, a
// caption band carries text, a shot picture shows the ball's path where the ball went, and a shot's
// animation decodes with a frame for every few ticks of the shot.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <sys/mount.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "SimTestSupport.h"
#include "support/PngImages.h"
#include "flitpost/render/CaptionPainter.h"
#include "host/view/Projection.h"
#include "pictures/ArenaPicture.h"
#include "pictures/Pictures.h"

namespace {

using flitpost::render::Image;
using flitpost::render::Rgba8;
using test_support::ColourNear;
using test_support::kDefaultLineColour;
using test_support::ReadPng;

TEST(PicturesTest, OutlinesOfBothRelocatedGoalsAppearWhereTheyProject) {
    // Single-threaded software rendering: no Mesa worker threads for LeakSanitizer to stop at exit.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    sim::SimOptions options = SmallRun(1);
    options.shotsPerKickoff = 1;
    TempFolder pictures("pictures");
    options.picturesDir = pictures.path();
    SimRun run(options);
    sim::Pictures writer(options, pictures.path());
    run.runner().AddObserver(&writer);
    run.Run();
    ASSERT_EQ(run.recorder.kickoffs.size(), 1u);

    const Image image = ReadPng((pictures.path() / "kickoff-1-game-1.png").string());
    ASSERT_EQ(image.Width, sim::kPictureSize.X);
    ASSERT_EQ(image.Height, sim::kPictureSize.Y);
    const host::PinholeProjection projection(sim::kBothGoalsView, sim::kPictureSize);
    ASSERT_TRUE(run.recorder.kickoffs.front().games.front().has_value());
    const sim::SightedGoals& goals = *run.recorder.kickoffs.front().games.front();
    for (int end : {-1, 1}) {
        SCOPED_TRACE(end);
        const sim::SightedGoal& goal = end < 0 ? goals.negativeY : goals.positiveY;
        ASSERT_TRUE(goal.drawn);
        const float wallY = static_cast<float>(end * options.backWall);
        const float x0 = static_cast<float>(goal.x) - 893.0f;
        const float x1 = static_cast<float>(goal.x) + 893.0f;
        const float zT = static_cast<float>(goal.z) + 321.0f;
        const float zB = static_cast<float>(goal.z) - 321.0f;
        // Points on the four edges, a quarter of the way along each.
        const Vector onEdges[] = {{x0 + 0.25f * (x1 - x0), wallY, zT},
                                  {x1, wallY, zB + 0.25f * (zT - zB)},
                                  {x0 + 0.75f * (x1 - x0), wallY, zB},
                                  {x0, wallY, zB + 0.75f * (zT - zB)}};
        for (const Vector& point : onEdges) {
            const Vector2F at = projection.Project(point);
            EXPECT_TRUE(ColourNear(image, at.X, at.Y, kDefaultLineColour)) << "at " << at.X << ", " << at.Y;
        }
        // The middle of the band above the goal's top edge holds no outline.
        const Vector2F above = projection.Project({static_cast<float>(goal.x), wallY, zT + 200.0f});
        EXPECT_FALSE(ColourNear(image, above.X, above.Y, kDefaultLineColour, 0));
    }
    EXPECT_GT(writer.written(), 3) << "one view per game, and one per shot";
}

// Every tick of every shot, as the match host's world had the ball: the ground truth the shot
// pictures are checked against.
struct ShotTracks : sim::RunObserver {
    void OnStart(sim::SimulatedMatch& match) override {
        match.AddTickListener([this, &match] {
            if (following) paths.back().push_back(match.authority().BallLocation());
        });
    }
    void OnShot(sim::SimulatedMatch&, const sim::KickoffRecord&, const sim::ShotRecord& shot) override {
        paths.push_back({shot.shot.start});
        following = true;
    }
    void OnOutcome(sim::SimulatedMatch&, const sim::KickoffRecord&, const sim::ShotRecord& shot) override {
        following = false;
        shots.push_back(shot);
    }

    bool following = false;
    std::vector<std::vector<Vector>> paths;  // the kick's start, then the ball after each tick
    std::vector<sim::ShotRecord> shots;
};

// One pictured and animated kickoff with three shots, shared by the checks below.
class PictureRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        folder_ = new TempFolder("animated-pictures");
        // Kickoff 1 shoots at an edge from just in front of the wall; kickoff 2 from midfield.
        sim::SimOptions options = SmallRun(2);
        options.shotsPerKickoff = 3;
        options.pictureKickoffs = 2;
        options.picturesDir = folder_->path();
        options.animate = true;
        SimRun run(options);
        sim::Pictures writer(options, folder_->path());
        tracks_ = new ShotTracks;
        run.runner().AddObserver(tracks_);
        run.runner().AddObserver(&writer);
        run.Run();
    }
    static void TearDownTestSuite() {
        delete tracks_;
        delete folder_;
    }
    static std::string File(const std::string& name) { return (folder_->path() / name).string(); }

    static TempFolder* folder_;
    static ShotTracks* tracks_;
};
TempFolder* PictureRunTest::folder_ = nullptr;
ShotTracks* PictureRunTest::tracks_ = nullptr;

// Pixels of about `colour` (each channel within 39) in rows [top, bottom).
int CountColour(const Image& image, int top, int bottom, Rgba8 colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (ColourNear(image, static_cast<float>(x), static_cast<float>(y), colour, 0, 39)) ++count;
    return count;
}

TEST_F(PictureRunTest, EveryPictureHasACaptionBandWithTextAndTheSceneAboveItHasNone) {
    for (const std::string name : {"kickoff-1-game-1.png", "kickoff-1-game-2.png", "kickoff-1-shot-1-game-1.png"}) {
        SCOPED_TRACE(name);
        const Image image = ReadPng(File(name));
        ASSERT_EQ(image.Height, sim::kPictureSize.Y);
        // Four lines of caption: the band is at most a sixth of the picture.
        const int bandTop = image.Height - image.Height / 6;
        const Rgba8 white{255, 255, 255, 255};
        EXPECT_GT(CountColour(image, bandTop, image.Height, white), 2000) << "no caption text";
        // Above the band, in the sky between the settings window and the far wall, nothing white.
        EXPECT_EQ(CountColour(image, 5, 15, white), 0);
    }
}

TEST_F(PictureRunTest, ShotPictureShowsTheBallsPathWhereTheBallWent) {
    ASSERT_FALSE(tracks_->shots.empty());
    int probed = 0;
    for (size_t i = 0; i < tracks_->shots.size(); ++i) {
        const sim::ShotRecord& shot = tracks_->shots[i];
        SCOPED_TRACE("shot " + std::to_string(shot.number));
        const Image image =
            ReadPng(File("kickoff-" + std::to_string(shot.kickoff) + "-shot-" + std::to_string(shot.number) +
                         "-game-1.png"));
        ASSERT_EQ(image.Width, sim::kPictureSize.X);
        const host::PinholeProjection projection(sim::ShotView(shot.shot.end), sim::kPictureSize);
        const std::vector<Vector>& path = tracks_->paths[i];
        // Edge shots start just in front of the wall: too short a path to probe along.
        if (path.size() <= 8u) continue;
        ++probed;
        const Rgba8 cyan{static_cast<std::uint8_t>(sim::kBallPathColour.R),
                         static_cast<std::uint8_t>(sim::kBallPathColour.G),
                         static_cast<std::uint8_t>(sim::kBallPathColour.B), 255};
        for (const double along : {0.3, 0.5, 0.7}) {
            const Vector& point = path[static_cast<size_t>(along * static_cast<double>(path.size() - 1))];
            const Vector2F at = projection.Project(point);
            const bool found = ColourNear(image, at.X, at.Y, cyan, 3, 39);
            EXPECT_TRUE(found) << along << " of the way, at " << at.X << ", " << at.Y;
        }
    }
    EXPECT_GT(probed, 0) << "no shot from midfield to probe";
}

TEST_F(PictureRunTest, EachShotsAnimationDecodesWithAFrameEveryFewTicksOfTheShot) {
    ASSERT_FALSE(tracks_->shots.empty());
    for (size_t i = 0; i < tracks_->shots.size(); ++i) {
        const sim::ShotRecord& shot = tracks_->shots[i];
        SCOPED_TRACE("shot " + std::to_string(shot.number));
        int error = 0;
        GifFileType* gif =
            DGifOpenFileName(File("kickoff-" + std::to_string(shot.kickoff) + "-shot-" + std::to_string(shot.number) +
                                 "-game-1.gif")
                                .c_str(),
                            &error);
        ASSERT_NE(gif, nullptr) << GifErrorString(error);
        EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
        EXPECT_EQ(gif->SWidth, sim::kPictureSize.X / 2);
        EXPECT_EQ(gif->SHeight, sim::kPictureSize.Y / 2);
        const int ticks = static_cast<int>(tracks_->paths[i].size()) - 1;
        EXPECT_EQ(gif->ImageCount, sim::AnimationFrames(ticks)) << ticks << " ticks";
        DGifCloseFile(gif, &error);
    }
}

// A picture that cannot be written, as a full disk refuses it: the run stops at once with the
// file's name and the system's reason (exit 2), and what it played is still reported, the picture
// written before it still there, and nothing half-written left.
struct FullDiskCase {
    const char* name;
    // Makes `folder`'s pictures folder refuse its second picture; false when this machine cannot.
    std::function<bool(const std::filesystem::path& pictures)> setUp;
    std::function<void(const std::filesystem::path& pictures)> tearDown;
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class PicturesOnAFullDiskTest : public testing::TestWithParam<FullDiskCase> {};

TEST_P(PicturesOnAFullDiskTest, StopTheRunNamingTheFileAndTheReason) {
    TempFolder folder("full-pictures");
    const std::filesystem::path pictures = folder.path() / "pics";
    const std::filesystem::path tmp = folder.path() / "tmp";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(tmp);
    if (!GetParam().setUp(pictures)) GTEST_SKIP() << "this machine cannot make a small file system here";
    const ProgramRun run = RunSim("--kickoffs 2 --pictures " + pictures.string(), {}, tmp);
    const bool secondThere = std::filesystem::is_regular_file(pictures / "kickoff-1-game-2.png");
    std::vector<std::string> partial;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        if (entry.path().filename().string().find(".partial") != std::string::npos)
            partial.push_back(entry.path().filename().string());
    const bool firstWhole = ReadPng((pictures / "kickoff-1-game-1.png").string()).Width == sim::kPictureSize.X;
    GetParam().tearDown(pictures);

    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("flitpost-sim: cannot write " + (pictures / "kickoff-1-game-2.png").string() +
                              ": No space left on device\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nTotals: "), std::string::npos) << "what the run played:\n" << run.output;
    EXPECT_NE(run.output.find("Stopped before the first kickoff ended."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Pictures: 1 written to "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("All invariants held."), std::string::npos) << "no verdict:\n" << run.output;
    EXPECT_TRUE(firstWhole) << "the picture written before the failure stands";
    EXPECT_FALSE(secondThere);
    EXPECT_TRUE(partial.empty()) << partial.front();
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the run's work folder is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesOnAFullDiskTest,
    testing::Values(
        // The second picture's name leads to a device that is always full.
        FullDiskCase{"AFullDevice",
                     [](const std::filesystem::path& pictures) {
                         std::filesystem::create_symlink("/dev/full", pictures / "kickoff-1-game-2.png");
                         return true;
                     },
                     [](const std::filesystem::path& pictures) {
                         std::filesystem::remove(pictures / "kickoff-1-game-2.png");
                     }},
        // A file system with room for one picture (about 40 KB) and not two: needs root.
        FullDiskCase{"ASmallFileSystem",
                     [](const std::filesystem::path& pictures) {
                         return ::mount("tmpfs", pictures.c_str(), "tmpfs", 0, "size=64k") == 0;
                     },
                     [](const std::filesystem::path& pictures) { ::umount(pictures.c_str()); }}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

}  // namespace
