#pragma once
// What one rendered frame drew: every line plugins drew on its canvas, in order, with the colour in
// force and the width, plus every colour set. Read by tests, the simulator and its pictures.
#include <cstdint>
#include <vector>

#include "Camera.h"
#include "quorvel/ValueTypes.h"

namespace host {

// The colour lines are drawn in until a plugin sets one.
inline constexpr LinearColor kDefaultLineColor{255.0f, 255.0f, 255.0f, 255.0f};
// The thickness of a line drawn without a width.
inline constexpr float kDefaultLineWidth = 1.0f;

struct DrawnLine {
    Vector2F start;  // pixels from the canvas's top-left corner, Y down
    Vector2F end;
    LinearColor color;
    float width = kDefaultLineWidth;
    bool widthGiven = false;  // drawn with the three-argument DrawLine
};

// A camera or canvas call a plugin made during a frame (see FrameRecord::calls).
enum class HostCall : std::uint8_t {
    GetCamera,          // GameWrapper::GetCamera
    CameraFOV,          // CameraWrapper::GetFOV
    CameraLocation,     // ActorWrapper::GetLocation on the camera
    CameraRotation,     // CameraWrapper::GetRotation
    CanvasSize,         // CanvasWrapper::GetSize
    ProjectF,           // CanvasWrapper::ProjectF
    SetColor,           // CanvasWrapper::SetColor
    DrawLine,           // CanvasWrapper::DrawLine, two points
    DrawLineWithWidth,  // CanvasWrapper::DrawLine, two points and a width
};

struct FrameRecord {
    int number = 0;  // 1 for a game's first rendered frame
    Vector2 size;    // canvas size in pixels
    bool hadCamera = false;
    CameraPose camera;  // the pose the canvas projected with, when there was a camera
    std::vector<LinearColor> colorsSet;
    std::vector<DrawnLine> lines;
    // The world points ProjectF was asked for, in order; kept only while the view records them.
    std::vector<Vector> projected;
    // Every camera and canvas call made during the frame, in order; kept only while the view
    // records them.
    std::vector<HostCall> calls;
};

}  // namespace host
