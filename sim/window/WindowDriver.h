#pragma once
// Plays a match live in the window. The user's keys start kickoffs and shots, which the runner
// plays with its usual checks and observers; every tick of the match is paced to the game's rate
// and shown. The viewed game's host settings window takes the real mouse, so its clicks reach the
// plugin's settings page as a player's would. What changes (a game's switches, the goals a game
// holds) is written to standard output as "window: ..." lines. A replay it shows stays open at its
// end with its violations listed (ViolationList), and a chosen one's kickoff is played again from the
// recording's start by another driver, in a match of its own (RunWindow).
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/GoalSighting.h"
#include "match/SimulatedMatch.h"
#include "options/SimOptions.h"
#include "run/MatchRunner.h"
#include "run/RunObserver.h"
#include "window/LiveWindow.h"
#include "window/ViolationList.h"
#include "window/Window.h"
#include "window/WindowCameras.h"

namespace sim::window {

// What each game shows, followed so that changes can be reported.
struct FollowedGame {
    std::string blueSwitch;    // flit_post_blue as the game's console has it
    std::string orangeSwitch;  // flit_post_orange
    std::string lineColour;    // flit_post_line_color
    std::optional<HeldGoals> held;  // what its delivered messages say it holds
    bool holdsNone = false;         // its plugin takes no part in this match
    // What it draws, read from its outlines; empty while its own flit_post_render is off.
    std::optional<SightedGoals> drawn;
    bool drawnRead = false;
};

class WindowDriver : public RunObserver {
public:
    WindowDriver(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner, LiveWindow& window);
    ~WindowDriver() override;
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Kicks off once, then plays what the user asks for until the window is closed. Returns the totals.
    Totals Run();
    // How a watched replay ended for the window.
    struct WatchEnd {
        Totals totals;
        int jumpTo = 0;  // the kickoff the user chose to see again; 0: the window was closed
    };
    // Shows a replay while `replay.play` plays it: the recording takes every step, the window draws,
    // pauses, turns the camera and closes (which stops the replay where it is). The settings pages
    // are shown but take no clicks or keys, which would change what is replayed. At the replay's end
    // (or where it diverged) the window stays open with its last view and the violations listed,
    // until it is closed or a violation is chosen to jump to.
    // The driver of the replay as first played collects the violations into `violations`; with
    // `jumpTo`, the replay is one played again: it goes without pacing or frames to that kickoff,
    // pauses as it begins and lists the violations collected before, and a jump chosen meanwhile
    // stops it.
    WatchEnd Watch(const WindowReplay& replay, ViolationList& violations, int jumpTo = 0);

    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnViolation(const Violation& violation) override;

private:
    // Frames until the window is closed, a stop signal comes or a jump is chosen.
    void StayOpen();
    // While paused inside a step (a jumped-to kickoff), frames until resumed or closing.
    void HoldWhilePaused();
    // The user asked to see the chosen violation's kickoff.
    void AskJump();
    void SayViolations() const;
    // Says a replay's divergence, once.
    void NoteDivergence();
    bool Signalled() const { return replay_ != nullptr && replay_->signalled && replay_->signalled(); }
    void AfterTick();
    void HandleInput();
    // What changed in a game's settings since last seen, each change reported to the runner.
    void NoteSettingsChanged(int game, SessionStep::When when);
    void FollowGames();
    void Frame();
    void DrawScene();
    void DrawPanel();
    void DrawViolations();
    void FlashGoal(const ShotRecord& shot);
    host::CameraPose ViewedPose() const;
    void PaceToGameRate();
    // The window was closed, or a signal asked the run to stop.
    bool Closing();
    void Say(const std::string& line) const;

    SimOptions options_;
    SimulatedMatch& match_;
    MatchRunner& runner_;
    LiveWindow& window_;
    int tickListener_ = 0;

    std::deque<Play> pending_;
    bool inTick_ = false;  // AfterTick runs: what a frame changes, it changes inside the tick
    // Each game's plugin settings as last seen: what a settings page changes at once is seen after
    // its frame, what it hands to its game for the next tick after that tick.
    std::vector<std::vector<std::pair<std::string, std::string>>> settingsSeen_;
    bool paused_ = false;
    bool watching_ = false;  // a replay plays: no steps or settings changes of the window's own
    int viewed_ = 0;
    int targetEnd_ = 1;
    CameraMode camera_ = CameraMode::Overview;
    double orbitDegrees_ = 0.0;
    bool leftButton_ = false;
    // While the viewed settings page wants the keyboard, keys and text go to it, one key press per
    // frame (down for that frame), instead of driving the game.
    bool settingsWantKeys_ = false;
    std::deque<host::SettingsKey> settingsKeys_;
    std::string settingsTyped_;

    int kickoffs_ = 0;
    int shots_ = 0;
    std::vector<FollowedGame> games_;
    std::deque<std::string> outcomes_;
    std::deque<Vector> trail_;
    // A goal just scored: the goal it went through, lit for a moment, and what it was.
    struct GoalFlash {
        std::vector<Vector> outline;
        std::string label;
        double until = 0.0;  // in the game's seconds
    };
    std::optional<GoalFlash> flash_;
    // The violations listed: a session's own, or a replay's as first played (shared by the drivers
    // of its replays played again).
    ViolationList ownViolations_;
    ViolationList* violations_ = &ownViolations_;
    bool collects_ = true;  // adds the violations it is told of to the list
    const WindowReplay* replay_ = nullptr;
    int fastTo_ = 0;    // played again up to this kickoff, without pacing or frames
    int jumpAsked_ = 0;  // the kickoff a jump was asked to
    bool over_ = false;  // the replay has ended: the window stays open
    std::string divergence_;  // the replay's, as the panel shows it
    std::optional<size_t> chosenShown_;  // the chosen row the panel last scrolled to
    long ticks_ = 0;

    using Clock = std::chrono::steady_clock;
    Clock::time_point clockStart_;  // when the match's clock, counted from the window's start, was 0
    double simulated_ = 0.0;
    double lastFrameSimulated_ = -1.0;
    Clock::time_point lastFastFrame_{};
};

}  // namespace sim::window
