#pragma once
// A model of what one delivered envelope does in one game: which senders may change the goal
// state, how an accepted message changes it, and which plain console lines the plugin writes.
// The receive harness predicts each delivery with it and compares the plugin's real effect.
//
// A message counts only when it bears the tag "Flitpost" (then "message received" is logged) and
// its sender is accepted: a live player of the match the plugin acts on and, in the game that runs
// the match, that game's own player. Anything else leaves the goal state as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ReferenceReaders.h"
#include "quorvel/ValueTypes.h"

namespace reference {

// The four goal variables of a game.
struct GoalState {
    bool blueEnabled = false;    // negative-Y end
    bool orangeEnabled = false;  // positive-Y end
    Vector blueLocation;
    Vector orangeLocation;
};

// Bit for bit: a spot is the message's integers converted, never a nearby float.
inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(const Vector& a, const Vector& b) {
    return SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z);
}
inline bool operator==(const GoalState& a, const GoalState& b) {
    return a.blueEnabled == b.blueEnabled && a.orangeEnabled == b.orangeEnabled &&
           SameBits(a.blueLocation, b.blueLocation) && SameBits(a.orangeLocation, b.orangeLocation);
}

// Who may change one game's goal state, as the game was set up.
struct Roster {
    bool pluginHasMatch = false;  // a local match, or an online match of the plugin's playlist,
                                  // and no replay shown
    bool runsMatch = false;       // the game that runs the match
    std::uintptr_t ownPlayer = 0;
    std::vector<std::uintptr_t> livePlayers;  // of that match, the own player included
};

inline bool Accepts(const Roster& roster, std::uint64_t sender) {
    if (sender == 0 || !roster.pluginHasMatch) return false;
    if (roster.runsMatch) return sender == roster.ownPlayer;
    return std::find(roster.livePlayers.begin(), roster.livePlayers.end(), sender) !=
           roster.livePlayers.end();
}

// An accepted message's content applied to `state`; the plain line it logs goes to `lines`.
// `wallY` is the Y every received spot gets: the game's back-wall setting as a float.
inline void ApplyAccepted(const std::string& content, float wallY, GoalState& state,
                          std::vector<std::string>& lines) {
    const GoalMessage message = ReadGoalMessage(content);
    switch (message.outcome) {
        case Outcome::Nothing:
            return;
        case Outcome::InvalidTeam:
            lines.push_back("error in receving (invalid team) on message: " + content);
            return;
        case Outcome::InvalidSwitch:
            lines.push_back("error in receving enabled (invalid number) on message: " + content);
            return;
        case Outcome::InvalidSpotNumber:
            lines.push_back("error in receving new goal (invalid number) on message: " + content);
            return;
        case Outcome::SpotWithoutZ:
            lines.push_back("error in receving new goal (no z value) on message: " + content);
            return;
        case Outcome::Switch:
            (message.team == 'b' ? state.orangeEnabled : state.blueEnabled) = message.enabled;
            return;
        case Outcome::Spot:
            (message.team == 'b' ? state.blueLocation : state.orangeLocation) =
                Vector(static_cast<float>(message.x), wallY, static_cast<float>(message.z));
            return;
    }
}

// One envelope delivered to a game with `roster`: `state` becomes the goal state expected after
// it, `lines` the plugin's plain console lines.
inline void ExpectDelivery(const std::string& text, const Roster& roster, float wallY,
                           GoalState& state, std::vector<std::string>& lines) {
    const Envelope envelope = SplitEnvelope(text);
    if (envelope.tag != "Flitpost") return;
    lines.push_back("message received");
    if (!Accepts(roster, envelope.sender) || envelope.content.empty()) return;
    ApplyAccepted(envelope.content, wallY, state, lines);
}

}  // namespace reference
