#pragma once
// The pictures of a finding a search keeps (--swarm, --check), beside its events file: the file is
// replayed once more by a child, as `--replay FILE --pictures DIR --picture-kickoffs 0` would play
// it, so that DIR (`flitpost-check-default.pictures` beside `flitpost-check-default.jsonl`) holds
// the pictures of the findings the run made (pictures/Pictures.h). Only the first
// kMostKeptPictured findings a search keeps are pictured, so that a search that keeps going over a
// plugin that breaks everywhere stays cheap. A replay that draws nothing (no EGL display, a kind
// with no picture) is a note on standard error: the finding is kept and reported all the same.
// Builds without pictures (Windows) picture nothing: the caller does not make one.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "explore/ChildProcess.h"

namespace sim {

struct KeptPicturesSettings {
    std::filesystem::path program;                // flitpost-sim, started for the replay on Windows
    PlayInChild play;                             // what a worker plays (RunPlayers)
    std::optional<std::filesystem::path> plugin;  // handed to the replay
    std::optional<std::filesystem::path> relay;   // handed to the replay, as --relay
    std::filesystem::path workDir;                // the replay's log
};

// The findings of one search that get pictures.
inline constexpr int kMostKeptPictured = 5;

// The pictures' folder of a kept events file: beside it, named after it (`run-12.shrunk.jsonl`
// gives `run-12.shrunk.pictures`).
std::filesystem::path KeptPicturesFolder(const std::filesystem::path& kept);

class KeptPictures {
public:
    KeptPictures(KeptPicturesSettings settings, std::function<int()> stopSignal);
    ~KeptPictures();
    KeptPictures(const KeptPictures&) = delete;
    KeptPictures& operator=(const KeptPictures&) = delete;

    // Replays `kept` with pictures into its folder (KeptPicturesFolder). The folder when the
    // replay left a picture in it; nothing, with a note on standard error naming the file and the
    // reason, when it drew none, and nothing without a note past the first kMostKeptPictured
    // files or once a stop signal was caught.
    std::optional<std::filesystem::path> Draw(const std::filesystem::path& kept);

private:
    struct Players;
    KeptPicturesSettings settings_;
    std::function<int()> stopSignal_;
    std::unique_ptr<Players> players_;  // made for the first file
    int drawn_ = 0;
};

}  // namespace sim
