// The plugin library's registration record and the lifetime of its one plugin object, through the
// library opened as the host opens it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/platform/PluginLibrary.h"
#include "support/TempFolder.h"
#include "support/TestGame.h"
#include "support/WritableMemory.h"

namespace {

using PluginReference = std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>;

template <typename T>
T ReadAt(const void* record, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// The library stays open for the whole test; the host is declared after it so that it goes first,
// taking with it every callable the plugin handed over while the plugin's code is still mapped.
class PluginEntryTest : public ::testing::Test {
protected:
    host::PluginLibrary library{kFlitpostModule};
    TempFolder folder{"entry"};
    host::Host game{{folder.path(), "entry"}};

    void TearDown() override {
        library.Destroy();
    }
};

TEST_F(PluginEntryTest, RecordHoldsEachFieldAtItsOffset) {
    const void* record = &library.record();
    EXPECT_EQ(ReadAt<std::int32_t>(record, 0), 95);
    EXPECT_EQ(ReadAt<std::uint32_t>(record, 4), 0u);
    const char* source = ReadAt<const char*>(record, 8);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(std::string(source).find(".cpp"), std::string::npos) << source;
    EXPECT_STREQ(ReadAt<const char*>(record, 16), "Flitpost");
    EXPECT_STREQ(ReadAt<const char*>(record, 24), "Flit Post");
    EXPECT_STREQ(ReadAt<const char*>(record, 32), "1.0.0.53");
    EXPECT_EQ(ReadAt<std::int32_t>(record, 40), 1);
    EXPECT_EQ(ReadAt<std::uint32_t>(record, 44), 0u);
    EXPECT_EQ(ReadAt<void*>(record, 48), library.Symbol("getPlugin"));
    EXPECT_EQ(ReadAt<void*>(record, 56), library.Symbol("deleteMe"));
}

// Filled while compiling, the record sits in pages the loader leaves read-only; one filled by code
// at load time would sit in writable data, where anything could change it afterwards.
TEST_F(PluginEntryTest, RecordLiesInReadOnlyMemory) {
    EXPECT_FALSE(IsWritableMemory(&library.record()));
    // The check itself: the module's plugin reference is written by getPlugin.
    EXPECT_TRUE(IsWritableMemory(library.record().createFn()));
}

TEST_F(PluginEntryTest, OnlyTheEntryPointsAndPluginBasesAreExported) {
    EXPECT_NE(library.Symbol("exports"), nullptr);
    EXPECT_NE(library.Symbol("getPlugin"), nullptr);
    EXPECT_NE(library.Symbol("deleteMe"), nullptr);
    // The host plugin base travels with the library, members and virtual table, on every platform
    // (the compilers of both name them alike).
    for (const char* member :
         {"_ZN7Quorvel6Plugin13QuorvelPluginC1Ev", "_ZN7Quorvel6Plugin13QuorvelPluginC2Ev",
          "_ZN7Quorvel6Plugin13QuorvelPluginC1ERKS1_", "_ZN7Quorvel6Plugin13QuorvelPluginC2ERKS1_",
          "_ZN7Quorvel6Plugin13QuorvelPluginC1EOS1_", "_ZN7Quorvel6Plugin13QuorvelPluginC2EOS1_",
          "_ZN7Quorvel6Plugin13QuorvelPluginaSERKS1_", "_ZN7Quorvel6Plugin13QuorvelPluginaSEOS1_",
          "_ZN7Quorvel6Plugin13QuorvelPluginD1Ev", "_ZN7Quorvel6Plugin13QuorvelPluginD2Ev",
          "_ZN7Quorvel6Plugin13QuorvelPlugin6onLoadEv", "_ZN7Quorvel6Plugin13QuorvelPlugin8onUnloadEv",
          "_ZTVN7Quorvel6Plugin13QuorvelPluginE"})
        EXPECT_NE(library.Symbol(member), nullptr) << member;
    // The plugin's own copy of Dear ImGui and its internals stay inside the library.
    EXPECT_EQ(library.Symbol("GImGui"), nullptr);
    EXPECT_EQ(library.Symbol("_ZN5ImGui8CheckboxEPKcPb"), nullptr);
    EXPECT_EQ(library.Symbol("_ZN8Flitpost6onLoadEv"), nullptr);
}

TEST_F(PluginEntryTest, GetPluginHandsOutOneReferenceToOneObject) {
    PluginReference* first = library.Create();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(*first);
    Quorvel::Plugin::QuorvelPlugin* object = first->get();
    EXPECT_EQ(library.Create(), first);
    EXPECT_EQ(first->get(), object);
    EXPECT_FALSE((*first)->hostCvars);
    EXPECT_FALSE((*first)->hostGame);
    EXPECT_NE(dynamic_cast<Quorvel::Plugin::PluginSettingsWindow*>(object), nullptr);
}

TEST_F(PluginEntryTest, DeleteMeWithoutAnObjectDoesNothing) {
    library.Destroy();
    library.Destroy();
    EXPECT_TRUE(*library.Create());
}

TEST_F(PluginEntryTest, DeleteMeDropsTheModuleReferenceButAnotherHolderKeepsTheObject) {
    PluginReference* reference = library.Create();
    PluginReference hostCopy = *reference;
    std::weak_ptr<Quorvel::Plugin::QuorvelPlugin> watch = hostCopy;
    library.Destroy();
    EXPECT_FALSE(*reference);
    EXPECT_FALSE(watch.expired());
    hostCopy.reset();
    EXPECT_TRUE(watch.expired());

    std::weak_ptr<Quorvel::Plugin::QuorvelPlugin> sole = *library.Create();
    library.Destroy();
    EXPECT_TRUE(sole.expired()) << "with no other holder deleteMe destroys the object";
}

TEST_F(PluginEntryTest, NewObjectAfterDeleteMeFindsModuleVariablesAsTheyWere) {
    const std::uint64_t owner = host::PluginLoader::NewOwnerId();
    PluginReference* reference = library.Create();
    (*reference)->hostCvars = game.MakeCvarManager(owner);
    (*reference)->hostGame = game.MakeGameWrapper(owner);
    (*reference)->onLoad();
    game.console().Execute("flit_post_back 5100");
    game.console().Execute("flit_post_num_slices -3");
    library.Destroy();

    PluginReference* again = library.Create();
    EXPECT_FALSE((*again)->hostCvars) << "a new object starts with empty references";
    (*again)->hostCvars = game.MakeCvarManager(owner);
    (*again)->hostGame = game.MakeGameWrapper(owner);
    (*again)->onLoad();
    EXPECT_EQ(game.cvars().Find("flit_post_back")->defaultValue(), "5100");
    EXPECT_EQ(game.cvars().Find("flit_post_num_slices")->defaultValue(), "-3");
    EXPECT_EQ(game.cvars().Find("flit_post_line_width")->defaultValue(), "4");
}

}  // namespace
