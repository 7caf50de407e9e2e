// A window session's steps, taken again at their world steps.
#include "SessionReplay.h"

#include <string>

#include "EventLines.h"

namespace sim {

SessionReplay::SessionReplay(RecordedRun& recording, SimulatedMatch& match, Scenario& scenario, ReplayCheck& check)
    : steps_(recording.file(), recording.games()), match_(match), scenario_(scenario), check_(check) {
    tickListener_ = match_.AddTickListener([this] { AfterTick(); });
}

SessionReplay::~SessionReplay() { match_.RemoveTickListener(tickListener_); }

Totals SessionReplay::Run() {
    scenario_.Begin();
    while (!scenario_.StopRequested()) {
        const std::uint64_t now = match_.authority().StepCount();
        const SessionStep* step = steps_.Peek();
        // The recording was checked to end with the session's close.
        if (step == nullptr) break;
        // A change made while a tick was shown belongs to that tick (AfterTick).
        if (step->tick < now || (step->tick == now && step->kind == SessionStep::Kind::Setting && step->inTick)) {
            Missed(*step);
            break;
        }
        if (step->tick > now) {
            scenario_.PlayOn();
            continue;
        }
        const SessionStep taken = *step;
        steps_.Take();
        if (taken.kind == SessionStep::Kind::Play) {
            scenario_.PlayStep(taken.play, taken.end);
        } else if (taken.kind == SessionStep::Kind::Setting) {
            Apply(taken);
        } else {
            scenario_.CloseSession();
            break;
        }
    }
    return scenario_.Finish();
}

void SessionReplay::AfterTick() {
    const std::uint64_t now = match_.authority().StepCount();
    while (const SessionStep* step = steps_.Peek()) {
        if (step->kind != SessionStep::Kind::Setting || !step->inTick || step->tick > now) return;
        if (step->tick < now) return Missed(*step);
        const SessionStep taken = *step;
        steps_.Take();
        Apply(taken);
    }
}

void SessionReplay::Apply(const SessionStep& setting) {
    host::CVar* variable = match_.game(setting.game).cvars().Find(setting.variable);
    if (variable == nullptr) {
        check_.Depart("game " + std::to_string(setting.game + 1) + " has no settings variable " + setting.variable +
                      " to set at tick " + std::to_string(setting.tick));
        return;
    }
    // A change the plugin made itself as it took an earlier one is not made twice: setting a
    // variable calls its listeners whatever it held.
    if (variable->text() != setting.value) variable->SetText(setting.value);
    scenario_.SettingChanged(setting.game, setting.variable, variable->text(), setting.inTick);
}

void SessionReplay::Missed(const SessionStep& step) {
    if (check_.Diverged()) return;
    std::string line = SessionStepLine(step);
    line.pop_back();
    check_.Depart("the replay passed tick " + std::to_string(step.tick) + " without taking the step recorded there (" +
                  steps_.PeekFile() + " line " + std::to_string(steps_.PeekLineNumber()) + "): " + line);
}

}  // namespace sim
