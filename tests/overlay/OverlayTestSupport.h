#pragma once
// Shared fixtures of the overlay tests: the reference view (camera at the origin, zero rotation,
// field of view 90, canvas 1920 x 1080) and readable output for the host's value types.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "host/view/View.h"
#include "quorvel/ValueTypes.h"
#include "support/Printers.h"

inline constexpr host::CameraPose kReferencePose{{0.0f, 0.0f, 0.0f}, {0, 0, 0}, 90.0f};
inline constexpr float kNear = 50.0f;
inline constexpr float kFar = 20000.0f;

// A lone view (no host needed) with the reference camera and canvas.
struct ReferenceView {
    ReferenceView() {
        view.SetCamera(kReferencePose);
        view.SetCanvasSize({1920, 1080});
    }
    host::View view;
};

inline ::testing::AssertionResult VectorNear(const Vector& actual, const Vector& expected,
                                             float tolerance) {
    if (std::abs(actual.X - expected.X) <= tolerance &&
        std::abs(actual.Y - expected.Y) <= tolerance &&
        std::abs(actual.Z - expected.Z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult ScreenNear(const Vector2F& actual, const Vector2F& expected,
                                             float tolerance) {
    if (std::abs(actual.X - expected.X) <= tolerance &&
        std::abs(actual.Y - expected.Y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " px of " << expected;
}
