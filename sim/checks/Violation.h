#pragma once
// What a check found: a sentence for the reader, where in the run, and its kind. The kinds are one
// table: the events file's key and the report's words for each come from it, and a kind added to
// the enum does not compile until the table has its row.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct OutlineEvidence;  // checks/OutlineEvidence.h

// One probed point where a game did other than the ball rule asks, as the events file keeps it.
struct FailedProbe {
    int game = 0;                    // from 1: the match host's
    std::string end;                 // the end's key ("positive_y")
    std::string point;               // which point of the goal ("on its low-X edge")
    std::array<float, 3> at{};       // where the ball was put
    std::string expected;            // what the rule asks there ("nothing", "sent back")
    std::string outcome;             // what the game did ("counted a goal")
};

struct Violation {
    enum class Kind {
        BallRule,      // the match host's game did not do what the ball rule asks with its goals
        Probe,         // a game's hooks did other than the rule asks at a probed point
        Outline,       // a game draws goals other than its delivered messages give it
        ForgedSender,  // what a game draws changed in the tick that delivered messages from refused senders
        RelaySearch,   // a game's plugin searched for the relay other than it must
        SpotRange,     // a goal spot sent out of range, not a plain whole number, or by a client
        SpotSpread,    // a long run's goal spots are not uniform
        Sent,          // a game sent other messages than the rules say it sends
        SettingsPage,  // a click on a game's settings page did not set what its box shows
        MalformedMessage,  // a game read a peer's goal messages in other forms other than the rules say
        Convergence,   // games still disagreed once the relay had been clean long enough to agree
        RegisteredSettings,  // a game's plugin registered its settings variables other than its design gives them
        RelayConsole,  // the relay client's console lines were not the ones its events and log level ask for
        Hang,          // the run did not end within its time limit (--run-timeout): a hook never returned
    };
    int kickoff = 0;
    int shot = 0;  // 0: not about a shot
    std::string what;
    Kind kind = Kind::BallRule;
    // A probe violation's every failing point, the one `what` names first; empty for other kinds.
    std::vector<FailedProbe> probes{};
    // An outline violation's frame and lines, for its picture; null for other kinds.
    std::shared_ptr<const OutlineEvidence> outline{};
};

struct ViolationKindRow {
    Violation::Kind kind;
    const char* key;      // in the events file
    const char* counted;  // in the report's count: "3 by the ball rule"
};

inline constexpr std::array<ViolationKindRow, 14> kViolationKinds{{
    {Violation::Kind::BallRule, "ball_rule", "by the ball rule"},
    {Violation::Kind::Probe, "probe", "at the probes"},
    {Violation::Kind::Outline, "outline", "by what games draw"},
    {Violation::Kind::ForgedSender, "forged_sender", "after forged senders"},
    {Violation::Kind::RelaySearch, "relay_search", "by the relay search"},
    {Violation::Kind::SpotRange, "spot_range", "by the spots sent"},
    {Violation::Kind::SpotSpread, "spot_spread", "by the spots' spread"},
    {Violation::Kind::Sent, "sent", "by the messages sent"},
    {Violation::Kind::SettingsPage, "settings_page", "on the settings page"},
    {Violation::Kind::MalformedMessage, "malformed_message", "after a peer's goal messages in other forms"},
    {Violation::Kind::Convergence, "convergence", "by games that did not agree again"},
    {Violation::Kind::RegisteredSettings, "registered_settings", "by the settings registered"},
    {Violation::Kind::RelayConsole, "relay_console", "by the relay client's console lines"},
    {Violation::Kind::Hang, "hang", "by a run that hung"},
}};
inline constexpr int kViolationKindCount = static_cast<int>(kViolationKinds.size());

// The table lists every kind once, in the enum's order.
constexpr bool ViolationKindsInOrder() {
    for (int i = 0; i < kViolationKindCount; ++i)
        if (static_cast<int>(kViolationKinds[static_cast<size_t>(i)].kind) != i) return false;
    return static_cast<int>(Violation::Kind::Hang) + 1 == kViolationKindCount;
}
static_assert(ViolationKindsInOrder(), "kViolationKinds must list every Violation::Kind in order");

inline const ViolationKindRow& KindRow(Violation::Kind kind) {
    return kViolationKinds[static_cast<size_t>(kind)];
}

}  // namespace sim
