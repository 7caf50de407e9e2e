// The records' words: how each outcome, play and moment reads for people and for the events file.
#include "run/RunRecords.h"

#include <string_view>
#include <utility>

#include "model/Ends.h"

namespace sim {

// The switch has no default, so a compiler that warns of unhandled enumerators can point to an
// outcome added without words. A new one also needs OutcomeKey and kOutcomeCount.
const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "scored through the relocated goal";
        case Outcome::GoalMouthGoal: return "scored in the game's own goal mouth";
        case Outcome::SentBack: return "sent back by the plugin";
        case Outcome::WallBounce: return "bounced off the back wall";
        case Outcome::None: return "did not reach the back wall";
        case Outcome::CutShort: return "cut short by the next kickoff";
        case Outcome::Stopped: return "stopped";
        case Outcome::FreeBallGoal: return "scored by the free ball after its shot";
    }
    // Reached only by a value outside the enumerators, such as one cast from a bad number.
    return "?";
}

const char* OutcomeKey(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "relocated_goal";
        case Outcome::GoalMouthGoal: return "goal_mouth_goal";
        case Outcome::SentBack: return "sent_back";
        case Outcome::WallBounce: return "wall_bounce";
        case Outcome::None: return "none";
        case Outcome::CutShort: return "cut_short";
        case Outcome::Stopped: return "stopped";
        case Outcome::FreeBallGoal: return "free_ball_goal";
    }
    return "?";
}

namespace {

struct PlayName {
    Play play;
    const char* key;
};
// The one table for both directions, so a key written by PlayKey reads back through PlayFromKey as
// the same play. A play left out here would be written as "?" and not read back.
constexpr PlayName kPlayNames[] = {{Play::Kickoff, "kickoff"},
                                   {Play::ShootWall, "shot_wall"},
                                   {Play::ShootGoalMouth, "shot_goal_mouth"},
                                   {Play::ShootRelocatedGoal, "shot_relocated_goal"},
                                   {Play::ShootEdge, "shot_edge"}};

}  // namespace

const char* PlayKey(Play play) {
    for (const PlayName& name : kPlayNames)
        if (name.play == play) return name.key;
    return "?";
}

// The match is exact, case included; an unknown key gives nullopt and leaves it to the caller what
// to do.
std::optional<Play> PlayFromKey(const std::string& key) {
    for (const PlayName& name : kPlayNames)
        if (key == name.key) return name.play;
    return std::nullopt;
}

// Brings any end to one of the two valid values: a negative one becomes -1, and all others, 0
// included, become 1.
SessionStep PlayStep(Play play, int end) {
    SessionStep step;
    step.kind = SessionStep::Kind::Play;
    step.play = play;
    step.end = end < 0 ? -1 : 1;
    return step;
}

// Fields that belong to other kinds, such as play and end, keep their defaults. Step equality
// compares them as well, so equal settings stay equal only while they are left alone.
SessionStep SettingStep(int game, std::string variable, std::string value, SessionStep::When when) {
    SessionStep step;
    step.kind = SessionStep::Kind::Setting;
    step.game = game;
    step.variable = std::move(variable);
    step.value = std::move(value);
    step.when = when;
    return step;
}

// Games are counted from 0 in the step but from 1 in the text, so game 1 reads as "game 2". A
// kickoff is worded without an end, since it isn't aimed at one.
std::string StepInWords(const SessionStep& step) {
    switch (step.kind) {
        case SessionStep::Kind::Play:
            return step.play == Play::Kickoff ? std::string("a kickoff")
                                              : std::string(PlayKey(step.play)) + " at " + EndOf(step.end).key;
        case SessionStep::Kind::Setting:
            return "game " + std::to_string(step.game + 1) + "'s " + step.variable + " set to " + step.value + " (" +
                   WhenKey(step.when) + ")";
        case SessionStep::Kind::Closed: return "the session's close";
    }
    return "?";
}

SessionStep CloseStep() {
    SessionStep step;
    step.kind = SessionStep::Kind::Closed;
    return step;
}

const char* WhenKey(SessionStep::When when) {
    switch (when) {
        case SessionStep::When::DuringTick: return "during_tick";
        case SessionStep::When::BetweenTicks: return "between_ticks";
        case SessionStep::When::Queued: return "queued";
    }
    return "?";
}

// Goes through WhenKey rather than a second list of spellings, so the two can't drift apart; a new
// moment must still be added to the values tried here.
std::optional<SessionStep::When> WhenFromKey(const std::string& key) {
    for (const SessionStep::When when :
         {SessionStep::When::DuringTick, SessionStep::When::BetweenTicks, SessionStep::When::Queued})
        if (key == WhenKey(when)) return when;
    return std::nullopt;
}

// A metric that names a violation kind is answered from violationsByKind, without looking at the
// counted sums. Others are found by the text of their key, not its address, so equal names from
// different places match.
int Totals::Count(const MetricName& metric) const {
    if (metric.violations) return violationsByKind[static_cast<int>(*metric.violations)];
    for (const Metric& sum : counted)
        if (std::string_view(sum.name.key) == metric.key) return sum.value;
    return 0;
}

}  // namespace sim
