#pragma once
// Pictures read back for the tests: one PNG reader through libpng's own API, independent of the
// code under test, and one way to ask whether a colour shows near a point. Targets that include
// this link libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "flitpost/render/Image.h"

namespace test_support {

// The outline's colour with the plugin's default settings (#FFD400).
inline constexpr flitpost::render::Rgba8 kDefaultLineColour{255, 212, 0, 255};

// Reads a PNG as 8-bit RGBA, top row first; fails the calling test and returns an empty image on
// error. `storedFormat`, when given, receives the format the file itself is stored in.
inline flitpost::render::Image ReadPng(const std::string& path, png_uint_32* storedFormat = nullptr) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << "libpng cannot open " << path << ": " << png.message;
        return {};
    }
    if (storedFormat != nullptr) *storedFormat = png.format;
    png.format = PNG_FORMAT_RGBA;
    flitpost::render::Image image;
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

// Whether any pixel within `radius` of (x, y) satisfies `matches`.
template <typename Match>
bool AnyPixelNear(const flitpost::render::Image& image, float x, float y, int radius, Match matches) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < image.Width && py < image.Height && matches(image.At(px, py)))
                return true;
        }
    return false;
}

// Whether a pixel within `radius` of (x, y) has `colour`, each of red, green and blue within
// `tolerance` (lines are smoothed at their edges; alpha is not compared).
inline bool ColourNear(const flitpost::render::Image& image, float x, float y, flitpost::render::Rgba8 colour,
                       int radius = 2, int tolerance = 55) {
    return AnyPixelNear(image, x, y, radius, [&](flitpost::render::Rgba8 c) {
        return std::abs(c.R - colour.R) <= tolerance && std::abs(c.G - colour.G) <= tolerance &&
               std::abs(c.B - colour.B) <= tolerance;
    });
}

// Whether a pixel within `radius` of (x, y) is of `colour`'s hue: a line thinner than a pixel, or
// one crossing another, leaves only a blend of its colour with what lies under it on a screen. The
// pixel's red, green and blue point the way `colour`'s do (cosine at least `minCosine`) and it is
// at least 40% as bright.
inline bool TintNear(const flitpost::render::Image& image, float x, float y, flitpost::render::Rgba8 colour,
                     int radius = 3, double minCosine = 0.93) {
    const double cr = colour.R, cg = colour.G, cb = colour.B;
    const double colourLength = std::sqrt(cr * cr + cg * cg + cb * cb);
    return AnyPixelNear(image, x, y, radius, [&](flitpost::render::Rgba8 c) {
        const double r = c.R, g = c.G, b = c.B;
        const double length = std::sqrt(r * r + g * g + b * b);
        return length >= 0.4 * colourLength && (r * cr + g * cg + b * cb) / (length * colourLength) >= minCosine;
    });
}

}  // namespace test_support
