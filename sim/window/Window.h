#pragma once
// The live window (--window). flitpost-sim itself is built without it, so that it needs neither a
// display nor GLFW; flitpost-sim-window, built beside it from the same sources plus sim/window,
// carries the window, and flitpost-sim hands a --window run over to it.
#include <filesystem>
#include <functional>
#include <string>

#include "options/SimOptions.h"
#include "run/PlayRun.h"
#include "run/RunRecords.h"

namespace sim {

class MatchRunner;
class SimulatedMatch;

// Whether this program has the window built in.
bool WindowBuiltIn();

// Replaces this process with flitpost-sim-window from this program's folder, with the same
// arguments. Returns only on failure, with the exit status to stop with (after saying why).
int HandOverToWindowProgram(char** argv);

// A recording the window shows (--replay FILE --window).
struct WindowReplay {
    // Plays it in the match the window is handed, to its end or to where it stops.
    std::function<Totals()> play;
    // "replay diverged at kickoff N: ..." once it has, empty while it has not.
    std::function<std::string()> divergence;
    // A stop signal came: the window closes, whatever it shows.
    std::function<bool()> signalled;
    // To play the recording again from its start, in a match of its own: the file, the libraries and
    // the folder the games' host folders go in.
    std::filesystem::path file;
    PluginFiles plugins;
    std::filesystem::path workDir;
};

// Plays the match live in a window until it is closed: the user starts kickoffs and shots, the
// runner's checks and observers follow them. With `replay`, the window shows the replay as it
// plays (closing the window stops it) and takes no steps of its own; at its end it stays open,
// lists the violations and plays the recording again up to a chosen one's kickoff, until it is
// closed. Returns the totals of the match it was handed (of the replay as first played), as
// MatchRunner::Run does.
Totals RunWindow(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner,
                 const WindowReplay* replay = nullptr);

}  // namespace sim
