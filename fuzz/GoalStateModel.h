#pragma once
// A model of what one delivered envelope does in one game: which senders may change the goal
// state, how an accepted message changes it, and which plain console lines the plugin writes,
// the message rules taken from the simulator's model (model/GoalMessages.h). The receive harness
// predicts each delivery with it and compares the plugin's real effect.
//
// A message counts only when it bears the tag "Flitpost" (then "message received" is logged) and
// its sender is accepted: a live player of the match the plugin acts on and, in the game that runs
// the match, that game's own player. Anything else leaves the goal state as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ReferenceReaders.h"
#include "model/GoalMessages.h"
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
    const bool live = std::find(roster.livePlayers.begin(), roster.livePlayers.end(), sender) !=
                      roster.livePlayers.end();
    return sim::AcceptsSender(roster.runsMatch, sender == roster.ownPlayer ? sim::SenderIs::OwnPlayer
                                                : live                     ? sim::SenderIs::OtherPlayer
                                                                           : sim::SenderIs::NoLivePlayer);
}

// The line the plugin logs for a content: the rules' own, and where they leave it open (a goal
// message that ends right after "goal") the one the plugin chose, as a goal without a number for X.
inline std::optional<std::string> PluginErrorLine(const std::string& content, const sim::ContentReading& reading) {
    if (reading.lineOpen) return sim::kInvalidGoalLine + content;
    return reading.errorLine;
}

// An accepted message's content applied to `state`; the plain line it logs goes to `lines`.
// `wallY` is the Y every received spot gets: the game's back-wall setting as a float.
inline void ApplyAccepted(const std::string& content, float wallY, GoalState& state,
                          std::vector<std::string>& lines) {
    const sim::ContentReading reading = sim::ReadContent(content);
    if (const std::optional<std::string> line = PluginErrorLine(content, reading)) lines.push_back(*line);
    if (!reading.change) return;
    const sim::GoalChange& change = *reading.change;
    // The negative-Y end is blue's goal, the positive-Y end orange's.
    if (change.kind == sim::GoalChange::Kind::Switch) {
        (change.end > 0 ? state.orangeEnabled : state.blueEnabled) = change.on;
    } else {
        (change.end > 0 ? state.orangeLocation : state.blueLocation) =
            Vector(static_cast<float>(change.x), wallY, static_cast<float>(change.z));
    }
}

// One envelope delivered to a game with `roster`: `state` becomes the goal state expected after
// it, `lines` the plugin's plain console lines.
inline void ExpectDelivery(const std::string& text, const Roster& roster, float wallY,
                           GoalState& state, std::vector<std::string>& lines) {
    const Envelope envelope = SplitEnvelope(text);
    if (envelope.tag != sim::kFlitpostTag) return;
    lines.push_back("message received");
    if (!Accepts(roster, envelope.sender) || envelope.content.empty()) return;
    ApplyAccepted(envelope.content, wallY, state, lines);
}

}  // namespace reference
