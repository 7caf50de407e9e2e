#pragma once
// The one rule for everything the simulator writes, decided before the first kickoff:
//  - an empty name, a missing or unwritable folder, a read-only file (refused as a shell redirect
//    refuses it), a folder given as a file, two outputs on one path, or an output inside a
//    --workdir the simulator will remove are refused at once, with the option and the reason;
//  - so is an output that is the very file one of the run's inputs is (--shrink, --carry, --replay,
//    --plan, --plugin, --relay, the libraries found without those two), after links, as the same
//    device and inode: an input is never written over, however its path is spelled;
//  - a regular file (new or existing) is written beside itself and renamed into place at the end;
//  - a symbolic link is followed: its final target is what gets replaced, the link stays;
//  - a FIFO, a character device or the process's own standard output or error is streamed to
//    directly, without a rename.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/SimOptions.h"

namespace sim {

// An output the simulator refuses, with the line that says why.
struct OutputRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class OutputKind {
    ReplacedFile,    // written beside `written` and renamed over it at the end (made if missing)
    Stream,          // a FIFO or device, opened and written in place
    StandardStream,  // the same file as standard output or error: written through that stream
};

struct OutputTarget {
    std::filesystem::path named;    // as the user gave it: what messages name
    std::filesystem::path written;  // the file written: a link's final target
    OutputKind kind = OutputKind::ReplacedFile;
    int standardStream = -1;  // with StandardStream: 1 or 2
};

// What a run will write, checked.
struct OutputPlan {
    std::optional<OutputTarget> events;
    std::optional<OutputTarget> junit;
};

// The rule for one file (`option` names it in messages) and for a folder that files go into.
// Throw OutputRefused.
OutputTarget PlanFile(const std::string& option, const std::filesystem::path& named);
void PlanFolder(const std::string& option, const std::filesystem::path& named);

// A file a run reads, by what messages call it ("the plugin's library").
struct InputFile {
    std::string what;
    std::filesystem::path path;
};

// Applies the rule to every output of `options` (events file, pictures folder, work folder, JUnit
// report, the folder failing runs are kept in), against the inputs `options` name and `found`
// (the inputs no option names, such as the libraries found beside the program).
// Throws OutputRefused.
OutputPlan PlanOutputs(const SimOptions& options, const std::vector<InputFile>& found = {});

// An output on the process's own standard output (--events /dev/stdout, --junit /dev/stdout) keeps
// that stream to itself: from here on everything else the program prints there (the report, its
// progress, the replay command) goes to standard error, so that a reader of the stream, `jq` say,
// gets that file and nothing else. Call once the outputs are planned and before anything prints.
// Throws OutputRefused when the streams cannot be rearranged (the system's reason).
void KeepStandardOutputForFiles(OutputPlan& plan);

}  // namespace sim
