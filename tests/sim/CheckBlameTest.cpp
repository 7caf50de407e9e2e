// Which check a planted fault is blamed on in a run that also forges senders (over a faulty relay)
// or hands the games a peer's messages in other forms: a plugin whose goals are off in every run is
// the probes' or the outlines' finding and never the forged senders' or the peer's, while a plugin
// that takes forged messages, or misreads a peer's, is theirs.
//
// The peer's cases play without relay faults: a game whose genuine messages are all late or lost
// reads the peer's first, and a fault of every message then looks like a misreading of their form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimTestSupport.h"

namespace {

using Kind = sim::Violation::Kind;

enum class Stimulus { ForgedSenders, PeerMessages };

struct BlameCase {
    const char* name;
    const char* plugin;
    Stimulus stimulus;
    // The kind of the first violation; Outline stands for the outlines or the probes, and then no
    // violation of the stimulus' own kind may come at all.
    Kind blamed;
};
void PrintTo(const BlameCase& c, std::ostream* os) { *os << c.name; }

class CheckBlameTest : public testing::TestWithParam<BlameCase> {};

TEST_P(CheckBlameTest, TheFirstViolationIsOfTheCheckWhoseSituationShowsIt) {
    const BlameCase& c = GetParam();
    sim::SimOptions options = SmallRun(6);
    options.games = 4;
    if (c.stimulus == Stimulus::ForgedSenders) {
        options.forgeSenders = true;
        // Lost, doubled and late messages: some arrive in the tick that delivers the forgeries.
        options.faults = {0.2, 0.3, 0.0, 0.6, 40};
    } else {
        options.malformedMessages = true;
        // The peer flips both switches: with one end off, one goal shows after its messages.
        options.orangeSwitch = false;
    }
    SimRun run(options, {c.plugin, NETCODE_MODULE_PATH});
    run.Run();
    const std::vector<sim::Violation>& found = run.recorder.violations;
    ASSERT_FALSE(found.empty()) << "the planted fault is caught";
    if (c.blamed != Kind::Outline) {
        EXPECT_EQ(found.front().kind, c.blamed) << found.front().what;
        return;
    }
    EXPECT_TRUE(found.front().kind == Kind::Probe || found.front().kind == Kind::Outline) << found.front().what;
    const Kind stimulusKind = c.stimulus == Stimulus::ForgedSenders ? Kind::ForgedSender : Kind::MalformedMessage;
    for (const sim::Violation& violation : found)
        EXPECT_NE(violation.kind, stimulusKind) << "kickoff " << violation.kickoff << ": " << violation.what;
}

INSTANTIATE_TEST_SUITE_P(
    PlantedPlugins, CheckBlameTest,
    testing::Values(
        // Every goal a unit beside where its message put it: off before any forgery or peer message.
        BlameCase{"GoalsOneUnitOffWithForgedSenders", PLANTED_PLUGIN_PATH, Stimulus::ForgedSenders, Kind::Outline},
        BlameCase{"GoalsOneUnitOffWithPeerMessages", PLANTED_PLUGIN_PATH, Stimulus::PeerMessages, Kind::Outline},
        // Goal messages taken from anyone at all.
        BlameCase{"AnySenderTaken", PLANTED_ANY_SENDER_PATH, Stimulus::ForgedSenders, Kind::ForgedSender},
        // The match host's game takes goal messages from any player of its match, not only its own.
        BlameCase{"MatchHostTakesAnyPlayer", PLANTED_HOST_TAKES_ANY_PLAYER_PATH, Stimulus::ForgedSenders,
                  Kind::ForgedSender},
        // A goal message with a blank in it ignored: "benable 0" leaves an end on.
        BlameCase{"BlankInAMessageIgnored", PLANTED_BLANK_IGNORED_PATH, Stimulus::PeerMessages, Kind::MalformedMessage}),
    [](const testing::TestParamInfo<BlameCase>& info) { return std::string(info.param.name); });

}  // namespace
