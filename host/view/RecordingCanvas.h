#pragma once
// The canvas plugins draw on during one frame: it projects with the frame's camera and records
// every line instead of rasterising it. Its handle (ObjectKind::Canvas) is entered into the object
// table when the frame opens and removed when it closes, so a canvas kept past its frame is null.
#include <cstdint>

#include "../ObjectTable.h"
#include "FrameRecord.h"
#include "Projection.h"

namespace host {

class RecordingCanvas {
public:
    // Starts recording into `record` (cleared, its storage kept) with the given camera, or none.
    void Open(FrameRecord& record, const Camera* camera, Vector2 size, bool recordProjections,
              bool recordCalls = false);
    void Close();
    bool IsOpen() const { return record_ != nullptr; }
    std::uintptr_t handle() const { return entry_.handle(); }

    Vector2 Size() const {
        Note(HostCall::CanvasSize);
        return record_->size;
    }
    // (0, 0) without a camera.
    Vector2F Project(const Vector& world) const {
        Note(HostCall::ProjectF);
        if (recordProjections_) record_->projected.push_back(world);
        if (!hasCamera_) return {};
        return projection_.Project(world);
    }
    void SetColor(const LinearColor& color);
    void DrawLine(Vector2F start, Vector2F end, float width, bool widthGiven);

private:
    void Note(HostCall call) const {
        if (recordCalls_) record_->calls.push_back(call);
    }

    FrameRecord* record_ = nullptr;
    PinholeProjection projection_;
    LinearColor color_ = kDefaultLineColor;
    bool recordProjections_ = false;
    bool recordCalls_ = false;
    bool hasCamera_ = false;  // the frame's record says it had a camera
    TableEntry entry_;
};

}  // namespace host
