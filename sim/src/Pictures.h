#pragma once
// PNG pictures of what the players see at chosen moments: after each pictured kickoff's delivery,
// every game's view of both relocated goals with the host's settings window showing the plugin's
// page; after each pictured shot, the match host's view of where the ball went.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RunObserver.h"
#include "SimOptions.h"
#include "host/view/Camera.h"
#include "quorvel/ValueTypes.h"

namespace flitpost::render {
class Renderer;
}

namespace sim {

// Pictures are this size, in pixels.
inline constexpr Vector2 kPictureSize{1280, 720};
// From high behind the negative-Y end, looking down the field: both back walls in view, the far
// goal below the settings window wherever its spot is.
inline constexpr host::CameraPose kBothGoalsView{{0.0f, -9200.0f, 2600.0f}, {-1000, 16384, 0}, 90.0f};

class Pictures : public RunObserver {
public:
    // Creates the folder. The headless renderer starts with the first picture.
    Pictures(const SimOptions& options, std::filesystem::path folder);
    ~Pictures() override;

    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

    int written() const { return written_; }

private:
    // `ball`: where to show the ball, when not where the game has it now.
    void Write(SimulatedMatch& match, int game, const std::string& name, bool withSettings,
               std::optional<Vector> ball = std::nullopt);
    flitpost::render::Renderer& renderer();

    SimOptions options_;
    std::filesystem::path folder_;
    std::unique_ptr<flitpost::render::Renderer> renderer_;
    int written_ = 0;
    double secondsSpent_ = 0.0;
};

}  // namespace sim
