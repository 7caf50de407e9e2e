#pragma once
#include "ObjectWrapper.h"
#include "ValueTypes.h"

// The 2-D surface of one rendered frame; valid only inside the draw callback that received it.
// Screen coordinates are pixels from the top-left corner, Y down.
class QUORVEL_SDK_API CanvasWrapper : public ObjectWrapper {
public:
    explicit CanvasWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    Vector2 GetSize() const;
    // Where the frame's camera sees a world point, in pixels.
    Vector2F ProjectF(Vector location) const;
    // Colour of the lines drawn afterwards in this frame.
    void SetColor(LinearColor color);
    void DrawLine(Vector2F start, Vector2F end);
    void DrawLine(Vector2F start, Vector2F end, float width);
};
