#include "PicturePainter.h"

#include <cstddef>

#include "Tessellator.h"

namespace flitpost::render {
namespace {

// Pixel coordinates with Y down map to clip space with Y up, so row 0 of the picture lands on
// the framebuffer's top row (which glReadPixels returns last; the read-back flips it).
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 pixelPosition;
layout(location = 1) in vec4 colour;
uniform vec2 targetSize;
out vec4 vertexColour;
void main() {
    vec2 unit = pixelPosition / targetSize;
    gl_Position = vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, 0.0, 1.0);
    vertexColour = colour;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vertexColour;
out vec4 fragmentColour;
void main() {
    fragmentColour = vertexColour;
}
)";

const void* ByteOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

PicturePainter::PicturePainter()
    : program_(kVertexShader, kFragmentShader), targetSizeUniform_(program_.UniformLocation("targetSize")) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ColouredVertex), ByteOffset(offsetof(ColouredVertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColouredVertex), ByteOffset(offsetof(ColouredVertex, R)));
    glBindVertexArray(0);
}

PicturePainter::~PicturePainter() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void PicturePainter::Paint(const Picture& picture) {
    // Set every piece of state we rely on: the ImGui backend or a caller may have left others.
    glDisable(GL_SCISSOR_TEST);  // glClear honours the scissor box
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);  // polygon corners may come in either winding order
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const Rgba& background = picture.Background;
    glClearColor(background.R / 255.0f, background.G / 255.0f, background.B / 255.0f, background.A / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const std::vector<ColouredVertex> vertices = Tessellate(picture.Primitives);
    if (vertices.empty()) return;

    // Translucent shapes blend over what is below; the stored alpha accumulates coverage the
    // way a PNG viewer expects ("over" compositing).
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_.Id());
    glUniform2f(targetSizeUniform_, static_cast<float>(picture.Width), static_cast<float>(picture.Height));
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Orphaning the old storage each picture keeps the driver from waiting on the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColouredVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace flitpost::render
