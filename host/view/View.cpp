/*
 * Keeps one camera and one canvas and pairs them for a frame: BeginFrame hands the canvas the
 * camera and the shared record, and EndFrame unhooks both.
 */
#include "View.h"

namespace host {

View::View() : camera_(std::make_unique<Camera>(kDefaultCameraPose)) {}

View::~View() { EndFrame(); }

void View::SetCamera(const CameraPose& pose) {
    if (camera_) {
        camera_->SetPose(pose);
    } else {
        camera_ = std::make_unique<Camera>(pose);
    }
}

void View::RemoveCamera() { camera_.reset(); }

Vector2F View::Project(const Vector& world) const {
    if (!camera_) return {};
    return PinholeProjection(camera_->Pose(), canvasSize_).Project(world);
}

std::uintptr_t View::BeginFrame() {
    if (!canvas_.IsOpen()) {
        const int number = record_.number + 1;
        canvas_.Open(record_, camera_.get(), canvasSize_, recordProjections_, recordHostCalls_);
        record_.number = number;
        recordingCalls_ = recordHostCalls_;
        // The journal points into this view's own record, so EndFrame has to clear it; otherwise
        // camera calls between frames would be added to the finished record.
        if (camera_) camera_->callJournal = recordingCalls_ ? &record_.calls : nullptr;
    }
    return canvas_.handle();
}

void View::EndFrame() {
    if (canvas_.IsOpen()) canvas_.Close();
    recordingCalls_ = false;
    if (camera_) camera_->callJournal = nullptr;
}

}  // namespace host
