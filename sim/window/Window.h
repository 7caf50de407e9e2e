#pragma once
// The live window (--window). flitpost-sim itself is built without it, so that it needs neither a
// display nor GLFW; flitpost-sim-window, built beside it from the same sources plus sim/window,
// carries the window, and flitpost-sim hands a --window run over to it.
#include <functional>

#include "options/SimOptions.h"
#include "run/RunRecords.h"

namespace sim {

class MatchRunner;
class SimulatedMatch;

// Whether this program has the window built in.
bool WindowBuiltIn();

// Replaces this process with flitpost-sim-window from this program's folder, with the same
// arguments. Returns only on failure, with the exit status to stop with (after saying why).
int HandOverToWindowProgram(char** argv);

// Plays the match live in a window until it is closed: the user starts kickoffs and shots, the
// runner's checks and observers follow them. With `replay`, the window shows a replay as
// `replay` plays it (closing the window stops it) and takes no steps of its own. Returns the
// totals, as MatchRunner::Run does.
Totals RunWindow(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner,
                 const std::function<Totals()>& replay = nullptr);

}  // namespace sim
