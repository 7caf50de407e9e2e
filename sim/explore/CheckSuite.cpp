// Plays the check scenarios one after another and sums up their verdicts.
#include "explore/CheckSuite.h"

#include <chrono>
#include <memory>

#include "explore/Swarm.h"
#include "options/ExitStatus.h"
#include "output/OutputFile.h"
#include "record/EventLog.h"
#include "report/JUnitReport.h"
#include "run/MatchRunner.h"
#include "run/Verdict.h"

namespace sim {

namespace {

// Keeps what a scenario's checks found.
struct ViolationsKept : RunObserver {
    void OnViolation(const Violation& violation) override { found.push_back(violation); }
    std::vector<Violation> found;
};

std::string ViolationText(const Violation& violation) {
    return "kickoff " + std::to_string(violation.kickoff) +
           (violation.shot > 0 ? ", shot " + std::to_string(violation.shot) : std::string()) + ": " + violation.what;
}

}  // namespace

int RunCheckSuite(const CheckSuiteSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    const std::vector<CheckScenario> scenarios = CheckScenarios();
    std::fprintf(out, "Flitpost check: %zu scenarios, seed %u, plugin %s\n", scenarios.size(), settings.seed,
                 settings.plugins.flitpost.string().c_str());
    const auto began = std::chrono::steady_clock::now();
    // A failing scenario's events file is written beside its place there as the scenario plays.
    std::filesystem::create_directories(settings.failuresDir);
    int broken = 0;
    std::vector<JUnitCase> cases;
    for (const CheckScenario& check : scenarios) {
        const auto scenarioBegan = std::chrono::steady_clock::now();
        std::vector<std::string> arguments = ScenarioArguments(check);
        arguments.insert(arguments.end(), {"--seed", std::to_string(settings.seed), "--quiet", "--no-progress"});
        if (settings.pluginOption) arguments.insert(arguments.end(), {"--plugin", settings.pluginOption->string()});
        const SimOptions options = settings.parse(arguments);

        // Put in place only when the scenario breaks: otherwise the file is left as it was.
        const std::filesystem::path eventsPath = settings.failuresDir / ("flitpost-check-" + check.name + ".jsonl");
        EventLog events(PlanFile("--failures", eventsPath), options);
        ViolationsKept kept;
        Totals totals;
        {
            SimulatedMatch match(options, settings.plugins, settings.workDir / check.name);
            MatchRunner runner(options, match);
            runner.SetStopRequest([&stopSignal, &events] { return stopSignal() != 0 || events.Failed(); });
            runner.AddObserver(&kept);
            runner.AddObserver(&events);
            totals = runner.Run();
        }
        if (stopSignal() != 0) return kExitSignalBase + stopSignal();
        if (events.Failed()) throw std::runtime_error(events.Failure());
        const bool held = VerdictOf(totals) == Verdict::Held;
        std::fprintf(out, "  %-20s %-7s %s (%d kickoffs, %d shots, %d probes)\n", check.name.c_str(),
                     held ? "held" : "BROKEN", check.what.c_str(), totals.kickoffs, totals.shots, totals.probes);
        JUnitCase c;
        c.name = check.name;
        c.classname = "check";
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - scenarioBegan).count();
        c.properties.push_back({"what", check.what});
        if (!held) {
            ++broken;
            constexpr size_t kShown = 3;
            for (size_t i = 0; i < kept.found.size() && i < kShown; ++i)
                std::fprintf(out, "      %s\n", ViolationText(kept.found[i]).c_str());
            if (kept.found.size() > kShown) std::fprintf(out, "      ... and %zu more\n", kept.found.size() - kShown);
            events.Commit();
            const std::string replay = "flitpost-sim --replay " + ShellWord(eventsPath.string());
            std::fprintf(out, "      replay with: %s\n", replay.c_str());
            c.failed = true;
            c.failure = kept.found.empty() ? "a check broke" : ViolationText(kept.found.front());
            c.details = "replay with: " + replay + "\n";
        }
        cases.push_back(c);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (broken == 0)
        std::fprintf(out, "All %zu check scenarios held (%.1f s).\n", scenarios.size(), seconds);
    else
        std::fprintf(out, "%d of %zu check scenarios BROKE (%.1f s).\n", broken, scenarios.size(), seconds);
    if (settings.junit) {
        OutputFile junit(*settings.junit);
        junit.Write(JUnitXml("flitpost-sim --check, seed " + std::to_string(settings.seed), cases, seconds));
        junit.Commit();
    }
    return broken == 0 ? kExitHeld : kExitBroken;
}

}  // namespace sim
