// Plays the check scenarios one after another and sums up their verdicts.
#include "options/ExitStatus.h"
#include "run/CheckSuite.h"

#include <chrono>
#include <limits>

#include "run/MatchRunner.h"
#include "run/Verdict.h"

namespace sim {

namespace {

// Keeps what a scenario's checks found.
struct ViolationsKept : RunObserver {
    // Copies the violation, because the reference points at a local of MatchRunner::Report that is
    // gone once the observers have been told.
    void OnViolation(const Violation& violation) override { found.push_back(violation); }
    std::vector<Violation> found;
};

// Long enough for every edge of a relocated goal to be shot at exactly, and half a unit either
// side, at least once.
constexpr int kKickoffsPerScenario = 12;

// The run with one of the relay's fault presets, as --fault-profile gives it.
CheckScenario ProfileScenario(const char* name) {
    // The name must be one of the known presets, as the result is dereferenced at once. The lambda
    // below refers to the found profile without copying it, so the profile has to outlive the
    // scenario.
    const RelayFaultProfile& profile = *FindRelayFaultProfile(name);
    return {name, profile.help, [&profile](SimOptions& o) { UseFaultProfile(profile, o); }};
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
        ProfileScenario("lossy"),
        ProfileScenario("hostile"),
        {"hostile-senders", "goal messages forged from senders the games must refuse, each kickoff",
         [](SimOptions& o) { o.forgeSenders = true; }},
        {"hostile-senders-dark", "the same forgeries with outlines off: the probes alone see them",
         [](SimOptions& o) {
             // Both are set: the forgeries still arrive, but no outlines are drawn for the outline
             // check to judge.
             o.forgeSenders = true;
             o.renderGoals = false;
         }},
        {"late-relay", "NetcodePlugin appears 13 s into the match: the search must find it on its beat",
         [](SimOptions& o) {
             // Twelve kickoffs of 1 s fill about 12 s, so they are over before the relay appears
             // at 13 s. MatchRunner::Finish then plays on for as long as a check awaits more
             // ticks.
             o.relayAfter = 13.0;
             o.kickoffInterval = 1.0;
         }},
        {"relay-never", "NetcodePlugin never appears: 19 attempts, then the search gives up",
         [](SimOptions& o) { o.relayAfter = std::numeric_limits<double>::infinity(); }},
        {"kickoff-rhythm", "a kickoff every 0.5 s, 30% of messages late: spots cross kickoffs",
         [](SimOptions& o) {
             // Half a second is far below the 4 s a shot may take, so a shot still under way when
             // the time is up ends as CutShort.
             o.kickoffInterval = 0.5;
             o.faults.delayRate = 0.3;
         }},
        {"other-playlist", "clients in playlist 23: their plugin takes no part",
         [](SimOptions& o) { o.playlistId = 23; }},
        {"plane-near-centre", "flit_post_back 1500", [](SimOptions& o) { o.backWall = 1500; }},
        {"plane-beyond-arena", "flit_post_back 6000: only the game's own goal mouth lets a ball through",
         [](SimOptions& o) { o.backWall = 6000; }},
        {"many-games", "16 games in one match", [](SimOptions& o) { o.games = 16; }},
        // A spot one unit out of range comes once in about 4,100 draws at one end: 20,000 spots
        // miss it in fewer than 1 run in 100. They also feed the uniformity test.
        {"spread-of-spots", "10,000 kickoffs without shots: 20,000 spots for their range and spread",
         [](SimOptions& o) {
             // Replaces the twelve kickoffs that RunCheckSuite sets beforehand. With two spots a
             // kickoff, 10,000 kickoffs give the 20,000 spots; leaving out shots and outlines
             // keeps so long a run short.
             o.kickoffs = 10000;
             o.shotsPerKickoff = 0;
             o.renderGoals = false;
         }},
    };
}

// Of `base` only the seed is used, so other options given along with it do not alter a scenario.
int RunCheckSuite(const SimOptions& base, const PluginFiles& plugins, const std::filesystem::path& workDir,
                  const std::function<int()>& stopSignal, std::FILE* out) {
    const std::vector<CheckScenario> scenarios = CheckScenarios();
    std::fprintf(out, "Flitpost check: %zu scenarios, seed %u, plugin %s\n", scenarios.size(), base.seed,
                 plugins.flitpost.string().c_str());
    const auto began = std::chrono::steady_clock::now();
    int broken = 0;
    for (const CheckScenario& check : scenarios) {
        // Fresh options for each scenario, so that nothing one sets reaches the next. The
        // scenario's own settings come last and win over the values given here.
        SimOptions options;
        options.seed = base.seed;
        options.kickoffs = kKickoffsPerScenario;
        options.progress = false;
        options.quiet = true;
        check.set(options);

        // Declared outside the block below because the runner holds a pointer to it and the
        // findings are read after the runner is gone.
        ViolationsKept kept;
        Totals totals;
        {
            // The folder is named after the scenario, so two scenarios must not share a name. The
            // match is declared before the runner and so destroyed after it: the runner's
            // destructor still takes its listeners off the match.
            SimulatedMatch match(options, plugins, workDir / check.name);
            MatchRunner runner(options, match);
            runner.SetStopRequest([&stopSignal] { return stopSignal() != 0; });
            runner.AddObserver(&kept);
            totals = runner.Run();
        }
        // Asked before the verdict, so that a scenario cut short by a signal counts neither as
        // held nor as broken. Signal 2 gives 128 + 2 = 130, and no summary is printed.
        if (stopSignal() != 0) return kExitSignalBase + stopSignal();
        const bool held = VerdictOf(totals) == Verdict::Held;
        if (!held) ++broken;
        std::fprintf(out, "  %-20s %-7s %s (%d kickoffs, %d shots, %d probes)\n", check.name.c_str(),
                     held ? "held" : "BROKEN", check.what.c_str(), totals.kickoffs, totals.shots, totals.probes);
        constexpr size_t kShown = 3;
        // Shot 0 marks a finding about the kickoff as a whole, so the shot is named only from 1
        // on.
        for (size_t i = 0; i < kept.found.size() && i < kShown; ++i)
            std::fprintf(out, "      kickoff %d%s: %s\n", kept.found[i].kickoff,
                         kept.found[i].shot > 0 ? (", shot " + std::to_string(kept.found[i].shot)).c_str() : "",
                         kept.found[i].what.c_str());
        // The test also keeps the unsigned subtraction from wrapping: five findings print three
        // lines and "2 more".
        if (kept.found.size() > kShown)
            std::fprintf(out, "      ... and %zu more\n", kept.found.size() - kShown);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (broken == 0)
        std::fprintf(out, "All %zu check scenarios held (%.1f s).\n", scenarios.size(), seconds);
    else
        std::fprintf(out, "%d of %zu check scenarios BROKE (%.1f s).\n", broken, scenarios.size(), seconds);
    return broken == 0 ? kExitHeld : kExitBroken;
}

}  // namespace sim
