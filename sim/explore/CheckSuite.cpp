// Plays the check scenarios one after another and sums up their verdicts.
#include "explore/CheckSuite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <optional>

#include "checks/ProbeCheck.h"
#include "common/ExitStatus.h"
#include "explore/KeptPictures.h"
#include "output/OutputFile.h"
#include "record/EventLog.h"
#include "record/ReplayCommand.h"
#include "record/RunGist.h"
#include "report/JUnitReport.h"
#include "report/ViolationGroups.h"
#include "run/PlayRun.h"
#include "run/RunTimeLimit.h"
#include "run/Verdict.h"

namespace sim {

namespace {

// Keeps what a scenario's checks found.
struct ViolationsKept : RunObserver {
    // Kept in the order reported: the first becomes the JUnit failure text, and the first few are
    // printed.
    void OnViolation(const Violation& violation) override { found.push_back(violation); }
    std::vector<Violation> found;
};

// What a scenario's run shows and records beside its plan: nothing on the terminal, and the plugin
// and the relay as --plugin and --relay named them.
SimOptions ScenarioOptions(const CheckSuiteSettings& settings, const RunPlan& plan) {
    SimOptions options;
    options.quiet = true;
    options.progress = false;
    options.pluginFile = settings.pluginOption;
    options.relayFile = settings.relayOption;
    UsePlan(plan, options);
    if (settings.pluginOption) options.values.emplace_back("--plugin", settings.pluginOption->string());
    if (settings.relayOption) options.values.emplace_back("--relay", settings.relayOption->string());
    // The limit it was played under, for its replay to take (a hang's words name it).
    if (settings.runTimeout > 0) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", settings.runTimeout);
        options.values.emplace_back("--run-timeout", limit);
    }
    return options;
}

// The JUnit report's suite.
std::string SuiteName(const CheckSuiteSettings& settings) {
    return "flitpost-sim --check, seed " + std::to_string(settings.seed);
}

// How a scenario's watch ends the suite: at its time limit, or for a stop signal it found stuck.
struct WatchEnds {
    double seconds = 0.0;
    RunTimeLimit::Finish hung;
    RunTimeLimit::FinishStopped stopped;
};

// A scenario that broke or hung: its play, recorded into the work folder as it played, is kept in
// --failures as its events file (a hang's ends with the hang: nothing can play it again, its
// process ends at the limit). Throws std::runtime_error naming the file and the reason.
std::filesystem::path KeepPlayed(EventLog& events, const std::filesystem::path& played, const LimitReached* hang,
                                 const CheckSuiteSettings& settings, const std::string& name) {
    const std::filesystem::path kept = settings.failuresDir / ("flitpost-check-" + name + ".jsonl");
    if (hang) events.OnViolation(hang->hang);
    if (hang && hang->stopped) events.OnStopped(*hang->stopped);
    events.Commit();
    std::ifstream in(played, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + played.string() + ": " + std::strerror(errno));
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code error;
    std::filesystem::create_directories(settings.failuresDir, error);
    if (error)
        throw std::runtime_error("--failures: cannot make " + settings.failuresDir.string() + ": " + error.message());
    OutputFile file(PlanFile("--failures", kept));
    file.Write(recorded);
    file.Commit();
    std::filesystem::remove(played, error);
    return kept;
}

// A hung scenario's play kept; where it cannot be, why is said on standard error (the process
// ends at the limit: nothing is left to throw to).
std::optional<std::filesystem::path> KeepHung(EventLog& events, const std::filesystem::path& played,
                                              const LimitReached& hang, const CheckSuiteSettings& settings,
                                              const std::string& name) {
    try {
        return KeepPlayed(events, played, &hang, settings, name);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flitpost-sim: %s\n", error.what());
        return std::nullopt;
    }
}

}  // namespace

int RunCheckSuite(const CheckSuiteSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    const std::vector<CheckScenario> scenarios = CheckScenarios();
    std::fprintf(out, "Flitpost check: %zu scenarios, seed %u, plugin %s\n", scenarios.size(), settings.seed,
                 settings.plugins.flitpost.string().c_str());
    const auto began = std::chrono::steady_clock::now();
    int broken = 0;
    std::vector<JUnitCase> cases;
    std::unique_ptr<KeptPictures> pictures;
    if (settings.keptPictures)
        pictures = std::make_unique<KeptPictures>(
            KeptPicturesSettings{settings.program, settings.play, settings.pluginOption, settings.relayOption,
                                 settings.workDir},
            stopSignal);
    for (const CheckScenario& check : scenarios) {
        const auto scenarioBegan = std::chrono::steady_clock::now();
        const RunPlan plan = ScenarioPlan(check, settings.seed);

        // Its play is recorded into the work folder as it goes, and kept in --failures when it
        // broke or hung (KeepPlayed), dropped otherwise.
        ViolationsKept kept;
        const std::filesystem::path played = settings.workDir / (check.name + ".jsonl");
        EventLog events(OutputTarget{played, played}, ScenarioOptions(settings, plan), plan);
        WatchEnds ends;
        ends.seconds = settings.runTimeout > 0 ? settings.runTimeout : DefaultRunTimeout(plan);
        ends.hung = [&](const LimitReached& reached) {
            const Violation& hang = reached.hang;
            std::fprintf(out, "  %-20s %-7s %s\n      %s\n", check.name.c_str(), "BROKEN", check.what.c_str(),
                         ViolationText(hang).c_str());
            const std::optional<std::filesystem::path> hungFile = KeepHung(events, played, reached, settings, check.name);
            if (hungFile)
                std::fprintf(out, "      replay with: %s\n      recheck with: %s\n", ReplayCommand(*hungFile).c_str(),
                             RecheckCommand(*hungFile).c_str());
            JUnitCase c;
            c.name = check.name;
            c.classname = "check";
            c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - scenarioBegan).count();
            c.failed = true;
            c.failure = ViolationText(hang);
            if (hungFile)
                c.details = "replay with: " + ReplayCommand(*hungFile) + "\nrecheck with: " + RecheckCommand(*hungFile) + "\n";
            cases.push_back(c);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::fprintf(out, "%d of %zu check scenarios BROKE, the last by hanging: the scenarios after it were not "
                              "played (%.1f s).\n", broken + 1, scenarios.size(), seconds);
            int status = hungFile ? kExitBroken : kExitUsageOrIo;
            try {
                WriteJUnit(settings.junit, SuiteName(settings), cases, seconds);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "flitpost-sim: %s\n", error.what());
                status = kExitUsageOrIo;
            }
            if (settings.beforeHangExit) settings.beforeHangExit();
            return status;
        };
        ends.stopped = [&](const StoppedRun& stopped) {
            std::fprintf(out, "  %-20s %-7s %s\n      %s\n", check.name.c_str(), "STOPPED", check.what.c_str(),
                         StoppedLine(stopped).c_str());
            if (settings.beforeHangExit) settings.beforeHangExit();
            return kExitSignalBase + stopped.signal;
        };
        RunTimeLimit limit(ends.seconds, plan, ends.hung, stopSignal, ends.stopped);
        const RunSeat seat{settings.plugins, settings.workDir / check.name,
                           limit.AtSafePoints([&stopSignal, &events] { return stopSignal() != 0 || events.Failed(); }),
                           nullptr};
        const Totals totals =
            PlayRun(plan, ScenarioOptions(settings, plan), seat, limit.Guard({&kept, &events}));
        limit.Stop();
        if (stopSignal() != 0) return kExitSignalBase + stopSignal();
        if (events.Failed()) throw std::runtime_error(events.Failure());
        const bool held = VerdictOf(totals) == Verdict::Held;
        std::fprintf(out, "  %-20s %-7s %s (%d kickoffs, %d shots, %d probes)\n", check.name.c_str(),
                     held ? "held" : "BROKEN", check.what.c_str(), totals.kickoffs, totals.shots, totals.Count(ProbeCheck::kProbes));
        JUnitCase c;
        c.name = check.name;
        c.classname = "check";
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - scenarioBegan).count();
        c.properties.push_back({"what", check.what});
        if (!held) {
            ++broken;
            // A kind in one line, its first violation in full: one fault breaks one check at every
            // kickoff, and the events file keeps each violation.
            ViolationGroups groups;
            for (const Violation& violation : kept.found) groups.Add(violation);
            std::string grouped;
            for (const ViolationGroup& group : groups.groups()) {
                const std::string line = GroupLine(group);
                std::fprintf(out, "      %s\n", line.c_str());
                grouped += line + "\n";
            }
            // The play that broke is the one kept: no second play to record it.
            const std::filesystem::path recorded = KeepPlayed(events, played, nullptr, settings, check.name);
            std::string commands =
                "replay with: " + ReplayCommand(recorded) + "\nrecheck with: " + RecheckCommand(recorded) + "\n";
            std::fprintf(out, "      replay with: %s\n      recheck with: %s\n", ReplayCommand(recorded).c_str(),
                         RecheckCommand(recorded).c_str());
            if (pictures) {
                std::fflush(out);
                if (const std::optional<std::filesystem::path> drawn = pictures->Draw(recorded)) {
                    std::fprintf(out, "      pictures: %s\n", drawn->string().c_str());
                    commands += "pictures: " + drawn->string() + "\n";
                }
            }
            c.failed = true;
            c.failure = kept.found.empty() ? "a check broke" : ViolationText(kept.found.front());
            c.details = grouped + commands;
        }
        cases.push_back(c);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (broken == 0)
        std::fprintf(out, "All %zu check scenarios held (%.1f s).\n", scenarios.size(), seconds);
    else
        std::fprintf(out, "%d of %zu check scenarios BROKE (%.1f s).\n", broken, scenarios.size(), seconds);
    WriteJUnit(settings.junit, SuiteName(settings), cases, seconds);
    return broken == 0 ? kExitHeld : kExitBroken;
}

}  // namespace sim
