#pragma once
// A failing run's plan as the elements the shrink may leave out: each kickoff, each game but the
// match host's, each setting of the match's setup that differs from the defaults (a switch, the
// outlines, the colour, the back wall, the playlist, each relay fault, the faults' end, forged
// senders, a late relay, the kickoff rhythm), and within each kickoff its change, its views and each
// of its shots. A window session's plan has its steps in place of kickoffs: each but its close (a
// kickoff, a shot, a setting), the steps kept taking their ticks. A plan is rebuilt from any subset
// of them; a shot, a change or views whose kickoff is left out go with it. Also the plan in words,
// as the shrink prints it.
#include <string>
#include <vector>

#include "explore/DeltaDebugging.h"
#include "run/RunPlan.h"

namespace sim {

class PlanCuts {
public:
    explicit PlanCuts(RunPlan whole);

    // Every element of the whole plan: kickoffs (or a session's steps) first, then games and settings,
    // then what is within each kickoff, so that the first cuts are the largest.
    Elements All() const;
    // The whole plan with only `kept` of its elements.
    RunPlan Build(const Elements& kept) const;
    // "the change of kickoff 3", "a client's game", "forged senders", ...
    std::string Describe(int element) const;

private:
    enum class Kind { Kickoff, Step, Game, Setting, Change, Views, Shot };
    struct Element {
        Kind kind;
        int kickoff = 0;  // index into the whole plan's kickoffs, or a step's into its steps
        int item = 0;     // a shot's index within its kickoff, a game's number, a setting's row
    };
    RunPlan whole_;
    std::vector<Element> elements_;
};

// "1 kickoff, 1 game, 1 change (game 1's flit_post_orange switched by a click on its settings page's
// "Move blue's goal" box after shot 2 of kickoff 3), 0 shots": what a plan plays, in words.
std::string PlanSize(const RunPlan& plan);
std::string PlanInWords(const RunPlan& plan);

}  // namespace sim
