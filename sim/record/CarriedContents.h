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

namespace sim {

class CarriedContents {
public:
    // Reads every `sent` record of `recording`. Throws RecordingRefused for a damaged file.
    explicit CarriedContents(const std::filesystem::path& recording);

    // For the network's substitution: `kickoff` is the runner's kickoff as the message is sent.
    std::string Substitute(const std::string& envelope, int senderPlayerId, int kickoff);

private:
    std::map<int, std::deque<std::string>> byKickoff_;
};

}  // namespace sim
