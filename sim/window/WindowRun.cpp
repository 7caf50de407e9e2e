// flitpost-sim-window: the simulator with the live window built in.
#include <cstdio>
#include <stdexcept>

#include "window/LiveWindow.h"
#include "window/Window.h"
#include "window/WindowCameras.h"
#include "window/WindowDriver.h"

namespace sim {

bool WindowBuiltIn() { return true; }

Totals RunWindow(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner,
                 const std::function<Totals()>& replay) {
    // Whoever reads the run's lines (a person, a test) sees each as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    window::LiveWindow liveWindow(window::kWindowWidth, window::kWindowHeight, "Flitpost simulator");
    window::WindowDriver driver(options, match, runner, liveWindow);
    runner.AddObserver(&driver);
    // The window lets go of the hosts' settings windows when it closes; the hosts outlive it.
    const Totals totals = replay ? driver.Watch(replay) : driver.Run();
    // The summary is out; the caller's clean-up runs as the error goes up (exit status 2).
    if (liveWindow.DisplayLost()) throw std::runtime_error("the connection to the display was lost");
    return totals;
}

}  // namespace sim
