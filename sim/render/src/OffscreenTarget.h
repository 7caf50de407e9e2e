#pragma once
// The framebuffer every picture is drawn into: an RGBA8 renderbuffer that is reallocated only
// when a picture of a different size comes along.

#include "GlApi.h"
#include "flitpost/render/Image.h"

namespace flitpost::render {

class OffscreenTarget {
public:
    // Needs a current OpenGL context, as do all other members.
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds the framebuffer for drawing at this size, reallocating storage if the size changed.
    // Throws std::invalid_argument for sizes that are not positive or beyond the driver's limits.
    void BindForDrawing(int width, int height);

    bool HasContent() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Copies the pixels out with the top row first (OpenGL stores the bottom row first).
    Image Read() const;

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace flitpost::render
