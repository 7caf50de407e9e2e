#pragma once
// Plays a window session again without the window: the steps its user took (kickoffs, shots,
// settings changed on a settings page, the close) are taken at the world steps they were recorded
// at, through the same scenario steps the window takes them with. Between steps the match plays on
// as it did in the window (Scenario::PlayOn). The records are compared as for any replay
// (ReplayCheck); a step the replay cannot take at its place stops it the same way.
#include "RecordedRun.h"
#include "ReplayCheck.h"
#include "Scenario.h"
#include "SessionSteps.h"
#include "SimulatedMatch.h"

namespace sim {

class SessionReplay {
public:
    // Throws RecordingRefused when the recording cannot be read again.
    SessionReplay(RecordedRun& recording, SimulatedMatch& match, Scenario& scenario, ReplayCheck& check);
    ~SessionReplay();
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    // Begin, every step, Finish: the totals.
    Totals Run();

private:
    // After each tick: the settings changed while that tick was shown.
    void AfterTick();
    void Apply(const SessionStep& setting);
    // A step the replay went past without taking it.
    void Missed(const SessionStep& step);

    SessionStepReader steps_;
    SimulatedMatch& match_;
    Scenario& scenario_;
    ReplayCheck& check_;
    int tickListener_ = 0;
};

}  // namespace sim
