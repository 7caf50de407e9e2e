/*
 * Shows a match in the window while it plays, either as a session the user steers (Run) or as a
 * replay the user only watches (Watch). Both rest on AfterTick, the match's tick listener: it
 * reads input, holds the match while paused, draws a frame when one is due and sleeps to the
 * game's rate. Keys become queued plays that Run takes one at a time, and changed settings become
 * session steps. The On... callbacks fill the counters, outcomes, flash and violations the panels
 * show. In Watch a jump is only asked for: its kickoff goes back to the caller.
 */
#include "window/WindowDriver.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "common/Plural.h"
#include "host/world/Arena.h"
#include "model/Ends.h"
#include "pictures/ArenaPicture.h"
#include "pictures/Caption.h"
#include "pictures/Pictures.h"
#include "run/Shots.h"
#include "window/DrawListPainter.h"
#include "window/PanelLayout.h"
#include "window/WindowKeys.h"

namespace sim::window {

namespace {

// TakeKey gives GLFW codes and HandleInput looks them up in the key table as they are, so the
// table's own constants must have the same values. Letters and digits are checked as character
// literals.
static_assert(keycode::kSpace == GLFW_KEY_SPACE && keycode::kEscape == GLFW_KEY_ESCAPE && keycode::kTab == GLFW_KEY_TAB &&
                  keycode::kRight == GLFW_KEY_RIGHT && keycode::kLeft == GLFW_KEY_LEFT && 'K' == GLFW_KEY_K &&
                  '1' == GLFW_KEY_1 && 'E' == GLFW_KEY_E && 'V' == GLFW_KEY_V && 'J' == GLFW_KEY_J,
              "kWindowKeys' codes are GLFW's");

constexpr double kFrameSeconds = 1.0 / 60.0;
// While the window cannot keep up, it still shows the match this often (in the game's seconds).
constexpr double kSlowestFrameSeconds = 0.1;
// Behind the game's rate by more than this, the window stops trying to catch up.
constexpr double kLongestLag = 0.25;
constexpr size_t kTrailTicks = 90;
constexpr size_t kOutcomesShown = 6;
// The games' switches and goals are compared only every 12th tick, so a change is announced up to
// 11 ticks after it happened.
constexpr int kFollowEveryTicks = 12;
// Farther than a ball flies in one tick: it was put somewhere.
constexpr double kLongestTickMove = 400.0;
constexpr double kGoalFlashSeconds = 1.5;
constexpr flitpost::render::Rgba kGoalFlashColour{255, 255, 255, 255};
// The lit frame stands this far outside the goal, so that the goal's own outline stays in view.
constexpr float kGoalFlashMargin = 60.0f;
// Played again up to a kickoff, the window still shows how far it got this often (wall time).
constexpr std::chrono::milliseconds kFastFrameEvery{100};
const ImVec4 kViolationColour(1.0f, 0.3f, 0.3f, 1.0f);
const ImVec4 kChosenColour(1.0f, 0.85f, 0.4f, 1.0f);

// A divergence as the window says it: its first line (the records themselves go to the terminal).
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void ColouredWrapped(const ImVec4& colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

std::string HeldText(const HeldEnd& end) {
    if (!end.on) return "switched off";
    return "at (" + std::to_string(end.x) + ", " + std::to_string(end.z) + ")";
}

std::string DrawnText(const SightedGoal& goal) {
    if (!goal.drawn) return "none";
    return "at (" + std::to_string(goal.x) + ", " + std::to_string(goal.z) + ")";
}

// A cell of the panel: the goal a game must hold at one end, and below it what it draws there.
std::string GoalCell(const FollowedGame& state, int end) {
    std::string cell;
    if (state.holdsNone) cell = "no goals (takes no part)";
    else if (!state.held) cell = "not yet known";
    else {
        const HeldEnd& held = state.held->AtEnd(end);
        cell = held.on ? "holds (" + std::to_string(held.x) + ", " + std::to_string(held.z) + ")" : "holds: off";
    }
    // No drawn goals at all means the game's outlines are switched off; a goal that is there but
    // not drawn reads "none". A cell may thus be "holds (100, 300)" over "outline none".
    if (!state.drawn) return cell + "\noutline: off";
    const SightedGoal& drawn = state.drawn->AtEnd(end);
    return cell + "\noutline " + (drawn.drawn ? "(" + std::to_string(drawn.x) + ", " + std::to_string(drawn.z) + ")"
                                              : std::string("none"));
}

std::optional<host::SettingsKey> SettingsKeyOf(int key) {
    switch (key) {
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return host::SettingsKey::Enter;
        case GLFW_KEY_ESCAPE: return host::SettingsKey::Escape;
        case GLFW_KEY_BACKSPACE: return host::SettingsKey::Backspace;
        case GLFW_KEY_DELETE: return host::SettingsKey::Delete;
        case GLFW_KEY_TAB: return host::SettingsKey::Tab;
        case GLFW_KEY_LEFT: return host::SettingsKey::LeftArrow;
        case GLFW_KEY_RIGHT: return host::SettingsKey::RightArrow;
        case GLFW_KEY_HOME: return host::SettingsKey::Home;
        case GLFW_KEY_END: return host::SettingsKey::End;
        default: return std::nullopt;
    }
}

std::string SwitchValue(host::Host& game, const char* name) {
    const host::CVar* variable = game.cvars().Find(name);
    return variable != nullptr ? variable->text() : "?";
}

// Every frame at its place for the window's size now: the panels follow when the window grows.
// A panel that fits its text in less height than its area takes only that, to hide less of the field.
void PlacePanel(const host::ScreenRect& area, bool fitText = false) {
    ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y), ImGuiCond_Always);
    if (fitText) {
        // A height of 0 lets ImGui fit the window to its contents; the constraints keep the width
        // and stop the growth at the area's height, past which the panel scrolls.
        ImGui::SetNextWindowSize(ImVec2(area.Width(), 0.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSizeConstraints(ImVec2(area.Width(), 0.0f), ImVec2(area.Width(), area.Height()));
    } else {
        ImGui::SetNextWindowSize(ImVec2(area.Width(), area.Height()), ImGuiCond_Always);
    }
    ImGui::SetNextWindowBgAlpha(0.8f);
}

// The plugin's settings variables of a game, by name, with their values.
std::vector<std::pair<std::string, std::string>> PluginSettings(host::Host& game) {
    std::vector<std::pair<std::string, std::string>> settings;
    for (host::CVar* variable : game.cvars().All())
        if (variable->name().rfind("flit_post_", 0) == 0) settings.emplace_back(variable->name(), variable->text());
    return settings;
}

}  // namespace

WindowDriver::WindowDriver(const SimOptions& options, SimulatedMatch& match, MatchRunner& runner,
                           LiveWindow& window)
    : options_(options), match_(match), runner_(runner), window_(window) {
    // The listener holds this object's address, so the driver must stay where it is and take the
    // listener off again in its destructor.
    tickListener_ = match_.AddTickListener([this] { AfterTick(); });
}

WindowDriver::~WindowDriver() {
    match_.RemoveTickListener(tickListener_);
    // A match played again goes before the window does: its settings windows are let go of first.
    for (int game = 0; game < match_.GameCount(); ++game) window_.Forget(match_.game(game).settingsWindow().context());
}

void WindowDriver::Say(const std::string& line) const {
    std::printf("window: %s\n", line.c_str());
    std::fflush(stdout);
}

Totals WindowDriver::Run() {
    runner_.Begin();
    games_.assign(static_cast<size_t>(match_.GameCount()), FollowedGame{});
    // The settings as they stand after Begin are what later changes are measured against. Until
    // this is filled, NoteSettingsChanged returns at once, so nothing set up to here is taken as a
    // step of the user's.
    for (int game = 0; game < match_.GameCount(); ++game) settingsSeen_.push_back(PluginSettings(match_.game(game)));
    const Vector2 size = window_.FramebufferSize();
    Say("open, " + std::to_string(size.X) + " x " + std::to_string(size.Y) + ", viewing game 1");
    FollowGames();
    clockStart_ = Clock::now();
    pending_.push_back(Play::Kickoff);
    while (!Closing()) {
        HandleInput();
        // One step per pass, oldest first. Ticks played inside Take run AfterTick, which reads the
        // keys too: plays asked for meanwhile join the queue and wait for this one to end. A
        // queued step comes before the pause, and ticks it plays are then held in HoldWhilePaused.
        if (!pending_.empty()) {
            const Play play = pending_.front();
            pending_.pop_front();
            runner_.Take(PlayStep(play, targetEnd_));
        } else if (paused_) {
            Frame();
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
        } else {
            runner_.PlayOn();
        }
    }
    // A lost display also makes CloseRequested true, so it is asked about first; a plain close is
    // what remains.
    Say(window_.DisplayLost()        ? "the connection to the display was lost"
        : runner_.StopRequested() ? "closed by a signal"
                                    : "closed");
    runner_.Take(CloseStep());
    return runner_.Finish();
}

WindowDriver::WatchEnd WindowDriver::Watch(const WindowReplay& replay, ViolationList& violations, int jumpTo) {
    watching_ = true;
    replay_ = &replay;
    violations_ = &violations;
    // jumpTo 0 is the recording's first play, which alone collects violations: a play up to a jump
    // meets the same ones again and would count them a second time.
    collects_ = jumpTo == 0;
    fastTo_ = jumpTo;
    games_.assign(static_cast<size_t>(match_.GameCount()), FollowedGame{});
    const Vector2 size = window_.FramebufferSize();
    if (jumpTo == 0)
        Say("open, " + std::to_string(size.X) + " x " + std::to_string(size.Y) + ", watching a replay of " +
            replay.file.string() + ", viewing game 1");
    else
        Say("jumping to kickoff " + std::to_string(jumpTo) + ": " + replay.file.string() +
            " plays again from its start");
    FollowGames();
    // A replay played again stops for the next jump; the one first played goes on to its verdict.
    runner_.AlsoStopWhen([this] { return window_.CloseRequested() || (!collects_ && jumpAsked_ != 0); });
    clockStart_ = Clock::now();
    WatchEnd end;
    end.totals = replay.play();
    runner_.AlsoStopWhen(nullptr);
    // A play that ended before the jump's kickoff leaves fastTo_ set, since it is OnKickoff that
    // clears it. It is cleared here, with the pause, so that the panel tells of the end and not of
    // a play under way.
    fastTo_ = 0;
    paused_ = false;
    FollowGames();
    NoteDivergence();
    // From here the order decides which ending is said: a lost display comes before a close,
    // because it makes CloseRequested true as well, and each return leaves before the replay is
    // called over.
    if (window_.DisplayLost()) {
        Say("the connection to the display was lost");
        return end;
    }
    if (window_.CloseRequested()) {
        Say("closed before the replay's end");
        return end;
    }
    if (Signalled()) {
        Say("closed by a signal");
        return end;
    }
    // Only a replay played again leaves here for another jump. In the first play a jump asked for
    // early falls through, so that the divergence and violations are said before the caller gets
    // the kickoff.
    if (!collects_ && jumpAsked_ != 0) {
        end.jumpTo = jumpAsked_;
        return end;
    }
    // Stopped for a reason of the run's own (its events file could not be written): nothing to show.
    if (end.totals.interrupted && divergence_.empty()) {
        Say("the replay was stopped");
        return end;
    }
    over_ = true;
    Say(divergence_.empty() ? "the replay is over; the window stays open (Esc closes it)"
                            : "the replay stopped where it diverged; the window stays open (Esc closes it)");
    if (collects_) SayViolations();
    // A jump asked for while the replay first played waited for its verdict.
    if (jumpAsked_ == 0) StayOpen();
    if (jumpAsked_ != 0) {
        end.jumpTo = jumpAsked_;
        return end;
    }
    Say(window_.DisplayLost() ? "the connection to the display was lost" : Signalled() ? "closed by a signal" : "closed");
    return end;
}

// No ticks come any more, so AfterTick no longer reads input or draws: this loop does both until
// the window is closed, a signal comes or a jump is asked for.
void WindowDriver::StayOpen() {
    while (!window_.CloseRequested() && !Signalled() && jumpAsked_ == 0) {
        HandleInput();
        Frame();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
    }
}

void WindowDriver::HoldWhilePaused() {
    // Called from within a tick or a kickoff, this keeps the match still simply by not returning.
    // HandleInput must run in the loop, as it is what clears paused_ when the pause key is pressed
    // and what notices a close.
    while (paused_ && !Closing()) {
        Frame();
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
        HandleInput();
    }
}

void WindowDriver::NoteDivergence() {
    if (!divergence_.empty() || replay_ == nullptr || !replay_->divergence) return;
    const std::string why = replay_->divergence();
    if (why.empty()) return;
    divergence_ = FirstLine(why);
    Say(divergence_);
}

void WindowDriver::AskJump() {
    const int kickoff = violations_->ChosenKickoff();
    if (replay_ == nullptr) {
        Say("only a replay jumps to a violation (--replay FILE --window)");
        return;
    }
    if (kickoff == 0) {
        Say(violations_->empty() ? "no violation to jump to" : "no violation chosen: V chooses one");
        return;
    }
    // This only leaves a request: the stop condition Watch gave the runner, or StayOpen's loop,
    // sees it and Watch hands it to its caller. During the first play it waits for the replay's
    // end, and a later request replaces it.
    jumpAsked_ = kickoff;
    if (collects_ && !over_)
        Say("jumps to kickoff " + std::to_string(kickoff) + " once the replay is over");
}

void WindowDriver::SayViolations() const {
    if (violations_->empty()) {
        Say(divergence_.empty() ? "lists no violations: every check held"
                                : "lists no violations: none came before the replay diverged");
        return;
    }
    Say("lists " + Plural(violations_->count(), "invariant violation") +
        " by kind and kickoff (V chooses one, J jumps to its kickoff):");
    for (const ViolationList::Row& row : violations_->Rows()) Say((row.indented ? "    " : "  ") + row.text);
}

void WindowDriver::AfterTick() {
    inTick_ = true;
    // Resets inTick_ on every way out of this function, the early returns and exceptions included.
    // Frame reads it to tell a setting changed during a tick from one changed between ticks.
    struct LeaveTick {
        bool& inTick;
        ~LeaveTick() { inTick = false; }
    } leave{inTick_};
    // What a settings page handed to its game last frame, the game did as this tick began.
    if (!watching_)
        for (int game = 0; game < match_.GameCount(); ++game) NoteSettingsChanged(game, SessionStep::When::Queued);
    ++ticks_;
    // The match's own time, counted in ticks, which stands still during a pause. Pacing, the
    // spacing of frames and the goal flash are all measured by it.
    simulated_ += host::kTickSeconds;
    // A ball put back on its spot for a shot starts a new trail, not a line it never travelled.
    const Vector ball = match_.authority().BallLocation();
    if (!trail_.empty()) {
        const Vector& last = trail_.back();
        if (std::hypot(ball.X - last.X, ball.Y - last.Y, ball.Z - last.Z) > kLongestTickMove) trail_.clear();
    }
    trail_.push_back(ball);
    if (trail_.size() > kTrailTicks) trail_.pop_front();
    if (ticks_ % kFollowEveryTicks == 0) FollowGames();
    // Once closing, whatever is still being played runs to its end without being shown.
    if (Closing()) return;
    // On the way to a jump's kickoff: no pacing, a frame now and then to show how far it got.
    if (fastTo_ > 0) {
        // Input is read only together with these frames, so a key or a close waits about a tenth
        // of a second here. The return skips HoldWhilePaused, so a pause asked for on the way
        // holds nothing.
        const Clock::time_point now = Clock::now();
        if (now - lastFastFrame_ >= kFastFrameEvery) {
            lastFastFrame_ = now;
            HandleInput();
            Frame();
        }
        return;
    }
    HandleInput();
    HoldWhilePaused();
    // A frame per 1/60 s of the game's time, fewer while drawing falls behind the game's rate.
    const double sinceFrame = simulated_ - lastFrameSimulated_;
    const auto due = clockStart_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(simulated_));
    // Behind means more than one frame late. With 2.00 s played and the clock at 2.03 s the lag of
    // 0.03 s exceeds 1/60 s, so the next frame waits until 0.1 s has been played since the last;
    // at 2.01 s it comes after 1/60 s.
    const bool behind = Clock::now() > due + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(kFrameSeconds));
    if (sinceFrame >= kSlowestFrameSeconds || (sinceFrame >= kFrameSeconds && !behind)) Frame();
    PaceToGameRate();
}

bool WindowDriver::Closing() { return window_.CloseRequested() || runner_.StopRequested(); }

void WindowDriver::PaceToGameRate() {
    // A tick is due when as much wall time has passed since clockStart_ as the match has played.
    // Early, it sleeps; a small lag is made up by not sleeping. With 10.0 s played and 10.4 s
    // passed, the lag of 0.4 s is over 0.25 s, so clockStart_ moves 0.4 s later and the lag is
    // dropped instead of being run off in a burst.
    const auto due = clockStart_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(simulated_));
    const auto now = Clock::now();
    if (due > now) std::this_thread::sleep_until(due);
    else if (std::chrono::duration<double>(now - due).count() > kLongestLag)
        clockStart_ = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(simulated_));
}

void WindowDriver::HandleInput() {
    window_.PollEvents();
    // Typed text is taken even when the page does not want it and is then dropped, so that letters
    // pressed as shortcuts do not turn up later in a field.
    std::string typed = window_.TakeTyped();
    if (settingsWantKeys_) settingsTyped_ += typed;
    while (const std::optional<int> key = window_.TakeKey()) {
        // While the page has the keys, none of them reaches the window's own table: Escape goes to
        // the page and does not close the window.
        if (settingsWantKeys_) {
            if (const std::optional<host::SettingsKey> settingsKey = SettingsKeyOf(*key))
                settingsKeys_.push_back(*settingsKey);
            continue;
        }
        const WindowKey* row = FindWindowKey(*key);
        if (row == nullptr) continue;
        switch (row->action) {
            case KeyAction::Close: window_.RequestClose(); break;
            // While a replay plays, the recording takes every step.
            case KeyAction::Kickoff: if (!watching_) pending_.push_back(Play::Kickoff); break;
            case KeyAction::ShootWall: if (!watching_) pending_.push_back(Play::ShootWall); break;
            case KeyAction::ShootGoalMouth: if (!watching_) pending_.push_back(Play::ShootGoalMouth); break;
            case KeyAction::ShootRelocatedGoal: if (!watching_) pending_.push_back(Play::ShootRelocatedGoal); break;
            case KeyAction::ShootEdge: if (!watching_) pending_.push_back(Play::ShootEdge); break;
            case KeyAction::OtherEnd:
                // The end is +1 or -1. Run passes it on as it takes a play, so a play still queued
                // goes at the end chosen by then.
                targetEnd_ = -targetEnd_;
                Say("shots go at " + TeamGoalName(targetEnd_));
                break;
            case KeyAction::Pause:
                paused_ = !paused_;
                // Going on makes the next tick due now. Otherwise the time spent paused would
                // count as lag, and the match would hurry to make it up.
                if (!paused_)
                    clockStart_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(simulated_));
                Say(paused_ ? "paused" : "running");
                break;
            case KeyAction::NextGame:
                viewed_ = (viewed_ + 1) % match_.GameCount();
                Say("viewing game " + std::to_string(viewed_ + 1));
                break;
            case KeyAction::Camera:
                camera_ = camera_ == CameraMode::Overview ? CameraMode::Orbit
                          : camera_ == CameraMode::Orbit  ? CameraMode::BehindBall
                                                          : CameraMode::Overview;
                break;
            case KeyAction::OrbitLeft: orbitDegrees_ -= 10.0; break;
            case KeyAction::OrbitRight: orbitDegrees_ += 10.0; break;
            case KeyAction::NextViolation:
                violations_->ChooseNext();
                if (const std::optional<size_t> row = violations_->chosen())
                    Say("chosen: " + violations_->Rows()[*row].text);
                break;
            case KeyAction::JumpToViolation: AskJump(); break;
        }
    }
}

void WindowDriver::NoteSettingsChanged(int game, SessionStep::When when) {
    if (static_cast<size_t>(game) >= settingsSeen_.size()) return;  // before the session began
    std::vector<std::pair<std::string, std::string>> now = PluginSettings(match_.game(game));
    std::vector<std::pair<std::string, std::string>>& seen = settingsSeen_[static_cast<size_t>(game)];
    for (const auto& [variable, value] : now) {
        const auto was = std::find_if(seen.begin(), seen.end(),
                                      [&variable = variable](const auto& entry) { return entry.first == variable; });
        if (was == seen.end() || was->second != value) runner_.Take(SettingStep(game, variable, value, when));
    }
    // Stored only after the comparison, so that each change becomes one step: the look after the
    // settings page's frame and the one after the tick share this list.
    seen = std::move(now);
}

void WindowDriver::FollowGames() {
    for (int index = 0; index < match_.GameCount(); ++index) {
        host::Host& game = match_.game(index);
        FollowedGame& state = games_[static_cast<size_t>(index)];
        const std::string name = "game " + std::to_string(index + 1);
        for (auto [variable, seen] : {std::pair{"flit_post_blue", &state.blueSwitch},
                                      std::pair{"flit_post_orange", &state.orangeSwitch},
                                      std::pair{"flit_post_line_color", &state.lineColour}}) {
            const std::string value = SwitchValue(game, variable);
            if (value == *seen) continue;
            // An empty remembered value means the first look: "game 2 flit_post_blue 1", and after
            // a change "game 2 flit_post_blue 1 -> 0".
            Say(name + " " + variable + " " + (seen->empty() ? value : *seen + " -> " + value));
            *seen = value;
        }
        // What the game must hold by the messages delivered to it, as the checks judge it...
        const DeliveredGoals& delivered = match_.delivered();
        const bool holdsNone = !delivered.Acts(index);
        const HeldGoals& held = delivered.Held(index);
        if (holdsNone != state.holdsNone || !state.held || !state.held->SameView(held)) {
            if (holdsNone) Say(name + " holds no goals: its plugin takes no part in this match");
            else
                Say(name + " holds blue's goal (-Y) " + HeldText(held.negativeY) + ", orange's goal (+Y) " +
                    HeldText(held.positiveY));
        }
        state.held = held;
        state.holdsNone = holdsNone;
        // ...and what it draws, by its own settings now.
        const std::optional<SightedGoals> drawn = SightDrawnGoals(game);
        // An empty result means outlines off, which is also how state.drawn begins; drawnRead
        // tells the two apart, so that a first look at a game with outlines off is said too.
        if (!state.drawnRead || drawn != state.drawn) {
            if (!drawn) Say(name + " outlines off (flit_post_render 0)");
            else
                Say(name + " outlines: blue's goal (-Y) " + DrawnText(drawn->negativeY) + ", orange's goal (+Y) " +
                    DrawnText(drawn->positiveY));
        }
        state.drawn = drawn;
        state.drawnRead = true;
    }
}

host::CameraPose WindowDriver::ViewedPose() const {
    switch (camera_) {
        case CameraMode::Overview: return OverviewPose(targetEnd_);
        case CameraMode::Orbit: return OrbitPose(orbitDegrees_);
        case CameraMode::BehindBall: return BehindBallPose(match_.game(viewed_).world().BallLocation(), targetEnd_);
    }
    return OverviewPose(targetEnd_);
}

void WindowDriver::Frame() {
    lastFrameSimulated_ = simulated_;
    window_.BeginFrame();
    DrawScene();
    DrawPanel();

    host::SettingsWindow& settings = match_.game(viewed_).settingsWindow();
    if (!settings.IsOpen()) settings.Open("Flitpost");
    // The context needs its font texture before its first frame, so the attach comes before
    // settings.Frame. It is repeated at every frame because the viewed game, and with it the
    // context, can change.
    window_.Attach(settings.context());
    const Vector2 size = window_.FramebufferSize();
    settings.SetDisplaySize(static_cast<float>(size.X), static_cast<float>(size.Y));
    host::SettingsInput input;
    input.seconds = static_cast<float>(kFrameSeconds);
    // One press or release per frame, so that a quick click is seen as one.
    const std::optional<LiveWindow::ButtonChange> button = window_.TakeLeftButton();
    if (!watching_) {
        if (const std::optional<Vector2F> pointer = window_.Pointer())
            input.mouse = host::ScreenPoint{pointer->X, pointer->Y};
        if (button) {
            // The state is kept from frame to frame: without a new change the button stays as it
            // was, so a drag holds.
            leftButton_ = button->pressed;
            input.ctrl = button->ctrl;
            input.shift = button->shift;
        }
        input.leftButton = leftButton_;
        input.typed.swap(settingsTyped_);
        if (!settingsKeys_.empty()) {
            input.keysDown.push_back(settingsKeys_.front());
            settingsKeys_.pop_front();
        }
    }
    settings.Frame(input);
    // Looked at straight after the page's frame, which is where the user's changes come from; what
    // the page only queues for the game shows up at the start of AfterTick instead. Frames drawn
    // while a tick is held count as during it.
    if (!watching_)
        NoteSettingsChanged(viewed_, inTick_ ? SessionStep::When::DuringTick : SessionStep::When::BetweenTicks);
    if (settings.WantsKeyboard() != settingsWantKeys_) {
        settingsWantKeys_ = !settingsWantKeys_;
        Say(settingsWantKeys_ ? "the settings page takes the keys" : "the keys drive the game again");
    }
    window_.EndFrame(settings.context(), settings.DrawData());
}

void WindowDriver::DrawScene() {
    host::Host& game = match_.game(viewed_);
    // Camera and size are set before RenderFrame, since the frame is made for them; everything
    // below is projected with the camera and size the frame recorded, so that lines and arena
    // match.
    game.view().SetCamera(ViewedPose());
    game.view().SetCanvasSize(window_.FramebufferSize());
    const host::FrameRecord& frame = game.RenderFrame();
    flitpost::render::Picture picture = DrawArena(frame.camera, frame.size, game.world().BallLocation());
    // The path is the match host's ball as AfterTick noted it, whichever game is viewed, while the
    // ball in the arena is the viewed game's own. What is added later is painted on top.
    AddBallPath(frame.camera, frame.size, {trail_.begin(), trail_.end()}, kBallPathColour, picture);
    AddFrameLines(frame, picture);
    // The flash ends at a moment of the match's time, so it stays up through a pause.
    const bool flashing = flash_ && simulated_ < flash_->until;
    if (flashing) AddWorldLine(frame.camera, frame.size, flash_->outline, kGoalFlashColour, 6.0f, picture);
    PaintPicture(picture, *ImGui::GetBackgroundDrawList());
    if (flashing) {
        ImDrawList& overlay = *ImGui::GetForegroundDrawList();
        const ImVec2 textSize = ImGui::CalcTextSize(flash_->label.c_str());
        // The label is drawn at twice the font size, so its measured width is doubled before
        // centring: 200 pixels on a canvas 1280 wide give (1280 - 400) / 2 = 440.
        const float x = (static_cast<float>(frame.size.X) - textSize.x * 2.0f) * 0.5f;
        overlay.AddText(ImGui::GetFont(), ImGui::GetFontSize() * 2.0f, ImVec2(x, static_cast<float>(frame.size.Y) * 0.42f),
                        IM_COL32(255, 255, 255, 255), flash_->label.c_str());
    }
}

void WindowDriver::DrawPanel() {
    const PanelLayout layout = LayOutPanels(window_.FramebufferSize(), host::kSettingsWindowArea);
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    PlacePanel(layout.match, true);
    ImGui::Begin("Match", nullptr, fixed);
    if (replay_ != nullptr) {
        const std::string file = replay_->file.filename().string();
        // The first case that holds names the state: on the way to a jump, over with or without a
        // divergence, played again and past its jump, or played for the first time.
        if (fastTo_ > 0) ImGui::TextWrapped("Replay of %s: playing it again to kickoff %d", file.c_str(), fastTo_);
        else if (over_ && !divergence_.empty()) ImGui::TextWrapped("Replay of %s: stopped where it diverged", file.c_str());
        else if (over_) ImGui::TextWrapped("Replay of %s: over, every record as recorded", file.c_str());
        else if (!collects_) ImGui::TextWrapped("Replay of %s: played again from its start", file.c_str());
        else ImGui::TextWrapped("Replay of %s: kickoffs and shots as recorded", file.c_str());
        if (!divergence_.empty()) ColouredWrapped(kViolationColour, divergence_);
    }
    ImGui::TextWrapped("%s", GameLine(viewed_, match_.GameCount()).c_str());
    ImGui::Text("Kickoff %d, shot %d, t = %.2f s%s", kickoffs_, shots_, match_.game(0).scheduler().Now(),
                paused_ ? "  (paused)" : "");
    ImGui::TextWrapped("Shots go at %s; camera: %s", TeamGoalName(targetEnd_).c_str(), CameraModeName(camera_));
    ImGui::Separator();
    if (ImGui::BeginTable("games", 4, ImGuiTableFlags_Borders)) {
        ImGui::TableSetupColumn("game", ImGuiTableColumnFlags_WidthFixed, 60.0f);
        ImGui::TableSetupColumn("b / o", ImGuiTableColumnFlags_WidthFixed, 45.0f);
        ImGui::TableSetupColumn("blue's goal (-Y)");
        ImGui::TableSetupColumn("orange's goal (+Y)");
        ImGui::TableHeadersRow();
        for (size_t i = 0; i < games_.size(); ++i) {
            const FollowedGame& state = games_[i];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%zu%s%s", i + 1, i == 0 ? " host" : "", static_cast<int>(i) == viewed_ ? " *" : "");
            ImGui::TableNextColumn();
            ImGui::Text("%s / %s", state.blueSwitch.c_str(), state.orangeSwitch.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(GoalCell(state, -1).c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(GoalCell(state, 1).c_str());
        }
        ImGui::EndTable();
    }
    ImGui::TextWrapped("b / o: flit_post_blue / flit_post_orange in each game's settings. A client's "
                       "switches stay as its player left them: its goals follow the match host.");
    const host::RelayCounters relay = match_.network().counters();
    ImGui::TextWrapped("Relay: %s", CountersText(relay).c_str());
    DrawViolations();
    ImGui::End();

    PlacePanel(layout.outcomes);
    ImGui::Begin("Last outcomes (match host's game)", nullptr, fixed);
    for (const std::string& outcome : outcomes_) ImGui::TextUnformatted(outcome.c_str());
    ImGui::End();
    PlacePanel(layout.keys);
    ImGui::Begin("Keys", nullptr, fixed);
    ImGui::TextWrapped("%s. Mouse: the settings window at the top left.", WindowKeysHelp().c_str());
    ImGui::End();
}

// Each row selectable, its words wrapped across the panel; a click chooses the row and jumps.
void WindowDriver::DrawViolations() {
    if (violations_->empty()) return;
    ImGui::Separator();
    ColouredWrapped(kViolationColour, Plural(violations_->count(), "invariant violation") +
                                          (replay_ != nullptr ? " (V chooses one, J or a click jumps to its kickoff)" : ""));
    const std::vector<ViolationList::Row> rows = violations_->Rows();
    const std::optional<size_t> chosen = violations_->chosen();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ViolationList::Row& row = rows[i];
        const float indent = row.indented ? ImGui::GetFontSize() : 0.0f;
        if (indent > 0.0f) ImGui::Indent(indent);
        // The row's spot is kept because a click area is laid down first and the words are drawn
        // over it: a Selectable's own label does not wrap, so it gets a hidden label and the
        // height of the wrapped text.
        const ImVec2 start = ImGui::GetCursorPos();
        const float wrap = ImGui::GetContentRegionAvail().x;
        const ImVec2 text = ImGui::CalcTextSize(row.text.c_str(), nullptr, false, wrap);
        ImGui::PushID(static_cast<int>(i));
        const bool isChosen = chosen && *chosen == i;
        if (row.kickoff > 0 && ImGui::Selectable("##row", isChosen, ImGuiSelectableFlags_AllowItemOverlap,
                                                 ImVec2(0.0f, text.y))) {
            violations_->Choose(i);
            AskJump();
        }
        // Scrolls only when another row was chosen; at every frame it would pull the panel back
        // whenever the user scrolled away.
        if (isChosen && chosenShown_ != i) {
            ImGui::SetScrollHereY();
            chosenShown_ = i;
        }
        ImGui::PopID();
        if (row.kickoff > 0) ImGui::SetCursorPos(start);
        ImGui::PushTextWrapPos(start.x + wrap);
        ImGui::TextColored(isChosen ? kChosenColour : ImVec4(1.0f, 1.0f, 1.0f, 1.0f), "%s", row.text.c_str());
        ImGui::PopTextWrapPos();
        if (indent > 0.0f) ImGui::Unindent(indent);
    }
}

void WindowDriver::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) {
    kickoffs_ = kickoff.number;
    shots_ = 0;
    // The kickoff a jump went to: shown as it begins, paused until the user goes on.
    if (fastTo_ > 0 && kickoff.number >= fastTo_) {
        fastTo_ = 0;
        paused_ = true;
        FollowGames();
        Say("at kickoff " + std::to_string(kickoff.number) + ", paused (P plays on)");
        HoldWhilePaused();
        // Without pacing on the way, far more was played than time passed: after 120 s played in 8
        // s, counting from the old start would make the next tick due 112 s from now. The clock is
        // set so that it is due at once.
        clockStart_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(simulated_));
    }
}

void WindowDriver::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) { shots_ = shot.number; }

void WindowDriver::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    // A free ball goal is told by the side the ball is on, since it need not be the end the shot
    // was aimed at; the others name the shot's end and aim. "3.2" is shot 2 of kickoff 3, and
    // snprintf cuts what does not fit.
    char text[160];
    if (shot.outcome == Outcome::FreeBallGoal)
        std::snprintf(text, sizeof text, "%d.%d then %s, %s goal", shot.kickoff, shot.number, OutcomeName(shot.outcome),
                      EndOf(shot.ball.Y > 0.0f ? 1 : -1).axis);
    else
        std::snprintf(text, sizeof text, "%d.%d %s, %s: %s", shot.kickoff, shot.number,
                      EndOf(shot.shot.end).axis, AimName(shot.shot.aim), OutcomeName(shot.outcome));
    outcomes_.push_back(text);
    if (outcomes_.size() > kOutcomesShown) outcomes_.pop_front();
    if (shot.outcome == Outcome::RelocatedGoal || shot.outcome == Outcome::GoalMouthGoal ||
        shot.outcome == Outcome::FreeBallGoal)
        FlashGoal(shot);
}

// Where the goal went in: the relocated goal the match host holds at that end, else the end's own
// goal mouth.
void WindowDriver::FlashGoal(const ShotRecord& shot) {
    const int end = shot.ball.Y > 0.0f ? 1 : -1;
    const HeldEnd& held = match_.delivered().Held(0).AtEnd(end);
    GoalFlash flash;
    if (shot.throughRelocatedGoal) {
        // A relocated goal stands at the match host's back wall setting, mirrored for the -Y end:
        // a setting of 5015 and end -1 give y = -5015.
        const float y = static_cast<float>(end * runner_.HostBackWall());
        const float x = static_cast<float>(held.x);
        const float z = static_cast<float>(held.z);
        const float w = kRelocatedHalfWidth + kGoalFlashMargin;
        const float h = kRelocatedHalfHeight + kGoalFlashMargin;
        flash.outline = {{x - w, y, z - h}, {x + w, y, z - h}, {x + w, y, z + h}, {x - w, y, z + h}, {x - w, y, z - h}};
    } else {
        const float y = static_cast<float>(end) * host::arena::kBackWallY;
        const float half = host::arena::kGoalMouthHalfWidth + kGoalFlashMargin;
        const float high = host::arena::kGoalMouthHeight + kGoalFlashMargin;
        // The mouth stands on the floor, so the frame has its margin at the sides and the top
        // only; its lower edge stays at z = 0.
        flash.outline = {{-half, y, 0.0f}, {half, y, 0.0f}, {half, y, high}, {-half, y, high}, {-half, y, 0.0f}};
    }
    flash.label = std::string("GOAL: ") + (shot.throughRelocatedGoal ? "the relocated goal" : "the goal mouth") + " at " +
                  EndOf(end).axis + (shot.outcome == Outcome::FreeBallGoal ? " (free ball)" : "");
    flash.until = simulated_ + kGoalFlashSeconds;
    flash_ = std::move(flash);
}

void WindowDriver::OnViolation(const Violation& violation) {
    if (collects_) violations_->Add(violation);
}

}  // namespace sim::window
