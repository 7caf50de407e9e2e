#include "run/CheckScenarios.h"

#include <algorithm>

#include "options/RelayFaultTable.h"

namespace sim {

namespace {

// The run with one of the relay's fault presets, as --fault-profile gives it.
CheckScenario ProfileScenario(const char* name) {
    return {name, FindRelayFaultProfile(name)->help, {"--fault-profile", name}};
}

}  // namespace

std::vector<CheckScenario> CheckScenarios() {
    return {
        {"default", "both ends on, outlines drawn, no relay faults", {}},
        {"blue-switch-off", "flit_post_blue 0: the positive-Y end keeps the game's goal", {"--flit-post-blue", "0"}},
        {"orange-switch-off", "flit_post_orange 0: the negative-Y end keeps the game's goal",
         {"--flit-post-orange", "0"}},
        {"outlines-off", "flit_post_render 0: the ball rule and the probes alone", {"--render", "0"}},
        ProfileScenario("lossy"),
        ProfileScenario("hostile"),
        {"hostile-senders", "goal messages forged from senders the games must refuse, each kickoff",
         {"--forge-senders", "1"}},
        {"hostile-senders-dark", "the same forgeries with outlines off: the probes alone see them",
         {"--forge-senders", "1", "--render", "0"}},
        {"malformed-messages", "goal messages in other forms and rejected ones from the match host's player, each kickoff",
         {"--malformed-messages", "1"}},
        {"late-relay", "NetcodePlugin appears 13 s into the match: the search must find it on its beat",
         {"--relay-after", "13", "--kickoff-interval", "1"}},
        {"relay-never", "NetcodePlugin never appears: 19 attempts, then the search gives up",
         {"--relay-after", "never"}},
        {"kickoff-rhythm", "a kickoff every 0.5 s, 30% of messages late: spots cross kickoffs",
         {"--kickoff-interval", "0.5", "--delay", "0.3"}},
        {"other-playlist", "clients in playlist 23: their plugin takes no part", {"--playlist", "23"}},
        {"plane-near-centre", "flit_post_back 1500", {"--back-wall", "1500"}},
        {"plane-beyond-arena", "flit_post_back 6000: only the game's own goal mouth lets a ball through",
         {"--back-wall", "6000"}},
        {"many-games", "16 games in one match", {"--games", "16"}},
        {"cut-views", "outlines judged from 16 cameras a kickoff: close to a wall, cutting a goal, anywhere",
         {"--views", "16"}},
        // Long enough for every kind of change (six through the console, three boxes on the page)
        // to come several times.
        {"changes-mid-kickoff", "a setting changed every kickoff, in a console or on the settings page, judged the tick after",
         {"--changes", "1", "--kickoffs", "60"}},
        // A spot one unit out of range comes once in about 4,100 draws at one end: 20,000 spots
        // miss it in fewer than 1 run in 100. They also feed the uniformity test.
        {"spread-of-spots", "10,000 kickoffs without shots: 20,000 spots for their range and spread",
         {"--kickoffs", "10000", "--shots", "0", "--render", "0"}},
    };
}

std::vector<std::string> ScenarioArguments(const CheckScenario& scenario) {
    std::vector<std::string> arguments = scenario.arguments;
    if (std::find(arguments.begin(), arguments.end(), "--kickoffs") == arguments.end())
        arguments.insert(arguments.begin(), {"--kickoffs", std::to_string(kKickoffsPerScenario)});
    return arguments;
}

}  // namespace sim
