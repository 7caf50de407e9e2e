// The one pool of child runs: the command line every child gets, how many play at once, a broken
// child's first violation read back from its events file, and a stop signal that ends every child,
// killing the one that does not stop when asked. The children are a small stand-in for the program:
// each plays what its --plan names ("held", "broken", "hang", "deaf").
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "explore/ChildPool.h"
#include "support/TempFolder.h"

namespace child_pool_test {

// The first match wins. The loop stops one short of the end, so an option standing last, with no
// value after it, gives an empty string just as an absent one does.
std::string ValueAfter(const std::vector<std::string>& arguments, const std::string& option) {
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == option) return arguments[i + 1];
    return std::string();
}

// The word after --plan picks the behaviour. "held" has no branch of its own: it falls through to
// the final return 0, which the pool reports as held.
int PlayPoolStandIn(const std::vector<std::string>& arguments) {
    const std::string how = ValueAfter(arguments, "--plan");
    const std::string events = ValueAfter(arguments, "--events");
    if (how == "broken") {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the child returns 1. The second record's fields are what the pool test expects
        // back as "kickoff 1, shot 2 (probe): off by one".
        std::ofstream(events) << "{\"event\":\"kickoff\",\"kickoff\":1}\n"
                              << "{\"event\":\"violation\",\"kickoff\":1,\"kind\":\"probe\",\"shot\":2,\"what\":\"off by one\"}\n";
        return 1;
    }
    // "hang" keeps the default action for SIGTERM and is ended by it. "deaf" ignores the signal
    // and stays in the loop below, so it takes a kill to end it.
    if (how == "deaf") std::signal(SIGTERM, SIG_IGN);
    if (how == "hang" || how == "deaf")
        while (true) pause();
    return 0;
}

// ---- The command line ----

struct CommandCase {
    const char* name;
    sim::ChildPlay play;
    sim::PassedDown passed;
    std::vector<std::string> expected;
};
// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// CommandCase; a failure then prints the case's name, not its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ChildCommandLineTest : public ::testing::TestWithParam<CommandCase> {};

// Whole vectors are compared, so the order of the options counts as well as their presence.
TEST_P(ChildCommandLineTest, NamesWhatItPlaysItsFilesItsLimitAndTheLibraries) {
    EXPECT_EQ(sim::ChildCommandLine(GetParam().play, GetParam().passed), GetParam().expected);
}

sim::ChildPlay Candidate() {
    sim::ChildPlay play;
    play.plan = "w/c.plan.json";
    play.carry = "/in/run.jsonl";
    play.events = "w/c.jsonl";
    play.hostFolder = "w/c";
    play.limit = 2.5;
    return play;
}

// No plan, carry, events file or folder is set, and the expected line has none of their options.
// What is in `more` goes straight after the replay, and a limit of 60 is written "60", with no
// decimals.
sim::ChildPlay PicturedReplay() {
    sim::ChildPlay play;
    play.replay = "/kept/f.jsonl";
    play.more = {"--pictures", "/kept/f.pictures", "--picture-kickoffs", "0"};
    play.limit = 60;
    return play;
}

// The three cases cover both libraries absent, both present, and the second one absent by itself:
// a nullopt leaves out --relay together with its value.
INSTANTIATE_TEST_SUITE_P(
    Plays, ChildCommandLineTest,
    ::testing::Values(
        CommandCase{"PlanCarriedWithoutLibraries", Candidate(), {},
                    {"--plan", "w/c.plan.json", "--carry", "/in/run.jsonl", "--events", "w/c.jsonl", "--workdir", "w/c",
                     "--quiet", "--no-progress", "--run-timeout", "2.5"}},
        CommandCase{"PlanWithLibrariesPassedDown", Candidate(), {"lib/F.so", "lib/R.so"},
                    {"--plan", "w/c.plan.json", "--carry", "/in/run.jsonl", "--events", "w/c.jsonl", "--workdir", "w/c",
                     "--quiet", "--no-progress", "--run-timeout", "2.5", "--plugin", "lib/F.so", "--relay", "lib/R.so"}},
        CommandCase{"ReplayWithItsOwnOptions", PicturedReplay(), {"lib/F.so", std::nullopt},
                    {"--replay", "/kept/f.jsonl", "--pictures", "/kept/f.pictures", "--picture-kickoffs", "0", "--quiet",
                     "--no-progress", "--run-timeout", "60", "--plugin", "lib/F.so"}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// ---- The pool ----

class ChildPoolTest : public ::testing::Test {
protected:
    sim::ChildPlay Playing(const std::string& how, double limit = 30.0) {
        const std::string name = how + "-" + std::to_string(++children_);
        sim::ChildPlay play;
        play.plan = how;
        play.events = folder_.path() / (name + ".jsonl");
        play.limit = limit;
        play.log = folder_.path() / (name + ".log");
        return play;
    }
    // An empty answer from Next means that no end is ready yet, so it is asked again. This returns
    // only once the pool hands an end back.
    sim::PoolEnd WaitForAny(sim::ChildPool& pool) {
        while (true)
            if (std::optional<sim::PoolEnd> end = pool.Next()) return *end;
    }

    const TempFolder folder_{"child-pool"};
    // Zero means no stop. The pools read this through a callback that captures the fixture, so a
    // value set after the children have started still reaches them.
    int stop_ = 0;
    int children_ = 0;
};

TEST_F(ChildPoolTest, IsFullAtItsJobsAndReadsABrokenChildsFirstViolation) {
    sim::ChildPool pool("unused", PlayPoolStandIn, [this] { return stop_; }, {}, 2);
    const int held = pool.Start(Playing("held"));
    EXPECT_FALSE(pool.Full());
    const int broken = pool.Start(Playing("broken"));
    // This must hold even if "held" has already exited, because neither end has been collected
    // yet.
    EXPECT_TRUE(pool.Full());
    // The two children may end in either order, so each end is matched by its id.
    for (int ends = 0; ends < 2; ++ends) {
        const sim::PoolEnd end = WaitForAny(pool);
        if (end.id == held) {
            EXPECT_TRUE(end.Held());
            EXPECT_FALSE(end.gist.firstViolation) << "a held child's file is not read";
        } else {
            ASSERT_EQ(end.id, broken);
            EXPECT_TRUE(end.Broke());
            EXPECT_FALSE(end.Hung());
            ASSERT_TRUE(end.gist.firstViolation);
            EXPECT_EQ(sim::ViolationText(*end.gist.firstViolation), "kickoff 1, shot 2 (probe): off by one");
        }
        EXPECT_FALSE(end.killed);
        EXPECT_FALSE(end.stoppedWithPool);
        EXPECT_DOUBLE_EQ(end.limit, 30.0);
    }
    EXPECT_EQ(pool.Running(), 0);
}

// A stop signal asks every child to stop: one that stops ends along with the pool; one that does
// not is killed once its stop is overdue.
TEST_F(ChildPoolTest, AStopSignalEndsEveryChildAndKillsOneThatDoesNotStop) {
    sim::ChildPool pool("unused", PlayPoolStandIn, [this] { return stop_; }, {}, 2);
    const int hang = pool.Start(Playing("hang"));
    const int deaf = pool.Start(Playing("deaf"));
    // Asked while the stop signal is still zero, so an end here would mean that a child had
    // finished without being told to.
    EXPECT_FALSE(pool.Next()) << "neither ends by itself";
    stop_ = SIGTERM;
    for (int ends = 0; ends < 2; ++ends) {
        const sim::PoolEnd end = WaitForAny(pool);
        if (end.id == hang) {
            EXPECT_TRUE(end.stoppedWithPool);
            EXPECT_FALSE(end.killed);
            // The default action of SIGTERM ended this child, so the signal itself is recorded as
            // its end.
            EXPECT_EQ(end.end.signal, SIGTERM);
        } else {
            ASSERT_EQ(end.id, deaf);
            EXPECT_TRUE(end.killed);
            EXPECT_FALSE(end.PlayedThrough());
            EXPECT_GE(end.seconds, 1.0) << "killed only once its stop is overdue";
        }
    }
}

// "held" is started first and may well end first, so WaitFor cannot simply return the next end it
// sees: it has to pick out the id asked for.
TEST_F(ChildPoolTest, WaitForHandsBackTheOneChildAsked) {
    sim::ChildPool pool("unused", PlayPoolStandIn, [this] { return stop_; }, {}, 2);
    pool.Start(Playing("held"));
    const int broken = pool.Start(Playing("broken"));
    const sim::PoolEnd end = pool.WaitFor(broken);
    EXPECT_EQ(end.id, broken);
    EXPECT_TRUE(end.Broke());
}

}  // namespace child_pool_test
