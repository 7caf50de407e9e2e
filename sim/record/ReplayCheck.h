#pragma once
// A replay's check on itself. Every record the replay makes is compared, as it is made, with the
// recorded one at the same place (both spelled by EventLines.h); at the first difference both are
// kept and the run is asked to stop (Diverged); a peer's message that an older writer marked
// "forged" is the same record without the mark. It also chooses what the relay carries for each
// message the match host's game sends: the recorded content of that message, so every game is
// handed exactly what it was handed in the recording, whatever spots the plugin drew this time.
#include <optional>
#include <string>
#include <utility>

#include "record/RecordedRun.h"
#include "run/RunObserver.h"

namespace sim {

class ReplayCheck : public RunObserver {
public:
    explicit ReplayCheck(RecordedRun& recording) : recording_(recording) {}

    // For MatchNetwork::SetSubstitution: the envelope the relay carries in the place of one a game
    // sent. A message of the match host's game must be the recorded one's kind (the same words
    // around the drawn numbers; a switch message the same text) or the replay diverges.
    std::string Substitute(const std::string& envelope, int senderPlayerId);

    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnSent(const SentMessage& message) override;
    void OnMessage(const DeliveredMessage& message) override;
    void OnViolation(const Violation& violation) override;
    // A run that reached its time limit stopped here: the recorded one stopped at the same point.
    void OnStopped(const StopRecord& stopped) override;
    void OnSessionStep(const SessionStep& step) override;
    // A recorded step the replay could not take where it was recorded: it no longer follows.
    void OnStepOffPlan(const std::string& why) override;
    // The summary is the recording's last record: anything recorded after it is a difference too.
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;
    // The replay was stopped at its time limit, its hang reported (OnViolation) and, where it came to
    // a point, where it stopped (OnStopped): a recording that goes on after that place is a
    // difference, as after the summary.
    void StoppedAtHang();

    struct Divergence {
        int kickoff = 0;
        std::string why;
        int recordedLine = 0;    // 0: the recording had ended
        std::string recorded;    // the recorded record, or empty
        std::string replayed;    // the replay's record, or empty
    };
    bool Diverged() const { return divergence_.has_value(); }
    const std::optional<Divergence>& divergence() const { return divergence_; }
    // "replay diverged at kickoff N: WHY" and the two records, one line each.
    std::string Describe() const;
    // The replay itself found it cannot go on as recorded (a window session's step it cannot take
    // at its place): it stops as at a difference of records.
    void Depart(std::string why) { Diverge(std::move(why), ""); }

private:
    // Compares the replay's next record with the recording's and takes the recorded one.
    void Compare(const std::string& replayedLine);
    void Diverge(std::string why, const std::string& replayed);

    RecordedRun& recording_;
    int kickoff_ = 0;  // of the replay's latest record
    std::optional<Divergence> divergence_;
};

}  // namespace sim
