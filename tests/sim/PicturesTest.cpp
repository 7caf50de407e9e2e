// Pictures of a run: the relocated goals' outlines appear in the line colour where they project, a
// caption band carries text, a shot picture shows the ball's path where the ball went, and a shot's
// animation decodes with a frame for every few ticks of the shot.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "flitpost/render/CaptionPainter.h"
#include "host/view/Projection.h"
#include "src/ArenaPicture.h"
#include "src/Pictures.h"

namespace {

struct Rgba8 {
    int r, g, b, a;
};

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA rows, top first

    Rgba8 At(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

PngImage ReadPng(const std::string& path) {
    PngImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) image = {};
    return image;
}

// Whether a pixel within `radius` of (x, y) has the line colour #FFD400.
bool LineColourNear(const PngImage& image, float x, float y, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            const Rgba8 c = image.At(px, py);
            if (c.r > 200 && c.g > 160 && c.g < 240 && c.b < 60) return true;
        }
    return false;
}

TEST(PicturesTest, OutlinesOfBothRelocatedGoalsAppearWhereTheyProject) {
    // Single-threaded software rendering: no Mesa worker threads for LeakSanitizer to stop at exit.
    setenv("LP_NUM_THREADS", "0", 1);
    sim::SimOptions options = SmallRun(1);
    options.shotsPerKickoff = 1;
    TempFolder pictures("pictures");
    options.picturesDir = pictures.path();
    SimRun run(options);
    sim::Pictures writer(options, pictures.path());
    run.scenario().AddObserver(&writer);
    run.Run();
    ASSERT_EQ(run.recorder.kickoffs.size(), 1u);

    const PngImage image = ReadPng((pictures.path() / "kickoff-1-game-1.png").string());
    ASSERT_EQ(image.width, sim::kPictureSize.X);
    ASSERT_EQ(image.height, sim::kPictureSize.Y);
    const host::PinholeProjection projection(sim::kBothGoalsView, sim::kPictureSize);
    const sim::SightedGoals& goals = run.recorder.kickoffs.front().games.front();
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
            EXPECT_TRUE(LineColourNear(image, at.X, at.Y)) << "at " << at.X << ", " << at.Y;
        }
        // The middle of the band above the goal's top edge holds no outline.
        const Vector2F above = projection.Project({static_cast<float>(goal.x), wallY, zT + 200.0f});
        EXPECT_FALSE(LineColourNear(image, above.X, above.Y, 0));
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
        run.scenario().AddObserver(tracks_);
        run.scenario().AddObserver(&writer);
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

// Pixels of about `colour` (each channel within 40) in rows [top, bottom).
int CountColour(const PngImage& image, int top, int bottom, Rgba8 colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgba8 c = image.At(x, y);
            if (std::abs(c.r - colour.r) < 40 && std::abs(c.g - colour.g) < 40 && std::abs(c.b - colour.b) < 40) ++count;
        }
    return count;
}

TEST_F(PictureRunTest, EveryPictureHasACaptionBandWithTextAndTheSceneAboveItHasNone) {
    for (const std::string name : {"kickoff-1-game-1.png", "kickoff-1-game-2.png", "kickoff-1-shot-1-game-1.png"}) {
        SCOPED_TRACE(name);
        const PngImage image = ReadPng(File(name));
        ASSERT_EQ(image.height, sim::kPictureSize.Y);
        // Four lines of caption: the band is at most a sixth of the picture.
        const int bandTop = image.height - image.height / 6;
        const Rgba8 white{255, 255, 255, 255};
        EXPECT_GT(CountColour(image, bandTop, image.height, white), 2000) << "no caption text";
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
        const PngImage image =
            ReadPng(File("kickoff-" + std::to_string(shot.kickoff) + "-shot-" + std::to_string(shot.number) +
                         "-game-1.png"));
        ASSERT_EQ(image.width, sim::kPictureSize.X);
        const host::PinholeProjection projection(sim::ShotView(shot.shot.end), sim::kPictureSize);
        const std::vector<Vector>& path = tracks_->paths[i];
        // Edge shots start just in front of the wall: too short a path to probe along.
        if (path.size() <= 8u) continue;
        ++probed;
        const Rgba8 cyan{static_cast<int>(sim::kBallPathColour.R), static_cast<int>(sim::kBallPathColour.G),
                         static_cast<int>(sim::kBallPathColour.B), 255};
        for (const double along : {0.3, 0.5, 0.7}) {
            const Vector& point = path[static_cast<size_t>(along * static_cast<double>(path.size() - 1))];
            const Vector2F at = projection.Project(point);
            bool found = false;
            for (int dy = -3; dy <= 3 && !found; ++dy)
                for (int dx = -3; dx <= 3 && !found; ++dx) {
                    const int x = static_cast<int>(std::lround(at.X)) + dx;
                    const int y = static_cast<int>(std::lround(at.Y)) + dy;
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                    const Rgba8 c = image.At(x, y);
                    found = std::abs(c.r - cyan.r) < 40 && std::abs(c.g - cyan.g) < 40 && std::abs(c.b - cyan.b) < 40;
                }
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

}  // namespace
