#include "RenderTestSupport.h"

#include <png.h>

#include <cstdlib>

namespace flitpost::render {

void PrintTo(const Rgba8& colour, std::ostream* out) {
    *out << "rgba(" << int{colour.R} << ", " << int{colour.G} << ", " << int{colour.B} << ", " << int{colour.A}
         << ")";
}

::testing::AssertionResult PixelIs(const Image& image, int x, int y, Rgba8 expected, int tolerance) {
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
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << "libpng cannot open " << path << ": " << png.message;
        return {};
    }
    // The file itself must be RGBA: converting on read would hide a writer that drops alpha.
    const png_uint_32 rgbaFlags = PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA;
    EXPECT_EQ(png.format & rgbaFlags, rgbaFlags) << path << " is not stored as RGBA";
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.Width = static_cast<int>(png.width);
    image.Height = static_cast<int>(png.height);
    image.Pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot decode " << path << ": " << png.message;
        png_image_free(&png);
        return {};
    }
    return image;
}

}  // namespace flitpost::render
