#pragma once
// PNG pictures of what the players see at chosen moments: after each pictured kickoff's delivery,
// every game's view of both relocated goals with the host's settings window showing the plugin's
// page; after each pictured shot, the match host's view of the ball's path from the kick to where
// it ended, and with --animate the shot as an animated GIF at half size. Every picture carries a
// caption saying what it shows. Each file is written by the output rule (OutputRule.h): beside
// itself and renamed into place, a link followed. A picture that cannot be written is kept as the
// pictures' failure ("cannot write FILE: REASON"), no picture is drawn after it, and whoever plays
// the run stops it at its next safe point and fails with those words (a failed write is never a
// verdict); the rest of the run's report still prints.
//
// Beside those, in every kickoff, the first violation of each kind that has a picture
// (HasFindingPicture) is drawn as a finding picture (FindingDrawing) from what the run recorded
// for it (FindingRecord), at most kMostFindingPictures a run: a plugin that breaks everywhere
// does not fill the folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flitpost/render/Image.h"
#include "host/view/Camera.h"
#include "options/SimOptions.h"
#include "pictures/FindingRecord.h"
#include "quorvel/ValueTypes.h"
#include "run/RunObserver.h"

namespace flitpost::render {
class CaptionPainter;
class Renderer;
}

namespace sim {

// Pictures are this size, in pixels.
inline constexpr Vector2 kPictureSize{1280, 720};
// From high behind the negative-Y end, looking down the field: both back walls in view with all
// their edges, the near one through its glass, the far goal below the settings window wherever its
// spot is and the near one above the caption.
inline constexpr host::CameraPose kBothGoalsView{{0.0f, -11000.0f, 3000.0f}, {-1700, 16384, 0}, 90.0f};

// From behind the shot's start, looking at the back wall of `end` (+1 or -1) it was aimed at: the
// camera of the shot pictures and animations.
host::CameraPose ShotView(int end);

// An animation shows the ball every kAnimationTicksPerFrame ticks from the kick, then holds the
// outcome for kAnimationHoldCentiseconds: AnimationFrames(ticks) frames for a shot of `ticks` ticks.
inline constexpr int kAnimationTicksPerFrame = 8;
inline constexpr int kAnimationHoldCentiseconds = 250;
inline int AnimationFrames(int ticks) { return (ticks + kAnimationTicksPerFrame - 1) / kAnimationTicksPerFrame + 1; }

// Finding pictures a run writes at most.
inline constexpr int kMostFindingPictures = 20;
// The size of a picture's caption text, in pixels.
inline constexpr float kCaptionPixels = 17.0f;

// A finding's picture (kFindingPictureSize) with its caption (FindingCaption) below, drawn with
// `renderer` and `captions` (of kCaptionPixels).
flitpost::render::Image PaintFinding(flitpost::render::Renderer& renderer, flitpost::render::CaptionPainter& captions,
                                     const FindingRecord& record);

// A finding picture written, and the words under it.
struct WrittenFinding {
    std::string file;
    std::vector<std::string> caption;
};

class Pictures : public RunObserver {
public:
    // Creates the folder (throws std::runtime_error naming it and the reason when it cannot). The
    // headless renderer starts with the first picture. `failure`, when given, is set to Failure()
    // too, for a caller that outlives the pictures.
    Pictures(const SimOptions& options, std::filesystem::path folder, std::string* failure = nullptr);
    ~Pictures() override;

    void OnStart(SimulatedMatch& match) override;
    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnSent(const SentMessage& sent) override;
    void OnMessage(const DeliveredMessage& message) override;
    void OnViolation(const Violation& violation) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

    int written() const { return written_; }
    int findingsWritten() const { return static_cast<int>(findings_.size()); }
    const std::vector<WrittenFinding>& findings() const { return findings_; }
    bool Failed() const { return !failure_.empty(); }
    // "cannot write FILE: REASON" once a picture could not be written, else empty.
    const std::string& Failure() const { return failure_; }

private:
    struct Scene {
        bool withSettings = false;
        std::optional<Vector> ball;  // where to show the ball, when not where the game has it now
        std::vector<Vector> path;    // the ball's path to draw, if any
        std::vector<std::string> caption;
    };
    void Write(SimulatedMatch& match, int game, const std::string& name, const Scene& scene);
    // Draws the scene into the renderer, caption included.
    void Paint(const host::FrameRecord& frame, const Scene& scene, const Vector& ball);
    // What the finding's picture shows, from the violation and what the run recorded; nothing
    // where the violation carries too little to draw.
    std::optional<FindingRecord> RecordFinding(const Violation& violation);
    void WriteFinding(const FindingRecord& record);
    void Remember(TimedMessage message);
    void Animate(SimulatedMatch& match, const std::string& name, const std::vector<std::string>& caption);
    // Writes the file `name` of the folder; a failure is kept, not thrown.
    void Save(const std::string& name, const std::vector<unsigned char>& bytes);
    flitpost::render::Renderer& renderer();
    bool Pictured(int kickoff) const { return kickoff <= options_.pictureKickoffs; }

    SimOptions options_;
    std::filesystem::path folder_;
    std::unique_ptr<flitpost::render::Renderer> renderer_;
    // Uses the renderer, so it goes first.
    std::unique_ptr<flitpost::render::CaptionPainter> captions_;
    // Where the match host's ball has been since the current pictured shot was kicked.
    int tickListener_ = 0;
    bool followingBall_ = false;
    std::vector<Vector> ballPath_;
    // For finding pictures: the match, the ball's path since the current shot's kick (pictured or
    // not), the current kickoff's messages, and which kickoffs and kinds have their picture.
    SimulatedMatch* match_ = nullptr;
    bool shotInPlay_ = false;
    std::vector<Vector> shotPath_;
    std::vector<TimedMessage> messages_;
    bool kickoffEnded_ = false;
    std::set<std::pair<int, int>> findingsPictured_;
    std::vector<WrittenFinding> findings_;
    int written_ = 0;
    double secondsSpent_ = 0.0;
    std::string failure_;
    std::string* failureOut_ = nullptr;
};

}  // namespace sim
