#pragma once
// A run as data: how its match is set up, its seed, and the kickoffs it plays with each kickoff's
// shots (aim and end; where exactly a shot lands follows from the goals the match host holds as it
// is taken), the cameras its outlines are judged from and the setting changed mid-kickoff. A plan
// drawn from a run's options (DrawPlan) holds only how its kickoffs are drawn: each is drawn from the
// seed and its number when the run reaches it (PlanKickoffs), so a run of a million kickoffs holds
// no more than one of ten. Kickoffs written out whole (a plan read from an older events file, a
// shrink's cut, a window's) play as written. The plan goes to the events file's header and is read
// back from it, is handed to a search's child runs as a file, and is cut down by the shrink; the
// runner plays nothing else (MatchRunner::Run). A window session's plan has no kickoffs: it is the
// steps its user took, each at its world step (its events file records them as it goes).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options/SimOptions.h"
#include "run/DrawnChanges.h"
#include "run/RunRecords.h"
#include "run/Shots.h"

namespace sim {

// How the match is set up: every option of a run that changes what is played or judged but its
// kickoffs (the relay's log level decides which of the relay client's lines the console must hold).
struct MatchSetup {
    int games = 3;
    int playlistId = 24;
    bool blueSwitch = true;
    bool orangeSwitch = true;
    bool renderGoals = true;
    std::string lineColor = "#FFD400FF";
    int backWall = 5015;
    host::RelayFaults faults;  // rates and longest delay; the seed is the run's
    int faultsUntil = -1;      // the relay's faults for the first N kickoffs only; -1: for all
    bool forgeSenders = false;
    bool malformedMessages = false;  // a peer's goal messages in other forms, each kickoff
    std::optional<double> relayAfter;  // infinity: never
    double kickoffInterval = 0.0;
    int netcodeLogLevel = 1;  // NETCODE_Log_Level in every game

    bool operator==(const MatchSetup& o) const;
    bool operator!=(const MatchSetup& o) const { return !(*this == o); }
};

struct PlannedShot {
    int number = 1;  // within its kickoff, from 1: it draws its target from its place
    Aim aim = Aim::Wall;
    int end = 1;  // an edge shot at a switched-off end goes to the other end if that one is on
    bool operator==(const PlannedShot& o) const { return number == o.number && aim == o.aim && end == o.end; }
};

struct PlannedKickoff {
    int number = 1;  // from 1; a kickoff draws its views and what a shot lands on from its number
    std::vector<PlannedShot> shots;
    int views = 0;  // cameras drawn at the kickoff's end, beside the two facing the walls
    // Taken once every shot numbered up to its afterShot is over (at once when no such shot is left).
    std::optional<DrawnChange> change;
    bool operator==(const PlannedKickoff& o) const {
        return number == o.number && shots == o.shots && views == o.views && change == o.change;
    }
};

// How a plan's kickoffs are drawn from its seed, each when it is reached: kickoffs 1 to `count`
// (or only those `only` lists), each with `shots` shots, `views` views and a change with chance
// `changeRate`.
struct KickoffDraw {
    int count = 0;          // 0: the plan draws no kickoff
    std::vector<int> only;  // empty: every kickoff from 1 to count; else these of them, rising
    int shots = 0;
    int views = 0;
    double changeRate = 0.0;

    bool operator==(const KickoffDraw& o) const {
        return count == o.count && only == o.only && shots == o.shots && views == o.views &&
               changeRate == o.changeRate;
    }
    bool operator!=(const KickoffDraw& o) const { return !(*this == o); }
};

struct RunPlan {
    std::uint32_t seed = 1;
    MatchSetup setup;
    KickoffDraw drawn;
    // Kickoffs written out, rising by number: each plays in place of the drawn kickoff of its
    // number, or beside the drawn ones where none is drawn.
    std::vector<PlannedKickoff> kickoffs;
    bool windowSession = false;  // kickoffs and shots come as its user asks (MatchRunner::Take)
    int sessionViews = 0;        // a window session's cameras at each kickoff's end
    // A window session's steps, rising by tick, as its user took them; the live window's own plan
    // starts without any.
    std::vector<SessionStep> steps;

    bool operator==(const RunPlan& o) const {
        return seed == o.seed && setup == o.setup && drawn == o.drawn && kickoffs == o.kickoffs &&
               windowSession == o.windowSession && sessionViews == o.sessionViews && steps == o.steps;
    }
    bool operator!=(const RunPlan& o) const { return !(*this == o); }
};

// Kickoff `number` as the plan's seed and its draw give it, whether or not the plan plays it: from
// the seed and the number alone, so that a kickoff plays the same in any plan that keeps it.
PlannedKickoff DrawKickoff(const RunPlan& plan, int number);

// The numbers of a plan's kickoffs in the order they are played, drawn and written ones merged.
class PlanNumbers {
public:
    explicit PlanNumbers(const RunPlan& plan) : plan_(&plan) {}
    // The next number; nullopt after the last. `written` says whether the plan writes it out, and
    // then which of its kickoffs it is.
    struct Next {
        int number = 0;
        const PlannedKickoff* written = nullptr;
    };
    std::optional<Next> Take();

private:
    int DrawnAt() const;  // the next drawn number, or 0 when none is left
    const RunPlan* plan_;
    size_t drawn_ = 0;    // drawn kickoffs taken so far
    size_t written_ = 0;  // written kickoffs taken so far
};

// A plan's kickoffs in the order they are played, each drawn as it is taken: the one way to go
// through them. The plan must outlive the cursor, and a kickoff taken is good until the next.
class PlanKickoffs {
public:
    explicit PlanKickoffs(const RunPlan& plan) : plan_(plan), numbers_(plan) {}
    const PlannedKickoff* Next();

private:
    const RunPlan& plan_;
    PlanNumbers numbers_;
    std::optional<ShotPlanner> planner_;
    PlannedKickoff drawn_;
};

// How many kickoffs the plan plays, and the highest number among them (0 for none).
long long KickoffCount(const RunPlan& plan);
int LastKickoff(const RunPlan& plan);
// The first kickoff the plan plays after kickoff `number`; nullopt when it plays none.
std::optional<int> KickoffAfter(const RunPlan& plan, int number);
// The plan with every kickoff written out and nothing left to draw: what the shrink cuts.
RunPlan WholePlan(RunPlan plan);

MatchSetup SetupOf(const SimOptions& options);

// The plan of a run with these options: its kickoffs (--kickoffs, or --play-kickoffs of them), each
// with its shots (--shots), views (--views) and change (--changes), to be drawn as each is reached.
RunPlan DrawPlan(const SimOptions& options);

// Sets `options` up to play `plan`: its setup and seed, and the counts the report shows (kickoffs,
// shots, views, kickoffs by number); `options.values` then say what the plan sets. What is shown or
// written (the window among it) stays as it was.
void UsePlan(const RunPlan& plan, SimOptions& options);

// The options that set up a match, by long name, with `setup`'s value as the option's text, in the
// order of --help: what a plan's setup is on a command line and in a header.
std::vector<std::pair<std::string, std::string>> SetupOptionValues(const MatchSetup& setup);
// Whether `name` ("--games") is one of those, or another option a plan sets (its kickoffs, shots,
// views, changes and seed).
bool SetByPlan(const std::string& name);

}  // namespace sim
