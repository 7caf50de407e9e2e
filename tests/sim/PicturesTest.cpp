// Pictures of a run: the relocated goals' outlines appear in the line colour where they project.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "host/view/Projection.h"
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

}  // namespace
