// The output rule (OutputRule.h), applied to each output before anything is made or played.
#include "output/OutputRule.h"

#include <sys/stat.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void Refuse(const std::string& option, const fs::path& named, const std::string& reason) {
    throw OutputRefused(option + ": cannot write " + named.string() + ": " + reason);
}

// The folder a file at `path` lives in.
fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// A new entry can be made in `folder`, and renamed there.
void CheckFolderTakesNewEntries(const std::string& option, const fs::path& named, const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) Refuse(option, named, Reason(ENOENT));
    if (!fs::is_directory(status)) Refuse(option, named, Reason(ENOTDIR));
#if !defined(_WIN32)
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        Refuse(option, named, Reason(errno) + " (its folder " + folder.string() + " takes no new file)");
#endif
}

#if !defined(_WIN32)
// The path a chain of symbolic links finally names, whether that exists or not.
fs::path FollowLinks(const std::string& option, const fs::path& named) {
    fs::path path = named;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) Refuse(option, named, error.message());
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
    Refuse(option, named, Reason(ELOOP));
}

// 1 or 2 when `status` is the file standard output or standard error is open on, else -1.
int StandardStreamOf(const struct stat& status) {
    for (int stream : {1, 2}) {
        struct stat open {};
        if (::fstat(stream, &open) == 0 && open.st_dev == status.st_dev && open.st_ino == status.st_ino)
            return stream;
    }
    return -1;
}
#endif


}  // namespace

OutputTarget PlanFile(const std::string& option, const fs::path& named) {
    if (named.empty()) throw OutputRefused(option + ": the file name is empty");
    OutputTarget target;
    target.named = named;
    target.written = named;
#if defined(_WIN32)
    std::error_code error;
    const fs::file_status status = fs::status(named, error);
    if (fs::is_directory(status)) Refuse(option, named, Reason(EISDIR));
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        target.kind = OutputKind::Stream;
        return target;
    }
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        Refuse(option, named, Reason(EACCES));
    CheckFolderTakesNewEntries(option, named, FolderOf(named));
#else
    struct stat status {};
    if (::stat(named.c_str(), &status) != 0) {
        if (errno != ENOENT) Refuse(option, named, Reason(errno));
        // Nothing there, or a link to nothing: the link's target is made.
        target.written = FollowLinks(option, named);
        CheckFolderTakesNewEntries(option, named, FolderOf(target.written));
        return target;
    }
    if (S_ISDIR(status.st_mode)) Refuse(option, named, Reason(EISDIR));
    target.standardStream = StandardStreamOf(status);
    if (target.standardStream > 0) {
        // Reopening it would truncate what the shell redirected there, and renaming over it
        // would write where the shell no longer looks.
        target.kind = OutputKind::StandardStream;
        return target;
    }
    if (!S_ISREG(status.st_mode)) {
        target.kind = OutputKind::Stream;
        return target;
    }
    target.written = FollowLinks(option, named);
    // What a shell redirect checks: as root a read-only file is writable, for others it is not.
    if (::access(target.written.c_str(), W_OK) != 0) Refuse(option, named, Reason(errno));
    CheckFolderTakesNewEntries(option, named, FolderOf(target.written));
#endif
    return target;
}

void PlanFolder(const std::string& option, const fs::path& named) {
    if (named.empty()) throw OutputRefused(option + ": the folder name is empty");
    std::error_code error;
    const fs::file_status status = fs::status(named, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) throw OutputRefused(option + " " + named.string() + " is not a folder");
#if !defined(_WIN32)
        if (::access(named.c_str(), W_OK | X_OK) != 0) Refuse(option, named, Reason(errno));
#endif
        return;
    }
    // Made with the folders missing on the way: the nearest one that exists must take it.
    fs::path existing = FolderOf(fs::absolute(named, error));
    while (!fs::exists(existing, error) && existing.has_relative_path()) existing = existing.parent_path();
    CheckFolderTakesNewEntries(option, named, existing);
}

// The absolute path with links resolved as far as it exists, without a trailing separator.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) resolved = absolute.lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
    return resolved;
}

bool InsideOrSame(const fs::path& inner, const fs::path& outer) {
    const auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

// The same file, after links: one device, one inode (on Windows, one volume and file index). A path
// that names nothing is no input's.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    const bool same = fs::equivalent(a, b, error);
    return !error && same;
}

OutputPlan PlanOutputs(const SimOptions& options, const std::vector<InputFile>& found) {
    struct Output {
        std::string option;
        fs::path path;
    };
    std::vector<Output> outputs;
    if (options.workDir) {
        if (options.workDir->empty()) throw OutputRefused("--workdir: the folder name is empty");
        outputs.push_back({"--workdir", *options.workDir});
    }
    if (options.eventsFile && !options.eventsFile->empty()) outputs.push_back({"--events", *options.eventsFile});
    if (options.picturesDir && !options.picturesDir->empty()) outputs.push_back({"--pictures", *options.picturesDir});
    if (options.junitFile && !options.junitFile->empty()) outputs.push_back({"--junit", *options.junitFile});
    if (options.failuresDir && !options.failuresDir->empty()) outputs.push_back({"--failures", *options.failuresDir});
    // Where outputs meet, first: that explains more than what each lacks on its own.
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (size_t j = i + 1; j < outputs.size(); ++j) {
            const fs::path a = Resolved(outputs[i].path);
            const fs::path b = Resolved(outputs[j].path);
            if (a == b)
                throw OutputRefused(outputs[i].option + " and " + outputs[j].option + " name the same path: " +
                                    outputs[j].path.string());
            // The work folder (first when given) holds the games' host folders and goes, or is
            // emptied, at the end.
            if (outputs[i].option == "--workdir" && InsideOrSame(b, a))
                throw OutputRefused(outputs[j].option + " " + outputs[j].path.string() + " is inside --workdir " +
                                    outputs[i].path.string() +
                                    ", which holds only the games' host folders and is cleared at the end: "
                                    "write it elsewhere");
        }
    }
    // An output over an input, next: what it would replace is what the run is about.
    std::vector<InputFile> inputs;
    const std::pair<const char*, const std::optional<fs::path>*> named[] = {
        {"--shrink", &options.shrinkFile}, {"--carry", &options.carryFile},   {"--replay", &options.replayFile},
        {"--plan", &options.planFile},     {"--plugin", &options.pluginFile}, {"--relay", &options.relayFile},
        {"--recheck", &options.recheckPath}};
    for (const auto& [option, file] : named)
        if (*file && !(*file)->empty()) inputs.push_back({std::string("the file ") + option + " reads", **file});
    inputs.insert(inputs.end(), found.begin(), found.end());
    for (const Output& output : outputs) {
        for (const InputFile& input : inputs) {
            if (!SameFile(output.path, input.path)) continue;
            // A link or another spelling of it is named as the input is, so the user sees which.
            std::error_code error;
            const bool spelledAlike = fs::absolute(output.path, error).lexically_normal() ==
                                      fs::absolute(input.path, error).lexically_normal();
            throw OutputRefused(output.option + " " + output.path.string() + " is " + input.what +
                                (spelledAlike ? "" : ", " + input.path.string()) +
                                ": an input is never written over; write it elsewhere");
        }
    }
    OutputPlan plan;
    if (options.eventsFile) plan.events = PlanFile("--events", *options.eventsFile);
    if (options.picturesDir) PlanFolder("--pictures", *options.picturesDir);
    if (options.junitFile) plan.junit = PlanFile("--junit", *options.junitFile);
    if (options.failuresDir) PlanFolder("--failures", *options.failuresDir);
    return plan;
}

void KeepStandardOutputForFiles(OutputPlan& plan) {
#if defined(_WIN32)
    // Windows names no file for a standard stream: an output there is always a file of its own.
    (void)plan;
#else
    for (std::optional<OutputTarget>* output : {&plan.events, &plan.junit}) {
        if (!*output || (*output)->kind != OutputKind::StandardStream || (*output)->standardStream != 1) continue;
        std::fflush(stdout);
        // The file keeps the stream under a descriptor of its own; standard output becomes a copy
        // of standard error. Two outputs on one path are refused, so this happens once at most.
        const int kept = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        if (kept < 0 || ::dup2(2, 1) < 0)
            throw OutputRefused("cannot give standard output to " + (*output)->named.string() + ": " + Reason(errno));
        (*output)->standardStream = kept;
    }
#endif
}

}  // namespace sim
