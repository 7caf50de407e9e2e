#pragma once
// Plays a window session again without the window: the steps its user took (kickoffs, shots,
// settings changed on a settings page, the close) are taken at the world steps they were recorded
// at, through the same runner's steps the window takes them with. Between steps the match plays on
// as it did in the window (MatchRunner::PlayOn). A setting the page changed at once is set at the
// same place; one the page handed to its game for the next tick is handed over the same way, just
// before that tick. The records are compared as for any replay (ReplayCheck); a step the replay
// cannot take at its place stops it the same way.
#include <cstdint>
#include <deque>

#include "match/SimulatedMatch.h"
#include "record/RecordedRun.h"
#include "record/ReplayCheck.h"
#include "record/SessionSteps.h"
#include "run/MatchRunner.h"

namespace sim {

class SessionReplay {
public:
    SessionReplay(const RecordedRun& recording, SimulatedMatch& match, MatchRunner& runner, ReplayCheck& check);
    ~SessionReplay();
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    // Begin, every step, Finish: the totals.
    Totals Run();

private:
    struct Ahead {
        SessionStep step;
        int line = 0;
        bool queued = false;  // a queued setting already handed to its game
    };
    // Reads the steps up to and including those of world step `tick`.
    void ReadUpTo(std::uint64_t tick);
    // Hands the settings queued for the next tick to their games.
    void QueueForNextTick();
    // After each tick: the settings that took effect in it.
    void AfterTick();
    void Apply(const SessionStep& setting);
    // A queued setting took effect: its game must hold the value now.
    void Confirm(const SessionStep& setting);
    // A step the replay went past without taking it.
    void Missed(const Ahead& ahead);

    const RecordedRun& recording_;
    size_t nextStep_ = 0;  // in recording_.sessionSteps(): the first not yet read ahead
    std::deque<Ahead> ahead_;
    SimulatedMatch& match_;
    MatchRunner& runner_;
    ReplayCheck& check_;
    int tickListener_ = 0;
};

}  // namespace sim
