#pragma once
// Animated GIFs from rendered images: every frame carries its own palette of 256 colours chosen by
// median cut, so flat fills keep their colours, and the animation loops. The file is made in memory
// and handed over whole, for the caller to write as it writes its other files.

#include <memory>
#include <string>
#include <vector>

#include "flitpost/render/Image.h"

namespace flitpost::render {

class GifWriter {
public:
    // Starts an animation of frames this size. Throws std::runtime_error when giflib cannot.
    GifWriter(int width, int height);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Adds a frame shown for `centiseconds`. The image must have the writer's size.
    void AddFrame(const Image& image, int centiseconds);
    // The whole file's bytes; no frame may be added after.
    std::vector<unsigned char> Finish();

    int frames() const { return frames_; }

private:
    struct File;
    int width_;
    int height_;
    std::unique_ptr<File> file_;
    int frames_ = 0;
};

// The image at half its width and height, each pixel the mean of the four it covers.
Image HalfSize(const Image& image);

}  // namespace flitpost::render
