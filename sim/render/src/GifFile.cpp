/*
 * Encodes images as a looping GIF in memory through giflib. The constructor writes the header and
 * loop extension, each AddFrame appends one frame, and Finish closes the stream and gives up the
 * bytes. All output arrives through File::Append in the File's buffer. A null gif pointer marks
 * the writer as finished, after which AddFrame and Finish throw. HalfSize stands apart and shrinks
 * an image without touching a writer.
 */
#include "flitpost/render/GifFile.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace flitpost::render {

// giflib keeps a pointer to this object while the GIF is open, so it must not move. The writer
// holds it by unique_ptr, which keeps the address fixed.
struct GifWriter::File {
    GifFileType* gif = nullptr;
    std::vector<unsigned char> bytes;

    // giflib's writer, into the File that opened it.
    static int Append(GifFileType* gif, const GifByteType* data, int length) {
        // UserData is the first argument that was given to EGifOpen.
        std::vector<unsigned char>& bytes = static_cast<File*>(gif->UserData)->bytes;
        bytes.insert(bytes.end(), data, data + length);
        // Returning the full length tells giflib that everything was written.
        return length;
    }
};

GifWriter::GifWriter(int width, int height) : width_(width), height_(height), file_(std::make_unique<File>()) {
    int error = 0;
    file_->gif = EGifOpen(file_.get(), File::Append, &error);
    if (file_->gif == nullptr) throw std::runtime_error(std::string("Cannot make a GIF: ") + GifErrorString(error));
    // Must precede the screen description, which writes the version into the header. Extensions
    // such as the loop and the frame delays need the newer GIF version chosen here.
    EGifSetGifVersion(file_->gif, true);
    // No global palette: every frame brings its own.
    const int written = EGifPutScreenDesc(file_->gif, width, height, 8, 0, nullptr);
    // Loop for ever: the application extension every viewer understands.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (written == GIF_ERROR || EGifPutExtensionLeader(file_->gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kLoopName, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(file_->gif) == GIF_ERROR) {
        // The message is fetched before the close, which frees the gif. The close is needed here
        // because a constructor that throws gets no destructor call.
        const std::string why = GifErrorString(file_->gif->Error);
        EGifCloseFile(file_->gif, &error);
        throw std::runtime_error("Cannot make a GIF: " + why);
    }
}

// Closes a GIF that was never finished; its bytes are dropped. Closing can still write through
// Append, which works because file_ is destroyed only after this body. An error is ignored, as a
// destructor must not throw.
GifWriter::~GifWriter() {
    if (file_->gif == nullptr) return;
    int error = 0;
    EGifCloseFile(file_->gif, &error);
}

void GifWriter::AddFrame(const Image& image, int centiseconds) {
    if (file_->gif == nullptr) throw std::logic_error("the GIF is already finished");
    if (image.Width != width_ || image.Height != height_)
        throw std::invalid_argument("GIF frame: its size differs from the animation's");
    // A palette of 256 colours for this frame, by median cut, and every pixel as its index.
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // giflib's quantizer wants each channel in an array of its own. Alpha is not carried over, so
    // a translucent pixel keeps its plain colour.
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (size_t i = 0; i < count; ++i) {
        red[i] = image.Pixels[4 * i];
        green[i] = image.Pixels[4 * i + 1];
        blue[i] = image.Pixels[4 * i + 2];
    }
    // Passed by address because the quantizer may lower it when the frame has fewer colours.
    int colours = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(width_), static_cast<unsigned>(height_), &colours, red.data(),
                          green.data(), blue.data(), indices.data(), palette.data()) == GIF_ERROR)
        throw std::runtime_error("Cannot make a GIF: the frame's colours could not be reduced");
    // The full 256 is used rather than `colours`, since giflib only makes colour maps whose size
    // is a power of two. Unused entries stay black.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    if (map == nullptr) throw std::bad_alloc();

    GraphicsControlBlock timing{};
    // In hundredths of a second: 5 shows the frame for a twentieth of a second.
    timing.DelayTime = centiseconds;
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType control[4];
    // The timing applies to the image that follows it, so this extension goes out before the image
    // description.
    EGifGCBToExtension(&timing, control);
    const bool described = EGifPutExtension(file_->gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) != GIF_ERROR &&
                           EGifPutImageDesc(file_->gif, 0, 0, width_, height_, false, map) != GIF_ERROR;
    // giflib took its own copy of the map, so this one is freed before the result is checked and a
    // throw does not leak it.
    GifFreeMapObject(map);
    if (!described) throw std::runtime_error(std::string("Cannot make a GIF: ") + GifErrorString(file_->gif->Error));
    // The description promised width times height pixels, so every row must follow before another
    // frame can begin. Row y starts at index y * width_.
    for (int y = 0; y < height_; ++y) {
        if (EGifPutLine(file_->gif, &indices[static_cast<size_t>(y) * width_], width_) == GIF_ERROR)
            throw std::runtime_error(std::string("Cannot make a GIF: ") + GifErrorString(file_->gif->Error));
    }
    ++frames_;
}

std::vector<unsigned char> GifWriter::Finish() {
    if (file_->gif == nullptr) throw std::logic_error("the GIF is already finished");
    int error = 0;
    GifFileType* gif = file_->gif;
    // Cleared before the close, so that even if the close fails the destructor does not close the
    // same GIF again.
    file_->gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw std::runtime_error(std::string("Cannot make a GIF: ") + GifErrorString(error));
    // Taken only after the close, which writes the end of the file.
    return std::move(file_->bytes);
}

// Odd sizes round down: an image 5 wide becomes 2 wide and its last column is left out. A side of
// 1 gives 0 and an image without pixels.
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
                // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, and 44 / 4
                // gives 11. The largest case, (1020 + 2) / 4, is 255, so the result fits a byte.
                // Alpha is averaged like the colours.
                half.Pixels[(static_cast<size_t>(y) * half.Width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

}  // namespace flitpost::render
