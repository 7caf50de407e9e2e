#pragma once
// Goal-message contents a peer may send that the match host's plugin never writes: numbers in other
// forms (a blank or a sign before them, text behind them, another letter where the "x" goes), and
// contents the rules reject or ignore (a bad team letter, a missing or too large number, no "z", an
// unknown kind, nothing at all). What a receiving game must make of each comes from the message
// rules alone: the change it makes, if any, and the error line it must log.
#include <string>
#include <vector>

#include "model/GoalMessages.h"

namespace sim {

// A peer's content reads as any other (ReadContent).
inline ContentReading ReadPeerContent(const std::string& content) { return ReadContent(content); }

// The contents a peer sends a game holding `held` at kickoff `kickoff`, in the order sent: first
// contents the rules accept, written in other forms, that flip each end's switch and move each
// spot (still where spots are drawn), then every kind of content the rules reject or ignore, whose
// numbers would move the goals again if a game misread them. The forms change from one kickoff to
// the next.
std::vector<std::string> PeerContents(const HeldGoals& held, int kickoff);

}  // namespace sim
