// The host's settings window around a plugin's page: its title, its frames without a GPU, its own
// Dear ImGui context per game, and a page that comes back after its plugin is reloaded.
#include <gtest/gtest.h>

#include <imgui.h>

#include "SettingsPageGame.h"

namespace {

TEST(SettingsWindowTest, ShowsThePageInAWindowTitledWithThePluginsTitle) {
    SettingsPageGame page("title");
    ASSERT_TRUE(page.ready());
    const host::SettingsPageReport& report = page.window().Page();
    EXPECT_TRUE(report.rendered);
    EXPECT_EQ(report.title, "Flit Post");

    const auto title = page.Where("Flit Post");
    const auto firstLabel = page.Where("Move orange's goal");
    ASSERT_TRUE(title && firstLabel);
    // The title stands in the window's title bar, above the page, which lies inside the window.
    EXPECT_TRUE(report.window.Contains(title->Centre()));
    EXPECT_LT(title->max.y, firstLabel->min.y);
    EXPECT_LE(report.cursorBefore.y, firstLabel->min.y);
    EXPECT_TRUE(report.window.Contains(firstLabel->Centre()));
}

TEST(SettingsWindowTest, FramesProduceDrawDataOfTheDisplaySizeWithoutAGpu) {
    SettingsPageGame page("draw-data");
    ASSERT_TRUE(page.ready());
    page.window().SetDisplaySize(640.0f, 480.0f);
    page.window().Idle();

    const ImDrawData* drawData = page.window().DrawData();
    ASSERT_NE(drawData, nullptr);
    EXPECT_TRUE(drawData->Valid);
    EXPECT_EQ(drawData->DisplaySize.x, 640.0f);
    EXPECT_EQ(drawData->DisplaySize.y, 480.0f);
    EXPECT_GT(drawData->CmdListsCount, 0);
    EXPECT_GT(drawData->TotalVtxCount, 0);
    EXPECT_NE(page.window().context(), nullptr);
}

TEST(SettingsWindowTest, OpeningAPluginThatIsNotLoadedShowsNothing) {
    TestGame game("not-loaded");
    host::SettingsWindow& window = game.host().settingsWindow();
    EXPECT_FALSE(window.Open("Flitpost"));
    EXPECT_FALSE(window.IsOpen());
    window.Idle();
    EXPECT_FALSE(window.Page().rendered);
    EXPECT_TRUE(window.Screen().texts.empty());
}

TEST(SettingsWindowTest, ReloadedPluginIsHandedTheContextAgain) {
    SettingsPageGame page("reload");
    ASSERT_TRUE(page.ready());
    ASSERT_TRUE(page.host().UnloadPlugin("Flitpost"));
    page.window().Idle();
    EXPECT_FALSE(page.window().Page().rendered);
    EXPECT_TRUE(page.screen().texts.empty());

    // A new copy of the library, whose Dear ImGui has no context until the window attaches one.
    ASSERT_TRUE(page.game().LoadFlitpost());
    page.window().Idle();
    ASSERT_TRUE(page.window().Page().rendered);
    ASSERT_TRUE(page.ClickText("Show new goals"));
    EXPECT_EQ(page.Var("flit_post_render").text(), "1");
}

TEST(SettingsWindowTest, EachGameClicksOnlyItsOwnPage) {
    SettingsPageGame first("first");
    SettingsPageGame second("second");
    ASSERT_TRUE(first.ready() && second.ready());
    EXPECT_NE(first.window().context(), second.window().context());

    ASSERT_TRUE(first.ClickText("Show new goals"));
    second.window().Idle();
    ASSERT_TRUE(second.ClickText("Move orange's goal"));
    first.host().Tick();
    second.host().Tick();

    EXPECT_EQ(first.Var("flit_post_render").text(), "1");
    EXPECT_EQ(first.Var("flit_post_blue").text(), "0");
    EXPECT_EQ(second.Var("flit_post_render").text(), "0");
    EXPECT_EQ(second.Var("flit_post_blue").text(), "1");
}

}  // namespace
