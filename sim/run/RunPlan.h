#pragma once
// A run as data: how its match is set up, its seed, and each kickoff it plays with that kickoff's
// shots (aim and end; where exactly a shot lands follows from the goals the match host holds as it
// is taken), the cameras its outlines are judged from and the setting changed mid-kickoff. Drawn
// once from a run's options (DrawPlan), written to the events file's header and read back from it,
// handed to a search's child runs as a file, and cut down by the shrink; the runner plays nothing
// else (MatchRunner::Run). A window session's plan has no kickoffs: its user's steps are its record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options/SimOptions.h"
#include "run/DrawnChanges.h"
#include "run/Shots.h"

namespace sim {

// How the match is set up: every option of a run that changes what is played but its kickoffs (the
// relay plugin's log level only changes what its console says).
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

struct RunPlan {
    std::uint32_t seed = 1;
    MatchSetup setup;
    std::vector<PlannedKickoff> kickoffs;
    bool windowSession = false;  // kickoffs and shots come as its user asks (MatchRunner::PlayStep)
    int sessionViews = 0;        // a window session's cameras at each kickoff's end

    bool operator==(const RunPlan& o) const {
        return seed == o.seed && setup == o.setup && kickoffs == o.kickoffs && windowSession == o.windowSession &&
               sessionViews == o.sessionViews;
    }
    bool operator!=(const RunPlan& o) const { return !(*this == o); }
};

MatchSetup SetupOf(const SimOptions& options);

// The plan of a run with these options: its kickoffs (--kickoffs, or --play-kickoffs of them), each
// with its shots (--shots), views (--views) and change (--changes) drawn from the seed and its
// number alone, so that a kickoff plays the same in any plan that keeps it.
// A long run's plan takes a while to draw: once `stopRequested` says yes, drawing stops and the
// kickoffs drawn so far are the plan.
RunPlan DrawPlan(const SimOptions& options, const std::function<bool()>& stopRequested = {});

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
