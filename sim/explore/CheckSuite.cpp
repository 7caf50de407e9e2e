// Plays the check scenarios one after another and sums up their verdicts.
#include "explore/CheckSuite.h"

#include <chrono>
#include <memory>

#include "explore/Swarm.h"
#include "options/ExitStatus.h"
#include "output/OutputFile.h"
#include "record/CarriedContents.h"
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

// Plays a broken scenario again with the contents its match host sent the first time, recording it
// into `eventsPath`; true when it broke again (the file is then in place).
bool RecordAgain(const CheckSuiteSettings& settings, const std::string& name, const SimOptions& options,
                 const CarriedContents::ByKickoff& sent, const std::filesystem::path& eventsPath,
                 const std::function<int()>& stopSignal) {
    std::filesystem::create_directories(settings.failuresDir);
    EventLog events(PlanFile("--failures", eventsPath), options);
    CarriedContents carried(sent);
    Totals totals;
    {
        SimulatedMatch match(options, settings.plugins, settings.workDir / (name + "-recorded"));
        MatchRunner runner(options, match);
        match.network().SetSubstitution([&carried, &runner](const std::string& envelope, int senderPlayerId) {
            return carried.Substitute(envelope, senderPlayerId, runner.CurrentKickoff());
        });
        runner.SetStopRequest([&stopSignal, &events] { return stopSignal() != 0 || events.Failed(); });
        runner.AddObserver(&events);
        totals = runner.Run();
        match.network().SetSubstitution(nullptr);
    }
    if (stopSignal() != 0) return false;
    if (events.Failed()) throw std::runtime_error(events.Failure());
    if (VerdictOf(totals) != Verdict::Broken) return false;
    events.Commit();
    return true;
}

}  // namespace

int RunCheckSuite(const CheckSuiteSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    const std::vector<CheckScenario> scenarios = CheckScenarios();
    std::fprintf(out, "Flitpost check: %zu scenarios, seed %u, plugin %s\n", scenarios.size(), settings.seed,
                 settings.plugins.flitpost.string().c_str());
    const auto began = std::chrono::steady_clock::now();
    int broken = 0;
    std::vector<JUnitCase> cases;
    for (const CheckScenario& check : scenarios) {
        const auto scenarioBegan = std::chrono::steady_clock::now();
        std::vector<std::string> arguments = ScenarioArguments(check);
        arguments.insert(arguments.end(), {"--seed", std::to_string(settings.seed), "--quiet", "--no-progress"});
        if (settings.pluginOption) arguments.insert(arguments.end(), {"--plugin", settings.pluginOption->string()});
        const SimOptions options = settings.parse(arguments);

        // Played without an events file; the contents its match host sent are kept, so that a scenario
        // that breaks can be played again with them, the same run, and recorded then.
        SentContents sent;
        ViolationsKept kept;
        Totals totals;
        {
            SimulatedMatch match(options, settings.plugins, settings.workDir / check.name);
            MatchRunner runner(options, match);
            runner.SetStopRequest([&stopSignal] { return stopSignal() != 0; });
            runner.AddObserver(&kept);
            runner.AddObserver(&sent);
            totals = runner.Run();
        }
        if (stopSignal() != 0) return kExitSignalBase + stopSignal();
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
            const std::filesystem::path eventsPath =
                settings.failuresDir / ("flitpost-check-" + check.name + ".jsonl");
            const bool recorded = RecordAgain(settings, check.name, options, sent.byKickoff(), eventsPath, stopSignal);
            if (stopSignal() != 0) return kExitSignalBase + stopSignal();
            const std::string replay = "flitpost-sim --replay " + ShellWord(eventsPath.string());
            if (recorded) std::fprintf(out, "      replay with: %s\n", replay.c_str());
            else std::fprintf(out, "      (played again to be recorded, it held: no events file kept)\n");
            c.failed = true;
            c.failure = kept.found.empty() ? "a check broke" : ViolationText(kept.found.front());
            if (recorded) c.details = "replay with: " + replay + "\n";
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
