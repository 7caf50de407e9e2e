// The libraries' preflight on this platform's own loader (dlopen, LoadLibraryW): each library the
// build has taken as the part it is and refused as the part it is not; a library without a
// registration record, one of another interface revision and a file that is no library refused,
// each with the system's words; and a library that passed, replaced by another file on its path,
// looked at again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "cli/LibraryPreflight.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using sim::LibraryPart;

#if defined(_WIN32)
const std::string kOpens = "LoadLibraryW: ";
const std::string kLooksUp = "GetProcAddress exports: ";
#else
const std::string kOpens = "dlopen: ";
const std::string kLooksUp = "dlsym: ";
#endif

const char kNotALibrary[] = "{not a library}";  // a text file the case makes

struct PreflightCase {
    const char* name;
    const char* file;
    LibraryPart part;
    std::string says;  // the problem's words from the start, or "" when the library is fit
};
void PrintTo(const PreflightCase& c, std::ostream* os) { *os << c.name; }

class LibraryPreflightTest : public ::testing::TestWithParam<PreflightCase> {};

TEST_P(LibraryPreflightTest, TakesWhatTheHostLoadsAsThatPart) {
    const PreflightCase& c = GetParam();
    const TempFolder folder("preflight");
    fs::path file = fs::u8path(c.file);
    if (c.file == std::string(kNotALibrary)) {
        file = folder.path() / "notes.so";
        std::ofstream out(file, std::ios::binary);
        for (int line = 0; line < 40; ++line) out << "These are my notes, line " << line << ".\n";
    }
    const std::optional<std::string> problem = sim::LibraryProblem(c.part, file);
    if (c.says.empty()) {
        EXPECT_FALSE(problem) << *problem;
        return;
    }
    ASSERT_TRUE(problem) << file;
    EXPECT_EQ(problem->rfind(c.says, 0), 0u) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line: " << *problem;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryPreflightTest,
    ::testing::Values(
        PreflightCase{"PluginAsPlugin", FLITPOST_MODULE_PATH, LibraryPart::Plugin, ""},
        PreflightCase{"RelayAsRelay", NETCODE_MODULE_PATH, LibraryPart::Relay, ""},
        PreflightCase{"RelayAsPlugin", NETCODE_MODULE_PATH, LibraryPart::Plugin,
                      "is the relay plugin, not the plugin: its registration record names the class NetcodePlugin"},
        PreflightCase{"PluginAsRelay", FLITPOST_MODULE_PATH, LibraryPart::Relay,
                      "is not the relay plugin: its registration record names the class Flitpost, and the plugin's "
                      "relay search looks for NetcodePlugin"},
        PreflightCase{"HostLibraryAsPlugin", PLUGINSDK_PATH, LibraryPart::Plugin,
                      "is no plugin library: it exports no registration record (" + kLooksUp},
        PreflightCase{"NoRecordAsRelay", PROBE_NO_RECORD_PATH, LibraryPart::Relay,
                      "is no plugin library: it exports no registration record (" + kLooksUp},
        PreflightCase{"OldRevisionAsPlugin", PROBE_OLD_REVISION_PATH, LibraryPart::Plugin,
                      "is no plugin library the host loads: interface revision 94 is not the host's 95"},
        PreflightCase{"TextAsPlugin", kNotALibrary, LibraryPart::Plugin, "does not load: " + kOpens},
        PreflightCase{"TextAsRelay", kNotALibrary, LibraryPart::Relay, "does not load: " + kOpens}),
    [](const auto& info) { return std::string(info.param.name); });

// A library is remembered as it passed: another file put on its path is looked at again.
TEST(LibraryPreflightMemoryTest, AnotherFileOnAPathThatPassedIsLookedAtAgain) {
    const TempFolder folder("preflight-again");
    const fs::path file = folder.path() / "Flitpost.so";
    fs::copy_file(FLITPOST_MODULE_PATH, file);
    ASSERT_FALSE(sim::LibraryProblem(LibraryPart::Plugin, file));
    // Removed first, not written over: the passed library may still be mapped into this process.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << "no longer a library\n";
    const std::optional<std::string> problem = sim::LibraryProblem(LibraryPart::Plugin, file);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind("does not load: " + kOpens, 0), 0u) << *problem;
}

}  // namespace
