// A replay's command line: what is given now, on top of the recorded run's plan.
#include "cli/ReplayOptions.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/LibraryPreflight.h"
#include "cli/OptionParser.h"
#include "common/ExitStatus.h"
#include "record/RecordedRun.h"
#include "run/RunPlan.h"

namespace sim {

namespace {

// What only changes what is shown or written, and the plugin judged.
const char* const kTakenByReplay[] = {"--window",      "--pictures", "--picture-kickoffs", "--animate",
                                      "--events",      "--console",  "--quiet",            "--no-progress",
                                      "--plugin",      "--relay",    "--run-timeout"};

std::string LongName(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// Why the library a recording names (`option` "--plugin" or "--relay") cannot be judged again here.
std::optional<std::string> RecordedLibraryProblem(const std::string& option, const std::string& recorded) {
    const std::filesystem::path file = std::filesystem::u8path(recorded);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::string("is not there");
    return LibraryProblem(option == "--plugin" ? LibraryPart::Plugin : LibraryPart::Relay, file);
}

std::optional<int> Parse(const std::vector<std::string>& arguments, SimOptions& options) {
    std::vector<char*> argv;
    std::vector<std::string> storage = arguments;
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ParseOptions(static_cast<int>(storage.size()), argv.data(), options);
}

}  // namespace

std::string TakenByReplayList() {
    std::string text;
    const size_t count = std::size(kTakenByReplay);
    for (size_t i = 0; i < count; ++i) {
        text += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + kTakenByReplay[i];
        if (std::string(kTakenByReplay[i]) == "--window") text += " (to watch it)";
    }
    return text;
}

bool TakenByReplay(const std::string& name) {
    return std::find_if(std::begin(kTakenByReplay), std::end(kTakenByReplay),
                        [&name](const char* listed) { return name == listed; }) != std::end(kTakenByReplay);
}

std::optional<int> ParseReplayOptions(int argc, char** argv, std::filesystem::path file, SimOptions& options) {
    RecordedHeader header;
    try {
        header = ReadRecordedHeader(file);
    } catch (const RecordingRefused& refused) {
        std::fprintf(stderr, "flitpost-sim: --replay: %s\n", refused.what());
        return kExitUsageOrIo;
    }

    // What is given now, --replay and its file left out.
    std::vector<std::string> arguments{"flitpost-sim"};
    std::vector<std::string> namesNow;
    // The recorded libraries are judged again unless others are named now.
    std::vector<std::pair<std::string, bool>> libraries{{"--plugin", false}, {"--relay", false}};
    bool limitNow = false;
    bool watchInWindow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--replay") {
            ++i;
            continue;
        }
        if (LongName(argument) == "--replay") continue;
        // Watching a replay in the window changes nothing of what it plays (the window itself
        // refuses --kickoffs, which the plan sets): it is set after the parse.
        if (argument == "--window") {
            watchInWindow = true;
            continue;
        }
        for (auto& [name, now] : libraries) now = now || LongName(argument) == name;
        limitNow = limitNow || LongName(argument) == "--run-timeout";
        if (argument.rfind("--", 0) == 0) namesNow.push_back(LongName(argument));
        arguments.push_back(argument);
    }
    // A recorded library that is not there, or does not load here (a run recorded on another
    // platform names that platform's), gives way to the one found without the option.
    std::vector<std::string> givenWay;
    for (const auto& [name, now] : libraries) {
        const std::optional<std::string> recorded = header.Option(name);
        if (now || !recorded || recorded->empty()) continue;
        if (const std::optional<std::string> problem = RecordedLibraryProblem(name, *recorded)) {
            std::fprintf(stderr, "flitpost-sim: the recorded %s %s %s; the replay uses the %s found without %s\n",
                         name.c_str(), recorded->c_str(), problem->c_str(),
                         name == "--plugin" ? "plugin" : "relay plugin", name.c_str());
            givenWay.push_back(name);
            continue;
        }
        arguments.insert(arguments.end(), {name, *recorded});
    }
    // So is its time limit: a run that hung stops where it did. A recording without a number there
    // (the default's words) leaves the replay the default of its plan, as the recorded run had; so
    // does one that stopped at its limit at a point of its own, where the replay is stopped instead.
    const std::optional<std::string> recordedLimit = header.Option("--run-timeout");
    if (!limitNow && recordedLimit && !recordedLimit->empty() && !ReadRecordedStop(file) &&
        recordedLimit->find_first_not_of("0123456789.e+-") == std::string::npos)
        arguments.insert(arguments.end(), {"--run-timeout", *recordedLimit});
    SimOptions replayed;
    if (const auto status = Parse(arguments, replayed)) return status;

    // What is played is the recorded plan, whatever the recorded options said.
    options = std::move(replayed);
    UsePlan(header.plan, options);
    options.replayFile = file;
    options.window = watchInWindow;
    // The header says what the recorded run was given, and what is given now on top.
    std::vector<std::pair<std::string, std::string>> values = header.options;
    for (const auto& [name, value] : options.values) {
        const auto recorded = std::find_if(values.begin(), values.end(),
                                           [&name = name](const auto& entry) { return entry.first == name; });
        const bool now = std::find(namesNow.begin(), namesNow.end(), name) != namesNow.end() ||
                         std::find(givenWay.begin(), givenWay.end(), name) != givenWay.end();
        if (recorded == values.end()) values.emplace_back(name, value);
        else if (now) recorded->second = value;
    }
    for (auto& [name, value] : values) {
        if (name == "--replay") value = file.string();
        if (name == "--window") value = watchInWindow ? "given" : "not given";
    }
    options.values = std::move(values);
    return std::nullopt;
}

}  // namespace sim
