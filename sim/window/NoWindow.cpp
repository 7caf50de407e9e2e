// flitpost-sim without the window: a --window run is handed over to flitpost-sim-window.
#include <stdexcept>

#include "window/Window.h"

namespace sim {

bool WindowBuiltIn() { return false; }

Totals RunWindow(const SimOptions&, SimulatedMatch&, MatchRunner&, const WindowReplay*) {
    throw std::logic_error("this program has no window; flitpost-sim-window has");
}

}  // namespace sim
