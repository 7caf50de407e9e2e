// The flitpost-sim program at its edges, through a real shell: every output kind under the one
// output rule, failed writes, signals, seeds and the words of the summary. Each case names what it
// sets up, the command as a user types it, the exit status, the line that explains it, and what
// must hold of the user's files afterwards. Every case also checks that nothing is left behind:
// the temporary folder is empty and no partial file stays beside an output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Expand(std::string text, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// Runs `script` with bash in `folder` and gives back its status and everything it printed.
ProgramRun Bash(const fs::path& folder, const std::string& script) {
    const fs::path file = folder / ".case.sh";
    WriteFile(file, script);
    ProgramRun run;
    FILE* pipe = popen(("cd '" + folder.string() + "' && bash .case.sh 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    run.status = ExitStatus(pclose(pipe));
    fs::remove(file);
    return run;
}

// ---- Checks that need more than a shell test ---------------------------------------------------

// Sums the relay's numbers: every message goes to every game, so sent x games = delivered +
// dropped + in flight - duplicated, in the summary and in the events file alike.
void RelayTotalsAddUp(const fs::path& folder, const std::string& output) {
    json summary;
    for (const json& event : ReadEvents(folder / "ev.jsonl"))
        if (event["event"] == "summary") summary = event;
    ASSERT_FALSE(summary.is_null());
    const json& relay = summary.at("relay");
    const long long games = 3;
    EXPECT_GT(relay.at("in_flight").get<long long>(), 0) << "the case ends with messages on their way";
    EXPECT_EQ(relay.at("sent").get<long long>() * games,
              relay.at("delivered").get<long long>() + relay.at("dropped").get<long long>() +
                  relay.at("in_flight").get<long long>() - relay.at("duplicated").get<long long>());
    std::ostringstream line;
    line << "relay: " << relay.at("sent") << " sent, " << relay.at("delivered") << " delivered, "
         << relay.at("dropped") << " dropped, " << relay.at("duplicated") << " duplicated, "
         << relay.at("reordered") << " reordered, " << relay.at("delayed") << " delayed, "
         << relay.at("in_flight") << " still in flight";
    EXPECT_NE(output.find(line.str()), std::string::npos) << line.str() << "\n" << output;
}

// A shot the next kickoff's countdown cut short is counted as that, not as a shot that fell short.
void CutShortIsNotMissed(const fs::path&, const std::string& output) {
    EXPECT_GT(SummaryCount(output, "cut short by the next kickoff"), 0) << output;
    EXPECT_EQ(SummaryCount(output, "did not reach the back wall"), 0) << output;
}

// Two runs with one seed under the hostile profile make the same choices: each shot's end and aim
// where both runs took it, each message's fate for each game. What follows the plugin's spots may
// differ: the coordinates, an outcome that a goal moved in mid-flight changed (and with it how many
// shots a kickoff took), an edge out of the ball's reach, a goal mouth the relocated goal covers.
void SameChoicesWithOneSeed(const fs::path& folder, const std::string&) {
    using Place = std::pair<int, int>;
    std::map<Place, std::pair<std::string, std::string>> shots[2];
    std::vector<std::tuple<int, int, long long>> messages[2];
    std::string relay[2];
    for (int run = 0; run < 2; ++run) {
        // A message can arrive in its kickoff's countdown, before the kickoff's own line.
        const std::vector<json> events = ReadEvents(folder / (run == 0 ? "a.jsonl" : "b.jsonl"));
        std::map<int, double> kickoffTime;
        for (const json& event : events)
            if (event.at("event") == "kickoff") kickoffTime[event.at("kickoff").get<int>()] = event.at("time").get<double>();
        for (const json& event : events) {
            const std::string kind = event.at("event");
            if (kind == "shot") {
                std::string aim = event.at("aim");
                if (aim == "goal mouth") aim = "wall";  // the fallback when the relocated goal covers it
                shots[run][{event.at("kickoff").get<int>(), event.at("shot").get<int>()}] = {event.at("end"), aim};
            }
            if (kind == "message") {
                const int sentIn = event.at("sent_in_kickoff").get<int>();
                const double late = event.at("time").get<double>() - kickoffTime.at(sentIn);
                messages[run].emplace_back(event.at("game").get<int>(), sentIn, std::llround(late * 120.0));
            }
            if (kind == "summary") relay[run] = event.at("relay").dump();
        }
    }
    int common = 0;
    for (const auto& [place, choice] : shots[0]) {
        const auto other = shots[1].find(place);
        if (other == shots[1].end()) continue;
        ++common;
        EXPECT_EQ(choice, other->second) << "kickoff " << place.first << ", shot " << place.second;
    }
    EXPECT_GT(common, 50);
    ASSERT_EQ(messages[0].size(), messages[1].size()) << "every message reaches the same games";
    for (size_t i = 0; i < messages[0].size(); ++i) {
        const auto& [game, sentIn, late] = messages[0][i];
        EXPECT_EQ(messages[0][i], messages[1][i])
            << "delivery " << i << ": game " << game << ", sent in kickoff " << sentIn << ", " << late
            << " ticks after its countdown, in the same order";
    }
    EXPECT_EQ(relay[0], relay[1]);
}

// ---- The table ---------------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    const char* setup;    // shell commands run first in the case's folder
    const char* command;  // {sim}: the program with --no-progress; {bin}: without
    int status;
    const char* line;     // printed by the command ("" when it is quiet by design)
    const char* check;    // a shell test that must pass afterwards ("" for none)
    const char* absent = "";  // a line that must not be printed
    void (*verify)(const fs::path& folder, const std::string& output) = nullptr;
    bool unprivileged = false;  // run as an unprivileged user (when run as root)
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class SimEdgesTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(SimEdgesTest, KeepsItsPromise) {
    const EdgeCase& c = GetParam();
    TempFolder folder("sim-edges");
    const fs::path tmp = folder.path() / "tmp";
    fs::create_directories(tmp);
    const std::string bin = FLITPOST_SIM_PATH;
    std::string prefix;
    if (c.unprivileged && geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to drop root";
        prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        fs::permissions(folder.path(), fs::perms::all);
        fs::permissions(tmp, fs::perms::all);
    }
    // The size of the plugin library: a size limit below it fails the install, above it the events.
    const auto pluginKib = fs::file_size(FLITPOST_MODULE_PATH) / 1024 + 64;
    const std::map<std::string, std::string> values = {
        {"{sim}", prefix + bin + " --no-progress"},
        {"{bin}", prefix + bin},
        {"{plugin-kib}", std::to_string(pluginKib)},
        // Events of 16 games outgrow the limit long before this many kickoffs.
        {"{kickoffs-past-limit}", std::to_string(pluginKib / 12 + 10)}};
    const std::string script = "export TMPDIR='" + tmp.string() + "'\n" + c.setup + "\n" +
                               Expand(c.command, values) + "\n";
    const ProgramRun run = Bash(folder.path(), script);

    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << c.line << "\n" << run.output;
    if (*c.absent != '\0') {
        EXPECT_EQ(run.output.find(c.absent), std::string::npos) << c.absent << "\n" << run.output;
    }
    if (*c.check != '\0') {
        EXPECT_EQ(Bash(folder.path(), c.check).status, 0) << c.check;
    }
    if (c.verify != nullptr) c.verify(folder.path(), run.output);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's temporary folder is gone";
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

// The output rule across kinds of path.
INSTANTIATE_TEST_SUITE_P(
    Outputs, SimEdgesTest,
    testing::Values(
        EdgeCase{"RegularFileReplacedAtTheEnd", "echo old > run.jsonl", "{sim} --quiet --kickoffs 1 --events run.jsonl",
                 0, "All invariants held.", "head -1 run.jsonl | grep -q '\"event\":\"header\"'"},
        EdgeCase{"LinkToAFileReplacesItsTargetAndStays",
                 "mkdir elsewhere && echo old > elsewhere/real.jsonl && ln -s elsewhere/real.jsonl lnk",
                 "{sim} --quiet --kickoffs 1 --events lnk", 0, "All invariants held.",
                 "test \"$(readlink lnk)\" = elsewhere/real.jsonl && grep -q '\"event\":\"summary\"' elsewhere/real.jsonl"},
        EdgeCase{"LinkToNothingMakesItsTarget", "ln -s made.jsonl dangling",
                 "{sim} --quiet --kickoffs 1 --events dangling", 0, "All invariants held.",
                 "test -L dangling && grep -q '\"event\":\"summary\"' made.jsonl"},
        // Events on standard output have it to themselves: the report goes to standard error.
        EdgeCase{"LinkToStandardOutputStreamsIntoTheRedirect", "ln -s /dev/stdout out",
                 "{sim} --quiet --kickoffs 1 --events out > o.txt", 0, "All invariants held.",
                 "test -L out && grep -q '\"event\":\"summary\"' o.txt && ! grep -qv '^{.*}$' o.txt"},
        EdgeCase{"EventsOnStandardOutputAreEventsOnly", "",
                 "{sim} --kickoffs 2 --events /dev/stdout > o.txt", 0, "Kickoff 2",
                 "grep -q '\"event\":\"header\"' o.txt && ! grep -qv '^{.*}$' o.txt"},
        EdgeCase{"JUnitOnStandardOutputIsTheReportOnly", "",
                 "{sim} --swarm --runs 3 --jobs 1 --junit /dev/stdout > j.xml", 0, "All 3 runs held",
                 "head -1 j.xml | grep -q '^<?xml' && ! grep -q 'runs held' j.xml"},
        EdgeCase{"DevStdoutIntoAPipe", "",
                 "{sim} --quiet --kickoffs 1 --events /dev/stdout | sed -n 's/.*\"event\":\"\\(summary\\)\".*/the events end with a \\1/p'\n"
                 "exit ${PIPESTATUS[0]}",
                 0, "the events end with a summary", ""},
        EdgeCase{"Fifo", "mkfifo f", "cat f > got.txt &\n{sim} --quiet --kickoffs 1 --events f\ns=$?; wait; exit $s",
                 0, "All invariants held.", "test -p f && grep -q '\"event\":\"summary\"' got.txt"},
        EdgeCase{"ReadOnlyFileRefusedAsARedirectWouldBe", "echo mine > ro.jsonl && chmod 444 ro.jsonl",
                 "{sim} --kickoffs 1 --events ro.jsonl", 2, "--events: cannot write ro.jsonl: Permission denied",
                 "test \"$(cat ro.jsonl)\" = mine", "Totals", nullptr, true},
        EdgeCase{"AFolder", "mkdir d", "{sim} --kickoffs 1 --events d", 2, "--events: cannot write d: Is a directory",
                 "test -d d", "Totals"},
        EdgeCase{"MissingParent", "", "{sim} --kickoffs 1 --events nowhere/k.jsonl", 2,
                 "cannot write nowhere/k.jsonl: No such file or directory", "test ! -e nowhere", "Totals"},
        EdgeCase{"EmptyName", "", "{sim} --kickoffs 1 --events ''", 2, "--events: the file name is empty", "",
                 "Totals"},
        EdgeCase{"EventsInsideTheWorkFolder", "", "{sim} --kickoffs 1 --workdir w1 --events w1/ev.jsonl", 2,
                 "--events w1/ev.jsonl is inside --workdir w1", "test ! -e w1", "Totals"},
        EdgeCase{"PicturesInsideTheWorkFolder", "", "{sim} --kickoffs 1 --workdir w2 --pictures w2/pics", 2,
                 "--pictures w2/pics is inside --workdir w2", "test ! -e w2", "Totals"},
        EdgeCase{"TheSamePathTwice", "", "{sim} --kickoffs 1 --events same --pictures same", 2,
                 "--events and --pictures name the same path: same", "test ! -e same", "Totals"},
        EdgeCase{"NewWorkFolderGoesWithTheFoldersMadeForIt", "", "{sim} --quiet --kickoffs 1 --workdir new/deep/er", 0,
                 "All invariants held.", "test ! -e new"},
        EdgeCase{"EmptyWorkFolderName", "", "{sim} --kickoffs 1 --workdir ''", 2, "--workdir: the folder name is empty",
                 "", "Totals"},
        // The temporary folder the work folder goes in, named by TMPDIR.
        EdgeCase{"TemporaryFolderMissing", "", "TMPDIR=\"$PWD/nonexistent\" {sim} --kickoffs 1", 2,
                 "/nonexistent: No such file or directory (set TMPDIR to a folder that exists, or give --workdir)",
                 "test ! -e nonexistent", "Totals"},
        EdgeCase{"TemporaryFolderIsAFile", "echo mine > afile", "TMPDIR=\"$PWD/afile\" {sim} --kickoffs 1", 2,
                 "/afile: Not a directory (set TMPDIR to a folder that exists, or give --workdir)",
                 "test \"$(cat afile)\" = mine", "filesystem error"},
        EdgeCase{"TemporaryFolderReadOnly", "mkdir ro && chmod 555 ro", "TMPDIR=\"$PWD/ro\" {sim} --kickoffs 1", 2,
                 "cannot make a temporary work folder in ", "test -z \"$(ls -A ro)\"", "Totals", nullptr, true},
        EdgeCase{"MissingTemporaryFolderIsNoMatterWithAWorkFolder", "",
                 "TMPDIR=\"$PWD/nonexistent\" {sim} --quiet --kickoffs 1 --workdir w", 0, "All invariants held.",
                 "test ! -e w"},
        EdgeCase{"FullDevice", "", "{sim} --quiet --kickoffs 1 --events /dev/full", 2,
                 "cannot write /dev/full: No space left on device", "", "All invariants held."},
        EdgeCase{"SizeLimitStopsThePluginInstall", "",
                 "(trap '' XFSZ; ulimit -f 100; exec {sim} --quiet --kickoffs 1 --events k.jsonl)", 2,
                 "qpm_install 1 failed: cannot copy", "test ! -e k.jsonl", "Totals"},
        EdgeCase{"SizeLimitOnEventsIsAnOutputFailureNotAVerdict", "echo old > lim.jsonl",
                 "(trap '' XFSZ; ulimit -f {plugin-kib}; exec {sim} --quiet --games 16 --kickoffs {kickoffs-past-limit} "
                 "--events lim.jsonl)",
                 2, "cannot write lim.jsonl: File too large", "test \"$(cat lim.jsonl)\" = old", "BROKEN"}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Signals: SIGPIPE ends the run cleanly with 141; a signal while an output opens gives 130 or 143.
INSTANTIATE_TEST_SUITE_P(
    Signals, SimEdgesTest,
    testing::Values(
        EdgeCase{"PipeClosedOnStandardOutput", "echo old > p.jsonl",
                 "{sim} --kickoffs 2000 --events p.jsonl | head -1\nexit ${PIPESTATUS[0]}", 141, "Flitpost simulator:",
                 "test \"$(cat p.jsonl)\" = old"},
        EdgeCase{"PipeClosedOnStreamedEvents", "mkfifo f",
                 "head -c 100 f > /dev/null &\n{sim} --quiet --kickoffs 2000 --events f\ns=$?; wait; exit $s", 141, "",
                 ""},
        EdgeCase{"InterruptWhileOpeningAFifo", "mkfifo f",
                 "set -m\n{sim} --kickoffs 1 --events f & p=$!\n"
                 "until grep -q wait_for_partner /proc/$p/wchan 2>/dev/null; do sleep 0.05; done\n"
                 "kill -INT $p; wait $p",
                 130, "", "test -p f", "Interrupted system call"},
        EdgeCase{"TerminateWhileOpeningAFifo", "mkfifo f",
                 "{sim} --kickoffs 1 --events f & p=$!\n"
                 "until grep -q wait_for_partner /proc/$p/wchan 2>/dev/null; do sleep 0.05; done\n"
                 "kill -TERM $p; wait $p",
                 143, "", "test -p f", "Interrupted system call"}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Seeds, progress, the summary's words and the command line.
INSTANTIATE_TEST_SUITE_P(
    Words, SimEdgesTest,
    testing::Values(
        EdgeCase{"OneSeedSameChoicesUnderTheHostileProfile", "",
                 "for r in a b; do {sim} --quiet --seed 7 --kickoffs 30 --fault-profile hostile --events $r.jsonl "
                 "|| exit; done",
                 0, "All invariants held.", "", "", SameChoicesWithOneSeed},
        EdgeCase{"ProgressDuringOneLongKickoffOnATerminal", "",
                 // Two kickoffs: the release build plays one such kickoff in about 3 s, as long as the wait.
                 "script -qec \"sh -c '{bin} --quiet --games 16 --kickoffs 2 --kickoff-interval 3600 & p=\\$!; "
                 "sleep 3; kill -TERM \\$p; wait \\$p'\" /dev/null",
                 143, "... kickoff 1 of 2 (", ""},
        EdgeCase{"PlanesBeyondTheBallsReach", "", "{sim} --quiet --kickoffs 4 --back-wall 5100", 0,
                 "lie beyond Y = -5027 and +5027, the farthest the ball's centre gets", ""},
        EdgeCase{"ShotsCutShortByTheNextKickoff", "", "{sim} --quiet --kickoffs 3 --kickoff-interval 0.5", 0,
                 "cut short by the next kickoff", "", "", CutShortIsNotMissed},
        EdgeCase{"StoppedBeforeTheFirstKickoffEnded", "",
                 "{sim} --quiet --games 16 --kickoffs 1 --kickoff-interval 3600 & p=$!\nsleep 2; kill -TERM $p; wait $p", 143,
                 "Stopped before the first kickoff ended.\nNo invariant broke in what was played.", "",
                 "All invariants held."},
        EdgeCase{"PlanesPastTheCentreLine", "", "{sim} --quiet --kickoffs 2 --back-wall -5015", 0,
                 "each goal plane stands at or past the other", "", "Outlines are not compared"},
        EdgeCase{"RelayTotalsCountWhatIsInFlight", "",
                 "{sim} --quiet --kickoffs 20 --kickoff-interval 0.2 --fault-profile hostile --events ev.jsonl", 0,
                 "All invariants held.", "", "", RelayTotalsAddUp},
        EdgeCase{"SwitchNotZeroOrOne", "", "{sim} --render 0.5", 2, "\"0.5\" is not a switch: give 0, 1, true or false",
                 ""},
        EdgeCase{"SwitchEmpty", "", "{sim} --flit-post-blue ''", 2, "\"\" is not a switch", ""},
        EdgeCase{"SwitchNegative", "", "{sim} --flit-post-orange -1", 2, "\"-1\" is not a switch", ""},
        EdgeCase{"SwitchWordsAccepted", "", "{sim} --quiet --kickoffs 1 --render false --flit-post-blue true", 0,
                 "Outlines are off", ""},
        // The relay's extra peers are switches too: a 2, a yes or a -1 is not taken as on (or off).
        EdgeCase{"ForgeSendersTwo", "", "{sim} --kickoffs 0 --forge-senders 2", 2,
                 "--forge-senders: \"2\" is not a switch: give 0, 1, true or false", "", "Totals"},
        EdgeCase{"ForgeSendersWord", "", "{sim} --kickoffs 0 --forge-senders yes", 2, "\"yes\" is not a switch", "",
                 "Totals"},
        EdgeCase{"ForgeSendersNotANumber", "", "{sim} --kickoffs 0 --forge-senders banana", 2,
                 "--forge-senders: \"banana\" is not a switch", "", "Could not convert"},
        EdgeCase{"MalformedMessagesNegative", "", "{sim} --kickoffs 0 --malformed-messages -1", 2,
                 "--malformed-messages: \"-1\" is not a switch", "", "Totals"},
        EdgeCase{"MalformedMessagesNotANumber", "", "{sim} --kickoffs 0 --malformed-messages banana", 2,
                 "--malformed-messages: \"banana\" is not a switch", "", "Could not convert"},
        EdgeCase{"PeerSwitchesTakeTheSwitchWords", "",
                 "{sim} --kickoffs 0 --forge-senders true --malformed-messages false", 0,
                 "Forged senders: at each kickoff", "", "Malformed messages:"},
        EdgeCase{"ProfileNoneAsHelpShowsIt", "", "{sim} --quiet --kickoffs 1 --fault-profile none", 0,
                 "Relay: no faults", ""},
        EdgeCase{"HelpWinsOverOtherErrors", "", "{sim} --help --games 99", 0, "Exit status: 0 every check held", ""},
        EdgeCase{"ConsoleOfAGameNotInTheMatch", "", "{sim} --console 5", 2, "the match has only 3 games", ""},
        EdgeCase{"AnimateNeedsPictures", "", "{sim} --animate", 2, "--animate requires --pictures", ""},
        EdgeCase{"PictureKickoffsNeedPictures", "", "{sim} --picture-kickoffs 3", 2,
                 "--picture-kickoffs requires --pictures", ""},
        // --jobs' default is the cores a user gave the program, not the machine's.
        EdgeCase{"JobsByDefaultTheCoresGiven", "", "taskset -c 0,1 {sim} --swarm --runs 4 --failures .", 0,
                 "4 runs from master seed 1 on 2 jobs\n", ""},
        EdgeCase{"WindowRefusesAKickoffCount", "", "{sim} --window --kickoffs 3", 2, "--kickoffs excludes --window",
                 ""}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
