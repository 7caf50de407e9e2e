// Where a run finds the plugin library: the option's file, beside the program, in plugins/ beside
// it, and the build's library only while the program stands where the build wrote it. Each case
// lays out a small tree (prog/ the program's folder, bin/ where the build wrote it, lib/ where the
// build wrote the library) and names the file it must find, or the places the error must list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/PluginLookup.h"
#include "support/TempFolder.h"

namespace {

struct LookupCase {
    const char* name;
    std::vector<const char*> files;  // made, relative to the tree
    const char* programFolder;       // where the program runs from: "prog" or "bin"
    const char* given;               // --plugin, or "" for none
    const char* found;               // the file it must find, or "" when it must fail
    std::vector<const char*> looked;  // when it fails: every place the message names, in order
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class PluginLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PluginLookupTest, FindsTheFirstPlaceThatHoldsIt) {
    const LookupCase& c = GetParam();
    const TempFolder tree("lookup");
    for (const char* folder : {"prog", "bin", "lib"}) std::filesystem::create_directories(tree.path() / folder);
    for (const char* file : c.files) {
        std::filesystem::create_directories((tree.path() / file).parent_path());
        std::ofstream(tree.path() / file) << "library";
    }
    sim::LibrarySearch search{"the plugin", "--plugin", std::nullopt, tree.path() / "lib" / "Flitpost.so"};
    if (*c.given != '\0') search.given = tree.path() / std::filesystem::path(c.given).make_preferred();
    const sim::ProgramFolders program{tree.path() / c.programFolder, tree.path() / "bin"};
    if (*c.found != '\0') {
        EXPECT_EQ(sim::FindLibrary(search, program), tree.path() / std::filesystem::path(c.found).make_preferred());
        return;
    }
    try {
        const std::filesystem::path found = sim::FindLibrary(search, program);
        FAIL() << "found " << found;
    } catch (const sim::LibraryNotFound& notFound) {
        const std::string message = notFound.what();
        size_t at = 0;
        for (const char* place : c.looked) {
            const size_t next = message.find((tree.path() / std::filesystem::path(place).make_preferred()).string(), at);
            ASSERT_NE(next, std::string::npos) << place << " not named (in order) in: " << message;
            at = next;
        }
        EXPECT_EQ(message.find((tree.path() / "lib").string()), std::string::npos) << message;
        EXPECT_NE(message.find("--plugin"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PluginLookupTest,
    ::testing::Values(
        LookupCase{"BesideTheProgramFirst", {"prog/Flitpost.so", "prog/plugins/Flitpost.so", "lib/Flitpost.so"}, "prog", "",
                   "prog/Flitpost.so", {}},
        LookupCase{"ThenThePackagesPluginsFolder", {"bin/plugins/Flitpost.so", "lib/Flitpost.so"}, "bin", "",
                   "bin/plugins/Flitpost.so", {}},
        LookupCase{"TheBuildsWhileTheProgramStandsWhereTheBuildWroteIt", {"lib/Flitpost.so"}, "bin", "", "lib/Flitpost.so",
                   {}},
        LookupCase{"NeverTheBuildsFromAnInstalledCopy", {"lib/Flitpost.so"}, "prog", "", "",
                   {"prog/Flitpost.so", "prog/plugins/Flitpost.so"}},
        LookupCase{"TheOptionsFileWins", {"prog/Flitpost.so", "mine/Flitpost.so"}, "prog", "mine/Flitpost.so",
                   "mine/Flitpost.so", {}},
        LookupCase{"TheOptionsFileMissingIsNoFallBack", {"prog/Flitpost.so"}, "prog", "mine/Flitpost.so", "",
                   {"mine/Flitpost.so"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
