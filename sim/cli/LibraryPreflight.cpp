// The libraries a run hands the host, opened once before the first kickoff (LibraryPreflight.h).
#include "cli/LibraryPreflight.h"

#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include "host/platform/PluginLibrary.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

// The class the plugin's relay search looks for among the loaded plugins' records
// (netcode/NetcodeManager.cpp).
constexpr const char* kRelayClassName = "NetcodePlugin";

// A file as it was when it passed: the same path with another size or time is looked at again.
using Passed = std::tuple<int, std::string, std::uintmax_t, fs::file_time_type::rep>;

std::optional<Passed> Identity(LibraryPart part, const fs::path& file) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(file, error), error);
    if (error) return std::nullopt;
    const std::uintmax_t size = fs::file_size(canonical, error);
    if (error) return std::nullopt;
    const fs::file_time_type written = fs::last_write_time(canonical, error);
    if (error) return std::nullopt;
    return Passed{static_cast<int>(part), canonical.string(), size, written.time_since_epoch().count()};
}

// Fields and entries of what the runs are told: characters no Windows file name holds.
constexpr char kField = '|';
constexpr char kEntry = '*';

std::string Told(const std::set<Passed>& passed) {
    std::string text;
    for (const auto& [part, path, size, written] : passed)
        text += std::to_string(part) + kField + path + kField + std::to_string(size) + kField +
                std::to_string(written) + kEntry;
    return text;
}

std::set<Passed> Heard(const std::string& text) {
    std::set<Passed> passed;
    for (size_t at = 0, end; (end = text.find(kEntry, at)) != std::string::npos; at = end + 1) {
        const std::string entry = text.substr(at, end - at);
        const size_t a = entry.find(kField), b = entry.find(kField, a + 1), c = entry.find(kField, b + 1);
        if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
        try {
            passed.emplace(std::stoi(entry.substr(0, a)), entry.substr(a + 1, b - a - 1),
                           std::stoull(entry.substr(b + 1, c - b - 1)), std::stoll(entry.substr(c + 1)));
        } catch (const std::exception&) {
            // Not written by a parent of this program: nothing is taken from it.
        }
    }
    return passed;
}

// Process-wide: a forked copy that plays a search's runs knows what its parent looked at, and a run
// in a process of its own is told.
std::set<Passed>& PassedLibraries() {
    static std::set<Passed> passed = Heard(preflight::ToldByParent());
    return passed;
}

// Closes what the system's loader opened, whatever the checks found.
class OpenedLibrary {
public:
    explicit OpenedLibrary(void* handle) : handle_(handle) {}
    ~OpenedLibrary() {
        if (handle_ != nullptr) preflight::CloseLibrary(handle_);
    }
    OpenedLibrary(const OpenedLibrary&) = delete;
    OpenedLibrary& operator=(const OpenedLibrary&) = delete;
    void* handle() const { return handle_; }

private:
    void* handle_;
};

std::optional<std::string> Examine(LibraryPart part, const fs::path& named) {
    // By full path, as the host opens its copies: a bare name would send dlopen along the
    // system's library path instead of to the file.
    std::error_code error;
    const fs::path file = fs::absolute(named, error).lexically_normal();
    std::string reason;
    const OpenedLibrary opened(preflight::OpenLibrary(file, reason));
    if (opened.handle() == nullptr) return "does not load: " + reason;
    if (preflight::FindSymbol(opened.handle(), "exports", reason) == nullptr)
        return "is no plugin library: it exports no registration record (" + reason + ")";
    // The host's own checks of the record, on the module already open: the same rule, word for word.
    std::string className;
    try {
        const host::PluginLibrary library(file);
        className = library.record().typeName;
    } catch (const std::exception& refused) {
        return std::string("is no plugin library the host loads: ") + refused.what();
    }
    if (part == LibraryPart::Relay && className != kRelayClassName)
        return "is not the relay plugin: its registration record names the class " + className +
               ", and the plugin's relay search looks for " + kRelayClassName;
    if (part == LibraryPart::Plugin && className == kRelayClassName)
        return std::string("is the relay plugin, not the plugin: its registration record names the class ") +
               kRelayClassName;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LibraryProblem(LibraryPart part, const fs::path& file) {
    const std::optional<Passed> identity = Identity(part, file);
    if (identity && PassedLibraries().count(*identity) > 0) return std::nullopt;
    std::optional<std::string> problem = Examine(part, file);
    if (!problem && identity && PassedLibraries().insert(*identity).second) preflight::TellRuns(Told(PassedLibraries()));
    return problem;
}

std::optional<std::string> RefusedLibrary(const PluginFiles& plugins, const SimOptions& options) {
    struct Library {
        LibraryPart part;
        const fs::path& file;
        bool named;
        const char* option;
        const char* what;
    };
    const Library libraries[] = {
        {LibraryPart::Plugin, plugins.flitpost, options.pluginFile.has_value(), "--plugin", "the plugin"},
        {LibraryPart::Relay, plugins.relay, options.relayFile.has_value(), "--relay", "the relay plugin"}};
    for (const Library& library : libraries)
        if (const std::optional<std::string> problem = LibraryProblem(library.part, library.file))
            return std::string(library.named ? library.option : library.what) + " " + library.file.string() + " " +
                   *problem;
    return std::nullopt;
}

}  // namespace sim
