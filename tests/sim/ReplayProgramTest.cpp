// flitpost-sim --replay as a user runs it: a recorded run played again record for record, a replay
// that departs from its recording, a failing plugin's run reproduced, and recordings or command
// lines a replay refuses before the first kickoff.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the whole file, one string a line with the newline taken off, so index i holds line i + 1
// of the file. A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its newline too, so Lines reads back the same list that was written.
    for (const std::string& line : lines) text += line + '\n';
    WriteFile(file, text);
}

// The header without the fields that name a run's own files, and without `shownOtherwise`.
json HeaderWithoutPaths(const std::string& line, const std::vector<std::string>& shownOtherwise) {
    json header = json::parse(line);
    // Erasing a key that is not there does nothing, so the same call serves the recording's
    // header, which has no --replay, and the replay's, which has one.
    for (const char* path : {"--events", "--replay"}) header["options"].erase(path);
    for (const std::string& option : shownOtherwise) header["options"].erase(option);
    return header;
}

// Two events files hold the same run: every record the same, the header the same but for its
// own paths and the options given to show the replay otherwise. Says where they part otherwise.
void ExpectSameRecords(const fs::path& recorded, const fs::path& replayed,
                       const std::vector<std::string>& shownOtherwise = {}) {
    // The asserts in this helper return from the helper alone. The calling test goes on, though it
    // is marked as failed.
    const std::vector<std::string> a = Lines(recorded);
    const std::vector<std::string> b = Lines(replayed);
    // front() on an empty list is undefined, and two empty files would otherwise count as the same
    // run.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    // The headers are compared as JSON values because fields have been taken out of them; the
    // order of their keys does not matter.
    EXPECT_EQ(HeaderWithoutPaths(a.front(), shownOtherwise), HeaderWithoutPaths(b.front(), shownOtherwise));
    // The records are compared as text, byte for byte, so even a number written another way counts
    // as a difference. The loop starts at 1 because the header was compared above, and it stops at
    // the first difference, since those after it mostly follow from it.
    for (size_t i = 1; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
}

// The first recorded line of this kind at or after `from`.
size_t FindRecord(const std::vector<std::string>& lines, const std::string& event, size_t from = 1) {
    // `from` is 1 by default to pass over the header at index 0. Each line looked at has to parse
    // and have an "event", or the JSON library throws and the test fails there.
    for (size_t i = from; i < lines.size(); ++i)
        if (json::parse(lines[i]).at("event") == event) return i;
    // ADD_FAILURE marks the test as failed but does not end it, so the size returned below stands
    // for "not found" and is no valid index.
    ADD_FAILURE() << "no " << event << " record";
    return lines.size();
}

// ---- Runs played again ------------------------------------------------------------------------

struct ReplayedRunCase {
    const char* name;
    const char* options;
};

class ReplayedRunTest : public ::testing::TestWithParam<ReplayedRunCase> {};

// Each run draws its own goal spots, so the replay's records can only match when every game is
// handed the recorded messages, and the faults and shots follow the recorded seed.
TEST_P(ReplayedRunTest, ReplayMakesEveryRecordAsRecorded) {
    TempFolder folder("replay-run");
    const fs::path recording = folder.path() / "run.jsonl";
    const fs::path replayed = folder.path() / "replay.jsonl";
    const ProgramRun run = RunSim(std::string(GetParam().options) + " --quiet --events " + recording.string());
    // Without a run that passed there is nothing to play again, so the test ends here and shows
    // the program's output.
    ASSERT_EQ(run.status, 0) << run.output;

    const ProgramRun replay = RunSim("--replay " + recording.string() + " --quiet --events " + replayed.string());
    EXPECT_EQ(replay.status, 0) << replay.output;
    // The verdict is printed even with --quiet. The program's own word is not enough, though: the
    // replay writes an events file as well, and the two files are compared independently below.
    EXPECT_NE(replay.output.find("every record as recorded"), std::string::npos) << replay.output;
    ExpectSameRecords(recording, replayed);
}

// Beside the default run, the cases vary how messages are delayed or lost, how many games take
// part, whether goals are rendered and when the relay starts. Each has to replay from its file
// alone, so an option that the recording failed to keep would show up here as a difference in the
// records.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayedRunTest,
    ::testing::Values(ReplayedRunCase{"Default", ""},
                      ReplayedRunCase{"HostileRhythmWithLateMessages",
                                      "--fault-profile hostile --kickoff-interval 0.5 --delay 0.5 --max-delay 120"},
                      ReplayedRunCase{"SixteenGames", "--games 16 --kickoffs 4"},
                      ReplayedRunCase{"LossyUntilKickoffTwoWithoutOutlines",
                                      "--fault-profile lossy --faults-until 2 --render 0 --seed 9"},
                      ReplayedRunCase{"LateRelayBlueOff", "--relay-after 6 --flit-post-blue 0 --kickoffs 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A replay that departs from its recording -------------------------------------------------

struct DepartureCase {
    // The test's suffix, which gtest wants unique and free of blanks and punctuation.
    const char* name;
    const char* event;  // the first record of this kind is edited
    const char* key;
    // Replaces the field whole, whatever its type: a string in two of the cases, an array of three
    // numbers in the last.
    json value;
    const char* says;   // in the divergence's first line
};

class DepartureTest : public ::testing::TestWithParam<DepartureCase> {};

TEST_P(DepartureTest, FirstDifferenceStopsTheReplayWithBothRecords) {
    TempFolder folder("replay-departs");
    const fs::path recording = folder.path() / "run.jsonl";
    // Three kickoffs, so that there is a second one left to play after the difference in the
    // first. A replay that failed to stop would then print "Kickoff 2", which is checked for
    // below.
    ASSERT_EQ(RunSim("--kickoffs 3 --quiet --events " + recording.string()).status, 0);
    std::vector<std::string> lines = Lines(recording);
    const size_t at = FindRecord(lines, GetParam().event);
    // FindRecord returns the size of the list when it finds nothing, and this keeps that from
    // being used as an index.
    ASSERT_LT(at, lines.size());
    json edited = json::parse(lines[at]);
    edited[GetParam().key] = GetParam().value;
    // dump() without arguments writes the record on one line, as the file needs. This edited text
    // is also what the replay has to quote as the recorded line further down.
    lines[at] = edited.dump();
    WriteLines(recording, lines);

    // Run without --quiet, as the checks for "Kickoff 2" and "No invariant broke" would mean
    // nothing if that output were turned off anyway.
    const ProgramRun replay = RunSim("--replay " + recording.string());
    // Status 1 is a replay that was played and departed from its recording; a recording refused
    // before play gives 2.
    EXPECT_EQ(replay.status, 1) << replay.output;
    const size_t said = replay.output.find("replay diverged at kickoff 1: ");
    ASSERT_NE(said, std::string::npos) << replay.output;
    // Cuts out the one line that starts at the message, so that the reason has to stand in it and
    // not somewhere later. If no newline follows, the length comes out larger than the text and
    // substr takes the rest.
    const std::string first = replay.output.substr(said, replay.output.find('\n', said) - said);
    EXPECT_NE(first.find(GetParam().says), std::string::npos) << first;
    EXPECT_NE(replay.output.find("recorded (" + recording.string() + " line " + std::to_string(at + 1) + "): " +
                                 lines[at]),
              std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("replayed: "), std::string::npos) << replay.output;
    EXPECT_EQ(replay.output.find("Kickoff 2"), std::string::npos) << "the replay stops at the difference";
    EXPECT_EQ(replay.output.find("No invariant broke"), std::string::npos) << "the summary ends with the difference";
}

// Each case edits a record of the first kickoff, which the test's expected "at kickoff 1" relies
// on. The first and last are reported by the field that differs, the middle one by what the host's
// game sent.
INSTANTIATE_TEST_SUITE_P(
    EditedRecords, DepartureTest,
    ::testing::Values(
        DepartureCase{"OutcomeChanged", "outcome", "outcome", "stopped", "the outcome records differ in outcome"},
        // The relay carries the edited content, so every game is handed another spot than recorded.
        DepartureCase{"SentSpotOfAnotherKind", "sent", "envelope", "[Flitpost]benable0",
                      "the match host's game sent [Flitpost]"},
        DepartureCase{"ShotAimedElsewhere", "shot", "target", json::array({0, 0, 0}), "the shot records differ in target"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files written before a peer's goal messages in other forms were told apart from forgeries mark
// them "forged" too: such a recording still replays record for record, while that mark on a message
// the match host's game sent is a difference.
struct ForgedMarkCase {
    const char* name;
    bool onPeersMessages;  // else on the first message the match host's game sent
    bool replays;
};

class OlderForgedMarkTest : public ::testing::TestWithParam<ForgedMarkCase> {};

TEST_P(OlderForgedMarkTest, OnAPeersMessagesIsTheSameRecord) {
    TempFolder folder("replay-forged-mark");
    const fs::path recording = folder.path() / "run.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 2 --malformed-messages 1 --quiet --events " + recording.string()).status, 0);
    std::vector<std::string> lines = Lines(recording);
    std::set<std::string> sent;
    for (const std::string& line : lines) {
        const json record = json::parse(line);
        if (record["event"] == "sent") sent.insert(record["envelope"].get<std::string>());
    }
    int marked = 0;
    for (std::string& line : lines) {
        json record = json::parse(line);
        if (record["event"] != "message" || record.contains("forged")) continue;
        // Player 1 is the match host's: the peer's messages come in its name too.
        const bool peers = record["sender"] == 1 && sent.count(record["envelope"].get<std::string>()) == 0;
        if (peers != GetParam().onPeersMessages) continue;
        record["forged"] = true;
        line = record.dump();
        ++marked;
        if (!peers) break;
    }
    ASSERT_GT(marked, 0);
    WriteLines(recording, lines);

    const ProgramRun replay = RunSim("--replay " + recording.string() + " --quiet");
    if (GetParam().replays) {
        EXPECT_EQ(replay.status, 0) << replay.output;
        EXPECT_NE(replay.output.find("every record as recorded"), std::string::npos) << replay.output;
    } else {
        EXPECT_EQ(replay.status, 1) << replay.output;
        EXPECT_NE(replay.output.find("the message records differ in forged"), std::string::npos) << replay.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, OlderForgedMarkTest,
    ::testing::Values(ForgedMarkCase{"OnThePeersMessages", true, true},
                      ForgedMarkCase{"OnASentMessage", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every record the same but the last: the summary still ends with the difference, never a verdict.
// A time limit is wall time: where a replay and its recording part at one, the divergence says so,
// whichever of the two stopped there.
TEST(ReplayDepartureTest, ATimeLimitWhereTheyPartIsSaidAsSuch) {
    TempFolder folder("replay-limit");
    const fs::path recording = folder.path() / "run.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 300 --quiet --events " + recording.string()).status, 0);

    // The recording stopped at its limit in kickoff 2, before the match host's game sent its spots
    // or as its first shot was taken; the replay goes on.
    const std::pair<const char*, const char*> stops[] = {
        {"sent", "the replay went on: the match host's game sent "}, {"shot", "the replay went on with a shot record"}};
    for (const auto& [event, says] : stops) {
        std::vector<std::string> lines = Lines(recording);
        size_t at = 0;
        while (at < lines.size() && !(json::parse(lines[at]).value("event", "") == event &&
                                      json::parse(lines[at]).value("kickoff", 0) == 2))
            ++at;
        ASSERT_LT(at, lines.size()) << event;
        lines.resize(at);
        lines.push_back(json{{"event", "violation"}, {"kickoff", 2}, {"kind", "hang"}, {"shot", 0},
                             {"what", "the run did not end within its time limit of 300 s (--run-timeout)"}}
                            .dump());
        const fs::path stopped = folder.path() / "stopped.jsonl";
        WriteLines(stopped, lines);
        const ProgramRun wentOn = RunSim("--replay " + stopped.string());
        EXPECT_EQ(wentOn.status, 1) << wentOn.output;
        EXPECT_NE(wentOn.output.find("the recording stops here at its time limit (its hang record), " + std::string(says)),
                  std::string::npos)
            << event << "\n" << wentOn.output;
    }

    // The replay reaches a limit of its own long before the recording's end.
    const ProgramRun limited = RunSim("--replay " + recording.string() + " --run-timeout 0.001");
    EXPECT_EQ(limited.status, 1) << limited.output;
    EXPECT_NE(limited.output.find("the replay reached its time limit here, the recording went on"), std::string::npos)
        << limited.output;
}

// Every record the same but the last: the summary still ends with the difference, never a verdict.
TEST(ReplayDepartureTest, ADepartureAtTheSummaryEndsTheSummaryInPlaceOfAVerdict) {
    TempFolder folder("replay-departs-last");
    const fs::path recording = folder.path() / "run.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 2 --quiet --events " + recording.string()).status, 0);
    std::vector<std::string> lines = Lines(recording);
    json summary = json::parse(lines.back());
    // The edit below has to land on the summary, so a recording that ended in another record would
    // fail here and not later with a misleading message.
    ASSERT_EQ(summary.at("event"), "summary");
    // One more than was counted differs from the true number whatever the run drew, so no fixed
    // value has to be kept in step with the program.
    summary["shots"] = summary.at("shots").get<int>() + 1;
    lines.back() = summary.dump();
    WriteLines(recording, lines);

    const ProgramRun replay = RunSim("--replay " + recording.string());
    EXPECT_EQ(replay.status, 1) << replay.output;
    // The summary belongs to no kickoff of its own, so the difference is reported at the last one
    // played, the second of two.
    EXPECT_NE(replay.output.find("replay diverged at kickoff 2: "), std::string::npos) << replay.output;
    // The run itself was good and would have earned this verdict, which is why both this line and
    // the next check that it is absent.
    EXPECT_EQ(replay.output.find("All invariants held."), std::string::npos) << replay.output;
    EXPECT_EQ(replay.output.find("every record as recorded"), std::string::npos) << replay.output;
}

TEST(ReplayDepartureTest, SpotCarriedAsRecordedEvenWhenEditedAndDeliveriesShowIt) {
    TempFolder folder("replay-spot");
    const fs::path recording = folder.path() / "run.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 2 --quiet --events " + recording.string()).status, 0);
    std::vector<std::string> lines = Lines(recording);
    const size_t at = FindRecord(lines, "sent");
    json sent = json::parse(lines[at]);
    // rfind with position 0 can match at the very start only, so this asks whether the envelope
    // begins with the prefix. The edit below keeps that prefix and changes just what follows it,
    // so the message stays of the same kind.
    ASSERT_EQ(sent.at("envelope").get<std::string>().rfind("[Flitpost]bgoalx", 0), 0u) << lines[at];
    // The host's sent record is taken as recorded, edit included, and the games are handed this
    // spot. The message records in the file still carry the old envelope, and there the two runs
    // part.
    sent["envelope"] = "[Flitpost]bgoalx7z700";
    lines[at] = sent.dump();
    WriteLines(recording, lines);

    const ProgramRun replay = RunSim("--replay " + recording.string());
    EXPECT_EQ(replay.status, 1) << replay.output;
    // The sent record is the edited one, so the first difference is the first delivery of it.
    EXPECT_NE(replay.output.find("replay diverged at kickoff 1: the message records differ in "), std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("\"envelope\":\"[Flitpost]bgoalx7z700\""), replay.output.rfind("replayed: "))
        << replay.output;
}

// ---- A failure reproduced ---------------------------------------------------------------------

// A plugin built with one planted fault (each goal a unit beside where its message put it) fails;
// its recording replays to the same failure, and against the real plugin shows where they part.
TEST(ReplayFailureTest, PlantedFaultReplaysToTheSameFailureAndTheRealPluginDiverges) {
    TempFolder folder("replay-fault");
    const fs::path recording = folder.path() / "failing run.jsonl";
    const fs::path replayed = folder.path() / "replay.jsonl";
    const std::string quoted = "'" + recording.string() + "'";
    const ProgramRun run =
        RunSim("--kickoffs 3 --plugin " PLANTED_PLUGIN_PATH " --events " + quoted);
    ASSERT_EQ(run.status, 1) << run.output;
    // Both name the program as it was run: pasted as they are, they run it again.
    const std::string advice = "replay with: " FLITPOST_SIM_PATH " --replay " + quoted +
                               "\nrecheck with: " FLITPOST_SIM_PATH " --recheck " + quoted + "\n";
    ASSERT_GE(run.output.size(), advice.size());
    EXPECT_EQ(run.output.substr(run.output.size() - advice.size()), advice) << "the summary's last line";

    const ProgramRun same = RunSim("--replay " + quoted + " --events " + replayed.string());
    EXPECT_EQ(same.status, 1) << same.output;
    EXPECT_NE(same.output.find("every record as recorded"), std::string::npos) << same.output;
    ExpectSameRecords(recording, replayed);

    const std::vector<std::string> lines = Lines(recording);
    const json firstViolation = json::parse(lines[FindRecord(lines, "violation")]);
    const ProgramRun real = RunSim("--replay " + quoted + " --plugin " FLITPOST_MODULE_PATH);
    EXPECT_EQ(real.status, 1) << real.output;
    EXPECT_NE(real.output.find("replay diverged at kickoff " + std::to_string(firstViolation.at("kickoff").get<int>()) +
                               ": the recording has a violation record here"),
              std::string::npos)
        << real.output;
    EXPECT_NE(real.output.find(firstViolation.dump()), std::string::npos) << "the recorded violation is shown";
}

// ---- Refused before the first kickoff ---------------------------------------------------------

class ReplayRefusalTest : public ::testing::Test {
protected:
    // Makes one recording for all the tests of a suite, as each run of the program costs time.
    // gtest calls this once for every suite whose fixture derives from this class, so each of them
    // gets a folder and a recording of its own.
    static void SetUpTestSuite() {
        folder_ = new TempFolder("replay-refused");
        // Seed 4 and two kickoffs are what the refused options below try to change. No --games is
        // given, so the run has the default number of games, the 3 that a damaged setting's
        // message names.
        ASSERT_EQ(RunSim("--kickoffs 2 --seed 4 --quiet --events " + Recording().string()).status, 0);
    }
    // Runs after the suite's last test. The pointer is set anew before another suite uses it, and
    // suites run one after the other.
    static void TearDownTestSuite() { delete folder_; }
    // Valid only between the set-up and the tear-down, as it goes through `folder_`. Tests read
    // this file but never write to it; those that need a damaged one write a copy elsewhere.
    static fs::path Recording() { return folder_->path() / "run.jsonl"; }

    // Static because gtest makes a new fixture object for each test, while the recording has to
    // outlast them all.
    static TempFolder* folder_;
};
TempFolder* ReplayRefusalTest::folder_ = nullptr;

struct RefusedLineCase {
    const char* name;
    const char* options;
};

// WithParamInterface adds the parameter to a fixture that already is a gtest Test. TestWithParam
// would bring in a second Test base and make the class ambiguous.
class RefusedOptionTest : public ReplayRefusalTest, public ::testing::WithParamInterface<RefusedLineCase> {};

TEST_P(RefusedOptionTest, OptionThatWouldPlayAnotherRunIsRefused) {
    const ProgramRun replay = RunSim("--replay " + Recording().string() + " " + GetParam().options);
    // Status 2 means refused before anything was played, where 1 would mean that a run took place
    // and failed or departed.
    EXPECT_EQ(replay.status, 2) << replay.output;
    // The message names the option without its value, so everything from the first blank on is cut
    // off: "--seed 5" gives "--seed".
    const std::string option = std::string(GetParam().options).substr(0, std::string(GetParam().options).find(' '));
    EXPECT_NE(replay.output.find("flitpost-sim: " + option + " cannot be combined with --replay"), std::string::npos)
        << replay.output;
    // The refusal has to come before play starts, not after a first kickoff under the wrong
    // options.
    EXPECT_EQ(replay.output.find("Kickoff 1"), std::string::npos) << replay.output;
}

INSTANTIATE_TEST_SUITE_P(Options, RefusedOptionTest,
                         ::testing::Values(RefusedLineCase{"Seed", "--seed 5"}, RefusedLineCase{"Kickoffs", "--kickoffs 3"},
                                           RefusedLineCase{"FaultProfile", "--fault-profile hostile"},
                                           RefusedLineCase{"Workdir", "--workdir elsewhere"},
                                           RefusedLineCase{"Render", "--render 0"},
                                           // The relay client's console lines are judged at the level played.
                                           RefusedLineCase{"LogLevel", "--log-level 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayRefusalTest, OptionsThatOnlyChangeWhatIsShownAreTaken) {
    TempFolder out("replay-shown");
    // These three change what is printed and written, not what is played, so the replay goes
    // through and compares as usual.
    const ProgramRun replay = RunSim("--replay " + Recording().string() + " --quiet --console 2 --events " +
                                     (out.path() / "again.jsonl").string());
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("Host console of game 2"), std::string::npos) << replay.output;
    // --console is left out of the comparison because only the replay was given it; the
    // recording's header has no such option.
    ExpectSameRecords(Recording(), out.path() / "again.jsonl", {"--console"});
    // The header keeps option values as text, so the JSON string "2" is expected and not the
    // number 2.
    EXPECT_EQ(json::parse(Lines(out.path() / "again.jsonl").front())["options"]["--console"], "2");
}

// What a replay takes is the events file's format, not the version of the program that wrote it: a
// file of the same format from another version replays record for record.
struct AcceptedHeaderCase {
    const char* name;
    const char* version;
    // When false, the header's "format" field is taken out as well, which leaves a file that does
    // not say what format it has.
    bool withFormat;
};

class AcceptedHeaderTest : public ::testing::TestWithParam<AcceptedHeaderCase> {};

TEST_P(AcceptedHeaderTest, ReplaysRecordForRecord) {
    TempFolder folder("replay-header");
    const fs::path recording = folder.path() / "run.jsonl";
    const fs::path replayed = folder.path() / "replay.jsonl";
    ASSERT_EQ(RunSim("--kickoffs 2 --quiet --events " + recording.string()).status, 0);
    std::vector<std::string> lines = Lines(recording);
    json header = json::parse(lines.front());
    // Only the header is edited. The records stay as the current program wrote them, so anything
    // but an exact replay would come from how the header was judged.
    header["version"] = GetParam().version;
    if (!GetParam().withFormat) header.erase("format");
    lines.front() = header.dump();
    WriteLines(recording, lines);

    const ProgramRun replay = RunSim("--replay " + recording.string() + " --quiet --events " + replayed.string());
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::vector<std::string> again = Lines(replayed);
    ASSERT_EQ(again.size(), lines.size());
    // Starts after the header, whose version was changed by hand and need not be the one that the
    // replay writes.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], again[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, AcceptedHeaderTest,
    ::testing::Values(AcceptedHeaderCase{"OtherVersionSameFormat", "9.9.9.9", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedFileCase {
    const char* name;
    int line;              // the line replaced (1: the header), or 0 for the last line dropped
    // Either the new line itself or one of three markers in angle brackets. A marker stands for a
    // header that the test builds from the real one, since a run's header cannot be written down
    // here in advance.
    const char* replacement;
    int reportedLine;      // in the message; 0: whichever
    const char* says;
};

class DamagedRecordingTest : public ReplayRefusalTest, public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DamagedRecordingTest, RefusedWithTheLineAndWhy) {
    TempFolder folder("replay-damaged");
    const fs::path damaged = folder.path() / "damaged.jsonl";
    // Works on a copy in memory and writes it to a new folder, so the shared recording stays whole
    // for the other cases.
    std::vector<std::string> lines = Lines(Recording());
    if (GetParam().line == 0) {
        lines.pop_back();
    } else {
        std::string replacement = GetParam().replacement;
        if (replacement == "<other format>") {
            json header = json::parse(lines.front());
            // Everything else in the header stays good, so the format number alone has to cause
            // the refusal, and the message has to repeat it.
            header["format"] = 99;
            replacement = header.dump();
        } else if (replacement == "<first format>") {
            // A file of the first format, which had no number and no plan: what it played is not in it.
            json header = json::parse(lines.front());
            // Both fields go for this case, while the older file below keeps its plan and loses
            // the number only. The two messages differ as well: "events format 1" here, "an older
            // events format" there.
            header.erase("format");
            header.erase("plan");
            header["version"] = "1.0.0.54";
            replacement = header.dump();
        } else if (replacement == "<older file>") {
            // A file of the program's own version from before the events file had a format number.
            json header = json::parse(lines.front());
            header.erase("format");
            header["version"] = "1.0.0.53";
            replacement = header.dump();
        }
        lines[static_cast<size_t>(GetParam().line - 1)] = replacement;
    }
    WriteLines(damaged, lines);

    const ProgramRun replay = RunSim("--replay " + damaged.string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    // With no line given, the text searched for ends after "line " and so matches any number.
    const std::string where = damaged.string() + " line " +
                              (GetParam().reportedLine > 0 ? std::to_string(GetParam().reportedLine) + ": " : "");
    const size_t said = replay.output.find(where);
    ASSERT_NE(said, std::string::npos) << replay.output;
    // The search starts where the file and line were found, so a reason printed ahead of them does
    // not count.
    EXPECT_NE(replay.output.find(GetParam().says, said), std::string::npos) << replay.output;
    EXPECT_EQ(replay.output.find("Kickoff 1"), std::string::npos) << replay.output;
}

// The damage gets subtler from case to case: text that is no JSON, JSON that is no object, an
// object of no known kind, a known record that lacks a field. WithoutSummary has only good lines
// and is refused for what the end of the file lacks.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedRecordingTest,
    ::testing::Values(
        DamagedFileCase{"CutLine", 6, "{\"event\":\"message\",\"game\":", 6, "damaged: not a JSON line"},
        DamagedFileCase{"UnknownRecord", 4, "{\"event\":\"goal\"}", 4, "damaged: no record is called \"goal\""},
        DamagedFileCase{"NotARecord", 5, "[1, 2, 3]", 5, "damaged: not a record"},
        DamagedFileCase{"SentWithoutEnvelope", 2, "{\"event\":\"sent\",\"kickoff\":1}", 2,
                        "damaged: a sent message without its envelope"},
        DamagedFileCase{"OtherFormat", 1, "<other format>", 1, "in events format 99, and this is "},
        DamagedFileCase{"FirstFormat", 1, "<first format>", 1,
                        "recorded by flitpost-sim 1.0.0.54 in events format 1, and this is "},
        DamagedFileCase{"OlderUnnumberedFormat", 1, "<older file>", 1,
                        "recorded by flitpost-sim 1.0.0.53 in an older events format, and this is "},
        DamagedFileCase{"HeaderThatDoesNotParse", 1, "{\"event\":\"header\",", 1, "damaged: not a JSON line"},
        DamagedFileCase{"NotAHeader", 1, "{\"event\":\"kickoff\"}", 1, "not the header of a flitpost-sim events file"},
        DamagedFileCase{"WithoutSummary", 0, "", 0, "the recording ends without the run's summary"}),
    [](const auto& info) { return std::string(info.param.name); });

// A window session's steps, damaged: the recording of a run made to look like a window session's
// (its header's plan says it is one), with steps put in before its summary. Each is refused before the
// first kickoff with the line of the damaged step.
struct DamagedSessionCase {
    const char* name;
    bool window;                        // the header's plan is a window session's
    // Goes in as one block in this order, so index 0 is the step right after the last record
    // before the summary.
    std::vector<std::string> inserted;  // before the summary
    // An index into `inserted`, not a line of the file; the test works out the line.
    int damaged;                        // which of them the message names; -1: the summary's line
    const char* says;
};

class DamagedSessionTest : public ReplayRefusalTest, public ::testing::WithParamInterface<DamagedSessionCase> {};

TEST_P(DamagedSessionTest, RefusedWithTheLineAndWhy) {
    const DamagedSessionCase& c = GetParam();
    TempFolder folder("replay-session");
    const fs::path damaged = folder.path() / "session.jsonl";
    std::vector<std::string> lines = Lines(Recording());
    json header = json::parse(lines.front());
    // A window session is marked in two places, the options and the plan, and both are set so that
    // the header does not contradict itself. Without the mark, any session step is refused as out
    // of place.
    if (c.window) {
        header["options"]["--window"] = "given";
        header["plan"]["window_session"] = true;
    }
    lines.front() = header.dump();
    // Taken before the insertion, while the summary is still the last line; it then is the index
    // at which the first inserted step lands.
    const size_t summary = lines.size() - 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(summary), c.inserted.begin(), c.inserted.end());
    WriteLines(damaged, lines);

    const ProgramRun replay = RunSim("--replay " + damaged.string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    const size_t line = c.damaged >= 0 ? summary + 1 + static_cast<size_t>(c.damaged) : lines.size();
    // The reason has to follow the line number directly, which is stricter than in
    // DamagedRecordingTest, where it may come later.
    const std::string where = damaged.string() + " line " + std::to_string(line) + ": " + c.says;
    EXPECT_NE(replay.output.find(where), std::string::npos) << where << "\n" << replay.output;
    EXPECT_EQ(replay.output.find("Kickoff 1"), std::string::npos) << replay.output;
}

// A good last step of a session. It follows the damaged step in most cases, so that a missing
// close cannot be what the file is refused for.
const std::string kClosed = "{\"event\":\"closed\",\"tick\":900}";

// Each session is good but for one thing. The shot_moon action has its end, so only its kind is
// wrong; the tick of -3 is there but counts as none; game 4 is one more than the run's three.
// StepAfterTheClose names index 1, as the close itself is in order and the action after it is not.
INSTANTIATE_TEST_SUITE_P(
    Steps, DamagedSessionTest,
    ::testing::Values(
        DamagedSessionCase{"ActionOfNoKind", true,
                           {"{\"action\":\"shot_moon\",\"end\":\"positive_y\",\"event\":\"action\",\"tick\":600}", kClosed},
                           0, "damaged: an action that is none of kickoff, shot_wall"},
        DamagedSessionCase{"ShotWithoutItsEnd", true,
                           {"{\"action\":\"shot_wall\",\"event\":\"action\",\"tick\":600}", kClosed}, 0,
                           "damaged: a shot without its end"},
        DamagedSessionCase{"ActionWithoutTick", true,
                           {"{\"action\":\"kickoff\",\"event\":\"action\",\"tick\":-3}", kClosed}, 0,
                           "damaged: the action record has no tick"},
        DamagedSessionCase{"SettingOfNoGame", true,
                           {"{\"event\":\"setting\",\"game\":4,\"tick\":600,\"value\":\"0\",\"variable\":"
                            "\"flit_post_blue\",\"when\":\"queued\"}",
                            kClosed},
                           0, "damaged: a setting whose game is not one of the run's 3"},
        DamagedSessionCase{"SettingWithoutWhen", true,
                           {"{\"event\":\"setting\",\"game\":1,\"tick\":600,\"value\":\"0\",\"variable\":"
                            "\"flit_post_blue\",\"when\":\"later\"}",
                            kClosed},
                           0, "damaged: a setting whose when is none of"},
        DamagedSessionCase{"StepAfterTheClose", true,
                           {kClosed, "{\"action\":\"kickoff\",\"event\":\"action\",\"tick\":950}"}, 1,
                           "damaged: a window session's action record after it closed"},
        DamagedSessionCase{"WithoutTheClose", true, {"{\"action\":\"kickoff\",\"event\":\"action\",\"tick\":600}"},
                           -1, "a window session's recording without its closed record"},
        DamagedSessionCase{"StepInAProgramRun", false, {kClosed}, 0,
                           "damaged: a window session's closed record in the recording of a run without the window"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayInputTest, MissingFileAndFifoAreRefusedWithTheReason) {
    TempFolder folder("replay-input");
    const fs::path missing = folder.path() / "none.jsonl";
    ProgramRun replay = RunSim("--replay " + missing.string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    // The reason is the system's own text for a file that does not exist, as a POSIX platform
    // words it.
    EXPECT_NE(replay.output.find(missing.string() + ": cannot read it: No such file or directory"), std::string::npos)
        << replay.output;

    const fs::path fifo = folder.path() / "fifo";
    // Mode 0600 lets the user read and write it, so permissions are not the reason for the
    // refusal. Opening a fifo that has no writer normally blocks, so a program that opened it
    // before looking at its type would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    replay = RunSim("--replay " + fifo.string());
    EXPECT_EQ(replay.status, 2) << replay.output;
    EXPECT_NE(replay.output.find(fifo.string() + ": not a regular file"), std::string::npos) << replay.output;
}

}  // namespace
