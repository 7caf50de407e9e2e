#pragma once
// The command line of `flitpost-sim --replay FILE`: what is played is the plan FILE's header holds;
// only options that change what is shown or written may be given beside it, and --plugin and
// --relay, which name the libraries judged against the recording (the recorded ones otherwise; a
// recorded one that is not there or does not load on this platform gives way, with a line that says
// so, to the one found without the option, so a run recorded on one platform replays on another).
#include <filesystem>
#include <optional>
#include <string>

#include "options/SimOptions.h"

namespace sim {

// Whether `name` (a long option, "--events") may be given with --replay.
bool TakenByReplay(const std::string& name);
// Those options for --help: "--window (to watch it), --pictures, ... and --plugin".
std::string TakenByReplayList();

// Parses the recorded run's options with those given now (argv, --replay included) on top; `file`
// is taken by value, since it may be the path held by `options`, which is replaced. Returns
// like ParseOptions: the exit status to stop with (the message printed), or nothing to go on.
std::optional<int> ParseReplayOptions(int argc, char** argv, std::filesystem::path file, SimOptions& options);

}  // namespace sim
