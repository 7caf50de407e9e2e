#pragma once
// Camera poses, goals and overlay settings drawn from bytes, for fuzzing the simulator's outline
// judge on its own. The draw leans to where the judge's quantities are ill-conditioned: a feature of
// a goal (a corner, a point of a side, a slice line's end) put at a corner or along an edge of the
// view, the camera a few units to a few hundred from a back wall or just inside the near distance,
// rotations a few units off a quarter turn (an axis-aligned side then runs almost along a plane of
// the view), rolls and pitches over the whole turn, fields of view over their range, canvases of odd
// sizes, line widths and slice counts over everything the settings variables take up to the slice
// cap, both goals, both walls and goal spots over the whole range the plugin draws them from.
//
// The camera is placed from the feature: for a rotation, a pixel and a depth, the camera stands
// where that feature is seen at exactly that pixel and depth, so a corner of the view or a plane
// grazing a side is hit at once instead of by chance.
//
// Every byte string is a pose: bytes past the end read as zero, so the empty input is the first
// choice of every draw. The same bytes always give the same pose; the libFuzzer harness and the soak
// program share this draw, so an input kept by either replays in both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/view/Camera.h"
#include "model/ExpectedOutline.h"
#include "model/GoalMessages.h"
#include "quorvel/ValueTypes.h"

namespace judge_fuzz {

// How the camera was placed (the first choice of the draw).
enum class PoseKind {
    ViewCorner,  // a goal's feature at a corner of the view
    ViewEdge,    // a goal's feature on an edge of the view, mostly with a rotation near a quarter turn
    NearWall,    // a few units to a few hundred from the wall, the feature anywhere in view
    Field,       // anywhere around the field, looking at a point of a wall or anywhere
    Anywhere,    // a goal's feature anywhere in view, at any depth
};
const char* PoseKindName(PoseKind kind);

// The slice cap of the plugin's drawing: a count above it draws as this many bands, which the
// rules do not say, so the draw stays at or below it.
inline constexpr int kSliceCap = 642;

struct JudgePose {
    PoseKind kind = PoseKind::ViewCorner;
    host::CameraPose camera;
    Vector2 canvas{1920, 1080};
    sim::OutlineSettings settings;  // flit_post_render on
    sim::HeldGoals goals;           // the plugin's goal state: switches and spots
    // Which of the lines a perturbation may change it takes (OutlineJudgeBench).
    std::uint32_t pick = 0;
};

// The pose the bytes stand for.
JudgePose DrawPose(const std::uint8_t* data, std::size_t size);

// Every field of the pose on one line, with each float to the bit.
std::string PoseText(const JudgePose& pose);
// The pose PoseText wrote (false for text that is not one): a reproducer's pose judged again
// without its bytes, whatever the draw has become since.
bool PoseFromText(const std::string& text, JudgePose& pose);

// The bytes as hexadecimal digits, and back (false for text that is not whole bytes of hex).
std::string HexText(const std::uint8_t* data, std::size_t size);
bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes);

}  // namespace judge_fuzz
