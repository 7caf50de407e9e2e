// The relay search of the plugin as built, loaded by the stand-in host: what it asks the host to do
// while the relay is missing, and when it connects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/TestGame.h"

namespace {

const char* const kLoopFailed =
    "NetcodeManager function (NetcodeManager::NetcodeLoadLoop) failed. NetcodePlugin is not "
    "loaded.";
const char* const kLoad = "plugin load NetcodePlugin";
const char* const kInstall = "qpm_install 166";

std::vector<std::string> RelayCommands(TestGame& game) {
    std::vector<std::string> commands;
    for (const std::string& line : game.host().console().Commands())
        if (line == kLoad || line == kInstall) commands.push_back(line);
    return commands;
}

size_t CountReadyLines(TestGame& game) {
    const std::regex ready(
        R"(\(A: [0-9]+\)   NetcodeManager has successfully detected that NetcodePlugin is loaded\. Ready to go\.)");
    return static_cast<size_t>(
        std::count_if(game.Log().begin(), game.Log().end(),
                      [&](const std::string& l) { return std::regex_match(l, ready); }));
}

enum class RelayFile { Absent, Installed, LinkLoop };

struct SearchCase {
    const char* name;
    bool offered;  // the package store holds the relay
    RelayFile file;
    bool loadedFirst;  // the relay is loaded before the plugin
    std::vector<std::string> commands;
    size_t failureLines;  // of NetcodeLoadLoop
    bool connects;
};

class RelaySearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RelaySearchTest, AsksTheHostThenConnects) {
    const SearchCase& c = GetParam();
    TestGame game{"search", c.offered ? RelayPackage::Offered : RelayPackage::NotOffered};
    game.host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
    if (c.file == RelayFile::Installed) game.InstallRelay();
    // A file-existence test on this path fails with an error other than "absent".
    if (c.file == RelayFile::LinkLoop) {
        std::error_code error;
        std::filesystem::create_symlink(game.RelayFile(), game.RelayFile(), error);
        if (error) GTEST_SKIP() << "this system cannot make symbolic links: " << error.message();
    }
    if (c.loadedFirst) {
        ASSERT_TRUE(game.LoadRelay());
    }

    ASSERT_TRUE(game.host().LoadPlugin("Flitpost"));
    if (c.loadedFirst) {
        // Connected inside onLoad: no command, no timer.
        EXPECT_EQ(CountReadyLines(game), 1u);
        EXPECT_EQ(game.host().scheduler().PendingTimers(), 0u);
    }
    game.host().AdvanceClock(60.0);

    EXPECT_EQ(RelayCommands(game), c.commands);
    EXPECT_EQ(game.CountLines(kLoopFailed), c.failureLines);
    EXPECT_EQ(CountReadyLines(game), c.connects ? 1u : 0u);
    EXPECT_EQ(game.host().plugins().IsLoaded("NetcodePlugin"), c.connects);
    EXPECT_EQ(game.host().scheduler().PendingTimers(), 0u);

    // Nothing more happens, however long the game runs.
    const size_t lines = game.Log().size();
    game.host().AdvanceClock(60.0);
    EXPECT_EQ(game.Log().size(), lines);
}

const std::vector<std::string> kNineteenInstalls(19, kInstall);

INSTANTIATE_TEST_SUITE_P(
    Search, RelaySearchTest,
    ::testing::Values(
        SearchCase{"NeverPresent", false, RelayFile::Absent, false, kNineteenInstalls, 20, false},
        // The first attempt checks before it looks, so even it logs the failure line once.
        SearchCase{"LoadedAtPluginLoad", true, RelayFile::Installed, true, {}, 1, true},
        SearchCase{"FilePresentNotLoaded", false, RelayFile::Installed, false, {kLoad}, 2, true},
        SearchCase{"FileAbsentInstalledThenLoaded",
                   true,
                   RelayFile::Absent,
                   false,
                   {kInstall, kLoad},
                   3,
                   true},
        // The failing test counts as "absent"; the installer replaces the broken link.
        SearchCase{
            "ExistenceTestFails", true, RelayFile::LinkLoop, false, {kInstall, kLoad}, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RelaySearchRefusedTest, EveryAttemptIssuesItsCommandUntilTheRelayIsListed) {
    // The file is there but loading it is refused every time (another plugin holds the name).
    TestGame game{"refused"};
    game.host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
    std::filesystem::create_directories(game.RelayFile());
    ASSERT_TRUE(game.host().LoadPlugin("Flitpost"));
    game.host().AdvanceClock(60.0);
    EXPECT_EQ(RelayCommands(game), std::vector<std::string>(19, kLoad));
}

// The attempts follow the host's clock two seconds apart: the first at load (t = 0), the k-th at
// t = 2k, each within the host tick in which it falls due, nineteen in all.
TEST(RelaySearchTimingTest, AttemptsComeEveryTwoSecondsOfHostTime) {
    TestGame game{"timing"};
    std::vector<double> attemptTimes;
    size_t commandsSeen = 0;
    const auto noteNewCommands = [&] {
        const std::vector<std::string> commands = RelayCommands(game);
        for (; commandsSeen < commands.size(); ++commandsSeen)
            attemptTimes.push_back(game.host().scheduler().Now());
    };
    ASSERT_TRUE(game.LoadFlitpost());
    noteNewCommands();
    // The tick event fires after the tick's timers ran, at the tick's time.
    game.host().hooks().Add(host::kTickEvent, host::PluginLoader::NewOwnerId(),
                            [&](const std::string&) { noteNewCommands(); });
    game.host().AdvanceClock(60.0);

    ASSERT_EQ(attemptTimes.size(), 19u);
    for (size_t k = 0; k < attemptTimes.size(); ++k) {
        const double due = 2.0 * static_cast<double>(k);
        EXPECT_GE(attemptTimes[k], due - 1e-9) << "attempt " << k;
        EXPECT_LT(attemptTimes[k], due + host::kTickSeconds) << "attempt " << k;
    }
}

// ---- A relay that lacks one of its variables
// --------------------------------------------------------

struct MissingCase {
    const char* name;
    std::vector<const char*> registered;  // the relay's variables that exist
    const char* level;
    std::string line;  // regular expression of the line logged; empty: none
};

class MissingVariableTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingVariableTest, StaysUnconnectedForGood) {
    const MissingCase& c = GetParam();
    TestGame game{"missing"};
    game.host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
    game.world().StartLocalMatch();
    // Listed as loaded under the relay's class name, with only some of its variables.
    PluginExportRecord record{};
    record.typeName = "NetcodePlugin";
    auto listed = std::make_shared<Quorvel::Plugin::LoadedPlugin>();
    listed->exportRecord = &record;
    game.host().plugins().LoadedList()->push_back(listed);
    for (const char* name : c.registered)
        game.host().cvars().Register(name, std::string(name) == "NETCODE_Log_Level" ? c.level : "",
                                     "", false, {}, {}, false, 0);
    const size_t before = game.Log().size();

    ASSERT_TRUE(game.host().LoadPlugin("Flitpost"));
    std::vector<std::string> lines(
        game.Log().begin() + static_cast<std::ptrdiff_t>(before),
        game.Log().end() - 1);  // the last is the loader's "Loaded plugin"
    // The first attempt's ready check fails before the relay is found.
    ASSERT_EQ(lines.size(), c.line.empty() ? 1u : 2u);
    EXPECT_EQ(lines[0], kLoopFailed);
    if (!c.line.empty()) {
        EXPECT_TRUE(std::regex_match(lines[1], std::regex(c.line))) << lines[1];
    }

    // Given up: no command, no timer, and every send is dropped.
    game.host().AdvanceClock(10.0);
    EXPECT_TRUE(RelayCommands(game).empty());
    EXPECT_EQ(game.host().scheduler().PendingTimers(), 0u);
    game.Set("flit_post_blue", "1");
    EXPECT_EQ(
        game.Log().back(),
        "NetcodeManager function (NetcodeManager::SendNewMessage) failed. NetcodePlugin is not "
        "loaded.");
    game.host().plugins().LoadedList()->pop_back();
}

INSTANTIATE_TEST_SUITE_P(
    Missing, MissingVariableTest,
    ::testing::Values(
        MissingCase{"LogLevel",
                    {"NETCODE_Message_In", "NETCODE_Message_Out"},
                    "1",
                    "NetcodePlugin is loaded, but could not find cvar NETCODE_Log_Level"},
        MissingCase{
            "MessageIn",
            {"NETCODE_Log_Level", "NETCODE_Message_Out"},
            "1",
            R"(\(A: [0-9]+\)   NetcodePlugin is loaded, but could not find cvar NETCODE_Message_In)"},
        MissingCase{
            "MessageOut",
            {"NETCODE_Log_Level", "NETCODE_Message_In"},
            "1",
            R"(\(A: [0-9]+\)   NetcodePlugin is loaded, but could not find cvar NETCODE_Message_Out)"},
        MissingCase{
            "BothMessagesInFirst",
            {"NETCODE_Log_Level"},
            "1",
            R"(\(A: [0-9]+\)   NetcodePlugin is loaded, but could not find cvar NETCODE_Message_In)"},
        MissingCase{"MessageInAtLevelZero", {"NETCODE_Log_Level", "NETCODE_Message_Out"}, "0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
