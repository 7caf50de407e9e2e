#pragma once
// What a run produces, kickoff by kickoff and shot by shot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks/Metric.h"
#include "checks/Violation.h"
#include "host/network/NetworkLink.h"
#include "match/GoalSighting.h"
#include "model/GoalMessages.h"
#include "model/SpotRules.h"
#include "quorvel/ValueTypes.h"
#include "run/Shots.h"

namespace sim {

struct KickoffRecord {
    int number = 0;            // from 1
    double time = 0.0;         // the match host's clock when the countdown began
    bool faultsOn = false;     // the relay's faults applied to this kickoff's messages
    // ---- As the first shot is taken (OnKickoff) and at the end of the kickoff (OnKickoffEnd) ----
    // Per game (index 0: the match host's): what its delivered messages say it holds, and whether
    // its plugin takes part at all (a local match, or an online match of playlist 24).
    std::vector<HeldGoals> held;
    std::vector<bool> takesPart;
    // ---- At the end of the kickoff only ----
    host::RelayCounters relay;    // what the relay did while this kickoff lasted
    int gamesDisagreeing = 0;     // games taking part whose goals differ from the match host's
    int gamesWithStale = 0;       // games that applied a message from an earlier kickoff over a newer one
    int staleMessages = 0;
    bool sighted = false;         // some game draws its goals, so the outlines were read
    // Per game when sighted: the outlines it draws, or nothing while its own flit_post_render is off.
    std::vector<std::optional<SightedGoals>> games;
    bool agree() const { return gamesDisagreeing == 0; }
};

enum class Outcome {
    RelocatedGoal,  // scored through the relocated goal
    GoalMouthGoal,  // scored in the game's own goal mouth
    SentBack,       // the plugin sent the ball back from a switched-on back wall
    WallBounce,     // the back wall itself sent the ball back (normal at a switched-off end)
    None,           // nothing at the back wall within the shot's time
    CutShort,       // the next kickoff's countdown came first (a fixed kickoff interval)
    Stopped,        // the run stopped first (a signal, a failed write)
    // After its shot was judged the ball played on and entered a goal by itself (the game counted
    // it and parked the ball for a kickoff). Recorded against that shot.
    FreeBallGoal,
};
inline constexpr int kOutcomeCount = 8;
const char* OutcomeName(Outcome outcome);
const char* OutcomeKey(Outcome outcome);  // for machine-readable output

struct ShotRecord {
    int kickoff = 0;
    int number = 0;  // from 1 within its kickoff
    Shot shot;
    Outcome outcome = Outcome::None;
    Vector ball;           // where the ball was at the outcome
    double time = 0.0;     // the match host's clock at the outcome
    bool endSwitchedOn = false;  // in the match host's game, by its delivered messages
    int goalIndex = -1;    // the goal object scored, if a goal
    // A goal let in through a relocated goal (the plugin's hit-goal event), not the game's own
    // goal mouth; the world's own word, so nothing has to work it out again from where the ball was.
    bool throughRelocatedGoal = false;
};

// A message the match host's game handed to the relay, as the relay carried it on.
struct SentMessage {
    int kickoff = 0;         // 0: before the first kickoff
    std::uint64_t tick = 0;  // the match host's world step it was sent in
    int game = 0;            // from 0: always the match host's game for now
    std::string envelope;
};

// Where a run that reached its time limit stopped: at the first point it came to once the limit
// was past, the first time the run asked whether to go on at a world step (RunTimeLimit.h). The
// same plan with the same contents comes to the same point, so a replay is stopped there too.
struct StopRecord {
    int kickoff = 0;         // the kickoff it was in (0: before the first)
    int shot = 0;            // the shot being played in it (0: none)
    std::uint64_t tick = 0;  // the match host's world steps played
    double limit = 0.0;      // the time limit it reached, in seconds
};

// What the user of a session played step by step (the live window) asks for.
enum class Play { Kickoff, ShootWall, ShootGoalMouth, ShootRelocatedGoal, ShootEdge };
const char* PlayKey(Play play);  // as the events file spells it
std::optional<Play> PlayFromKey(const std::string& key);

// One thing the user of such a session did, at the match host's world step (tick) it took effect,
// as the events file records it: a window session's plan is its setup, its seed and these steps
// (RunPlan::steps), played again at their ticks by a replay, and cut down by the shrink.
struct SessionStep {
    enum class Kind {
        Play,     // a kickoff or a shot (a shot's end is `end`, +1 or -1)
        Setting,  // a settings variable of `game` (from 0) set on its settings page to `value`
        Closed,   // the session closed: the open kickoff ends, then the run
    };
    Kind kind = Kind::Play;
    std::uint64_t tick = 0;
    Play play = Play::Kickoff;
    int end = 1;
    int game = 0;
    std::string variable;
    std::string value;
    // Where the page's change took effect: at once while a tick was being shown (after the games
    // stepped), at once while the match stood between ticks, or handed to the game for its next tick
    // (GameWrapper::Execute), which ran it as that tick began.
    enum class When { DuringTick, BetweenTicks, Queued };
    When when = When::DuringTick;

    bool operator==(const SessionStep& o) const {
        return kind == o.kind && tick == o.tick && play == o.play && end == o.end && game == o.game &&
               variable == o.variable && value == o.value && when == o.when;
    }
    bool operator!=(const SessionStep& o) const { return !(*this == o); }
};
// The steps a window's user takes, as MatchRunner::Take is handed them (it stamps their tick).
SessionStep PlayStep(Play play, int end = 1);
SessionStep SettingStep(int game, std::string variable, std::string value, SessionStep::When when);
SessionStep CloseStep();
// "shot_wall at positive_y", "game 2's flit_post_blue set to 0 (queued)": a step as a person reads it.
std::string StepInWords(const SessionStep& step);
const char* WhenKey(SessionStep::When when);
std::optional<SessionStep::When> WhenFromKey(const std::string& key);

struct Totals {
    int kickoffs = 0;
    int shots = 0;
    int outcomes[kOutcomeCount] = {};
    int kickoffsInDisagreement = 0;
    int disagreements = 0;        // games disagreeing, summed over kickoffs
    int staleOverwrites = 0;      // stale messages applied over newer ones
    int kickoffsWithStale = 0;
    // With --faults-until N (N < kickoffs): kickoffs after N until all games agreed at the end of
    // one, or -1 if they never did.
    int faultsUntil = -1;
    int kickoffsToConverge = -1;
    int clientsTakingNoPart = 0;  // clients whose plugin does nothing in this match, by design
    int violations = 0;
    int violationsByKind[kViolationKindCount] = {};
    // What the run's checks counted (checks/Metric.h), summed by name, in the order the checks
    // reported them; Count reads them.
    std::vector<Metric> counted;
    std::optional<UniformityResult> spotUniformity;  // over runs of enough spots
    int forgedMessages = 0;       // messages forged from refused senders, handed to the games
    bool interrupted = false;
    host::RelayCounters relay;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;

    // A check's metric: what the checks counted by its name, or the violations of its kind; 0 when
    // no check of the run counted it.
    int Count(const MetricName& metric) const;
};

}  // namespace sim
