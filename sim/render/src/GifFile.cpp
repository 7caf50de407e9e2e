/*
 * Writes an animated GIF one frame at a time through giflib. Output goes to a partial file beside
 * the target, which takes the target's name only once the stream has closed without error. The
 * constructor writes the header and loop block, AddFrame appends pictures in playing order, and
 * Finish closes and renames. A null giflib handle marks a closed stream, which is how AddFrame
 * refuses late frames and the destructor knows there is nothing to discard. HalfSize stands apart
 * and shrinks an image by averaging.
 */
#include "flitpost/render/GifFile.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace flitpost::render {


struct GifWriter::File {
    GifFileType* gif = nullptr;
};

GifWriter::GifWriter(std::string path, int width, int height)
    : path_(std::move(path)), partial_(path_ + ".partial"), width_(width), height_(height),
      file_(std::make_unique<File>()) {
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int fd = open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("Cannot write GIF " + partial_ + ": " + std::strerror(errno));
    int error = 0;
    // giflib takes over the descriptor on success, so it is closed by hand only when no handle
    // comes back.
    file_->gif = EGifOpenFileHandle(fd, &error);
    if (file_->gif == nullptr) {
        close(fd);
        std::remove(partial_.c_str());
        throw std::runtime_error("Cannot write GIF " + partial_ + ": " + GifErrorString(error));
    }
    // Must come before the screen descriptor, which writes the version stamp; the extensions below
    // belong to GIF89a.
    EGifSetGifVersion(file_->gif, true);
    // No global palette: every frame brings its own.
    const int written = EGifPutScreenDesc(file_->gif, width, height, 8, 0, nullptr);
    // Loop for ever: the application extension every viewer understands.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (written == GIF_ERROR || EGifPutExtensionLeader(file_->gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kLoopName, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(file_->gif) == GIF_ERROR)
        throw std::runtime_error("Cannot write GIF " + partial_ + ": " + GifErrorString(file_->gif->Error));
}

GifWriter::~GifWriter() {
    if (file_->gif == nullptr) return;
    int error = 0;
    // The result is ignored because a destructor must not throw, and the unfinished file is
    // deleted anyway.
    EGifCloseFile(file_->gif, &error);
    std::remove(partial_.c_str());
}

void GifWriter::AddFrame(const Image& image, int centiseconds) {
    if (file_->gif == nullptr) throw std::logic_error("GIF " + path_ + " is already finished");
    if (image.Width != width_ || image.Height != height_)
        throw std::invalid_argument("GIF " + path_ + ": frame size differs from the animation's");
    // A palette of 256 colours for this frame, by median cut, and every pixel as its index.
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // The quantiser wants each channel in its own plane. Alpha is not carried over.
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (size_t i = 0; i < count; ++i) {
        red[i] = image.Pixels[4 * i];
        green[i] = image.Pixels[4 * i + 1];
        blue[i] = image.Pixels[4 * i + 2];
    }
    int colours = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(width_), static_cast<unsigned>(height_), &colours, red.data(),
                          green.data(), blue.data(), indices.data(), palette.data()) == GIF_ERROR)
        throw std::runtime_error("Cannot write GIF " + partial_ + ": the frame's colours could not be reduced");
    // giflib accepts only power-of-two map sizes, so all 256 entries go in even if the quantiser
    // reports fewer.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    if (map == nullptr) throw std::bad_alloc();

    GraphicsControlBlock timing{};
    timing.DelayTime = centiseconds;
    // Left at zero, this would make palette entry 0 transparent.
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType control[4];
    EGifGCBToExtension(&timing, control);
    // The control block applies to the image after it, so it is written first.
    const bool described = EGifPutExtension(file_->gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) != GIF_ERROR &&
                           EGifPutImageDesc(file_->gif, 0, 0, width_, height_, false, map) != GIF_ERROR;
    // Freed before the check so that a failed write releases it too; giflib keeps its own copy.
    GifFreeMapObject(map);
    if (!described) throw std::runtime_error("Cannot write GIF " + partial_ + ": " + GifErrorString(file_->gif->Error));
    for (int y = 0; y < height_; ++y) {
        if (EGifPutLine(file_->gif, &indices[static_cast<size_t>(y) * width_], width_) == GIF_ERROR)
            throw std::runtime_error("Cannot write GIF " + partial_ + ": " + GifErrorString(file_->gif->Error));
    }
    ++frames_;
}

void GifWriter::Finish() {
    int error = 0;
    GifFileType* gif = file_->gif;
    // Cleared before closing, so the destructor will not close it again even if this throws.
    file_->gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        std::remove(partial_.c_str());
        throw std::runtime_error("Cannot write GIF " + partial_ + ": " + GifErrorString(error));
    }
    if (std::rename(partial_.c_str(), path_.c_str()) != 0)
        throw std::runtime_error("Cannot rename " + partial_ + " to " + path_);
}

// Each output pixel averages a 2x2 block. An odd last row or column is dropped: 5x3 becomes 2x1.
Image HalfSize(const Image& image) {
    Image half;
    half.Width = image.Width / 2;
    half.Height = image.Height / 2;
    half.Pixels.resize(static_cast<size_t>(half.Width) * half.Height * 4);
    for (int y = 0; y < half.Height; ++y)
        for (int x = 0; x < half.Width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += image.Pixels[(static_cast<size_t>(2 * y + dy) * image.Width + 2 * x + dx) * 4 + c];
                // Adding 2 rounds to nearest: a sum of 7 gives 2, and the largest, 1020, gives
                // 255.
                half.Pixels[(static_cast<size_t>(y) * half.Width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

}  // namespace flitpost::render
