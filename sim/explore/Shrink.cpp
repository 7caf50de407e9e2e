#include "explore/Shrink.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "explore/ChildProcess.h"
#include "explore/Swarm.h"
#include "options/ExitStatus.h"
#include "options/Plural.h"
#include "output/OutputFile.h"
#include "record/RecordedRun.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Options that say how a run is shown or written, or that the shrink sets itself: never part of a
// candidate's plan.
const std::set<std::string> kNotPlan{"--events",   "--pictures", "--picture-kickoffs", "--animate", "--console",
                                     "--quiet",    "--no-progress", "--plugin",        "--workdir", "--keep-workdir",
                                     "--replay",   "--carry",    "--window",           "--seed",    "--play-kickoffs",
                                     "--log-level"};
// Options a candidate may drop, back to their defaults, in the order they are tried: the relay's
// faults and what makes a run longer or busier first.
const char* const kDroppable[] = {"--forge-senders", "--malformed-messages", "--relay-after", "--kickoff-interval", "--loss", "--duplication",
                                  "--reordering",    "--delay",       "--max-delay",        "--faults-until",
                                  "--fault-profile", "--changes",     "--views",            "--playlist",
                                  "--line-color",    "--back-wall",   "--render",           "--flit-post-blue",
                                  "--flit-post-orange"};
// Rates a candidate may halve.
const char* const kHalvable[] = {"--loss", "--duplication", "--reordering", "--delay", "--changes"};

struct Plan {
    std::map<std::string, std::string> options;  // the plan's options that differ from the defaults
    std::vector<int> kickoffs;                   // the kickoff numbers played

    // Always in `options`: the shrink cuts them.
    int Games() const { return std::stoi(options.at("--games")); }
    int Shots() const { return std::stoi(options.at("--shots")); }
};

// What one played run of a plan gave.
struct Outcome {
    bool played = false;
    int exitCode = -1;
    std::string firstKind;   // of its first violation; empty when it held
    std::string firstWhat;
    int firstKickoff = 0;
    int shots = 0;
    std::vector<int> kickoffsPlayed;
    std::filesystem::path events;
};

Outcome ReadOutcome(const std::filesystem::path& events) {
    Outcome outcome;
    outcome.events = events;
    std::ifstream in(events, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) continue;
        const std::string event = record.value("event", "");
        if (event == "kickoff") outcome.kickoffsPlayed.push_back(record.value("kickoff", 0));
        if (event == "violation" && outcome.firstKind.empty()) {
            outcome.firstKind = record.value("kind", "");
            outcome.firstWhat = record.value("what", "");
            outcome.firstKickoff = record.value("kickoff", 0);
        }
        if (event == "summary") outcome.shots = record.value("shots", 0);
    }
    outcome.played = true;
    return outcome;
}

std::string SizeText(const Plan& plan, int shots) {
    return Plural(static_cast<int>(plan.kickoffs.size()), "kickoff") + ", " + Plural(plan.Games(), "game") + ", " +
           Plural(shots, "shot");
}

// Smaller first: kickoffs, then games, then shots, then options left.
bool Smaller(const Plan& a, int aShots, const Plan& b, int bShots) {
    const auto key = [](const Plan& plan, int shots) {
        return std::make_tuple(plan.kickoffs.size(), plan.Games(), shots, plan.options.size());
    };
    return key(a, aShots) < key(b, bShots);
}

std::string Joined(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

class Shrinker {
public:
    Shrinker(const ShrinkSettings& settings, const std::function<int()>& stopSignal, std::FILE* out)
        : settings_(settings), stopSignal_(stopSignal), out_(out) {}

    int Run();

private:
    bool Over();
    // Plays the candidates, `jobs` at once, in order; returns the index of the first that fails as
    // the original did, if any.
    std::optional<size_t> Try(const std::vector<Plan>& candidates, std::vector<Outcome>& outcomes);
    std::vector<std::string> Arguments(const Plan& plan, const std::filesystem::path& events,
                                       const std::filesystem::path& hosts) const;
    std::vector<Plan> KickoffCuts() const;
    std::vector<Plan> GameCuts() const;
    std::vector<Plan> OptionCuts() const;
    std::vector<Plan> ShotCuts() const;
    void ShowProgress();

    const ShrinkSettings& settings_;
    const std::function<int()>& stopSignal_;
    std::FILE* out_;
    std::uint32_t seed_ = 1;
    std::string targetKind_;
    Plan best_;
    Outcome bestOutcome_;
    int tried_ = 0;
    int candidateNumber_ = 0;
    std::map<std::string, int> otherKinds_;  // failures of another kind met, by kind
    bool failed_ = false;                    // a candidate could not be played
    std::string failure_;
    Clock::time_point began_ = Clock::now();
};

bool Shrinker::Over() {
    if (stopSignal_() != 0 || failed_) return true;
    return settings_.maxSeconds > 0 &&
           std::chrono::duration<double>(Clock::now() - began_).count() >= settings_.maxSeconds;
}

std::vector<std::string> Shrinker::Arguments(const Plan& plan, const std::filesystem::path& events,
                                             const std::filesystem::path& hosts) const {
    std::vector<std::string> arguments;
    for (const auto& [name, value] : plan.options) {
        arguments.push_back(name);
        if (value != "given") arguments.push_back(value);
    }
    arguments.insert(arguments.end(), {"--seed", std::to_string(seed_), "--play-kickoffs", Joined(plan.kickoffs),
                                       "--carry", std::filesystem::absolute(settings_.input).string(), "--events",
                                       events.string(), "--workdir", hosts.string(), "--quiet", "--no-progress"});
    if (settings_.plugin) arguments.insert(arguments.end(), {"--plugin", settings_.plugin->string()});
    return arguments;
}

std::optional<size_t> Shrinker::Try(const std::vector<Plan>& candidates, std::vector<Outcome>& outcomes) {
    outcomes.assign(candidates.size(), Outcome{});
    for (size_t first = 0; first < candidates.size() && !Over(); first += static_cast<size_t>(settings_.jobs)) {
        const size_t last = std::min(candidates.size(), first + static_cast<size_t>(settings_.jobs));
        std::map<int, size_t> running;
        for (size_t i = first; i < last; ++i) {
            const std::string name = "candidate-" + std::to_string(++candidateNumber_);
            const std::filesystem::path events = settings_.workDir / (name + ".jsonl");
            outcomes[i].events = events;
            running[StartChild(settings_.program, Arguments(candidates[i], events, settings_.workDir / name),
                               settings_.workDir / (name + ".log"))] = i;
        }
        while (!running.empty()) {
            const std::optional<ChildEnd> end = WaitForAnyChild();
            if (!end) {
                if (stopSignal_() != 0)
                    for (const auto& child : running) StopChild(child.first);
                continue;
            }
            const auto found = running.find(end->id);
            if (found == running.end()) continue;
            const size_t i = found->second;
            running.erase(found);
            ++tried_;
            const std::filesystem::path events = outcomes[i].events;
            if (end->exitCode == kExitHeld || end->exitCode == kExitBroken) {
                outcomes[i] = ReadOutcome(events);
                outcomes[i].exitCode = end->exitCode;
            } else if (stopSignal_() == 0) {
                failed_ = true;
                failure_ = "a candidate run " + DescribeEnd(*end) + " (see " + events.string().substr(0, events.string().size() - 6) + ".log)";
            }
            ShowProgress();
        }
        for (size_t i = first; i < last; ++i) {
            const Outcome& outcome = outcomes[i];
            if (!outcome.played || outcome.exitCode != kExitBroken) continue;
            if (outcome.firstKind == targetKind_) return i;
            ++otherKinds_[outcome.firstKind];
        }
    }
    return std::nullopt;
}

std::vector<Plan> Shrinker::KickoffCuts() const {
    const std::vector<int>& all = best_.kickoffs;
    std::vector<std::vector<int>> cuts;
    const int failing = bestOutcome_.firstKickoff;
    const auto at = std::find(all.begin(), all.end(), failing);
    if (at != all.end()) {
        cuts.push_back({failing});
        if (at != all.begin()) cuts.push_back({*(at - 1), failing});
        cuts.emplace_back(all.begin(), at + 1);  // up to the failing one
    }
    // Then the complements of halves, quarters, ... (delta debugging).
    for (size_t chunks = 2; chunks <= all.size(); chunks *= 2) {
        const size_t size = (all.size() + chunks - 1) / chunks;
        for (size_t start = 0; start < all.size(); start += size) {
            std::vector<int> rest(all.begin(), all.begin() + static_cast<long>(start));
            rest.insert(rest.end(), all.begin() + static_cast<long>(std::min(all.size(), start + size)), all.end());
            cuts.push_back(rest);
        }
    }
    std::vector<Plan> plans;
    std::set<std::vector<int>> seen;
    for (const std::vector<int>& cut : cuts) {
        if (cut.empty() || cut.size() >= all.size() || !seen.insert(cut).second) continue;
        Plan plan = best_;
        plan.kickoffs = cut;
        plans.push_back(plan);
    }
    return plans;
}

std::vector<Plan> Shrinker::GameCuts() const {
    std::vector<Plan> plans;
    for (int games = 1; games < best_.Games(); ++games) {
        Plan plan = best_;
        plan.options["--games"] = std::to_string(games);
        plans.push_back(plan);
    }
    return plans;
}

std::vector<Plan> Shrinker::OptionCuts() const {
    std::vector<Plan> plans;
    for (const char* name : kDroppable) {
        if (!best_.options.count(name)) continue;
        Plan plan = best_;
        plan.options.erase(name);
        plans.push_back(plan);
    }
    for (const char* name : kHalvable) {
        if (!best_.options.count(name)) continue;
        const double rate = std::stod(best_.options.at(name));
        if (rate < 0.02) continue;
        Plan plan = best_;
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", rate / 2);
        plan.options[name] = text;
        plans.push_back(plan);
    }
    if (best_.options.count("--views") && std::stoi(best_.options.at("--views")) > 1) {
        Plan plan = best_;
        plan.options["--views"] = std::to_string(std::stoi(best_.options.at("--views")) / 2);
        plans.push_back(plan);
    }
    return plans;
}

std::vector<Plan> Shrinker::ShotCuts() const {
    std::vector<Plan> plans;
    for (int shots = 0; shots < best_.Shots(); ++shots) {
        Plan plan = best_;
        plan.options["--shots"] = std::to_string(shots);
        plans.push_back(plan);
    }
    return plans;
}

void Shrinker::ShowProgress() {
    if (!settings_.progress) return;
    std::fprintf(stderr, "\rshrink: %d candidates tried; smallest failing so far: %s   ", tried_,
                 SizeText(best_, bestOutcome_.shots).c_str());
    std::fflush(stderr);
}

int Shrinker::Run() {
    const RecordedRun recording(settings_.input);  // refuses a damaged file, with its line
    if (recording.windowSession())
        throw RecordingRefused(settings_.input.string() +
                               ": a window session's events file cannot be shrunk: its steps are its user's own");
    seed_ = recording.header().seed;
    bestOutcome_ = ReadOutcome(settings_.input);
    if (bestOutcome_.firstKind.empty())
        throw RecordingRefused(settings_.input.string() + " holds no violation: a run that held has nothing to shrink");
    targetKind_ = bestOutcome_.firstKind;

    const SimOptions defaults = settings_.parse({});
    for (const auto& [name, value] : recording.header().options) {
        if (kNotPlan.count(name) || value == "not given") continue;
        const auto standard = std::find_if(defaults.values.begin(), defaults.values.end(),
                                           [&name = name](const auto& entry) { return entry.first == name; });
        if (standard != defaults.values.end() && standard->second == value) continue;
        best_.options[name] = value;
    }
    for (const char* cut : {"--games", "--shots", "--kickoffs"})
        if (const std::optional<std::string> value = recording.header().Option(cut)) best_.options[cut] = *value;
    best_.kickoffs = bestOutcome_.kickoffsPlayed;
    const Plan original = best_;
    const int originalShots = bestOutcome_.shots;
    std::fprintf(out_, "Shrinking %s: %s, first broken by %s at kickoff %d\n", settings_.input.string().c_str(),
                 SizeText(original, originalShots).c_str(), targetKind_.c_str(), bestOutcome_.firstKickoff);
    std::fflush(out_);

    using Cuts = std::vector<Plan> (Shrinker::*)() const;
    const Cuts phases[] = {&Shrinker::KickoffCuts, &Shrinker::GameCuts, &Shrinker::OptionCuts, &Shrinker::ShotCuts};
    bool progress = true;
    while (progress && !Over()) {
        progress = false;
        for (const Cuts phase : phases) {
            // Each phase goes on while it finds smaller runs.
            while (!Over()) {
                const std::vector<Plan> candidates = (this->*phase)();
                std::vector<Outcome> outcomes;
                const std::optional<size_t> taken = Try(candidates, outcomes);
                if (!taken || !Smaller(candidates[*taken], outcomes[*taken].shots, best_, bestOutcome_.shots)) break;
                best_ = candidates[*taken];
                bestOutcome_ = outcomes[*taken];
                progress = true;
            }
        }
    }
    if (settings_.progress) std::fprintf(stderr, "\r%100s\r", "");
    if (failed_) {
        std::fprintf(out_, "flitpost-sim: --shrink: %s\n", failure_.c_str());
        return kExitUsageOrIo;
    }

    // The smallest failing run, as its own events file recorded it.
    {
        std::ifstream in(bestOutcome_.events, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + bestOutcome_.events.string());
        OutputFile file(settings_.output);
        file.Write(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        file.Commit();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    const char* stopped = stopSignal_() != 0 ? ", stopped" : Over() ? ", time up" : "";
    std::fprintf(out_, "Shrunk in %.1f s (%d candidates%s): %s -> %s\n", seconds, tried_, stopped,
                 SizeText(original, originalShots).c_str(), SizeText(best_, bestOutcome_.shots).c_str());
    std::fprintf(out_, "  still broken by %s at kickoff %d: %s\n", targetKind_.c_str(), bestOutcome_.firstKickoff,
                 bestOutcome_.firstWhat.c_str());
    std::string plan;
    for (const auto& [name, value] : best_.options) plan += " " + name + (value == "given" ? "" : " " + value);
    std::fprintf(out_, "  plays%s --seed %u --play-kickoffs %s\n", plan.c_str(), seed_, Joined(best_.kickoffs).c_str());
    for (const auto& [kind, count] : otherKinds_)
        std::fprintf(out_, "  not taken: %s that broke by %s instead\n", Plural(count, "candidate").c_str(), kind.c_str());
    std::fprintf(out_, "  replay with: flitpost-sim --replay %s\n", ShellWord(settings_.output.named.string()).c_str());
    if (stopSignal_() != 0) return kExitSignalBase + stopSignal_();
    return kExitBroken;
}

}  // namespace

int RunShrink(const ShrinkSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    Shrinker shrinker(settings, stopSignal, out);
    return shrinker.Run();
}

}  // namespace sim
