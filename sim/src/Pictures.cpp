/*
 * Renders chosen moments of a match to PNG files. The kickoff and outcome handlers set a game's
 * camera and then call Write, which renders that game's frame, paints the arena and the frame's
 * lines, and can lay the settings window on top. The camera has to be set before Write, because
 * the frame carries it into the painting. Count and time are added up per picture for the closing
 * line.
 */
#include "Pictures.h"

#include <chrono>
#include <cstdio>

#include "ArenaPicture.h"
#include "SimulatedMatch.h"
#include "flitpost/render/PngFile.h"
#include "flitpost/render/Renderer.h"

namespace sim {

namespace {

// From behind the shot's start, looking at the back wall it was aimed at; the ball is shown where
// the shot ended.
host::CameraPose ShotView(int end) {
    // For end 1 the camera stands at Y -1800 with yaw 16384, for end -1 at Y 1800 with yaw -16384:
    // always across the middle from the wall it faces.
    return {{0.0f, -1800.0f * static_cast<float>(end), 700.0f}, {-600, end > 0 ? 16384 : -16384, 0}, 90.0f};
}

}  // namespace

Pictures::Pictures(const SimOptions& options, std::filesystem::path folder)
    : options_(options), folder_(std::move(folder)) {
    // Uses the member, as the parameter has been moved from. A folder that already exists is no
    // error; one that cannot be made throws.
    std::filesystem::create_directories(folder_);
}

// Defined here because the header only forward-declares Renderer, and unique_ptr needs the
// complete type to delete it.
Pictures::~Pictures() = default;

flitpost::render::Renderer& Pictures::renderer() {
    if (!renderer_) renderer_ = std::make_unique<flitpost::render::Renderer>();
    return *renderer_;
}

void Pictures::OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) {
    // Kickoffs count from 1, so a setting of 2 pictures kickoffs 1 and 2, and 0 pictures none.
    if (kickoff.number > options_.pictureKickoffs) return;
    for (int game = 0; game < match.GameCount(); ++game) {
        host::Host& host = match.game(game);
        host.view().SetCamera(kBothGoalsView);
        Write(match, game,
              "kickoff-" + std::to_string(kickoff.number) + "-game-" + std::to_string(game + 1) + ".png",
              true);
    }
}

void Pictures::OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) {
    if (kickoff.number > options_.pictureKickoffs) return;
    match.game(0).view().SetCamera(ShotView(shot.shot.end));
    Write(match, 0,
          "kickoff-" + std::to_string(kickoff.number) + "-shot-" + std::to_string(shot.number) +
              "-game-1.png",
          false, shot.ball);
}

void Pictures::Write(SimulatedMatch& match, int game, const std::string& name, bool withSettings,
                     std::optional<Vector> ball) {
    const auto began = std::chrono::steady_clock::now();
    host::Host& host = match.game(game);
    // The canvas size belongs to the game, so it is put back once the frame and its lines have
    // been taken at picture size.
    const Vector2 canvasBefore = host.view().CanvasSize();
    host.view().SetCanvasSize(kPictureSize);
    const host::FrameRecord& frame = host.RenderFrame();
    flitpost::render::Picture picture =
        DrawArena(frame.camera, frame.size, ball.value_or(host.world().BallLocation()));
    AddFrameLines(frame, picture);
    host.view().SetCanvasSize(canvasBefore);

    flitpost::render::Renderer& painter = renderer();
    painter.Draw(picture);
    if (withSettings) {
        host::SettingsWindow& window = host.settingsWindow();
        window.SetDisplaySize(static_cast<float>(kPictureSize.X), static_cast<float>(kPictureSize.Y));
        if (window.Open("Flitpost")) {
            // A few frames so the window has settled its size and layout.
            window.Idle(3);
            // Drawn after the arena so the window lies over it; without draw data the picture is
            // written without the window.
            if (window.DrawData() != nullptr) painter.RenderImGui(window.context(), window.DrawData());
        }
    }
    flitpost::render::WritePng(folder_ / name, painter.ReadImage());
    ++written_;
    secondsSpent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void Pictures::OnFinish(SimulatedMatch&, const Totals&) {
    // Also keeps the average below from dividing by zero. With 6 pictures in 0.9 s it prints 150
    // ms each.
    if (written_ == 0) return;
    std::printf("Pictures: %d written to %s (%.0f ms each)\n", written_, folder_.string().c_str(),
                1000.0 * secondsSpent_ / written_);
}

}  // namespace sim
