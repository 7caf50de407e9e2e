// Loading, refusing and unloading plugin libraries, and each game's own copy of a library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/PluginLibrary.h"
#include "support/TestGame.h"

namespace {

size_t CountProbeLines(const std::vector<std::string>& lines, size_t from) {
    return static_cast<size_t>(std::count_if(lines.begin() + static_cast<long>(from), lines.end(),
                                             [](const std::string& line) {
                                                 return line.rfind("probe ", 0) == 0;
                                             }));
}

struct RefusedCase {
    const char* name;
    const char* library;     // installed as plugins/<pluginName>.dll, or nullptr for no file
    const char* pluginName;
    const char* reason;      // part of the console line
};

class RefusedLibraryTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLibraryTest, IsRefusedWithAClearLineAndNothingHalfLoaded) {
    const RefusedCase& c = GetParam();
    TestGame game("refused");
    if (c.library != nullptr) game.host().InstallPluginFile(c.library, c.pluginName);
    const size_t cvarsBefore = game.host().cvars().All().size();

    EXPECT_FALSE(game.host().LoadPlugin(c.pluginName));
    const std::string& line = game.Log().back();
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_FALSE(game.host().plugins().IsLoaded(c.pluginName));
    EXPECT_TRUE(game.host().plugins().LoadedList()->empty());
    EXPECT_EQ(game.host().cvars().All().size(), cvarsBefore);

    // The host keeps running and still loads a good plugin.
    EXPECT_TRUE(game.LoadFlitpost());
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, RefusedLibraryTest,
    ::testing::Values(
        RefusedCase{"NoRecord", PROBE_NO_RECORD_PATH, "Probe", "no \"exports\" registration record"},
        RefusedCase{"OtherRevision", PROBE_OLD_REVISION_PATH, "Probe", "interface revision 94"},
        RefusedCase{"NoFile", nullptr, "Missing", "no file"},
        RefusedCase{"PathInName", nullptr, "../Flitpost", "is not a plugin name"},
        RefusedCase{"BackslashPathInName", nullptr, "..\\Flitpost", "is not a plugin name"},
        RefusedCase{"DriveInName", nullptr, "C:Flitpost", "is not a plugin name"}),
    [](const auto& info) { return std::string(info.param.name); });

// On Windows another case of the name opens the same file and so the same module: it must not get a
// second slot sharing the first one's plugin object. The rule is the same on every platform.
TEST(PluginLoadingTest, TheNameInAnotherCaseIsAlreadyLoaded) {
    TestGame game("case");
    ASSERT_TRUE(game.LoadFlitpost());
    EXPECT_FALSE(game.host().LoadPlugin("FLITPOST"));
    EXPECT_EQ(game.Log().back(), "plugin load FLITPOST: already loaded");
    EXPECT_EQ(game.host().plugins().LoadedList()->size(), 1u);
    EXPECT_TRUE(game.host().plugins().IsLoaded("flitpost"));
}

// A control character in a name must not change which file is opened: a NUL would cut the path
// short at plugins/Flitpost, and the file of an installed plugin lies right there.
struct ControlNameCase {
    const char* name;
    std::string pluginName;
    const char* shown;  // how the refusal line shows the name
};

class ControlCharacterNameTest : public ::testing::TestWithParam<ControlNameCase> {};

TEST_P(ControlCharacterNameTest, IsRefusedThroughTheConsole) {
    const ControlNameCase& c = GetParam();
    TestGame game("control-name");
    game.host().InstallPluginFile(kFlitpostModule, "Flitpost");
    std::filesystem::copy_file(kFlitpostModule, game.host().PluginsFolder() / "Flitpost");

    game.host().console().Execute("plugin load " + c.pluginName);
    EXPECT_TRUE(game.host().plugins().LoadedList()->empty());
    EXPECT_EQ(game.Log().back(),
              std::string("plugin load failed: \"") + c.shown + "\" is not a plugin name");
}

INSTANTIATE_TEST_SUITE_P(Names, ControlCharacterNameTest,
                         ::testing::Values(ControlNameCase{"Nul", std::string("Flitpost\0x", 10), "Flitpost\\x00x"},
                                           ControlNameCase{"NulAtTheEnd", std::string("Flitpost\0", 9), "Flitpost\\x00"},
                                           ControlNameCase{"Escape", "Flit\x1bpost", "Flit\\x1Bpost"},
                                           ControlNameCase{"Delete", "Flitpost\x7f", "Flitpost\\x7F"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PluginLoadingTest, LoadedPluginIsListedWithItsRecordAndSettingsPage) {
    TestGame game("listed");
    ASSERT_TRUE(game.LoadFlitpost());
    auto* list = game.host().plugins().LoadedList();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_STREQ(list->front()->exportRecord->typeName, "Flitpost");
    ASSERT_NE(game.host().plugins().SettingsWindow("Flitpost"), nullptr);
    EXPECT_EQ(game.host().plugins().SettingsWindow("Flitpost")->GetPluginTitle(), "Flit Post");
    EXPECT_FALSE(game.host().LoadPlugin("Flitpost")) << "a second load of a loaded plugin";
    EXPECT_EQ(list->size(), 1u);
}

TEST(PluginLoadingTest, UnloadStopsEveryCallbackThePluginRegistered) {
    TestGame game("unload");
    game.host().InstallPluginFile(PROBE_MODULE_PATH, "Probe");
    ASSERT_TRUE(game.host().LoadPlugin("Probe"));
    game.host().Tick();
    game.host().FireEvent("probe event");
    game.Set("probe_loads", "5");
    ASSERT_EQ(CountProbeLines(game.Log(), 0), 3u) << "deferred, hook and listener ran while loaded";

    // Queue more, then unload before any of it is due.
    game.Set("probe_loads", "6");
    ASSERT_TRUE(game.host().UnloadPlugin("Probe"));
    const size_t after = game.Log().size();

    game.host().FireEvent("probe event");
    game.Set("probe_loads", "7");
    game.host().AdvanceClock(3.0);
    EXPECT_EQ(CountProbeLines(game.Log(), after), 0u);
    EXPECT_EQ(game.host().DrawableCount(), 0u);
    EXPECT_EQ(game.host().scheduler().PendingTimers(), 0u);
    EXPECT_TRUE(game.host().plugins().LoadedList()->empty());
}

TEST(PluginLoadingTest, UnloadRequestedFromInsideACallbackWaitsForTheTickToEnd) {
    TestGame game("self-unload");
    game.host().InstallPluginFile(PROBE_MODULE_PATH, "Probe");
    ASSERT_TRUE(game.host().LoadPlugin("Probe"));
    auto service = game.host().MakeGameWrapper(host::PluginLoader::NewOwnerId());
    service->HookEventPost("probe event", [&](const std::string&) {
        game.host().console().Execute("plugin unload Probe");
        EXPECT_TRUE(game.host().plugins().IsLoaded("Probe")) << "still running its own hook";
    });
    game.host().FireEvent("probe event");
    EXPECT_FALSE(game.host().plugins().IsLoaded("Probe"));
}

TEST(PluginLoadingTest, EachGameLoadsItsOwnCopyWithItsOwnModuleState) {
    TestGame first("copy-a");
    TestGame second("copy-b");
    for (TestGame* game : {&first, &second}) {
        game->host().InstallPluginFile(PROBE_MODULE_PATH, "Probe");
        ASSERT_TRUE(game->host().LoadPlugin("Probe"));
    }
    // The probe counts its loads in a module variable: a shared copy would count to 2.
    EXPECT_EQ(first.Var("probe_loads")->defaultValue(), "1");
    EXPECT_EQ(second.Var("probe_loads")->defaultValue(), "1");

    // The same with the plugin: a change in one game leaves the other game's module alone.
    ASSERT_TRUE(first.LoadFlitpost());
    ASSERT_TRUE(second.LoadFlitpost());
    first.Set("flit_post_back", "5100");
    for (TestGame* game : {&first, &second}) {
        auto& loader = game->host().plugins();
        const std::uint64_t owner = loader.OwnerOf("Flitpost");
        auto* reference = loader.Library("Flitpost")->Create();
        (*reference)->hostCvars = game->host().MakeCvarManager(owner);
        (*reference)->hostGame = game->host().MakeGameWrapper(owner);
        (*reference)->onLoad();
    }
    EXPECT_EQ(first.Var("flit_post_back")->defaultValue(), "5100");
    EXPECT_EQ(second.Var("flit_post_back")->defaultValue(), "5015");
}

}  // namespace
