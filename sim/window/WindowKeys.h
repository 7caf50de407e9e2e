#pragma once
// The live window's keys, one row each: the key, what it does, the words the window's own help
// shows and the words docs/window.md gives it. The window's key handler, its help panel and the
// docs (checked by tests/sim/DocsTablesTest.cpp) all read this table. Key codes are GLFW's, which
// WindowDriver.cpp checks against GLFW's own names; the table needs no GLFW, so the tests read it
// without a display.
#include <array>
#include <string>

namespace sim::window {

enum class KeyAction {
    Kickoff, ShootWall, ShootGoalMouth, ShootRelocatedGoal, ShootEdge, OtherEnd, NextGame, Camera,
    OrbitLeft, OrbitRight, Pause, NextViolation, JumpToViolation, Close,
};

namespace keycode {
inline constexpr int kSpace = 32;
inline constexpr int kEscape = 256;
inline constexpr int kTab = 258;
inline constexpr int kRight = 262;
inline constexpr int kLeft = 263;
}  // namespace keycode

struct WindowKey {
    int code;
    const char* name;    // as docs/window.md writes it
    const char* shown;   // as the help panel writes it (its font has no arrows)
    KeyAction action;
    const char* help;    // in the help panel, after the key's name
    const char* does;  // in docs/window.md
};

inline constexpr std::array<WindowKey, 15> kWindowKeys{{
    {'K', "K", "K", KeyAction::Kickoff, "kickoff",
     "start a kickoff: the match host draws new spots and the relay sends them"},
    {'1', "1", "1", KeyAction::ShootWall, "shoot at the wall", "shoot at the back wall"},
    {'2', "2", "2", KeyAction::ShootGoalMouth, "at the goal mouth", "shoot at the game's own goal mouth"},
    {'3', "3", "3", KeyAction::ShootRelocatedGoal, "at the relocated goal", "shoot at the relocated goal"},
    {'4', "4", "4", KeyAction::ShootEdge, "at its edge",
     "shoot exactly on an edge of the relocated goal, then half a unit outside, then half a unit inside it; the "
     "edge moves on"},
    {'E', "E", "E", KeyAction::OtherEnd, "the other end", "shoot at the other end (the panel says which)"},
    {keycode::kTab, "Tab", "Tab", KeyAction::NextGame, "next game",
     "view the next game of the match (its camera, its outlines, its settings window)"},
    {'C', "C", "C", KeyAction::Camera, "camera",
     "camera: overview of the end shot at (from inside the field), orbit, behind the ball"},
    {keycode::kLeft, "←", "Left", KeyAction::OrbitLeft, "orbit one way", "turn the orbit camera one way"},
    {keycode::kRight, "→", "Right", KeyAction::OrbitRight, "the other way", "turn the orbit camera the other way"},
    {'P', "P", "P", KeyAction::Pause, "pause", "pause and resume"},
    {keycode::kSpace, "Space", "Space", KeyAction::Pause, "pause", "pause and resume, as `P`"},
    {'V', "V", "V", KeyAction::NextViolation, "choose a violation",
     "choose the next violation the panel lists (a click on one chooses it and jumps)"},
    {'J', "J", "J", KeyAction::JumpToViolation, "jump to its kickoff",
     "a replay only: play the recording again from its start to the chosen violation's kickoff, paused there"},
    {keycode::kEscape, "Esc", "Esc", KeyAction::Close, "close",
     "end the run: the usual summary and exit status (closing the window does the same)"},
}};

// The row of key `code`; nullptr for a key that does nothing.
inline const WindowKey* FindWindowKey(int code) {
    for (const WindowKey& key : kWindowKeys)
        if (key.code == code) return &key;
    return nullptr;
}

// The help panel's line: "K kickoff; 1 shoot at the wall; ...; Esc close".
inline std::string WindowKeysHelp() {
    std::string text;
    for (const WindowKey& key : kWindowKeys)
        text += std::string(text.empty() ? "" : "; ") + key.shown + " " + key.help;
    return text;
}

}  // namespace sim::window
