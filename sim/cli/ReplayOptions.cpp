// Rebuilds a recorded run's command line from its header and parses it as the recorded run did.
#include "cli/ReplayOptions.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "cli/OptionParser.h"
#include "options/ExitStatus.h"
#include "record/RecordedRun.h"

namespace sim {

namespace {

// What only changes what is shown or written, and the plugin judged.
const char* const kTakenByReplay[] = {"--window", "--pictures",    "--picture-kickoffs", "--animate",
                                      "--events", "--console",     "--log-level",        "--quiet",
                                      "--no-progress", "--plugin"};
// Recorded, but not part of what was played: where the host folders went, the replay itself when a
// replay's own events file is replayed, and a carried recording, whose contents are in the replayed
// file itself.
const char* const kNotPlayed[] = {"--workdir", "--keep-workdir", "--replay", "--carry"};

bool Listed(const std::string& name, const char* const* begin, const char* const* end) {
    return std::find_if(begin, end, [&name](const char* listed) { return name == listed; }) != end;
}

std::string LongName(const std::string& argument) { return argument.substr(0, argument.find('=')); }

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
    return Listed(name, std::begin(kTakenByReplay), std::end(kTakenByReplay));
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
    std::vector<std::string> givenNow;
    std::vector<std::string> namesNow;
    bool watchInWindow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--replay") {
            ++i;
            continue;
        }
        if (LongName(argument) == "--replay") continue;
        // Watching a replay in the window changes nothing of what it plays, whatever the recorded
        // run's options (the window itself refuses --kickoffs): it is set after the parse.
        if (argument == "--window") {
            watchInWindow = true;
            continue;
        }
        givenNow.push_back(argument);
        if (argument.rfind("--", 0) == 0) namesNow.push_back(LongName(argument));
    }

    // Options left at their defaults are not repeated, so that an option the recorded run could not
    // be given (--kickoffs with --window) is not given now either.
    SimOptions defaults;
    if (const auto status = Parse({"flitpost-sim"}, defaults)) return status;
    std::vector<std::string> arguments{"flitpost-sim"};
    for (const auto& [name, value] : header.options) {
        const bool givenNowToo = std::find(namesNow.begin(), namesNow.end(), name) != namesNow.end();
        // What is shown or written is the replay's own; the recorded plugin is judged again unless
        // another is named.
        if (TakenByReplay(name) && (name != "--plugin" || givenNowToo)) continue;
        if (Listed(name, std::begin(kNotPlayed), std::end(kNotPlayed))) continue;
        const auto standard = std::find_if(defaults.values.begin(), defaults.values.end(),
                                           [&name = name](const auto& entry) { return entry.first == name; });
        if (standard == defaults.values.end()) {
            std::fprintf(stderr, "flitpost-sim: --replay: %s line 1: the recorded option %s is not one of this "
                                 "program's\n", file.string().c_str(), name.c_str());
            return kExitUsageOrIo;
        }
        if (value == standard->second || value == "not given") continue;
        arguments.push_back(name);
        if (value != "given") arguments.push_back(value);
    }
    arguments.insert(arguments.end(), givenNow.begin(), givenNow.end());
    SimOptions replayed;
    if (const auto status = Parse(arguments, replayed)) return status;

    options = std::move(replayed);
    options.replayFile = file;
    options.window = watchInWindow;
    for (auto& [name, value] : options.values) {
        if (name == "--replay") value = file.string();
        if (name == "--window" && watchInWindow) value = "given";
    }
    return std::nullopt;
}

}  // namespace sim
