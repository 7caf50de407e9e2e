// flitpost-sim-window: the simulator with the live window built in, and the jumps of a replay it
// shows: each one the recording played again from its start, in a match of its own.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "record/RecordedRun.h"
#include "record/ReplayCheck.h"
#include "run/PlayRun.h"
#include "window/LiveWindow.h"
#include "window/ViolationList.h"
#include "window/Window.h"
#include "window/WindowCameras.h"
#include "window/WindowDriver.h"

namespace sim {

namespace {

// The recording played again, from its start, checked against itself as the first replay was; the
// window shows it from kickoff `kickoff` on. Its games' host folders go when it is over.
window::WindowDriver::WatchEnd PlayAgain(const SimOptions& options, const WindowReplay& replay,
                                         window::LiveWindow& liveWindow, window::ViolationList& violations,
                                         int kickoff, int again) {
    RecordedRun recording(replay.file);
    ReplayCheck check(recording);
    const RunPlan& plan = recording.header().plan;
    RunSeat seat;
    seat.plugins = replay.plugins;
    seat.workDir = replay.workDir / ("again-" + std::to_string(again));
    std::filesystem::create_directories(seat.workDir);
    seat.stopRequested = [&replay, &check] { return replay.signalled() || check.Diverged(); };
    seat.substitute = [&check](const std::string& envelope, int senderPlayerId, int) {
        return check.Substitute(envelope, senderPlayerId);
    };
    window::WindowDriver::WatchEnd end;
    RunHooks hooks;
    hooks.play = [&](SimulatedMatch& match, MatchRunner& runner) {
        window::WindowDriver driver(options, match, runner, liveWindow);
        runner.AddObserver(&driver);
        WindowReplay shown = replay;
        shown.play = [&runner, &plan] { return runner.Run(plan); };
        shown.divergence = [&check] { return check.Diverged() ? check.Describe() : std::string(); };
        end = driver.Watch(shown, violations, kickoff);
        return end.totals;
    };
    PlayRun(plan, options, seat, {&check}, hooks);
    std::error_code ignored;
    std::filesystem::remove_all(seat.workDir, ignored);
    return end;
}

}  // namespace

bool WindowBuiltIn() { return true; }

Totals RunWindow(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner, const WindowReplay* replay) {
    // Whoever reads the run's lines (a person, a test) sees each as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    window::LiveWindow liveWindow(window::kWindowWidth, window::kWindowHeight, "Flitpost simulator");
    Totals totals;
    {
        window::WindowDriver driver(options, match, runner, liveWindow);
        runner.AddObserver(&driver);
        if (replay == nullptr) {
            totals = driver.Run();
        } else {
            // The verdict is the replay's as first played; the jumps only show it again.
            window::ViolationList violations;
            window::WindowDriver::WatchEnd end = driver.Watch(*replay, violations);
            totals = end.totals;
            for (int again = 1; end.jumpTo > 0 && !liveWindow.CloseRequested(); ++again)
                end = PlayAgain(options, *replay, liveWindow, violations, end.jumpTo, again);
        }
    }
    // The summary is out; the caller's clean-up runs as the error goes up (exit status 2).
    if (liveWindow.DisplayLost()) throw std::runtime_error("the connection to the display was lost");
    return totals;
}

}  // namespace sim
