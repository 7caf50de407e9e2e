/*
 * Writes PNG and GIF pictures of a simulated match as the run reports kickoffs, shots, outcomes
 * and violations. OnStart must come first: it keeps the match and adds a tick listener that
 * gathers ball positions, which OnShot restarts and OnOutcome turns into a still and, if asked
 * for, an animation. Messages gather beside them, and a violation becomes a record built from
 * those, the shot's path or its own evidence. The pictures share one renderer and one caption
 * painter, made when first needed, and go through Save, where the first failure stops all later
 * writing. OnFinish lets go of the match.
 */
#include "pictures/Pictures.h"

#include "model/Ends.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "flitpost/render/CaptionPainter.h"
#include "flitpost/render/GifFile.h"
#include "flitpost/render/PngFile.h"
#include "flitpost/render/Renderer.h"
#include "host/Host.h"
#include "match/SimulatedMatch.h"
#include "match/WallView.h"
#include "output/OutputFile.h"
#include "output/OutputRule.h"
#include "pictures/ArenaPicture.h"
#include "pictures/Caption.h"
#include "pictures/FindingDrawing.h"

namespace sim {

namespace {

std::string Prefix(int kickoff) { return "kickoff-" + std::to_string(kickoff); }

// The most a finding picture keeps of a shot's path and of a kickoff's messages: a shot is over in
// seconds, a kickoff's messages are a few a game.
constexpr size_t kMostPathPoints = 20000;
constexpr size_t kMostMessages = 2000;

}  // namespace

// Stands in the half away from the end aimed at and looks towards it: Y is -1800 for end 1 and
// 1800 for end -1.
host::CameraPose ShotView(int end) {
    return {{0.0f, -1800.0f * static_cast<float>(end), 700.0f}, {-600, EndSign(end) * 16384, 0}, 90.0f};
}

// The failure pointer is kept and written to by Save later, so its string must outlive this
// object; null is allowed.
Pictures::Pictures(const SimOptions& options, std::filesystem::path folder, std::string* failure)
    : options_(options), folder_(std::move(folder)), failureOut_(failure) {
    std::error_code error;
    // A folder that is already there is no error. The member is used from here on, as the
    // parameter has been moved from.
    std::filesystem::create_directories(folder_, error);
    if (error) throw std::runtime_error("--pictures: cannot make " + folder_.string() + ": " + error.message());
}

// Defined here, where the renderer and caption painter are complete types, as deleting them
// through unique_ptr requires.
Pictures::~Pictures() = default;

// A run that paints nothing makes no renderer.
flitpost::render::Renderer& Pictures::renderer() {
    if (!renderer_) renderer_ = std::make_unique<flitpost::render::Renderer>();
    return *renderer_;
}

void Pictures::OnStart(SimulatedMatch& match) {
    match_ = &match;
    // The listener holds this object and the match by reference, so both must live until OnFinish
    // removes it.
    tickListener_ = match.AddTickListener([this, &match] {
        // Two paths are kept: ballPath_ for the pictures of chosen kickoffs, shotPath_ for shots
        // of all kickoffs, because a ball rule finding can come in a kickoff that is not pictured.
        // The second stops growing at its limit.
        if (followingBall_) ballPath_.push_back(match.authority().BallLocation());
        if (shotInPlay_ && shotPath_.size() < kMostPathPoints) shotPath_.push_back(match.authority().BallLocation());
    });
}

// Makes one picture a game, from that game's own view. File names count games from 1: game 0 of
// kickoff 3 gives "kickoff-3-game-1.png".
void Pictures::OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) {
    if (!Pictured(kickoff.number) || Failed()) return;
    for (int game = 0; game < match.GameCount(); ++game) {
        match.game(game).view().SetCamera(kBothGoalsView);
        Scene scene;
        scene.withSettings = true;
        scene.caption = KickoffCaption(game, match.GameCount(), kickoff);
        Write(match, game, Prefix(kickoff.number) + "-game-" + std::to_string(game + 1) + ".png", scene);
    }
}

void Pictures::OnShot(SimulatedMatch&, const KickoffRecord& kickoff, const ShotRecord& shot) {
    followingBall_ = Pictured(kickoff.number);
    // Both paths start with the kick's place, which the tick listener would miss, and lose the
    // shot before. This also guarantees Animate at least one point.
    ballPath_.assign(1, shot.shot.start);
    shotInPlay_ = true;
    shotPath_.assign(1, shot.shot.start);
}

void Pictures::OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) {
    // Stops both paths before the early return below, so that later ticks add nothing. shotPath_
    // keeps its points, since a finding reported after the outcome may still need them.
    followingBall_ = false;
    shotInPlay_ = false;
    // The shot's own picture stands: the free ball's path after it was not followed.
    if (shot.outcome == Outcome::FreeBallGoal || !Pictured(kickoff.number) || Failed()) return;
    // The last tick's position may lie past the outcome (a goal is recorded where the ball crossed).
    if (!ballPath_.empty()) ballPath_.back() = shot.ball;
    // Shots are shown in game 0, the match host's. Animate renders with this camera too, so it has
    // to be set before both.
    match.game(0).view().SetCamera(ShotView(shot.shot.end));
    Scene scene;
    scene.ball = shot.ball;
    scene.path = ballPath_;
    scene.caption = ShotCaption(match.GameCount(), shot);
    const std::string name = Prefix(kickoff.number) + "-shot-" + std::to_string(shot.number) + "-game-1";
    Write(match, 0, name + ".png", scene);
    if (options_.animate && !Failed()) Animate(match, name + ".gif", scene.caption);
}

// Renders the game once and paints that frame again and again with a longer path and a moved ball.
// ballPath_ must not be empty, as points - 1 would wrap around.
void Pictures::Animate(SimulatedMatch& match, const std::string& name, const std::vector<std::string>& caption) {
    const auto began = std::chrono::steady_clock::now();
    host::Host& host = match.game(0);
    const Vector2 canvasBefore = host.view().CanvasSize();
    host.view().SetCanvasSize(kPictureSize);
    // The outlines stay as they are for the length of a shot.
    const host::FrameRecord frame = host.RenderFrame();
    // The game gets its own canvas size back at once, so that taking a picture leaves its view as
    // it was.
    host.view().SetCanvasSize(canvasBefore);

    flitpost::render::GifWriter gif(kPictureSize.X / 2, kPictureSize.Y / 2);
    Scene scene;
    scene.caption = caption;
    const size_t points = ballPath_.size();
    // The loop ends inside, so the last position is shown even when the step jumps past it. With
    // 20 points and 8 ticks a frame, tick runs 0, 8, 16, 24 and the frames show 1, 9, 17 and 20
    // points.
    for (size_t tick = 0;; tick += kAnimationTicksPerFrame) {
        const bool last = tick + 1 >= points;
        const size_t shown = last ? points - 1 : tick;
        scene.path.assign(ballPath_.begin(), ballPath_.begin() + static_cast<std::ptrdiff_t>(shown + 1));
        Paint(frame, scene, ballPath_[shown]);
        // Game ticks are 1/120 s: a frame every 8 ticks is shown for 1/15 s.
        gif.AddFrame(flitpost::render::HalfSize(renderer().ReadImage()),
                     last ? kAnimationHoldCentiseconds : kAnimationTicksPerFrame * 100 / 120);
        if (last) break;
    }
    Save(name, gif.Finish());
    // Write has already added its own time for the still, so nothing is counted twice.
    secondsSpent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Turns an exception into a stored failure instead of letting it end the run; from then on this
// and the other methods that check Failed() return early.
void Pictures::Save(const std::string& name, const std::vector<unsigned char>& bytes) {
    if (Failed()) return;
    try {
        OutputFile file(PlanFile("--pictures", folder_ / name));
        file.Write(std::string(bytes.begin(), bytes.end()));
        file.Commit();
        // Counted after the commit, so a file that could not be finished is left out. WriteFinding
        // relies on this to learn whether its picture was written.
        ++written_;
    } catch (const std::exception& error) {
        // What the output rule and the file say: "cannot write FILE: REASON".
        failure_ = error.what();
        if (failureOut_ != nullptr) *failureOut_ = failure_;
    }
}

// Renders the game on a canvas of the picture's size, then paints in layers: arena and lines,
// settings window, caption. The image is read after the last of them.
void Pictures::Write(SimulatedMatch& match, int game, const std::string& name, const Scene& scene) {
    if (Failed()) return;
    const auto began = std::chrono::steady_clock::now();
    host::Host& host = match.game(game);
    const Vector2 canvasBefore = host.view().CanvasSize();
    host.view().SetCanvasSize(kPictureSize);
    const host::FrameRecord& frame = host.RenderFrame();
    host.view().SetCanvasSize(canvasBefore);
    Scene withoutCaption = scene;
    // Held back from Paint, which would put it under the settings window; it is painted last
    // instead.
    withoutCaption.caption.clear();
    // A scene without a ball of its own shows the ball where this game's world has it now.
    Paint(frame, withoutCaption, scene.ball.value_or(host.world().BallLocation()));

    flitpost::render::Renderer& painter = renderer();
    if (scene.withSettings) {
        host::SettingsWindow& window = host.settingsWindow();
        // Gives the window the picture's pixels as its display, so that its layout fits the image
        // it is painted into.
        window.SetDisplaySize(static_cast<float>(kPictureSize.X), static_cast<float>(kPictureSize.Y));
        if (window.Open("Flitpost")) {
            // A few frames so the window has settled its size and layout.
            window.Idle(3);
            if (window.DrawData() != nullptr) painter.RenderImGui(window.context(), window.DrawData());
        }
    }
    // Over the settings window, should a long caption reach it.
    if (!captions_) captions_ = std::make_unique<flitpost::render::CaptionPainter>(painter, kCaptionPixels);
    captions_->Paint(scene.caption, kPictureSize.X, kPictureSize.Y);

    Save(name, flitpost::render::EncodePng(painter.ReadImage()));
    secondsSpent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Order matters: the path goes over the arena, the game's own lines over both, and the caption
// over the drawn picture. An empty caption leaves the band to the caller, as Write needs.
void Pictures::Paint(const host::FrameRecord& frame, const Scene& scene, const Vector& ball) {
    flitpost::render::Picture picture = DrawArena(frame.camera, frame.size, ball);
    AddBallPath(frame.camera, frame.size, scene.path, kBallPathColour, picture);
    AddFrameLines(frame, picture);
    renderer().Draw(picture);
    if (scene.caption.empty()) return;
    if (!captions_) captions_ = std::make_unique<flitpost::render::CaptionPainter>(renderer(), kCaptionPixels);
    captions_->Paint(scene.caption, kPictureSize.X, kPictureSize.Y);
}

// ---- Finding pictures ---------------------------------------------------------------------------

void Pictures::OnKickoffEnd(SimulatedMatch&, const KickoffRecord&) {
    // Kept for the findings its end brings; the next kickoff's first message starts afresh.
    kickoffEnded_ = true;
}

// Clearing waits for the first message after a kickoff's end, so findings reported between the two
// still see the whole list. Past the limit the earliest messages are kept and later ones dropped.
void Pictures::Remember(TimedMessage message) {
    // The exchange reads the flag and resets it in one step, so the list is cleared once a
    // kickoff.
    if (std::exchange(kickoffEnded_, false)) messages_.clear();
    if (messages_.size() < kMostMessages) messages_.push_back(std::move(message));
}

void Pictures::OnSent(const SentMessage& sent) {
    // Ticks become seconds to match the time a delivered message carries, and games are counted
    // from 1 as on the timeline.
    Remember(SentOnTimeline(static_cast<double>(sent.tick) * host::kTickSeconds, sent.game + 1, sent.envelope));
}

void Pictures::OnMessage(const DeliveredMessage& message) {
    // A negative sender becomes 0, which a row shows as "no player".
    Remember(DeliveredOnTimeline(message.time, message.game + 1, std::max(message.senderPlayerId, 0), message.forged,
                                 message.peer, message.envelope));
}

// Needs match_ to be set, which OnViolation checks. Goals and settings are read from the match as
// they are now, so this has to run when the violation is reported, not later. Returns nothing when
// there is too little to draw.
std::optional<FindingRecord> Pictures::RecordFinding(const Violation& violation) {
    FindingRecord record;
    record.kind = violation.kind;
    record.kickoff = violation.kickoff;
    record.gameCount = match_->GameCount();
    record.what = violation.what;
    switch (violation.kind) {
        case Violation::Kind::Outline:
            // DrawOutline and the caption use the frame without a test of their own, so a missing
            // one must stop here.
            if (!violation.outline || !violation.outline->frame) return std::nullopt;
            record.game = violation.outline->frame->game;
            record.scene = OutlineScene{*violation.outline};
            return record;
        case Violation::Kind::Probe: {
            if (violation.probes.empty()) return std::nullopt;
            const FailedProbe& first = violation.probes.front();
            const int game = first.game - 1;
            // Probes count games from 1, the match from 0; a number outside the match would index
            // a game that does not exist.
            if (game < 0 || game >= match_->GameCount()) return std::nullopt;
            WallScene wall;
            wall.end = EndFromKey(first.end).value_or(1);
            wall.backWall = ReadOutlineSettings(match_->game(game)).backWall;
            wall.goal = match_->delivered().Held(game).AtEnd(wall.end);
            // The picture shows one wall of one game, so failures at the other end or in other
            // games are left out, and the first probe decides which wall it is.
            for (const FailedProbe& probe : violation.probes)
                if (probe.game == first.game && probe.end == first.end)
                    wall.points.push_back({{probe.at[0], probe.at[1], probe.at[2]}, probe.point, probe.expected, probe.outcome});
            record.game = first.game;
            record.scene = std::move(wall);
            return record;
        }
        case Violation::Kind::BallRule: {
            WallScene wall;
            wall.path = shotPath_;
            // Without a shot there is no path, and the ball's present place is used.
            const Vector ball = wall.path.empty() ? match_->authority().BallLocation() : wall.path.back();
            // The half the ball is in picks the wall; exactly on the middle line, Y = 0 counts as
            // end 1.
            wall.end = ball.Y >= 0.0f ? 1 : -1;
            wall.backWall = match_->HostBackWall();
            wall.goal = match_->delivered().Held(0).AtEnd(wall.end);
            // The expected and outcome texts stay empty, as the caption does not read them for the
            // ball rule.
            wall.points.push_back({ball, "the ball", "", ""});
            record.game = 1;
            record.scene = std::move(wall);
            return record;
        }
        default: {
            MessageScene scene;
            // A kickoff's messages stay until the next one's first: a finding its end brings has them.
            scene.messages = messages_;
            scene.marked = MarkedMessage(scene.messages, violation.what);
            record.game = NamedGame(violation.what);
            record.scene = std::move(scene);
            return record;
        }
    }
}

// Pictures the first finding of a kind in a kickoff that can be drawn, up to the limit for the
// run.
void Pictures::OnViolation(const Violation& violation) {
    // A hang is reported from the run's watch, not from the thread that draws: its kind has no
    // picture, and nothing else is looked at for it.
    if (!HasFindingPicture(violation.kind) || Failed() || match_ == nullptr) return;
    if (findingsWritten() >= kMostFindingPictures) return;
    const std::pair<int, int> group{violation.kickoff, static_cast<int>(violation.kind)};
    if (findingsPictured_.count(group) > 0) return;
    // One that carries too little to draw leaves its group to the next.
    const std::optional<FindingRecord> record = RecordFinding(violation);
    if (!record) return;
    // Marked as done after the record was made, so a violation without enough data does not use up
    // its group's one picture.
    findingsPictured_.insert(group);
    WriteFinding(*record);
}

// The caption is made first because its number of lines sets where the band begins, and the
// drawing must stay above that. Then the layers follow: picture, labels, caption, and the image is
// read once all are down.
flitpost::render::Image PaintFinding(flitpost::render::Renderer& renderer, flitpost::render::CaptionPainter& captions,
                                     const FindingRecord& record) {
    const std::vector<std::string> caption = FindingCaption(record);
    const Vector2 size = kFindingPictureSize;
    const float areaBottom = static_cast<float>(captions.BandTop(static_cast<int>(caption.size()), size.Y));
    const FindingDrawing drawing = DrawFinding(record, size, areaBottom, captions.LineHeight());
    renderer.Draw(drawing.picture);
    std::vector<flitpost::render::CaptionPainter::Label> labels;
    for (const PictureLabel& label : drawing.labels)
        labels.push_back({label.at.X, label.at.Y, label.text,
                          {static_cast<std::uint8_t>(label.colour.R), static_cast<std::uint8_t>(label.colour.G),
                           static_cast<std::uint8_t>(label.colour.B), static_cast<std::uint8_t>(label.colour.A)}});
    captions.PaintLabels(labels, size.X, size.Y);
    captions.Paint(caption, size.X, size.Y);
    return renderer.ReadImage();
}

void Pictures::WriteFinding(const FindingRecord& record) {
    const auto began = std::chrono::steady_clock::now();
    flitpost::render::Renderer& painter = renderer();
    if (!captions_) captions_ = std::make_unique<flitpost::render::CaptionPainter>(painter, kCaptionPixels);
    const std::string name = FindingFileName(record);
    const int before = written_;
    Save(name, flitpost::render::EncodePng(PaintFinding(painter, *captions_, record)));
    // Save reports nothing back, so the count shows whether it worked; findings_ then lists just
    // the pictures that were written.
    if (written_ > before) findings_.push_back({name, FindingCaption(record)});
    secondsSpent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void Pictures::OnFinish(SimulatedMatch& match, const Totals&) {
    // The pictures may outlive the match: they follow it no further.
    match.RemoveTickListener(tickListener_);
    match_ = nullptr;
    // Also keeps the average below from dividing by zero.
    if (written_ == 0) return;
    std::printf("Pictures: %d written to %s (%.0f ms each)\n", written_, folder_.string().c_str(),
                1000.0 * secondsSpent_ / written_);
}

}  // namespace sim
