// PNG output: what WritePng stores is exactly what libpng reads back, top row at the top.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "flitpost/render/PngFile.h"
#include "flitpost/render/Renderer.h"

namespace flitpost::render {
namespace {

// Gives each test a directory of its own to write into, created before the test body and removed
// with its contents afterwards, also when an assertion has failed.
class PngFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id together keep tests apart when several run at the same
        // time in separate processes.
        directory_ = std::filesystem::temp_directory_path() /
                     ("flitpost_render_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string PathFor(const std::string& fileName) const { return (directory_ / fileName).string(); }

    std::filesystem::path directory_;
};

TEST_F(PngFile, EveryByteIncludingAlphaSurvivesTheRoundTrip) {
    // An odd width catches row-stride mistakes; distinct bytes everywhere catch channel swaps.
    Image original{7, 5, {}};
    // 37 is odd, so the values repeat only after 256 steps and the 140 bytes of this image all
    // differ. The first pixel is 11, 48, 85, 122.
    for (int i = 0; i < original.Width * original.Height * 4; ++i)
        original.Pixels.push_back(static_cast<std::uint8_t>((i * 37 + 11) % 256));

    const std::string path = PathFor("pattern.png");
    WritePng(path, original);
    const Image readBack = ReadPngForTest(path);

    EXPECT_EQ(readBack.Width, original.Width);
    EXPECT_EQ(readBack.Height, original.Height);
    EXPECT_EQ(readBack.Pixels, original.Pixels);
}

TEST_F(PngFile, PointNearTheTopOfThePictureIsNearTheTopOfThePng) {
    Renderer renderer;
    const Picture picture{64, 48, Rgba{0, 0, 0, 255}, {FilledCircle{{20.0f, 10.0f}, 3.0f, Rgba{255, 0, 0, 255}}}};
    const std::string path = PathFor("top.png");
    WritePng(path, renderer.Render(picture));
    const Image readBack = ReadPngForTest(path);

    ASSERT_EQ(readBack.Height, 48);
    EXPECT_TRUE(PixelIs(readBack, 20, 10, kOpaqueRed));
    // Row 48 - 1 - 10 = 37 is where the circle would land if the rows were stored bottom first.
    EXPECT_TRUE(PixelIs(readBack, 20, 48 - 1 - 10, kOpaqueBlack));
}

TEST_F(PngFile, UnwritablePathOrMalformedImageIsReportedNotIgnored) {
    const Image pixel{1, 1, {1, 2, 3, 4}};
    // The fixture creates only its own directory, so the parent of this file does not exist and
    // the file cannot be opened.
    const std::string missingDirectory = PathFor("no/such/dir/out.png");
    try {
        WritePng(missingDirectory, pixel);
        FAIL() << "writing into a missing directory succeeded";
    } catch (const std::runtime_error& error) {
        // The message has to contain the path, so that whoever reads it knows which file failed.
        EXPECT_NE(std::string(error.what()).find(missingDirectory), std::string::npos) << error.what();
    }
    // An image of 2 by 2 needs 16 bytes and gets 4. The path itself is writable, so the mismatch
    // must cause the exception.
    EXPECT_THROW(WritePng(PathFor("short.png"), Image{2, 2, {1, 2, 3, 4}}), std::invalid_argument);
}

}  // namespace
}  // namespace flitpost::render
