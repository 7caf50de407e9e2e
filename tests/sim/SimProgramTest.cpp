// The flitpost-sim program as a user runs it: exit status, summary, event file, and the user's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Replaces every occurrence of `from`. The search goes on behind the text just put in, so a `to`
// that contains `from` is not replaced again and the loop ends. `from` must not be empty, as an
// empty text is found at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every entry under `folder` with the content of each file ("/" for a folder).
std::map<std::string, std::string> Contents(const fs::path& folder) {
    // Keys are relative to `folder` and the map sorts them, so two snapshots compare equal
    // whatever order the file system lists its entries in. An empty folder gives an empty map, and
    // `folder` itself is not an entry.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "/" : ReadFile(entry.path());
    return contents;
}

// Counts the events one by one and holds both the summary event and the printed totals against
// those counts, so a mistake in any of the three shows as a difference.
TEST(SimProgramTest, ShortDefaultRunExitsZeroAndItsSummaryMatchesItsEvents) {
    TempFolder folder("sim-program");
    const fs::path events = folder.path() / "events.jsonl";
    const ProgramRun run = RunSim("--kickoffs 4 --seed 7 --events " + events.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("All invariants held."), std::string::npos) << run.output;

    const std::vector<json> lines = ReadEvents(events);
    ASSERT_FALSE(lines.empty());
    const json& header = lines.front();
    EXPECT_EQ(header.at("event"), "header");
    EXPECT_EQ(header.at("seed"), 7);
    // The header records the options in force, not just those given: `--back-wall` was left out,
    // yet its default 5015 is there. Option values are texts, as "4" shows, while the seed is a
    // number.
    EXPECT_EQ(header.at("options").at("--kickoffs"), "4");
    EXPECT_EQ(header.at("options").at("--back-wall"), "5015");
    EXPECT_TRUE(header.at("version").is_string());

    std::map<std::string, int> kinds;
    std::map<std::string, int> outcomes;
    json summary;
    for (const json& event : lines) {
        // `at` throws when an event names no kind. The `["event"]` look-ups below rely on that,
        // since on a const json object that operator must not be asked for a missing key.
        ++kinds[event.at("event").get<std::string>()];
        if (event["event"] == "outcome") ++outcomes[event.at("outcome").get<std::string>()];
        if (event["event"] == "summary") summary = event;
        if (event["event"] == "kickoff_end") {
            EXPECT_TRUE(event.at("agree").get<bool>());
            EXPECT_EQ(event.at("games").size(), 3u);
        }
    }
    EXPECT_EQ(kinds["header"], 1);
    EXPECT_EQ(kinds["kickoff"], 4);
    EXPECT_EQ(kinds["kickoff_end"], 4);
    EXPECT_EQ(kinds["message"], 4 * 4 * 3) << "four messages a kickoff, each to three games";
    EXPECT_EQ(kinds["shot"], kinds["outcome"]);
    EXPECT_EQ(kinds["summary"], 1);
    // A kind that did not occur is added by `[]` with a count of 0, so this holds when no
    // violation was written.
    EXPECT_EQ(kinds["violation"], 0);
    // `summary` is still null if no summary event was read, and the look-ups below would then
    // throw instead of failing with a clear message.
    ASSERT_FALSE(summary.is_null());
    EXPECT_EQ(summary.at("shots").get<int>(), kinds["shot"]);

    // Each key names an outcome in the event file; each label is the printed line that counts it.
    // A kind no shot ended in reads as 0 from `outcomes`, so zeros are compared as well.
    const std::map<std::string, std::string> labels = {
        {"relocated_goal", "scored through the relocated goal"},
        {"goal_mouth_goal", "scored in the game's own goal mouth"},
        {"sent_back", "sent back by the plugin"},
        {"wall_bounce", "bounced off the back wall"},
        {"none", "did not reach the back wall"}};
    for (const auto& [key, label] : labels) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SummaryCount(run.output, label), outcomes[key]);
        EXPECT_EQ(summary.at("outcomes").at(key).get<int>(), outcomes[key]);
    }
}

// ---- Misuse: a clear line, exit status 2 (0 for --help), and the user's files as they were -----

struct MisuseCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other cases' names.
    const char* name;
    std::map<std::string, std::string> files;  // made in the test's folder first; "/" a folder
    const char* arguments;                     // {dir} is the test's folder
    int status;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `MisuseCase`. Without it a failure would print the bytes of the struct.
void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class MisuseTest : public testing::TestWithParam<MisuseCase> {};

// Lays out the user's files, runs the program among them, and compares the folder before and
// after. The same checks serve a refused run and `--help`.
TEST_P(MisuseTest, SaysWhatIsWrongAndLeavesTheUsersFilesAlone) {
    const MisuseCase& c = GetParam();
    TempFolder folder("sim-misuse");
    for (const auto& [name, content] : c.files) {
        if (content == "/") fs::create_directories(folder.path() / name);
        else {
            fs::create_directories((folder.path() / name).parent_path());
            WriteFile(folder.path() / name, content);
        }
    }
    // Taken after the files are laid out and before the run, so any difference later is the
    // program's doing.
    const auto before = Contents(folder.path());
    // The program also runs in this folder, so `work` and `{dir}/work` name the same place and
    // both ways of writing a path are tried.
    const ProgramRun run = RunSim(Replace(c.arguments, "{dir}", folder.path().string()), folder.path());
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Totals"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(folder.path()), before) << "nothing of the user's changed, nothing left behind";
}

// 2147483648 is one more than the largest 32-bit int. Number parsers commonly accept "nan" and
// "inf", so those need a refusal of their own, apart from "lots". In
// EventsKeptWhenTheRunCannotStart the pictures folder cannot be made under /proc, and k.jsonl must
// still hold its old line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisuseTest,
    testing::Values(
        MisuseCase{"WorkdirNotEmpty", {{"work/keep.txt", "mine"}}, "--kickoffs 1 --workdir work", 2,
                   "--workdir work is not empty"},
        MisuseCase{"WorkdirNotEmptyKept", {{"work/keep.txt", "mine"}},
                   "--kickoffs 1 --workdir {dir}/work --keep-workdir", 2, "is not empty"},
        MisuseCase{"WorkdirIsAFile", {{"work", "mine"}}, "--kickoffs 1 --workdir work", 2,
                   "--workdir work is not a folder"},
        MisuseCase{"EventsKeptWhenTheRunCannotStart", {{"k.jsonl", "old\n"}},
                   "--kickoffs 1 --events k.jsonl --pictures /proc/x", 2, "/proc/x"},
        MisuseCase{"EventsInAMissingFolder", {}, "--kickoffs 1 --events nowhere/k.jsonl", 2,
                   "cannot write nowhere/k.jsonl: No such file or directory"},
        MisuseCase{"KickoffsNotANumber", {}, "--kickoffs abc", 2, "\"abc\" is not a number"},
        MisuseCase{"KickoffsOutOfRange", {}, "--kickoffs 2000000", 2, "\"2000000\" is not in range 0 to 1000000"},
        MisuseCase{"BackWallBeyondInt", {}, "--back-wall 2147483648", 2, "is not in range"},
        MisuseCase{"LossNotANumber", {}, "--loss lots", 2, "\"lots\" is not a number"},
        MisuseCase{"LossNaN", {}, "--loss nan", 2, "\"nan\" is not a finite number"},
        MisuseCase{"DelayInfinite", {}, "--delay inf", 2, "\"inf\" is not a finite number"},
        MisuseCase{"IntervalNaN", {}, "--kickoff-interval NaN", 2, "is not a finite number"},
        MisuseCase{"LineColorGarbage", {}, "--line-color garbage", 2, "give #RRGGBBAA"},
        MisuseCase{"UnknownProfile", {}, "--fault-profile gentle", 2, "gentle"},
        MisuseCase{"UnknownOption", {}, "--frobnicate", 2, "frobnicate"},
        MisuseCase{"Help", {}, "--help", 0, "Exit status: 0 every check held"}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return std::string(info.param.name); });

// Who made the work folder decides what becomes of it: one that was there stays and is emptied,
// one the run made goes, unless `--keep-workdir` asks for it. Each run uses its own folder name,
// so none sees the leavings of another.
TEST(SimProgramTest, AnEmptyWorkdirIsUsedAndLeftEmptyANewOneIsRemovedUnlessKept) {
    TempFolder folder("sim-workdir");
    fs::create_directories(folder.path() / "empty");
    ProgramRun run = RunSim("--kickoffs 1 --quiet --workdir empty", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_directory(folder.path() / "empty"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "empty"));

    run = RunSim("--kickoffs 1 --quiet --workdir new", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(folder.path() / "new"));

    run = RunSim("--kickoffs 1 --quiet --workdir kept --keep-workdir", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder.path() / "kept" / "game-1"));
}

TEST(SimProgramTest, RelativeEventsPathIsWrittenWhereTheUserStands) {
    TempFolder folder("sim-relative");
    WriteFile(folder.path() / "run.jsonl", "old\n");
    const ProgramRun run = RunSim("--kickoffs 1 --quiet --events run.jsonl", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string written = ReadFile(folder.path() / "run.jsonl");
    // `rfind` with position 0 only tries the start of the text, so this asks whether the file
    // begins with the header. "event" must be the first key written, and old content left in front
    // would fail here.
    EXPECT_EQ(written.rfind("{\"event\":\"header\"", 0), 0u) << written.substr(0, 80);
    EXPECT_EQ(Contents(folder.path()).size(), 1u) << "no partial file left beside it";
}

// Looks for one line of a message coming in and one of a message going out, so the level must
// reach both sides of the traffic. `--quiet` must not silence the console asked for with
// `--console 1`.
TEST(SimProgramTest, LogLevelReachesTheGamesThatPlay) {
    const ProgramRun run = RunSim("--kickoffs 1 --quiet --console 1 --log-level 3");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Receiving message: [Flitpost]["), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Sending NetcodeManager message: [Flitpost]bgoalx"), std::string::npos) << run.output;
}

// A run carrying another run's contents hands the games the carried spots, while each game's relay
// client still logs the message its game wrote: at a level that logs every send, the console is
// judged by what the game wrote, or every carried run there broke (as a search's second plays did).
TEST(SimProgramTest, ACarriedRunsSendLinesAreTheGamesOwn) {
    TempFolder folder("sim-carry-log");
    // The first run must succeed and both must share the folder, or the second would find no
    // `first.jsonl` to carry.
    ProgramRun run = RunSim("--kickoffs 3 --seed 11 --quiet --log-level 3 --events first.jsonl", folder.path());
    ASSERT_EQ(run.status, 0) << run.output;
    run = RunSim("--kickoffs 3 --seed 11 --quiet --log-level 3 --carry first.jsonl --console 1", folder.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Sending NetcodeManager message: [Flitpost]bgoalx"), std::string::npos) << run.output;
}

// ---- Stopping: the temporary folder goes on every way out, the events file stays as it was -----

struct StopCase {
    const char* name;
    int signal;  // 0: the run ends by itself
    // A run ended by a signal gives 128 plus the signal's number, as shells report it: SIGINT is
    // 2, so 130, and SIGTERM is 15, so 143.
    int status;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

// Gives the run a temporary folder of its own and an older events file, lets it end by itself or
// by a signal, and then looks at what is left of both.
TEST_P(StopTest, RemovesItsTemporaryFolderAndExitsWithTheRightStatus) {
    const StopCase& c = GetParam();
    TempFolder folder("sim-stop");
    const fs::path tmp = folder.path() / "tmp";
    fs::create_directories(tmp);
    const fs::path events = folder.path() / "k.jsonl";
    WriteFile(events, "old\n");
    int status = 0;
    if (c.signal == 0) {
        status = RunSim("--kickoffs 2 --quiet --events " + events.string(), {}, tmp).status;
    } else {
        // Stopped once it is under way: its host folders made, its events file open beside the old one.
        // A run draws its whole plan before its first kickoff, so the run is long rather than endless:
        // 20,000 kickoffs are drawn in a few seconds under the sanitizers and take far longer to play.
        status = RunSimAndSignal("--kickoffs 20000 --events " + events.string(), tmp, c.signal, [&] {
            // `tmp` and `k.jsonl` are already two entries, so a third is the new events file being
            // written beside the old one. Waiting for both signs makes sure there is something to
            // clean up when the signal comes.
            return HoldsAnything(tmp) && EntriesIn(folder.path()) > 2;
        });
    }
    EXPECT_EQ(status, c.status);
    // `tmp` itself must survive: `is_empty` throws if the folder does not exist.
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's temporary folder is gone";
    if (c.signal != 0) EXPECT_EQ(ReadFile(events), "old\n") << "an unfinished run replaces nothing";
    else EXPECT_NE(ReadFile(events), "old\n");
    EXPECT_EQ(Contents(folder.path()).size(), 2u) << "no partial file left beside the events file";
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTest,
                         testing::Values(StopCase{"Finished", 0, 0}, StopCase{"Interrupted", SIGINT, 130},
                                         StopCase{"Terminated", SIGTERM, 143}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// ---- Verdicts: every documented option gives a true verdict, and the summary says why ----------

struct VerdictCase {
    const char* name;
    const char* arguments;
    int status;
    std::vector<const char*> lines;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class VerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, GivesTheTrueVerdictAndExplainsIt) {
    const VerdictCase& c = GetParam();
    const ProgramRun run = RunSim(std::string("--quiet ") + c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    for (const char* line : c.lines) EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// `--back-wall N` puts the two planes at -N and +N. With the lowest int, -2147483648, one plane is
// at +2147483648, which no longer fits an int, so the sign has to be turned in a wider type. The
// cases also try 0, where both planes meet, and 1, right beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictTest,
    testing::Values(
        VerdictCase{"Default", "--kickoffs 8", 0, {"All invariants held."}},
        VerdictCase{"OutlinesOff", "--kickoffs 8 --render 0", 0,
                    {"Outlines are off", "All invariants held."}},
        VerdictCase{"PlaylistWhoseClientsDoNothing", "--kickoffs 4 --playlist 23", 0,
                    {"2 clients take no part", "playlist 23", "kickoffs where games disagreed           0",
                     "All invariants held."}},
        VerdictCase{"PlaneNearTheCentreLine", "--kickoffs 8 --back-wall 1", 0, {"All invariants held."}},
        VerdictCase{"PlaneOnTheCentreLine", "--kickoffs 8 --back-wall 0", 0,
                    {"at or past a goal plane", "All invariants held."}},
        VerdictCase{"PlaneBehindTheArena", "--kickoffs 8 --back-wall 5200", 0,
                    {"behind the arena's back walls", "All invariants held."}},
        VerdictCase{"PlaneFarBeyond", "--kickoffs 8 --back-wall 2147483647", 0,
                    {"Y = -2147483647 and +2147483647", "goals there are correct", "All invariants held."}},
        VerdictCase{"LowestPlane", "--kickoffs 4 --back-wall -2147483648", 0,
                    {"Y = +2147483648 and -2147483648", "All invariants held."}},
        VerdictCase{"BothEndsOff", "--kickoffs 4 --flit-post-blue 0 --flit-post-orange 0", 0,
                    {"All invariants held."}},
        VerdictCase{"OneGame", "--kickoffs 4 --games 1", 0, {"All invariants held."}}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// ---- Faults that cross kickoffs ----------------------------------------------------------------

TEST(SimProgramTest, AStaleMessageCrossingAKickoffIsCountedAndNotABrokenCheck) {
    TempFolder folder("sim-stale");
    const fs::path events = folder.path() / "events.jsonl";
    // Kickoffs follow each other after 0.1 s while messages may be delayed, so some land in a
    // later kickoff. The status must still be 0: such a message is counted, not treated as a
    // violation.
    const ProgramRun run = RunSim(
        "--quiet --kickoffs 40 --shots 1 --kickoff-interval 0.1 --delay 0.5 --max-delay 40 --events " +
        events.string());
    ASSERT_EQ(run.status, 0) << run.output;
    int staleEvents = 0;
    int crossing = 0;
    json summary;
    int kickoff = 0;
    for (const json& event : ReadEvents(events)) {
        // The events are read in the order they were written, so this is the kickoff under way
        // when the messages after it arrive.
        if (event["event"] == "kickoff") kickoff = event.at("kickoff").get<int>();
        if (event["event"] == "summary") summary = event;
        if (event["event"] != "message") continue;
        if (event.at("stale").get<bool>()) ++staleEvents;
        if (event.at("sent_in_kickoff").get<int>() < kickoff) ++crossing;
    }
    // Without these two checks the equalities below could hold as 0 = 0 and prove nothing.
    EXPECT_GT(crossing, 0) << "some messages land after the next kickoff's countdown";
    EXPECT_GT(staleEvents, 0) << "some of them overwrite newer spots";
    EXPECT_EQ(summary.at("stale_overwrites").get<int>(), staleEvents);
    EXPECT_EQ(SummaryCount(run.output, "stale messages applied over newer ones"), staleEvents);
}

// Messages held back for up to 5 s while a kickoff begins every 0.1 s: each still counts for the
// kickoff it was sent in, however many kickoffs began while it waited and however long the run.
TEST(SimProgramTest, AMessageHeldBackOverManyKickoffsKeepsTheKickoffItWasSentIn) {
    TempFolder folder("sim-held-back");
    const fs::path events = folder.path() / "events.jsonl";
    const ProgramRun run = RunSim("--quiet --kickoffs 300 --shots 0 --kickoff-interval 0.1 --delay 0.3 "
                                  "--max-delay 600 --reordering 0.2 --events " +
                                  events.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<json> records = ReadEvents(events);
    std::map<std::string, int> sentIn;  // a content sent once: its kickoff; sent again: -1
    for (const json& event : records) {
        if (event["event"] != "sent") continue;
        // `emplace` leaves an existing entry alone and says so in `first`. A content sent in
        // kickoff 3 and again in 8 first gets 3 and then -1, as its arrivals could belong to
        // either.
        const auto [it, first] = sentIn.emplace(event.at("envelope").get<std::string>(), event.at("kickoff").get<int>());
        if (!first) it->second = -1;
    }
    int checked = 0;
    int mostKickoffsLate = 0;
    int kickoff = 0;
    for (const json& event : records) {
        if (event["event"] == "kickoff") kickoff = event.at("kickoff").get<int>();
        if (event["event"] != "message") continue;
        const auto sent = sentIn.find(event.at("envelope").get<std::string>());
        if (sent == sentIn.end() || sent->second < 0) continue;
        ++checked;
        EXPECT_EQ(event.at("sent_in_kickoff").get<int>(), sent->second) << event.dump();
        mostKickoffsLate = std::max(mostKickoffsLate, kickoff - sent->second);
    }
    EXPECT_GT(checked, 300);
    // A wait of 5 s spans up to 50 kickoffs of 0.1 s, so more than 10 is well within reach of a
    // long delay.
    EXPECT_GT(mostKickoffsLate, 10) << "some messages arrive many kickoffs after they were sent";
}

struct ProfileCase {
    const char* name;
    const char* profile;
    std::vector<const char*> relayCounters;  // must be above 0
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class FaultProfileTest : public testing::TestWithParam<ProfileCase> {};

// Faults run up to kickoff 30 of 40, which leaves 10 undisturbed kickoffs for the games to come to
// agree. The test collects the verdict of each kickoff and holds it against the convergence the
// summary claims.
TEST_P(FaultProfileTest, RunSurvivesGivesATrueVerdictAndGamesAgreeOnceFaultsStop) {
    const ProfileCase& c = GetParam();
    TempFolder folder("sim-profile");
    const fs::path events = folder.path() / "events.jsonl";
    const ProgramRun run = RunSim(std::string("--quiet --kickoffs 40 --faults-until 30 --fault-profile ") +
                                  c.profile + " --events " + events.string());
    EXPECT_EQ(run.status, 0) << run.output;
    json summary;
    std::vector<bool> agree;
    for (const json& event : ReadEvents(events)) {
        if (event["event"] == "summary") summary = event;
        if (event["event"] == "kickoff_end") agree.push_back(event.at("agree").get<bool>());
    }
    ASSERT_FALSE(summary.is_null());
    // `agree[k - 1]` below goes up to index 39, so a shorter list must stop the test here.
    ASSERT_EQ(agree.size(), 40u);
    for (const char* counter : c.relayCounters)
        EXPECT_GT(summary.at("relay").at(counter).get<int>(), 0) << counter;
    // With 1 the loop below starts at kickoff 31, with 3 at kickoff 33. A value below 1 fails the
    // next check, and `std::max` then still keeps the loop, and so the index, in the part after
    // the faults.
    const int converge = summary.at("kickoffs_to_converge").get<int>();
    EXPECT_GE(converge, 1);
    // Once they agree after the faults, nothing can set them apart again.
    for (size_t k = static_cast<size_t>(30 + std::max(converge, 1)); k <= 40; ++k)
        EXPECT_TRUE(agree[k - 1]) << "kickoff " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultProfileTest,
    testing::Values(ProfileCase{"Lossy", "lossy", {"dropped", "reordered"}},
                    ProfileCase{"Hostile", "hostile", {"dropped", "duplicated", "delayed"}}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

}  // namespace
