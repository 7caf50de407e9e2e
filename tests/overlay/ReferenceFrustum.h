#pragma once
// The plugin's view volume for the reference camera (near 50, far 20000), built on a view's canvas.
#include "Overlay/CameraRotation.h"
#include "Overlay/ViewFrustum.h"
#include "OverlayTestSupport.h"

inline ViewFrustum ReferenceFrustum(host::View& view) {
    host::ScopedFrame frame(view);
    return BuildViewFrustum(frame.canvas(), RotatorToQuaternion(kReferencePose.rotation),
                            kReferencePose.location, kReferencePose.fovDegrees, kNear, kFar);
}
