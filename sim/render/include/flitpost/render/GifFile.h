#pragma once
// Animated GIFs from rendered images: every frame carries its own palette of 256 colours chosen by
// median cut, so flat fills keep their colours, and the animation loops.

#include <memory>
#include <string>

#include "flitpost/render/Image.h"

namespace flitpost::render {

class GifWriter {
public:
    // Starts `path`.partial; Finish renames it into place. Throws std::runtime_error naming the
    // file when it cannot be written.
    GifWriter(std::string path, int width, int height);
    // An unfinished file is removed.
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Adds a frame shown for `centiseconds`. The image must have the writer's size.
    void AddFrame(const Image& image, int centiseconds);
    void Finish();

    int frames() const { return frames_; }

private:
    struct File;
    std::string path_;
    std::string partial_;
    int width_;
    int height_;
    std::unique_ptr<File> file_;
    int frames_ = 0;
};

// The image at half its width and height, each pixel the mean of the four it covers.
Image HalfSize(const Image& image);

}  // namespace flitpost::render
