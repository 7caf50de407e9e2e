#pragma once
// Paints a picture into whatever framebuffer is bound: clear to the background, then every
// primitive as coloured triangles in one draw call.

#include <memory>

#include "GlApi.h"
#include "ShaderProgram.h"
#include "flitpost/render/Picture.h"

namespace flitpost::render {

class PicturePainter {
public:
    // Needs a current OpenGL context, as does Paint.
    PicturePainter();
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    // Expects the target framebuffer bound with a viewport of the picture's size.
    void Paint(const Picture& picture);

private:
    ShaderProgram program_;
    GLint targetSizeUniform_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
};

}  // namespace flitpost::render
