// A window session's steps, taken again at their world steps.
#include "record/SessionReplay.h"

#include <string>

#include "record/EventLines.h"

namespace sim {

SessionReplay::SessionReplay(const RecordedRun& recording, SimulatedMatch& match, MatchRunner& runner, ReplayCheck& check)
    : recording_(recording), match_(match), runner_(runner), check_(check) {
    // Registered for the object's whole life, so AfterTick also sees the ticks played inside the
    // runner's own steps, not just between rounds of Run.
    tickListener_ = match_.AddTickListener([this] { AfterTick(); });
}

// The listener holds this object's address, so it must be gone before the object is. The match
// must therefore still exist here.
SessionReplay::~SessionReplay() { match_.RemoveTickListener(tickListener_); }

// Relies on the recorded steps being in tick order, as it stops at the first later one. With steps
// at ticks 5, 5 and 9, ReadUpTo(5) takes two and ReadUpTo(6) adds none. Asking for the same tick
// again is harmless.
void SessionReplay::ReadUpTo(std::uint64_t tick) {
    const std::vector<RecordedRun::Step>& steps = recording_.sessionSteps();
    for (; nextStep_ < steps.size() && steps[nextStep_].step.tick <= tick; ++nextStep_)
        ahead_.push_back({steps[nextStep_].step, steps[nextStep_].line, false});
}

// Looks one tick past the present: at step count 41 it reads the steps of tick 42. So ahead_ can
// hold steps that are not due yet, and its users must compare ticks before taking one.
void SessionReplay::QueueForNextTick() {
    const std::uint64_t next = match_.authority().StepCount() + 1;
    ReadUpTo(next);
    for (Ahead& ahead : ahead_) {
        if (ahead.queued || ahead.step.kind != SessionStep::Kind::Setting ||
            ahead.step.when != SessionStep::When::Queued || ahead.step.tick != next)
            continue;
        // The entry stays in ahead_ until AfterTick confirms it, and both Run and AfterTick call
        // this method. The mark keeps a setting from being handed over twice.
        ahead.queued = true;
        // The deferred call runs later, when the entry may have left ahead_, so it carries its own
        // copy.
        const SessionStep setting = ahead.step;
        // As the settings page hands it over: the game runs it as its next tick begins.
        match_.game(setting.game).scheduler().AddDeferred(0, [this, setting](GameWrapper*) { Apply(setting); });
    }
}

// Each round does one thing: plays on, takes a single step, or ends the loop. Several steps at one
// tick are thus taken in recorded order without the match being played on between them.
Totals SessionReplay::Run() {
    runner_.Begin();
    while (!runner_.StopRequested()) {
        const std::uint64_t now = match_.authority().StepCount();
        QueueForNextTick();
        if (ahead_.empty()) {
            // The recording was checked to end with the session's close.
            if (nextStep_ == recording_.sessionSteps().size()) break;
            // Steps remain, but the nearest lies beyond the next tick.
            runner_.PlayOn();
            continue;
        }
        // With the match at tick 10, a front step of tick 9 is missed, and so is a queued setting
        // of tick 10, which AfterTick should have taken. A kickoff at tick 10 is taken now, and a
        // step at tick 11 waits while the match plays on.
        const Ahead& front = ahead_.front();
        const bool betweenTicks = front.step.kind != SessionStep::Kind::Setting ||
                                  front.step.when == SessionStep::When::BetweenTicks;
        // What took effect in a tick belongs to that tick (AfterTick).
        if (front.step.tick < now || (front.step.tick == now && !betweenTicks)) {
            Missed(front);
            break;
        }
        if (front.step.tick > now) {
            runner_.PlayOn();
            continue;
        }
        // Copied because pop_front destroys the entry that front refers to.
        const SessionStep taken = front.step;
        ahead_.pop_front();
        if (taken.kind == SessionStep::Kind::Play) {
            runner_.PlayStep(taken.play, taken.end);
        } else if (taken.kind == SessionStep::Kind::Setting) {
            Apply(taken);
            runner_.SettingChanged(taken.game, taken.variable, taken.value, taken.when);
        } else {
            runner_.CloseSession();
            break;
        }
    }
    // Every way out of the loop ends here, so the run is finished after a missed step or a stop
    // request too.
    return runner_.Finish();
}

// Takes settings from the front only. A step that belongs between ticks ends the loop even if more
// settings follow it, so the recorded order holds and Run takes that step itself.
void SessionReplay::AfterTick() {
    const std::uint64_t now = match_.authority().StepCount();
    ReadUpTo(now);
    while (!ahead_.empty()) {
        const Ahead& front = ahead_.front();
        if (front.step.kind != SessionStep::Kind::Setting || front.step.when == SessionStep::When::BetweenTicks)
            break;
        if (front.step.tick > now) break;
        if (front.step.tick < now) return Missed(front);
        const SessionStep taken = front.step;
        ahead_.pop_front();
        // A queued setting was already applied by the game's deferred call, so it is only compared
        // here. One made during the tick is set now.
        if (taken.when == SessionStep::When::Queued) Confirm(taken);
        else Apply(taken);
        runner_.SettingChanged(taken.game, taken.variable, taken.value, taken.when);
    }
    // Repeated here so that, when one runner step plays several ticks, each of them still gets its
    // queued settings.
    QueueForNextTick();
}

void SessionReplay::Apply(const SessionStep& setting) {
    host::CVar* variable = match_.game(setting.game).cvars().Find(setting.variable);
    if (variable == nullptr) {
        check_.Depart("game " + std::to_string(setting.game + 1) + " has no settings variable " + setting.variable +
                      " to set at tick " + std::to_string(setting.tick));
        return;
    }
    // Seen as a change, so it was one; a change the plugin made itself as it took an earlier one is
    // not made twice (setting a variable calls its listeners whatever it held).
    if (variable->text() != setting.value) variable->SetText(setting.value);
}

// The values are compared as text, so "1" and "1.0" count as different. A variable that does not
// exist also makes the replay depart.
void SessionReplay::Confirm(const SessionStep& setting) {
    const host::CVar* variable = match_.game(setting.game).cvars().Find(setting.variable);
    if (variable != nullptr && variable->text() == setting.value) return;
    check_.Depart("game " + std::to_string(setting.game + 1) + "'s " + setting.variable + " holds " +
                  (variable != nullptr ? variable->text() : std::string("nothing (no such variable)")) +
                  " after tick " + std::to_string(setting.tick) + ", where the recording has " + setting.value);
}

void SessionReplay::Missed(const Ahead& ahead) {
    // The first departure stands; a step missed because of it is not reported on top.
    if (check_.Diverged()) return;
    std::string line = SessionStepLine(ahead.step);
    line.pop_back();
    check_.Depart("the replay passed tick " + std::to_string(ahead.step.tick) + " without taking the step recorded "
                  "there (" + recording_.file().string() + " line " + std::to_string(ahead.line) + "): " + line);
}

}  // namespace sim
