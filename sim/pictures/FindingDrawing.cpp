// The drawing units of finding pictures: an outline frame, a wall face on, a message timeline.
#include "pictures/FindingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "model/GoalGeometry.h"
#include "model/Ends.h"
#include "pictures/ArenaPicture.h"

namespace sim {

namespace {

using flitpost::render::FilledCircle;
using flitpost::render::FilledPolygon;
using flitpost::render::Line;
using flitpost::render::Picture;
using flitpost::render::Point;
using flitpost::render::Polyline;
using flitpost::render::Primitive;
using flitpost::render::Rgba;

// Pixel sizes of the finished picture: DrawOutline adds its rings after Fit has run, so they keep
// their size whatever the scale.
constexpr float kRingRadius = 10.0f;
constexpr float kRingWidth = 2.5f;
const Rgba kBackground{24, 28, 38, 255};
const Rgba kAxis{150, 160, 175, 255};
const Rgba kSentDot{255, 212, 0, 255};
const Rgba kDeliveredDot{220, 225, 235, 255};
const Rgba kMadeUpDot{255, 150, 60, 255};
const Rgba kMarkedRow{255, 40, 40, 70};
const Rgba kRowText{230, 232, 238, 255};
const Rgba kMarkedText{255, 150, 150, 255};

// Approximates a circle with 24 corners 15 degrees apart: i runs from 0 to 23, so the angles go
// from 0 to 345 and the first corner is not repeated at the end.
void AddRing(Picture& picture, Point centre, float radius, Rgba colour) {
    Polyline ring{{}, colour, kRingWidth, true};
    constexpr int kCorners = 24;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / kCorners;
        ring.Points.push_back({centre.X + radius * static_cast<float>(std::cos(angle)),
                               centre.Y + radius * static_cast<float>(std::sin(angle))});
    }
    picture.Primitives.push_back(std::move(ring));
}

// Moves every primitive of a picture drawn on the frame's canvas to where the fit shows it; widths
// stay as they are, so that lines read at any scale.
void Fit(Picture& picture, const FrameFit& fit) {
    auto map = [&fit](Point& p) { p = fit.Map({p.X, p.Y}); };
    for (Primitive& primitive : picture.Primitives) {
        // Changes the shapes in place. The last branch takes whatever is not a Line, FilledPolygon
        // or Polyline and needs Centre and Radius, so a new kind of primitive without those two
        // members fails to compile here until it gets a branch.
        std::visit(
            [&](auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, Line>) {
                    map(shape.From);
                    map(shape.To);
                } else if constexpr (std::is_same_v<Shape, FilledPolygon>) {
                    for (Point& p : shape.Corners) map(p);
                } else if constexpr (std::is_same_v<Shape, Polyline>) {
                    for (Point& p : shape.Points) map(p);
                } else {
                    map(shape.Centre);
                    // Unlike a line's width, a radius is part of the scene's geometry and has to
                    // shrink or grow with it.
                    shape.Radius *= fit.scale;
                }
            },
            primitive);
    }
}

// Needs evidence.frame to be set, which RecordFinding checks before it makes the scene. The arena
// is drawn on the frame's own canvas and then fitted, while the lines are mapped one by one as
// they are added. Pushing them before Fit would map them twice.
FindingDrawing DrawOutline(const OutlineScene& scene, Vector2 size, float areaBottom) {
    const OutlineFrameSeen& frame = *scene.evidence.frame;
    const FrameFit fit = FitFrame(frame, size, areaBottom);
    FindingDrawing drawing;
    // The frame's own camera and canvas are used so that the arena lies under the recorded line
    // positions, which are pixels of that canvas.
    drawing.picture = DrawArenaAlone(frame.camera, frame.canvas);
    Fit(drawing.picture, fit);
    // From here on the picture has the finding picture's size, no longer the frame's canvas.
    drawing.picture.Width = size.X;
    drawing.picture.Height = size.Y;
    auto& primitives = drawing.picture.Primitives;
    // Either index may be -1 or past its list. No line is then thick, and the range checks further
    // down keep the rings from indexing with it.
    const int expected = scene.evidence.expected;
    const int drawn = scene.evidence.drawn;
    // The wide green lines go in before the narrow magenta ones: a line drawn where it belongs
    // shows as 2.5 pixels of magenta on 6 of green, and an offending pair as 5 on 11.
    for (size_t i = 0; i < frame.expected.size(); ++i) {
        const OutlineFrameSeen::Line& line = frame.expected[i];
        const bool offending = static_cast<int>(i) == expected;
        primitives.push_back(Line{fit.Map(line.start), fit.Map(line.stop), kExpectedColour,
                                  offending ? kOffendingExpectedWidth : kExpectedWidth});
    }
    for (size_t i = 0; i < frame.drawn.size(); ++i) {
        const host::DrawnLine& line = frame.drawn[i];
        const bool offending = static_cast<int>(i) == drawn;
        primitives.push_back(Line{fit.Map(line.start), fit.Map(line.end), kDrawnColour,
                                  offending ? kOffendingDrawnWidth : kDrawnWidth});
    }
    if (expected >= 0 && static_cast<size_t>(expected) < frame.expected.size()) {
        const OutlineFrameSeen::Line& line = frame.expected[static_cast<size_t>(expected)];
        AddRing(drawing.picture, fit.Map(line.start), kRingRadius, kMarkColour);
        AddRing(drawing.picture, fit.Map(line.stop), kRingRadius, kMarkColour);
    }
    if (drawn >= 0 && static_cast<size_t>(drawn) < frame.drawn.size()) {
        const host::DrawnLine& line = frame.drawn[static_cast<size_t>(drawn)];
        // Radius 14 against the expected line's 10, so both rings can be told apart where the two
        // lines share an end.
        AddRing(drawing.picture, fit.Map(line.start), kRingRadius + 4.0f, kMarkColour);
        AddRing(drawing.picture, fit.Map(line.end), kRingRadius + 4.0f, kMarkColour);
    }
    return drawing;
}

// Draws the scene on a canvas as high as the area above the caption, then makes the picture
// taller. Since the camera is projected on that smaller canvas, the same pose and canvas must be
// passed to all the calls below or the goal, path and rings would not line up with the arena.
FindingDrawing DrawWall(const WallScene& wall, Vector2 size, float areaBottom) {
    // The scene is seen on the part above the caption; the band below keeps the background.
    const Vector2 canvas{size.X, std::max(1, static_cast<int>(areaBottom))};
    const host::CameraPose pose = WallSceneCamera(wall);
    FindingDrawing drawing;
    // The ball is drawn at the last point of the path; with an empty path there is no such point
    // and the arena is drawn without a ball.
    drawing.picture = wall.path.empty() ? DrawArenaAlone(pose, canvas) : DrawArena(pose, canvas, wall.path.back());
    drawing.picture.Height = size.Y;
    // The wall's signed Y: EndSign picks the side, backWall the distance from the middle.
    const float plane = static_cast<float>(EndSign(wall.end)) * static_cast<float>(wall.backWall);
    if (wall.goal.on) {
        const float x0 = static_cast<float>(wall.goal.x) - kRelocatedHalfWidth;
        const float x1 = static_cast<float>(wall.goal.x) + kRelocatedHalfWidth;
        const float z0 = static_cast<float>(wall.goal.z) - kRelocatedHalfHeight;
        const float z1 = static_cast<float>(wall.goal.z) + kRelocatedHalfHeight;
        // The first corner comes again as the fifth point to close the rectangle.
        AddWorldLine(pose, canvas, {{x0, plane, z0}, {x1, plane, z0}, {x1, plane, z1}, {x0, plane, z1}, {x0, plane, z0}},
                     kExpectedColour, 3.0f, drawing.picture);
    }
    AddBallPath(pose, canvas, wall.path, kBallPathColour, drawing.picture);
    for (const WallScene::Point& point : wall.points) {
        const std::optional<Point> at = ProjectPoint(pose, canvas, point.at);
        // A point that has no place on the canvas gets neither dot nor ring; the others are still
        // drawn.
        if (!at) continue;
        drawing.picture.Primitives.push_back(FilledCircle{*at, 3.0f, kMarkColour});
        AddRing(drawing.picture, *at, kRingRadius, kMarkColour);
    }
    return drawing;
}

// The content as one line of text: a control character written as its escape (a message may
// hold a line break), a long one cut.
std::string Shown(const std::string& text, size_t most) {
    // Bytes from 0x80 up are escaped too, so a character of several bytes shows as several
    // escapes.
    std::string shown;
    for (const char c : text) {
        // Plain char may be signed: without the cast a byte such as 0xe9 could be negative, fail
        // the comparisons meant for it and print with extra digits.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n') shown += "\\n";
        else if (byte < 0x20 || byte == 0x7f || byte >= 0x80) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        } else shown += c;
    }
    // The limit counts characters after escaping. With most = 40 a longer text keeps 37 characters
    // and gets three dots. It must be at least 3, as the subtraction is unsigned.
    return shown.size() <= most ? shown : shown.substr(0, most - 3) + "...";
}

// One timeline row: time, who, quoted content, then notes on messages the relay made up.
std::string RowText(const TimedMessage& message) {
    char time[32];
    // The time takes seven characters up to 999.999 s (12.5 becomes " 12.500"), which keeps the
    // next column in place.
    std::snprintf(time, sizeof time, "t = %7.3f s   ", message.time);
    std::string who;
    if (!message.delivered) {
        who = "game " + std::to_string(message.game) + " sent";
    } else {
        who = "to game " + std::to_string(message.game) + " from " +
              (message.sender > 0 ? "game " + std::to_string(message.sender) : std::string("no player"));
    }
    // 24 is the length of "to game 2 from no player"; the shorter "game 1 sent" gets 13 spaces.
    // The max keeps resize from cutting a longer text.
    who.resize(std::max<size_t>(who.size(), 24), ' ');
    std::string text = time + who + " \"" + Shown(message.content, 40) + "\"";
    if (message.forged) text += "  forged sender";
    if (message.peer) text += "  peer's, other form";
    return text;
}

// Lays out rows from the top down, shapes in the picture and texts as labels for the caller to
// paint. When the messages do not fit, a window of them around the marked one is shown.
FindingDrawing DrawMessages(const MessageScene& scene, Vector2 size, float areaBottom, float lineHeight) {
    FindingDrawing drawing;
    Picture& picture = drawing.picture;
    picture.Width = size.X;
    picture.Height = size.Y;
    picture.Background = kBackground;
    constexpr float kTop = 14.0f;
    constexpr float kAxisX = 36.0f;
    constexpr float kTextX = 60.0f;
    const float row = lineHeight + 4.0f;
    const int count = static_cast<int>(scene.messages.size());
    // With areaBottom 400 and lineHeight 16 a row is 20 high and (400 - 14 - 8) / 20 gives 18
    // rows. The max leaves one row even when the area is too low.
    int capacity = std::max(1, static_cast<int>((areaBottom - kTop - 8.0f) / row));
    int first = 0;
    if (count > capacity) {
        // A row says how many went before; the marked one stays in view with a few after it.
        --capacity;
        const int marked = std::max(0, scene.marked);
        // With 30 messages, 17 rows and message 20 marked, first is 20 + 4 - 17 = 7, so 7 to 23
        // are shown, three of them after the marked one. The clamp keeps the window inside the
        // list: marking message 29 gives 13, marking message 2 gives 0.
        first = std::clamp(marked + 4 - capacity, 0, count - capacity);
    }
    const int shown = std::min(count - first, capacity);
    float y = kTop;
    if (first > 0) {
        drawing.labels.push_back({{kTextX, y}, "... " + std::to_string(first) + " earlier messages of the kickoff", kAxis});
        y += row;
    }
    if (shown > 0)
        picture.Primitives.push_back(Line{{kAxisX, y}, {kAxisX, y + row * static_cast<float>(shown)}, kAxis, 2.0f});
    for (int i = first; i < first + shown; ++i) {
        const TimedMessage& message = scene.messages[static_cast<size_t>(i)];
        const bool marked = i == scene.marked;
        const Point dot{kAxisX, y + row / 2.0f};
        if (marked)
            picture.Primitives.push_back(FilledPolygon{
                {{4.0f, y}, {static_cast<float>(size.X) - 4.0f, y}, {static_cast<float>(size.X) - 4.0f, y + row}, {4.0f, y + row}},
                kMarkedRow});
        // Being made up by the relay outranks being delivered, as such messages are delivered too;
        // the marked row's red replaces all of these colours.
        const Rgba dotColour = message.forged || message.peer ? kMadeUpDot : message.delivered ? kDeliveredDot : kSentDot;
        picture.Primitives.push_back(FilledCircle{dot, marked ? 6.0f : 4.0f, marked ? kMarkColour : dotColour});
        if (marked) AddRing(picture, dot, kRingRadius, kMarkColour);
        // A row is 4 higher than the text line, so 2 down centres the text in it.
        drawing.labels.push_back({{kTextX, y + 2.0f}, RowText(message), marked ? kMarkedText : kRowText});
        y += row;
    }
    if (count == 0) drawing.labels.push_back({{kTextX, kTop}, "(no message was sent or delivered in this kickoff)", kAxis});
    return drawing;
}

}  // namespace

// Takes the box around all line ends, widens it by a margin and scales it to the area. A box of
// 800 to 1000 by 400 to 500 on a 1920 x 1080 canvas gets a margin of 40, so 280 x 180. For a width
// of 960 and areaBottom 440 the scale is min(3.43, 2.44) = 2.44, and the offset (-1720, -880) puts
// its centre (900, 450) at (480, 220).
FrameFit FitFrame(const OutlineFrameSeen& frame, Vector2 size, float areaBottom) {
    const float width = static_cast<float>(frame.canvas.X);
    const float height = static_cast<float>(frame.canvas.Y);
    // Starting from an inside-out box lets the first point set all four sides.
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;
    auto take = [&](Vector2F p) {
        // A line running off the canvas is shown to the canvas's edge.
        const float x = std::clamp(p.X, 0.0f, width), y = std::clamp(p.Y, 0.0f, height);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (const OutlineFrameSeen::Line& line : frame.expected) {
        take(line.start);
        take(line.stop);
    }
    for (const host::DrawnLine& line : frame.drawn) {
        take(line.start);
        take(line.end);
    }
    // With no lines the box is still inside out, and the whole canvas is shown instead.
    if (!(left <= right) || !(top <= bottom)) {
        left = top = 0.0f;
        right = width;
        bottom = height;
    }
    // A margin of a fifth of the larger side around the lines, at least what shows a goal's
    // surroundings.
    const float margin = std::max(0.2f * std::max(right - left, bottom - top), 0.02f * std::max(width, height));
    left -= margin;
    right += margin;
    top -= margin;
    bottom += margin;
    FrameFit fit;
    const float areaHeight = std::max(1.0f, areaBottom);
    // The smaller ratio, so that the box fits both ways without being distorted.
    fit.scale = std::min(static_cast<float>(size.X) / (right - left), areaHeight / (bottom - top));
    fit.offset = {static_cast<float>(size.X) / 2.0f - fit.scale * (left + right) / 2.0f,
                  areaHeight / 2.0f - fit.scale * (top + bottom) / 2.0f};
    return fit;
}

host::CameraPose WallSceneCamera(const WallScene& wall) {
    // From this far in front of the plane, a 90° view shows the goal with a width and a half of
    // it to either side.
    constexpr float kDistance = 2200.0f;
    // Used when the end holds no goal and no point was recorded. A held goal comes before the
    // first point.
    float x = 0.0f, z = 1022.0f;
    if (wall.goal.on) {
        x = static_cast<float>(wall.goal.x);
        z = static_cast<float>(wall.goal.z);
    } else if (!wall.points.empty()) {
        x = wall.points.front().at.X;
        z = wall.points.front().at.Z;
    }
    const float sign = static_cast<float>(EndSign(wall.end));
    // The camera stands on the arena's side of the plane: with backWall 5015 it is 2815 from the
    // middle. Position and turn both follow EndSign, so it faces the wall at either end.
    return {{x, sign * (static_cast<float>(wall.backWall) - kDistance), z}, {0, EndSign(wall.end) * 16384, 0}, 90.0f};
}

// The record's variant has three alternatives, so the last std::get holds once the first two tests
// fail; a fourth scene type would make it throw until it has its own test here.
FindingDrawing DrawFinding(const FindingRecord& record, Vector2 size, float areaBottom, float lineHeight) {
    if (const auto* outline = std::get_if<OutlineScene>(&record.scene)) return DrawOutline(*outline, size, areaBottom);
    if (const auto* wall = std::get_if<WallScene>(&record.scene)) return DrawWall(*wall, size, areaBottom);
    return DrawMessages(std::get<MessageScene>(record.scene), size, areaBottom, lineHeight);
}

}  // namespace sim
