#pragma once
// Pixels read back from a rendered picture: RGBA, 8 bits per channel, top row first.

#include <cstdint>
#include <vector>

namespace flitpost::render {

struct Rgba8 {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    constexpr bool operator==(const Rgba8& o) const {
        return R == o.R && G == o.G && B == o.B && A == o.A;
    }
    constexpr bool operator!=(const Rgba8& o) const { return !(*this == o); }
};

struct Image {
    int Width = 0;
    int Height = 0;
    // Width * Height * 4 bytes; row y starts at byte y * Width * 4, (0, 0) is the top-left pixel.
    std::vector<std::uint8_t> Pixels;

    // Throws std::out_of_range outside the image, so a wrong coordinate fails loudly in tests.
    Rgba8 At(int x, int y) const;
};

}  // namespace flitpost::render
