/*
 * Holds the table of check scenarios and turns one of them into a run plan. Each entry pairs a
 * name and a help text with a function that changes a few options. ScenarioPlan starts from
 * default options, applies that function and then draws the plan, so an entry states only how it
 * departs from the defaults.
 */
#include "run/CheckScenarios.h"

#include <limits>

#include "options/RelayFaultTable.h"

namespace sim {

namespace {

// The run with one of the relay's fault presets, as --fault-profile gives it.
template <size_t Profile>
void WithProfile(SimOptions& options) {
    UseFaultProfile(kRelayFaultProfiles[Profile], options);
}

// The profile's index is a template argument, so each preset gets a plain function without state
// to store in its entry. Name and help come from the same row as the faults, which keeps them in
// step.
template <size_t Profile>
CheckScenario ProfileScenario() {
    return {kRelayFaultProfiles[Profile].name, kRelayFaultProfiles[Profile].help, WithProfile<Profile>};
}

}  // namespace

std::vector<CheckScenario> CheckScenarios() {
    return {
        {"default", "both ends on, outlines drawn, no relay faults", [](SimOptions&) {}},
        {"blue-switch-off", "flit_post_blue 0: the positive-Y end keeps the game's goal",
         [](SimOptions& o) { o.blueSwitch = false; }},
        {"orange-switch-off", "flit_post_orange 0: the negative-Y end keeps the game's goal",
         [](SimOptions& o) { o.orangeSwitch = false; }},
        {"outlines-off", "flit_post_render 0: the ball rule and the probes alone",
         [](SimOptions& o) { o.renderGoals = false; }},
        ProfileScenario<0>(),
        ProfileScenario<1>(),
        {"hostile-senders", "goal messages forged from senders the games must refuse, each kickoff",
         [](SimOptions& o) { o.forgeSenders = true; }},
        {"hostile-senders-dark", "the same forgeries with outlines off: the probes alone see them",
         [](SimOptions& o) {
             o.forgeSenders = true;
             o.renderGoals = false;
         }},
        {"malformed-messages", "goal messages in other forms and rejected ones from the match host's player, each kickoff",
         [](SimOptions& o) { o.malformedMessages = true; }},
        {"late-relay", "NetcodePlugin appears 13 s into the match: the search must find it on its beat",
         [](SimOptions& o) {
             // The help text states this 13 s as well, so the two must change together.
             o.relayAfter = 13.0;
             o.kickoffInterval = 1.0;
         }},
        {"relay-never", "NetcodePlugin never appears: 19 attempts, then the search gives up",
         [](SimOptions& o) { o.relayAfter = std::numeric_limits<double>::infinity(); }},
        {"kickoff-rhythm", "a kickoff every 0.5 s, 30% of messages late: spots cross kickoffs",
         [](SimOptions& o) {
             o.kickoffInterval = 0.5;
             // This is the 30% in the help text; the fault rates are fractions of 1.
             o.faults.delayRate = 0.3;
         }},
        {"other-playlist", "clients in playlist 23: their plugin takes no part", [](SimOptions& o) { o.playlistId = 23; }},
        {"plane-near-centre", "flit_post_back 1500", [](SimOptions& o) { o.backWall = 1500; }},
        {"plane-beyond-arena", "flit_post_back 6000: only the game's own goal mouth lets a ball through",
         [](SimOptions& o) { o.backWall = 6000; }},
        {"many-games", "16 games in one match", [](SimOptions& o) { o.games = 16; }},
        {"cut-views", "outlines judged from 16 cameras a kickoff: close to a wall, cutting a goal, anywhere",
         [](SimOptions& o) { o.views = 16; }},
        // Long enough for every kind of change (ChangeKinds.h) to come several times.
        {"changes-mid-kickoff", "a setting changed every kickoff, in a console or on the settings page, judged the tick after",
         [](SimOptions& o) {
             o.changeRate = 1.0;
             // With one change per kickoff and the nine kinds taken in turn, 60 kickoffs go
             // through them all six times, with six changes left over.
             o.kickoffs = 60;
         }},
        // A spot one unit out of range comes once in about 4,100 draws at one end: 20,000 spots
        // miss it in fewer than 1 run in 100. They also feed the uniformity test.
        {"spread-of-spots", "10,000 kickoffs without shots: 20,000 spots for their range and spread",
         [](SimOptions& o) {
             // Two ends give two spots a kickoff, hence the 20,000. At 1 in 4,100 that makes about
             // 4.9 expected hits, and the chance of none is about e^-4.9, or 0.7%.
             o.kickoffs = 10000;
             o.shotsPerKickoff = 0;
             o.renderGoals = false;
         }},
    };
}

RunPlan ScenarioPlan(const CheckScenario& scenario, std::uint32_t seed) {
    SimOptions options;
    options.seed = seed;
    // Set before the scenario's own function runs, so that an entry can override it, as those with
    // 60 and 10,000 kickoffs do.
    options.kickoffs = kKickoffsPerScenario;
    scenario.set(options);
    // Drawn last, because the plan has to see the options as the scenario left them.
    return DrawPlan(options);
}

}  // namespace sim
