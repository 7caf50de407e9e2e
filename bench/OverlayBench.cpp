// The goal overlay's per-frame pass, on a plugin object built into the benchmark and drawing on the
// stand-in host's recording canvas, against two floors: the same lines only projected and drawn,
// and every host call the pass makes, in its order and number, with no geometry between them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "host/Host.h"
#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

// A local match seen from the side of the field, far out along -X, so that both back walls and
// both switched-on goals (ten slices each, 26 lines in all) are in view and nothing is clipped.
class OverlayStage {
public:
    OverlayStage() {
        game_.world().StartLocalMatch();
        game_.view().SetCamera({{-9000.0f, 0.0f, 1000.0f}, {0, 0, 0}, 110.0f});
        plugin_state::backWallLocation = 5015;
        plugin_state::renderGoals = true;
        plugin_state::numSlices = 10;
        plugin_state::lineWidth = 4;
        plugin_state::lineColor = {255.0f, 128.0f, 0.0f, 255.0f};
        plugin_state::blueGoalEnabled = true;
        plugin_state::orangeGoalEnabled = true;
        plugin_state::blueGoalLocation = {-1500.0f, 5015.0f, 500.0f};
        plugin_state::orangeGoalLocation = {1200.0f, 5015.0f, 1500.0f};
    }
    ~OverlayStage() {
        plugin_state::renderGoals = false;
        plugin_state::blueGoalEnabled = false;
        plugin_state::orangeGoalEnabled = false;
    }

    Flitpost& plugin() { return *plugin_; }
    GameWrapper& hostGame() { return *plugin_->hostGame; }
    host::View& view() { return game_.view(); }

private:
    TempFolder folder_{"bench-overlay"};
    host::Host game_{{folder_.path(), "bench"}};
    InProcessFlitpost plugin_{game_, true};
};

struct WorldSegment {
    Vector start;
    Vector end;
    float width;
};

// The 26 lines of both outlines, as the pass draws them, with the widths it gave them.
std::vector<WorldSegment> LinesOfBothGoals(const host::FrameRecord& drawnByThePass) {
    std::vector<WorldSegment> lines;
    struct Goal {
        float x, z, wallY;
    };
    for (const Goal goal : {Goal{-1500.0f, 500.0f, -5015.0f}, Goal{1200.0f, 1500.0f, 5015.0f}}) {
        const float x0 = goal.x - 893.0f, x1 = goal.x + 893.0f;
        const float top = goal.z + 321.0f, bottom = goal.z - 321.0f;
        const float y = goal.wallY;
        lines.push_back({{x0, y, top}, {x1, y, top}, 0.0f});
        lines.push_back({{x1, y, top}, {x1, y, bottom}, 0.0f});
        lines.push_back({{x1, y, bottom}, {x0, y, bottom}, 0.0f});
        lines.push_back({{x0, y, bottom}, {x0, y, top}, 0.0f});
        for (int k = 1; k < 10; ++k) {
            const float height = bottom + 64.2f * static_cast<float>(k);
            lines.push_back({{x0, y, height}, {x1, y, height}, 0.0f});
        }
    }
    for (size_t i = 0; i < lines.size() && i < drawnByThePass.lines.size(); ++i)
        lines[i].width = drawnByThePass.lines[i].width;
    return lines;
}

void BM_DrawGoalOverlay(benchmark::State& state) {
    OverlayStage stage;
    host::ScopedFrame frame(stage.view());
    for (auto _ : state) {
        stage.plugin().DrawGoalOverlay(frame.canvas());
        stage.view().ForgetRecorded();
    }
    stage.plugin().DrawGoalOverlay(frame.canvas());
    if (frame.record().lines.size() != 26) state.SkipWithError("the pass did not draw 26 lines");
}
BENCHMARK(BM_DrawGoalOverlay);

void BM_DrawGoalOverlayFloor(benchmark::State& state) {
    OverlayStage stage;
    host::ScopedFrame frame(stage.view());
    stage.plugin().DrawGoalOverlay(frame.canvas());
    const std::vector<WorldSegment> lines = LinesOfBothGoals(frame.record());
    stage.view().ForgetRecorded();
    CanvasWrapper canvas = frame.canvas();
    for (auto _ : state) {
        for (const WorldSegment& line : lines) {
            const Vector2F end = canvas.ProjectF(line.end);
            const Vector2F start = canvas.ProjectF(line.start);
            canvas.DrawLine(start, end, line.width);
        }
        stage.view().ForgetRecorded();
    }
}
BENCHMARK(BM_DrawGoalOverlayFloor);

// The host calls the pass makes once a frame, in its order: the match (replay, online, local match
// and its truth test), the camera and its test, field of view, location, rotation, canvas size,
// colour. Returns the camera.
CameraWrapper FrameHostCalls(GameWrapper& game, CanvasWrapper& canvas, const LinearColor& color) {
    benchmark::DoNotOptimize(game.IsInReplay());
    benchmark::DoNotOptimize(game.IsInOnlineGame());
    const ServerWrapper server = game.GetGameEventAsServer();
    benchmark::DoNotOptimize(static_cast<bool>(server));
    const CameraWrapper camera = game.GetCamera();
    benchmark::DoNotOptimize(camera.IsNull());
    benchmark::DoNotOptimize(camera.GetFOV());
    benchmark::DoNotOptimize(camera.GetLocation());
    benchmark::DoNotOptimize(camera.GetRotation());
    benchmark::DoNotOptimize(canvas.GetSize());
    canvas.SetColor(color);
    return camera;
}

// The host calls of one frame of the pass, in order: the match (replay, online, local match and its
// truth test), the camera and its test, field of view, location, rotation, canvas size, colour;
// then per line the rotation and the two projections of the screen scale, and the two projections
// and the draw of the line. The points and widths are the ones the pass itself used, recorded once.
void BM_DrawGoalOverlayHostCalls(benchmark::State& state) {
    OverlayStage stage;
    stage.view().RecordProjections(true);
    std::vector<Vector> projected;
    std::vector<host::DrawnLine> drawn;
    {
        host::ScopedFrame frame(stage.view());
        stage.plugin().DrawGoalOverlay(frame.canvas());
        projected = frame.record().projected;
        drawn = frame.record().lines;
    }
    stage.view().RecordProjections(false);
    if (drawn.size() != 26 || projected.size() != 4 * drawn.size()) {
        state.SkipWithError("the pass did not draw 26 unclipped lines");
        return;
    }
    const LinearColor color = plugin_state::lineColor;
    GameWrapper& game = stage.hostGame();
    host::ScopedFrame frame(stage.view());
    CanvasWrapper canvas = frame.canvas();
    for (auto _ : state) {
        const CameraWrapper camera = FrameHostCalls(game, canvas, color);
        for (size_t i = 0; i < drawn.size(); ++i) {
            benchmark::DoNotOptimize(camera.GetRotation());
            benchmark::DoNotOptimize(canvas.ProjectF(projected[4 * i]));
            benchmark::DoNotOptimize(canvas.ProjectF(projected[4 * i + 1]));
            const Vector2F end = canvas.ProjectF(projected[4 * i + 2]);
            const Vector2F start = canvas.ProjectF(projected[4 * i + 3]);
            canvas.DrawLine(start, end, drawn[i].width);
        }
        stage.view().ForgetRecorded();
    }
}
BENCHMARK(BM_DrawGoalOverlayHostCalls);

// A frame with neither goal switched on: the pass still reads the match and the camera, builds the
// view volume and sets the colour, and that is all it does. Beside it, the same host calls alone.
void BM_DrawGoalOverlayNoGoals(benchmark::State& state) {
    OverlayStage stage;
    plugin_state::blueGoalEnabled = false;
    plugin_state::orangeGoalEnabled = false;
    host::ScopedFrame frame(stage.view());
    for (auto _ : state) {
        stage.plugin().DrawGoalOverlay(frame.canvas());
        stage.view().ForgetRecorded();
    }
    if (!frame.record().lines.empty()) state.SkipWithError("the pass drew a line with no goal on");
}
BENCHMARK(BM_DrawGoalOverlayNoGoals);

void BM_DrawGoalOverlayNoGoalsHostCalls(benchmark::State& state) {
    OverlayStage stage;
    const LinearColor color = plugin_state::lineColor;
    GameWrapper& game = stage.hostGame();
    host::ScopedFrame frame(stage.view());
    CanvasWrapper canvas = frame.canvas();
    for (auto _ : state) {
        FrameHostCalls(game, canvas, color);
        stage.view().ForgetRecorded();
    }
}
BENCHMARK(BM_DrawGoalOverlayNoGoalsHostCalls);

}  // namespace
