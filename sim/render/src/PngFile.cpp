/*
 * Turns an in-memory RGBA8 image into a PNG, either written to a path or returned as bytes. Both
 * routes first check the buffer against the dimensions, because libpng gets a bare pointer and
 * would read past the end of a short one. They then describe the image to libpng and turn its
 * failures into exceptions.
 */
#include "flitpost/render/PngFile.h"

#include <png.h>

#include <cstddef>
#include <stdexcept>

namespace flitpost::render {

namespace {

// The size must match exactly: a 2 by 3 image needs 2 * 3 * 4 = 24 bytes. A negative dimension
// wraps in the unsigned product, so the sign tests reject it whatever that product is.
void CheckImage(const std::string& what, const Image& image) {
    const std::size_t expectedBytes = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
    if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != expectedBytes)
        throw std::invalid_argument("Cannot write " + what + ": image is not a valid RGBA8 buffer");
}

png_image Described(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGBA;
    return png;
}

}  // namespace

void WritePng(const std::string& path, const Image& image) {
    CheckImage(path, image);
    // libpng's simplified API: no setjmp handling of our own, errors come back in `message`.
    png_image png = Described(image);
    const png_int_32 rowStride = image.Width * 4;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Pixels.data(), rowStride, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("Cannot write PNG " + path + ": " + why);
    }
}

std::vector<unsigned char> EncodePng(const Image& image) {
    CheckImage("a PNG", image);
    const png_int_32 rowStride = image.Width * 4;
    // Asked once for the size, then written into a buffer of that size.
    png_image png = Described(image);
    // Given a null buffer, libpng only stores the byte count here; the second call reads it as the
    // buffer's capacity.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.Pixels.data(), rowStride, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("Cannot encode a PNG: " + why);
    }
    std::vector<unsigned char> bytes(size);
    png = Described(image);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.Pixels.data(), rowStride, nullptr)) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("Cannot encode a PNG: " + why);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace flitpost::render
