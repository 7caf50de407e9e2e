#pragma once
// Helpers shared by the renderer tests: pixel comparisons with readable failure messages and a
// PNG reader that goes through libpng independently of the code under test.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flitpost/render/Image.h"

namespace flitpost::render {

void PrintTo(const Rgba8& colour, std::ostream* out);

constexpr Rgba8 kOpaqueBlack{0, 0, 0, 255};
constexpr Rgba8 kOpaqueRed{255, 0, 0, 255};
constexpr Rgba8 kOpaqueGreen{0, 255, 0, 255};
constexpr Rgba8 kOpaqueBlue{0, 0, 255, 255};
constexpr Rgba8 kOpaqueWhite{255, 255, 255, 255};

// Passes when every channel of image.At(x, y) is within `tolerance` of `expected`.
::testing::AssertionResult PixelIs(const Image& image, int x, int y, Rgba8 expected, int tolerance = 0);

// Reads an 8-bit RGBA PNG; fails the calling test (and returns an empty image) on error.
Image ReadPngForTest(const std::string& path);

}  // namespace flitpost::render
