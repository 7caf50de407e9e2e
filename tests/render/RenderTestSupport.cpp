/*
 * Checks single pixels of an image against expected colours and loads PNG files back for the
 * tests. PixelIs words its failures through GoogleTest's PrintToString, which picks up the PrintTo
 * for Rgba8 defined here. ReadPngForTest leaves the decoding to the shared test_support reader and
 * adds its own check of how the file was stored.
 */
#include "RenderTestSupport.h"

#include "support/PngImages.h"

#include <cstdlib>

namespace flitpost::render {

void PrintTo(const Rgba8& colour, std::ostream* out) {
    *out << "rgba(" << int{colour.R} << ", " << int{colour.G} << ", " << int{colour.B} << ", " << int{colour.A}
         << ")";
}

::testing::AssertionResult PixelIs(const Image& image, int x, int y, Rgba8 expected, int tolerance) {
    // Checked before At, which throws for outside pixels; a bad probe then gives a readable
    // failure and the remaining probes still run.
    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the " << image.Width << "x"
                                             << image.Height << " image";
    const Rgba8 actual = image.At(x, y);
    const bool near = std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
                      std::abs(actual.B - expected.B) <= tolerance && std::abs(actual.A - expected.A) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                         << ::testing::PrintToString(actual) << ", expected "
                                         << ::testing::PrintToString(expected) << " within " << tolerance;
}

Image ReadPngForTest(const std::string& path) {
    png_uint_32 stored = 0;
    Image image = test_support::ReadPng(path, &stored);
    const png_uint_32 rgbaFlags = PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA;
    // An empty image means that reading has failed, so there is no stored format to judge.
    if (image.Width > 0) {
        EXPECT_EQ(stored & rgbaFlags, rgbaFlags) << path << " is not stored as RGBA";
    }
    return image;
}

}  // namespace flitpost::render
