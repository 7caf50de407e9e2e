#pragma once
// The contents a failing run's match host sent, carried into another run of the same plan
// (--carry FILE): at each kickoff the match host's messages are handed to the relay with the
// contents the recording has for that kickoff, in order, where they are of the same kind
// (SameKind), so that the plugin's own random draws do not decide what a shorter run plays. A
// message the recording has no counterpart for goes out as the plugin wrote it.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "run/RunObserver.h"

namespace sim {

class CarriedContents {
public:
    // Every envelope the match host sent, by the kickoff it was sent in (0: before the first).
    using ByKickoff = std::map<int, std::deque<std::string>>;

    // Reads every `sent` record of `recording`. Throws RecordingRefused for a damaged file.
    explicit CarriedContents(const std::filesystem::path& recording);
    // The contents a run kept as it went (SentContents).
    explicit CarriedContents(ByKickoff sent) : byKickoff_(std::move(sent)) {}

    // For the network's substitution: `kickoff` is the runner's kickoff as the message is sent.
    std::string Substitute(const std::string& envelope, int senderPlayerId, int kickoff);

private:
    ByKickoff byKickoff_;
};

// Keeps what the match host sends in a run, to carry it into another run of the same plan.
class SentContents : public RunObserver {
public:
    void OnSent(const SentMessage& sent) override { byKickoff_[sent.kickoff].push_back(sent.envelope); }
    const CarriedContents::ByKickoff& byKickoff() const { return byKickoff_; }

private:
    CarriedContents::ByKickoff byKickoff_;
};

}  // namespace sim
