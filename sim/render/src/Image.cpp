/*
 * Reads one pixel from a packed RGBA image, refusing coordinates outside it.
 */
#include "flitpost/render/Image.h"

#include <stdexcept>
#include <string>

namespace flitpost::render {

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                std::to_string(Width) + "x" + std::to_string(Height) + " image");
    // Four bytes per pixel, row after row: in an image 10 wide, (3, 2) starts at byte 92.
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return {Pixels.at(offset), Pixels.at(offset + 1), Pixels.at(offset + 2), Pixels.at(offset + 3)};
}

}  // namespace flitpost::render
