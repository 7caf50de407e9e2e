#pragma once
// What an outline finding saw, kept for its picture: the frame's camera and canvas, every line the
// game had to draw there (its ends and its name) and every line it drew, and the lines the finding
// is about. Made from the very frame the check judged, so that a replay or a recheck that breaks
// the same way shows the same picture.
#include <memory>
#include <string>
#include <vector>

#include "host/view/FrameRecord.h"
#include "quorvel/ValueTypes.h"

namespace sim {

struct OutlineFrameSeen {
    struct Line {
        Vector2F start;    // pixels of the frame, as host::DrawnLine
        Vector2F stop;
        std::string name;  // "bottom side of the blue goal (-Y)"
    };
    int game = 0;          // from 1: the match host's
    std::string seenFrom;  // "facing the back wall of orange's goal (+Y)", or a drawn view's words
    host::CameraPose camera;
    Vector2 canvas{0, 0};
    std::vector<Line> expected;
    std::vector<host::DrawnLine> drawn;
};

struct OutlineEvidence {
    std::shared_ptr<const OutlineFrameSeen> frame;  // shared by every finding of the frame
    int expected = -1;  // the line of frame->expected the finding is about, -1 none
    int drawn = -1;     // the line of frame->drawn the finding is about, -1 none
};

}  // namespace sim
