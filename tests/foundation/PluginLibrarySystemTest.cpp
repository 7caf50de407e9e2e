// Plugin libraries as the operating system sees them: opened by full path through the system's
// loader (dlopen on Linux, LoadLibraryW on Windows), one module per file path, released when the
// library object goes away.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/Host.h"
#include "host/platform/PluginLibrary.h"
#include "support/TempFolder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The module the system holds for `file`, or nullptr; asks without loading anything.
void* ModuleOpenAt(const std::filesystem::path& file) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetModuleHandleW(std::filesystem::absolute(file).wstring().c_str()));
#else
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);  // RTLD_NOLOAD still counts a reference
    return handle;
#endif
}

// Two copies of the probe plugin, each in a folder of its own, as two games install it.
class PluginLibrarySystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            copies[i] = folders[i].path() / "ProbePlugin.dll";
            std::filesystem::copy_file(PROBE_MODULE_PATH, copies[i]);
        }
    }
    TempFolder folders[2] = {TempFolder("system-a"), TempFolder("system-b")};
    std::filesystem::path copies[2];
};

TEST_F(PluginLibrarySystemTest, OpensThroughTheSystemLoaderByFullPath) {
#if defined(_WIN32)
    EXPECT_STREQ(host::PluginLibrary::SystemLoader(), "LoadLibraryW");
#else
    EXPECT_STREQ(host::PluginLibrary::SystemLoader(), "dlopen");
#endif
    host::PluginLibrary library(copies[0]);
    ASSERT_NE(library.SystemHandle(), nullptr);
    EXPECT_EQ(ModuleOpenAt(copies[0]), library.SystemHandle());
    EXPECT_NE(library.Symbol("getPlugin"), nullptr);
    EXPECT_EQ(library.Symbol("noSuchEntryPoint"), nullptr);
    std::printf("plugin libraries open through %s: %s\n", host::PluginLibrary::SystemLoader(),
                copies[0].string().c_str());
}

TEST_F(PluginLibrarySystemTest, EachPathIsAModuleOfItsOwn) {
    host::PluginLibrary first(copies[0]);
    host::PluginLibrary second(copies[1]);
    EXPECT_NE(first.SystemHandle(), second.SystemHandle());
    EXPECT_NE(first.record().createFn, second.record().createFn);
    EXPECT_NE(first.Create(), second.Create());
    first.Destroy();
    second.Destroy();
}

TEST_F(PluginLibrarySystemTest, ClosingReleasesTheModule) {
    {
        host::PluginLibrary library(copies[0]);
        ASSERT_NE(ModuleOpenAt(copies[0]), nullptr);
    }
    EXPECT_EQ(ModuleOpenAt(copies[0]), nullptr);
}

TEST_F(PluginLibrarySystemTest, AFileThatIsNotALibraryIsRefusedWithItsReason) {
    const std::filesystem::path text = folders[0].path() / "NotALibrary.dll";
    std::FILE* out = std::fopen(text.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("not a library\n", out);
    ASSERT_EQ(std::fclose(out), 0);
    try {
        host::PluginLibrary library(text);
        FAIL() << "a text file was opened as a library";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot open library: "), std::string::npos) << error.what();
    }
    EXPECT_EQ(ModuleOpenAt(text), nullptr);
}

// A host folder whose name is beyond ASCII (Windows keeps such paths in wide characters): the plugin
// loads from it, its settings are saved there and read back at the next start, and console lines
// name the folder in UTF-8 on every platform.
TEST(HostFolderTest, ANameBeyondAsciiServesLikeAnyOther) {
    TempFolder parent("wide");
    const std::filesystem::path folder = parent.path() / std::filesystem::u8path(u8"Spielst\u00e4nde-\u00f8-\u65e5");
    {
        host::Host game(host::HostOptions{folder, "wide"});
        game.InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
        ASSERT_TRUE(game.LoadPlugin("Flitpost")) << game.console().Lines().back();
        game.console().Execute("flit_post_back 5100");
        EXPECT_FALSE(game.LoadPlugin("Missing"));
        EXPECT_EQ(game.console().Lines().back(),
                  "plugin load Missing failed: no file " + (folder / "plugins" / "Missing.dll").u8string());
    }
    host::Host restarted(host::HostOptions{folder, "again"});
    restarted.Start();
    ASSERT_TRUE(restarted.plugins().IsLoaded("Flitpost"));
    EXPECT_EQ(restarted.cvars().Find("flit_post_back")->text(), "5100");
}

}  // namespace
