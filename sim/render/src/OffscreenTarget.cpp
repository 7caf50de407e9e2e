/*
 * Owns the framebuffer that pictures are drawn into and copies its pixels back to memory.
 * BindForDrawing checks the size, allocates storage when needed and sets the viewport; Read then
 * returns whatever was last drawn at that size. The remembered width and height link the two: they
 * are zero until storage has been set up successfully.
 */
#include "OffscreenTarget.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

namespace flitpost::render {
namespace {

// A square limit that suits both storage and viewport: maxima of 16384, 8192 and 16384 give 8192.
int LargestDrawableSide() {
    GLint renderbufferMax = 0;
    GLint viewportMax[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
    return std::min({renderbufferMax, viewportMax[0], viewportMax[1]});
}

}  // namespace

OffscreenTarget::OffscreenTarget() {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteRenderbuffers(1, &colour_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::BindForDrawing(int width, int height) {
    // Checked before any state changes, so a refused size leaves the previous picture intact and
    // readable.
    const int largest = LargestDrawableSide();
    if (width <= 0 || height <= 0 || width > largest || height > largest)
        throw std::invalid_argument("Picture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(largest) + " pixels per side");

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (width != width_ || height != height_) {
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            // Forgetting the size makes the next call allocate again, even for the same
            // dimensions, and HasContent report false.
            width_ = height_ = 0;
            std::ostringstream message;
            message << "Offscreen framebuffer is incomplete (status 0x" << std::hex << status << ")";
            throw std::runtime_error(message.str());
        }
        width_ = width;
        height_ = height;
    }
    // Set on every call, since other drawing code may have changed the viewport while the size
    // stayed the same.
    glViewport(0, 0, width, height);
}

Image OffscreenTarget::Read() const {
    Image image;
    image.Width = width_;
    image.Height = height_;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    image.Pixels.resize(rowBytes * static_cast<std::size_t>(height_));

    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows packed tightly, whatever width; other pack settings are at their defaults since
    // neither we nor the ImGui backend change them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(image.Pixels.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // With three rows, output row 0 comes from row 2 of the OpenGL data.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&image.Pixels[static_cast<std::size_t>(y) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    return image;
}

}  // namespace flitpost::render
