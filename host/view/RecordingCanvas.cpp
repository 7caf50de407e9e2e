/*
 * Turns drawing calls into entries of a FrameRecord the caller owns. Open binds the record and
 * readies the projection, the drawing calls append to it, and Close unbinds it. Those calls use
 * the record pointer unchecked, so they are valid only between Open and Close.
 */
#include "RecordingCanvas.h"

namespace host {

void RecordingCanvas::Open(FrameRecord& record, const Camera* camera, Vector2 size,
                           bool recordProjections, bool recordCalls) {
    record_ = &record;
    record.size = size;
    record.hadCamera = camera != nullptr;
    hasCamera_ = record.hadCamera;
    record.camera = camera ? camera->Pose() : CameraPose{};
    record.colorsSet.clear();
    record.lines.clear();
    record.projected.clear();
    record.calls.clear();
    recordProjections_ = recordProjections;
    recordCalls_ = recordCalls;
    projection_ = camera ? PinholeProjection(camera->Pose(), size) : PinholeProjection();
    color_ = kDefaultLineColor;
    entry_ = TableEntry(ObjectKind::Canvas, this);
}

void RecordingCanvas::Close() {
    entry_.Reset();
    record_ = nullptr;
}

void RecordingCanvas::SetColor(const LinearColor& color) {
    Note(HostCall::SetColor);
    color_ = color;
    record_->colorsSet.push_back(color);
}

void RecordingCanvas::DrawLine(Vector2F start, Vector2F end, float width, bool widthGiven) {
    Note(widthGiven ? HostCall::DrawLineWithWidth : HostCall::DrawLine);
    // The current colour is copied into the line, so a later SetColor leaves earlier lines
    // unchanged.
    record_->lines.push_back({start, end, color_, width, widthGiven});
}

}  // namespace host
