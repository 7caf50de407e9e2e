/*
 * Saves an RGBA8 image as a PNG through libpng, turning bad input and write failures into
 * exceptions.
 */
#include "flitpost/render/PngFile.h"

#include <png.h>

#include <stdexcept>

namespace flitpost::render {

void WritePng(const std::string& path, const Image& image) {
    const std::size_t expectedBytes = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
    // Guards against libpng reading past the buffer: a 10x20 image must hold exactly 800 bytes.
    if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != expectedBytes)
        throw std::invalid_argument("Cannot write " + path + ": image is not a valid RGBA8 buffer");

    // libpng's simplified API: no setjmp handling of our own, errors come back in `message`.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGBA;
    // libpng counts the stride in components, one byte each here; a positive value means the top
    // row comes first.
    const png_int_32 rowStride = image.Width * 4;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Pixels.data(), rowStride, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("Cannot write PNG " + path + ": " + why);
    }
}

}  // namespace flitpost::render
