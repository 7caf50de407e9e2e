#pragma once
// Goal-message contents a peer may send that the match host's plugin never writes: numbers in other
// forms (a blank or a sign before them, text behind them, another letter where the "x" goes), and
// contents the rules reject or ignore (a bad team letter, a missing or too large number, no "z", an
// unknown kind, nothing at all). What a receiving game must make of each comes from the message
// rules alone: the change it makes, if any, and the error line it must log.
#include <optional>
#include <string>
#include <vector>

#include "model/GoalMessages.h"

namespace sim {

// What the rules make of one content.
struct ContentReading {
    std::optional<GoalChange> change;  // nothing: the content changes nothing
    // The line the receiving game must log: the rules' fixed text directly followed by the whole
    // content. Nothing: it must log no error line.
    std::optional<std::string> errorLine;
    // The rules leave open whether, and with which error line, the content is logged (a goal
    // message that ends right after "goal"); it must change nothing all the same.
    bool lineOpen = false;
};

ContentReading ReadPeerContent(const std::string& content);

// The fixed texts of the rules' error lines, each followed by the content.
inline constexpr const char* kInvalidTeamLine = "error in receving (invalid team) on message: ";
inline constexpr const char* kInvalidEnableLine = "error in receving enabled (invalid number) on message: ";
inline constexpr const char* kInvalidGoalLine = "error in receving new goal (invalid number) on message: ";
inline constexpr const char* kNoZLine = "error in receving new goal (no z value) on message: ";

// The contents a peer sends a game holding `held` at kickoff `kickoff`, in the order sent: first
// contents the rules accept, written in other forms, that flip each end's switch and move each
// spot (still where spots are drawn), then every kind of content the rules reject or ignore, whose
// numbers would move the goals again if a game misread them. The forms change from one kickoff to
// the next.
std::vector<std::string> PeerContents(const HeldGoals& held, int kickoff);

}  // namespace sim
