// What games send, judged against the rules: the match host's four messages at each countdown, a
// switch it sets sent at once, nothing from a client. The check is fed the messages of each case
// directly, against a small match whose switches are both on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "checks/SentMessagesCheck.h"

namespace {

// One message as a case lists it. The content leaves out the "[Flitpost]" tag, which the test puts
// in front before the check sees it.
struct Sent {
    int game;  // from 0: the match host's
    std::string content;
};

// One countdown's messages in the order they go out; `holds` is true when the check must find
// nothing wrong with them.
struct CountdownCase {
    const char* name;
    std::vector<Sent> sent;
    bool holds;
};
std::ostream& operator<<(std::ostream& out, const CountdownCase& c) { return out << c.name; }

class CountdownSendsTest : public testing::TestWithParam<CountdownCase> {};

// The check is driven by hand: the countdown opens, the case's messages arrive in order, and the
// kickoff's start closes it before the findings are taken. The run itself is never played; it only
// supplies the games whose consoles the check is given.
TEST_P(CountdownSendsTest, IsJudgedByTheRules) {
    SimRun run(SmallRun(1));  // both switches on: "1"
    sim::SentMessagesCheck check;
    check.OnCountdown(run.match(), 1);
    for (const Sent& sent : GetParam().sent) check.OnMessageSent("[Flitpost]" + sent.content, sent.game);
    check.OnKickoffStart(run.match(), 1);
    const std::vector<sim::Check::Finding> found = check.TakeFindings();
    // A case that should fail but yields no finding also prints this message, so `front()` is read
    // only when there is one.
    EXPECT_EQ(found.empty(), GetParam().holds) << (found.empty() ? "" : found.front().what);
    for (const sim::Check::Finding& finding : found) EXPECT_EQ(finding.kind, sim::Violation::Kind::Sent);
}

// Sending nothing at all holds, while three of the four messages do not. The switch cases rest on
// both consoles' "1": "benable0" is well formed and in its place, but differs from the value held.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownSendsTest,
    testing::Values(
        CountdownCase{"TheFourInOrder", {{0, "bgoalx12z500"}, {0, "ogoalx-7z900"}, {0, "benable1"}, {0, "oenable1"}}, true},
        CountdownCase{"NothingBeforeTheRelayConnects", {}, true},
        CountdownCase{"OrangeSpotUnderBluesName",
                      {{0, "bgoalx12z500"}, {0, "bgoalx-7z900"}, {0, "benable1"}, {0, "oenable1"}}, false},
        CountdownCase{"SwitchesSwapped", {{0, "bgoalx12z500"}, {0, "ogoalx-7z900"}, {0, "oenable1"}, {0, "benable1"}}, false},
        CountdownCase{"SwitchNotItsConsolesValue",
                      {{0, "bgoalx12z500"}, {0, "ogoalx-7z900"}, {0, "benable0"}, {0, "oenable1"}}, false},
        CountdownCase{"OneMissing", {{0, "bgoalx12z500"}, {0, "ogoalx-7z900"}, {0, "benable1"}}, false},
        CountdownCase{"ClientSendsASwitch",
                      {{0, "bgoalx12z500"}, {0, "ogoalx-7z900"}, {0, "benable1"}, {0, "oenable1"}, {1, "benable0"}},
                      false}),
    [](const testing::TestParamInfo<CountdownCase>& info) { return std::string(info.param.name); });

// A console command given to one game, and what the match host is then said to have sent because
// of it.
struct SwitchCase {
    const char* name;
    int game;
    std::string command;
    std::vector<std::string> hostSent;  // after the change
    bool holds;
};
std::ostream& operator<<(std::ostream& out, const SwitchCase& c) { return out << c.name; }

class SwitchSendsTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchSendsTest, IsJudgedByTheRules) {
    const SwitchCase& c = GetParam();
    SimRun run(SmallRun(1));
    sim::SentMessagesCheck check;
    // Connected: the last countdown went out.
    check.OnCountdown(run.match(), 1);
    for (const char* content : {"bgoalx1z500", "ogoalx2z600", "benable1", "oenable1"})
        check.OnMessageSent(std::string("[Flitpost]") + content, 0);
    check.OnKickoffStart(run.match(), 1);
    // The opening countdown must leave no finding, or the result below could come from it instead
    // of the switch.
    ASSERT_TRUE(check.TakeFindings().empty());

    // The command runs first, so the game's console already holds the new value when the check is
    // told of the change.
    run.match().game(c.game).console().Execute(c.command);
    for (const std::string& content : c.hostSent) check.OnMessageSent("[Flitpost]" + content, 0);
    sim::SettingChange change;
    change.game = c.game;
    // The command is split at its first space: "flit_post_blue 0" gives the variable
    // "flit_post_blue" and the value "0". Each case's command therefore needs a space.
    change.variable = c.command.substr(0, c.command.find(' '));
    change.value = c.command.substr(c.command.find(' ') + 1);
    change.how = "\"" + c.command + "\"";
    check.OnSettingChanged(run.match(), change);
    const std::vector<sim::Check::Finding> found = check.TakeFindings();
    EXPECT_EQ(found.empty(), c.holds) << (found.empty() ? "" : found.front().what);
}

// The blue switch goes out as "benable" and the orange one as "oenable". In the last case
// "benable1" matches the console's value and still fails, because the variable changed is not a
// switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchSendsTest,
    testing::Values(SwitchCase{"HostsSwitchSentAtOnce", 0, "flit_post_blue 0", {"benable0"}, true},
                    SwitchCase{"HostsSwitchNotSent", 0, "flit_post_orange 0", {}, false},
                    SwitchCase{"HostsSwitchSentUnderTheOtherName", 0, "flit_post_blue 0", {"oenable0"}, false},
                    SwitchCase{"HostsSwitchSentInverted", 0, "flit_post_blue 0", {"benable1"}, false},
                    SwitchCase{"ClientsSwitchSendsNothing", 1, "flit_post_blue 0", {}, true},
                    SwitchCase{"OutlinesChangeSendsNothing", 0, "flit_post_num_slices 4", {"benable1"}, false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// With the right plugin, runs whose kickoffs change switches mid-kickoff hold.
TEST(SentMessagesRun, TheRightPluginHoldsWithSwitchesChangedMidKickoff) {
    sim::SimOptions options = SmallRun(10);
    options.changeRate = 1.0;
    // Each seed gets a new SimRun, so no match or recorded violation carries over from the one
    // before.
    for (std::uint32_t seed : {4u, 5u}) {
        options.seed = seed;
        SimRun run(options);
        EXPECT_EQ(run.Run().violations, 0) << "seed " << seed << ": "
                                           << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
    }
}

}  // namespace
