// The camera and canvas calls of plugins. No view exists yet: everything reads as null.
#include "HostLookup.h"
#include "quorvel/Quorvel.h"

CameraWrapper GameWrapper::GetCamera() const { return CameraWrapper(); }
Rotator CameraWrapper::GetRotation() const { return {}; }
float CameraWrapper::GetFOV() const { return 0.0f; }

Vector2 CanvasWrapper::GetSize() const { return {}; }
Vector2F CanvasWrapper::ProjectF(Vector) const { return {}; }
void CanvasWrapper::SetColor(LinearColor) {}
void CanvasWrapper::DrawLine(Vector2F, Vector2F) {}
void CanvasWrapper::DrawLine(Vector2F, Vector2F, float) {}
