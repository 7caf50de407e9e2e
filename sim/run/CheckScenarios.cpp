#include "run/CheckScenarios.h"

#include <limits>
#include <string>
#include <utility>

#include "checks/OutlineCheck.h"
#include "checks/ProbeCheck.h"
#include "checks/SpotCheck.h"
#include "model/RegisteredSettings.h"
#include "options/RelayFaultTable.h"
#include "run/ChangeKinds.h"

namespace sim {

namespace {

// The run with one of the relay's fault presets, as --fault-profile gives it.
template <size_t Profile>
void WithProfile(SimOptions& options) {
    UseFaultProfile(kRelayFaultProfiles[Profile], options);
}

template <size_t Profile>
CheckScenario ProfileScenario(std::string reaches, bool (*reached)(const ScenarioReach&)) {
    return {kRelayFaultProfiles[Profile].name, kRelayFaultProfiles[Profile].help, WithProfile<Profile>,
            std::move(reaches), reached};
}

int Outcomes(const ScenarioReach& r, Outcome outcome) { return r.totals.outcomes[static_cast<int>(outcome)]; }

bool BothRelocatedGoals(const ScenarioReach& r) { return r.relocatedGoals[0] > 0 && r.relocatedGoals[1] > 0; }

// One end switched off: its shots bounce off the wall, none goes through or is sent back there,
// and the other end still moves its goal.
template <int OffEnd>
bool OneEndOff(const ScenarioReach& r) {
    constexpr size_t off = OffEnd > 0 ? 1 : 0;
    return r.bouncedWhileOff[off] > 0 && r.relocatedGoals[off] == 0 && r.sentBack[off] == 0 &&
           r.relocatedGoals[1 - off] > 0;
}

bool ForgeriesHanded(const ScenarioReach& r) { return r.totals.forgedMessages > 0 && r.totals.Count(ProbeCheck::kProbes) > 0; }

// Every kind of change a player makes mid-kickoff, and a colour picked on the page.
bool EveryChange(const ScenarioReach& r) {
    for (const ChangeKind& kind : kChangeKinds)
        if (r.changes.count(std::string(kind.variable) + (kind.way == ChangeWay::Page           ? " on the page"
                                                          : kind.way == ChangeWay::LibraryAgain ? " reloaded"
                                                                                                : " in the console")) == 0)
            return false;
    return r.changes.count("flit_post_line_color on the page") > 0 &&
           r.changes.count("flit_post_line_color held, picked on the page") > 0;
}

}  // namespace

std::vector<CheckScenario> CheckScenarios() {
    return {
        {"default", "both ends on, outlines drawn, no relay faults", [](SimOptions&) {},
         "shots through each relocated goal and sent back beside it, outlines judged",
         [](const ScenarioReach& r) {
             return BothRelocatedGoals(r) && r.sentBack[0] > 0 && r.sentBack[1] > 0 && r.totals.Count(OutlineCheck::kFramesJudged) > 0;
         }},
        {"blue-switch-off", "flit_post_blue 0: the positive-Y end keeps the game's goal",
         [](SimOptions& o) { o.blueSwitch = false; },
         "shots bouncing off the positive-Y wall, none through a relocated goal there", OneEndOff<1>},
        {"orange-switch-off", "flit_post_orange 0: the negative-Y end keeps the game's goal",
         [](SimOptions& o) { o.orangeSwitch = false; },
         "shots bouncing off the negative-Y wall, none through a relocated goal there", OneEndOff<-1>},
        {"outlines-off", "flit_post_render 0: the ball rule and the probes alone",
         [](SimOptions& o) { o.renderGoals = false; }, "shots and probes at both ends, no outline drawn to judge",
         [](const ScenarioReach& r) { return BothRelocatedGoals(r) && r.totals.Count(ProbeCheck::kProbes) > 0 && r.kickoffsSighted == 0; }},
        {"fresh-install", "every setting left at the plugin's defaults: nothing typed before the match",
         [](SimOptions& o) {
             const auto text = [](const char* name) { return std::string(FindRegisteredSetting(name)->defaultText); };
             o.blueSwitch = text("flit_post_blue") != "0";
             o.orangeSwitch = text("flit_post_orange") != "0";
             o.renderGoals = text("flit_post_render") != "0";
             o.lineColor = text("flit_post_line_color");
             o.backWall = std::stoi(text("flit_post_back"));
         },
         "shots bouncing off both walls, none through a relocated goal, no outline drawn",
         [](const ScenarioReach& r) {
             return r.bouncedWhileOff[0] > 0 && r.bouncedWhileOff[1] > 0 && r.relocatedGoals[0] == 0 &&
                    r.relocatedGoals[1] == 0 && r.sentBack[0] == 0 && r.sentBack[1] == 0 && r.kickoffsSighted == 0;
         }},
        ProfileScenario<0>("kickoffs where games disagree because messages were lost",
                           [](const ScenarioReach& r) {
                               return r.totals.relay.dropped > 0 && r.totals.kickoffsInDisagreement > 0;
                           }),
        ProfileScenario<1>("messages lost, duplicated and delayed, stale ones applied over newer, forgeries handed",
                           [](const ScenarioReach& r) {
                               const host::RelayCounters& relay = r.totals.relay;
                               return relay.dropped > 0 && relay.duplicated > 0 && relay.delayed > 0 &&
                                      r.totals.staleOverwrites > 0 && r.totals.forgedMessages > 0;
                           }),
        // The games must agree again once the relay is clean (ConvergenceCheck): faults long enough
        // to part them, then kickoffs enough to reach the bound. A host that stops sending once one
        // of its own spots did not come back was caught at 26 of 30 seeds after 6 faulty kickoffs of
        // 12, at 30 of 30 after 10 of 16.
        {"relay-clean-again", "the hostile relay for 10 kickoffs, then a clean one: every game must agree again in time",
         [](SimOptions& o) {
             UseFaultProfile(kRelayFaultProfiles[1], o);
             o.kickoffs = 16;
             o.faultsUntil = 10;
         },
         "games that disagree while the relay is faulty, then a kickoff by whose end they must agree",
         [](const ScenarioReach& r) { return r.faultyKickoffsInDisagreement > 0 && r.kickoffsBoundToAgree > 0; }},
        {"hostile-senders", "goal messages forged from senders the games must refuse, each kickoff",
         [](SimOptions& o) { o.forgeSenders = true; }, "forgeries handed to every game, its outlines judged",
         [](const ScenarioReach& r) { return ForgeriesHanded(r) && r.kickoffsSighted > 0; }},
        {"hostile-senders-dark", "the same forgeries with outlines off: the probes alone see them",
         [](SimOptions& o) {
             o.forgeSenders = true;
             o.renderGoals = false;
         },
         "forgeries handed to every game, no outline drawn to judge",
         [](const ScenarioReach& r) { return ForgeriesHanded(r) && r.kickoffsSighted == 0; }},
        // Both ends are off as each kickoff begins: the accepted forms switch them on and move their
        // spots, so that what they moved is probed and drawn.
        {"malformed-messages",
         "both switches 0, goal messages in other forms and rejected ones from the match host's player, each kickoff",
         [](SimOptions& o) {
             o.malformedMessages = true;
             o.blueSwitch = false;
             o.orangeSwitch = false;
         },
         "accepted forms that move a switched-on goal, probed and drawn",
         [](const ScenarioReach& r) { return r.peerSpotsProbed > 0 && r.peerSpotsDrawn > 0; }},
        {"malformed-switches-off", "the same goal messages with both ends on: the accepted forms switch them off",
         [](SimOptions& o) { o.malformedMessages = true; }, "ends switched off by accepted forms, probed",
         [](const ScenarioReach& r) { return r.peerSwitchedOffProbed > 0; }},
        // The search finds a relay that comes at 8 s some 4 s later: kickoffs before it send nothing,
        // the ones after must send through it.
        {"late-relay", "NetcodePlugin appears 8 s into the match: the search must find it on its beat",
         [](SimOptions& o) {
             o.relayAfter = 8.0;
             o.kickoffInterval = 1.0;
         },
         "kickoffs that send nothing while the relay is missing, then kickoffs that carry messages through it",
         [](const ScenarioReach& r) { return r.kickoffsSendingNothing > 0 && r.kickoffsSendingAfterSilence > 0; }},
        {"relay-never", "NetcodePlugin never appears: 19 attempts, then the search gives up",
         [](SimOptions& o) { o.relayAfter = std::numeric_limits<double>::infinity(); },
         "every game's search making all its attempts, nothing sent",
         [](const ScenarioReach& r) { return r.searchesGivenUp == r.games && r.totals.relay.sent == 0; }},
        {"every-message-logged", "NETCODE_Log_Level 3: every game's relay client logs each message it sends, receives and parses",
         [](SimOptions& o) { o.netcodeLogLevel = 3; }, "messages sent and delivered, each game's console lines judged at level 3",
         [](const ScenarioReach& r) { return r.totals.relay.sent > 0 && r.totals.relay.delivered > 0; }},
        // Late by up to twice the kickoffs' interval: a delay of at most the default 30 ticks (a
        // quarter of a second) lands within the kickoff that sent it.
        {"kickoff-rhythm", "a kickoff every 0.5 s, 30% of messages up to a second late: spots cross kickoffs",
         [](SimOptions& o) {
             o.kickoffInterval = 0.5;
             o.faults.delayRate = 0.3;
             o.faults.maxDelayTicks = 120;
         },
         "messages applied in a later kickoff than the one that sent them",
         [](const ScenarioReach& r) { return r.messagesAcrossKickoffs > 0; }},
        {"other-playlist", "clients in playlist 23: their plugin takes no part", [](SimOptions& o) { o.playlistId = 23; },
         "every client taking no part",
         [](const ScenarioReach& r) { return r.games > 1 && r.totals.clientsTakingNoPart == r.games - 1; }},
        {"plane-near-centre", "flit_post_back 1500", [](SimOptions& o) { o.backWall = 1500; },
         "shots through each relocated goal on planes near the centre", BothRelocatedGoals},
        {"planes-past-centre", "flit_post_back -2000: each end's plane stands past the other, the centre between them",
         [](SimOptions& o) { o.backWall = -2000; }, "shots through each relocated goal on planes past the centre",
         BothRelocatedGoals},
        {"plane-beyond-arena", "flit_post_back 6000: only the game's own goal mouth lets a ball through",
         [](SimOptions& o) { o.backWall = 6000; }, "balls through the game's own goal mouth, none through a relocated goal",
         [](const ScenarioReach& r) {
             return Outcomes(r, Outcome::GoalMouthGoal) > 0 && r.relocatedGoals[0] == 0 && r.relocatedGoals[1] == 0;
         }},
        {"many-games", "16 games in one match", [](SimOptions& o) { o.games = 16; }, "16 games agreeing on goals",
         [](const ScenarioReach& r) { return r.games == 16 && r.totals.kickoffs > r.totals.kickoffsInDisagreement; }},
        // A player may host a match alone: no client, its own messages come back to its game alone.
        {"one-game", "the match host's game alone: no client", [](SimOptions& o) { o.games = 1; },
         "one game, its own messages delivered back to it, shots through each relocated goal",
         [](const ScenarioReach& r) { return r.games == 1 && r.totals.relay.delivered > 0 && BothRelocatedGoals(r); }},
        {"faint-outline", "flit_post_line_color #20C0E020: an outline a quarter as opaque as the faintest the search drew before",
         [](SimOptions& o) { o.lineColor = "#20C0E020"; }, "outlines judged in the faint colour",
         [](const ScenarioReach& r) { return r.totals.Count(OutlineCheck::kFramesJudged) > 0; }},
        {"cut-views", "outlines judged from 16 cameras a kickoff: close to a wall, cutting a goal, anywhere",
         [](SimOptions& o) { o.views = 16; }, "outlines judged from drawn cameras beside the two facing the walls",
         [](const ScenarioReach& r) { return r.totals.Count(OutlineCheck::kFramesJudged) > 2 * r.totals.kickoffs * r.games; }},
        // Long enough for every kind of change (ChangeKinds.h) to come several times, and for a
        // colour to be picked on the page (half the colour changes are): 60 kickoffs missed that
        // for 4 seeds of 200 with ten kinds, 120 for none; with eleven, 132 missed a colour typed
        // in the console for seed 3, 154 (fourteen of each kind) for neither seed the tests play; and for the colour held to be picked again, which every eighth
        // colour change does in turn (kHeldPickRounds): 88 kickoffs in a row hold one.
        {"changes-mid-kickoff", "a setting changed every kickoff, in a console or on the settings page, judged the tick after",
         [](SimOptions& o) {
             o.changeRate = 1.0;
             o.kickoffs = 154;
         },
         "every kind of change, in a console and on the page, and a colour picked on the page, the held one too",
         EveryChange},
        // A spot one unit out of range comes once in about 4,100 draws at one end: 20,000 spots
        // miss it in fewer than 1 run in 100. They also feed the uniformity test.
        {"spread-of-spots", "10,000 kickoffs without shots: 20,000 spots for their range and spread",
         [](SimOptions& o) {
             o.kickoffs = 10000;
             o.shotsPerKickoff = 0;
             o.renderGoals = false;
         },
         "20,000 spots checked, their spread tested",
         [](const ScenarioReach& r) { return r.totals.Count(SpotCheck::kSpotsChecked) >= 20000 && r.totals.spotUniformity.has_value(); }},
    };
}

std::optional<CheckScenario> FindCheckScenario(const std::string& name) {
    for (CheckScenario& scenario : CheckScenarios())
        if (scenario.name == name) return std::move(scenario);
    return std::nullopt;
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
