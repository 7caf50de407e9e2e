// The camera and canvas calls of plugins. Handles resolve through the object table: the camera is
// an actor of kind Camera, the canvas lives only while its frame is open, and calls on a null or
// stale handle do nothing and return zero values.
#include "../view/View.h"
#include "../world/Actor.h"
#include "HostLookup.h"
#include "quorvel/Quorvel.h"

namespace {

const host::Camera* FindCamera(std::uintptr_t handle) {
    return host::FindActorAs<host::Camera>(handle, host::ObjectKind::Camera);
}

void Note(const host::Camera& camera, host::HostCall call) {
    if (camera.callJournal != nullptr) camera.callJournal->push_back(call);
}

host::RecordingCanvas* FindCanvas(std::uintptr_t handle) {
    return host::ObjectTable::Instance().Find<host::RecordingCanvas>(handle,
                                                                     host::ObjectKind::Canvas);
}

}  // namespace

CameraWrapper GameWrapper::GetCamera() const {
    host::Host* game = host::FindHost(host_);
    return CameraWrapper(game ? game->view().LookUpCamera() : 0);
}

Rotator CameraWrapper::GetRotation() const {
    const host::Camera* camera = FindCamera(memory_address);
    if (camera == nullptr) return Rotator{};
    Note(*camera, host::HostCall::CameraRotation);
    return camera->rotation;
}

float CameraWrapper::GetFOV() const {
    const host::Camera* camera = FindCamera(memory_address);
    if (camera == nullptr) return 0.0f;
    Note(*camera, host::HostCall::CameraFOV);
    return camera->fovDegrees;
}

Vector2 CanvasWrapper::GetSize() const {
    const host::RecordingCanvas* canvas = FindCanvas(memory_address);
    return canvas ? canvas->Size() : Vector2{};
}

Vector2F CanvasWrapper::ProjectF(Vector location) const {
    const host::RecordingCanvas* canvas = FindCanvas(memory_address);
    return canvas ? canvas->Project(location) : Vector2F{};
}

void CanvasWrapper::SetColor(LinearColor color) {
    if (host::RecordingCanvas* canvas = FindCanvas(memory_address)) canvas->SetColor(color);
}

void CanvasWrapper::DrawLine(Vector2F start, Vector2F end) {
    if (host::RecordingCanvas* canvas = FindCanvas(memory_address))
        canvas->DrawLine(start, end, host::kDefaultLineWidth, false);
}

void CanvasWrapper::DrawLine(Vector2F start, Vector2F end, float width) {
    if (host::RecordingCanvas* canvas = FindCanvas(memory_address))
        canvas->DrawLine(start, end, width, true);
}
