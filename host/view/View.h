#pragma once
// What the player sees: the game's camera and, per rendered frame, the canvas plugins draw on.
//
// Camera: a game starts with one at kDefaultCameraPose. SetCamera moves it (its handle stays) or
// creates it again; RemoveCamera takes it away, so GameWrapper::GetCamera gives a null wrapper and
// earlier camera handles go stale.
//
// Frames: Host::RenderFrame opens a frame, calls every draw callback with its canvas and closes it.
// During the frame the canvas projects with the camera as it stood when the frame opened (see
// PinholeProjection) and records what is drawn; LastFrame() keeps that record until the next frame
// opens. Tests and benchmarks that call a draw pass directly open a frame with ScopedFrame.
#include <cstdint>
#include <memory>

#include "Camera.h"
#include "FrameRecord.h"
#include "RecordingCanvas.h"
#include "quorvel/CanvasWrapper.h"
#include "quorvel/ValueTypes.h"

namespace host {

// From the centre spot at head height, looking at the positive-Y end.
inline constexpr CameraPose kDefaultCameraPose{{0.0f, 0.0f, 300.0f}, {0, 16384, 0}, 90.0f};
inline constexpr Vector2 kDefaultCanvasSize{1920, 1080};

class View {
public:
    View();
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- Camera --------------------------------------------------------------------------------
    void SetCamera(const CameraPose& pose);
    void RemoveCamera();
    const Camera* camera() const { return camera_.get(); }
    std::uintptr_t CameraHandle() const { return camera_ ? camera_->handle() : 0; }
    // How often plugins asked for the camera (GameWrapper::GetCamera), so tests can tell whether a
    // pass got that far.
    int CameraLookups() const { return cameraLookups_; }
    std::uintptr_t LookUpCamera() {
        ++cameraLookups_;
        if (recordingCalls_) record_.calls.push_back(HostCall::GetCamera);
        return CameraHandle();
    }

    // ---- Canvas --------------------------------------------------------------------------------
    // Takes effect from the next frame.
    void SetCanvasSize(Vector2 size) { canvasSize_ = size; }
    Vector2 CanvasSize() const { return canvasSize_; }
    // Where the current camera sees a world point, as a canvas of the current size would give it;
    // (0, 0) without a camera.
    Vector2F Project(const Vector& world) const;

    // ---- Frames --------------------------------------------------------------------------------
    // Whether frames from the next one on also keep every point ProjectF was asked for (off by
    // default: it costs a little per projection).
    void RecordProjections(bool on) { recordProjections_ = on; }
    // Whether frames from the next one on also keep every camera and canvas call, in order (off by
    // default).
    void RecordHostCalls(bool on) { recordHostCalls_ = on; }
    // Opens a frame and returns its canvas handle; a frame already open stays as it is.
    std::uintptr_t BeginFrame();
    void EndFrame();
    // Forgets what the open frame has recorded so far (storage kept), for callers that run many
    // draw passes in one frame, such as benchmarks.
    void ForgetRecorded() {
        record_.colorsSet.clear();
        record_.lines.clear();
        record_.projected.clear();
        record_.calls.clear();
    }
    const FrameRecord& LastFrame() const { return record_; }

private:
    std::unique_ptr<Camera> camera_;
    Vector2 canvasSize_ = kDefaultCanvasSize;
    bool recordProjections_ = false;
    bool recordHostCalls_ = false;
    bool recordingCalls_ = false;  // the open frame keeps its calls
    int cameraLookups_ = 0;
    RecordingCanvas canvas_;
    FrameRecord record_;
};

// Keeps a frame of `view` open for as long as it lives.
class ScopedFrame {
public:
    explicit ScopedFrame(View& view) : view_(view), handle_(view.BeginFrame()) {}
    ~ScopedFrame() { view_.EndFrame(); }
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;

    CanvasWrapper canvas() const { return CanvasWrapper(handle_); }
    const FrameRecord& record() const { return view_.LastFrame(); }

private:
    View& view_;
    std::uintptr_t handle_;
};

}  // namespace host
