// flitpost-sim given inputs it must not play or write over, as a user runs it:
//  - a file that is not the plugin, or not the relay, in every mode: refused with one line that
//    names the option, the file and the system's reason, exit 2, before anything is made;
//  - an output on an input's path, each pairing: refused with exit 2, the input byte for byte as it
//    was and nothing made;
//  - a replay whose recorded plugin or relay is gone or does not load here: one line says so, and
//    the libraries found without the options replay it record for record.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProgram.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "support/TempFolder.h"

namespace refused_inputs {

namespace fs = std::filesystem;

// A recording and its plan, made once, that the modes which read one are given.
class Inputs {
public:
    // Built on the first call and kept until the process ends, so all the cases share one
    // simulated recording. A caller checks failure() before it relies on the recording or the
    // plan; the text file is written either way.
    static const Inputs& Get() {
        static const Inputs inputs;
        return inputs;
    }
    fs::path recording() const { return folder_.path() / "run.jsonl"; }
    fs::path plan() const { return folder_.path() / "run.plan.json"; }
    fs::path text() const { return folder_.path() / "notes.so"; }
    // Empty once the recording is made; else what its run printed.
    const std::string& failure() const { return failure_; }

private:
    // The plan is taken from the recording's own header, so the two files describe the same run. A
    // failed run is kept as text instead of being asserted here, because a fatal gtest assertion
    // cannot be used in a constructor; each test that needs the files asserts that the text is
    // empty.
    Inputs() : folder_("inputs") {
        std::string notes;
        // Forty lines make 1150 bytes, more than the 64 bytes of an ELF header. The loader then
        // complains of an invalid header, as the cases expect; a file shorter than the header gets
        // a different message.
        for (int line = 0; line < 40; ++line) notes += "These are my notes, line " + std::to_string(line) + ".\n";
        WriteFile(text(), notes);
        const ProgramRun run = RunSim("--kickoffs 2 --seed 4 --quiet --events " + recording().string());
        if (run.status == 0) sim::WritePlanFile(sim::ReadRecordedHeader(recording()).plan, plan());
        else failure_ = "the recording every case reads could not be made:\n" + run.output;
    }
    // Declared before failure_ and so constructed first. The paths the accessors hand out lie in
    // this folder, so it has to live as long as they are used.
    TempFolder folder_;
    std::string failure_;
};

// Every file a folder holds, with its bytes (a link by its target), to see that nothing changed.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    // Keys are relative to the folder, and subfolders are entries too: a folder that holds nothing
    // but an empty tmp gives a map of size 1.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Asked before is_regular_file, which follows links: sym.jsonl would otherwise be stored
        // with the bytes of r.jsonl, and a link replaced by a copy of its target would go
        // unnoticed.
        if (entry.is_symlink()) contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) contents[name] = ReadFile(entry.path());
        else contents[name] = "folder";
    }
    return contents;
}

// The lines a run printed.
int LineCount(const std::string& output) {
    // A last line without its newline counts as well: "a\n" gives 1, "a\nb" gives 2 and empty
    // output gives 0.
    int lines = 0;
    for (const char c : output) lines += c == '\n';
    return lines + (!output.empty() && output.back() != '\n');
}

// ---- A file that is not the plugin or the relay, in every mode --------------------------------

struct Mode {
    const char* name;
    const char* arguments;  // {recording}, {plan}: the inputs above
    // Set for the mode that needs a second program, flitpost-sim-window, which a build may lack;
    // its cases are skipped then.
    bool window = false;
};

// The expected text is matched as the start of the printed line, so it may stop before a part that
// varies, as the last row of the table does after "dlsym: ".
struct BadLibrary {
    const char* name;
    const char* option;
    const char* file;  // {text}: a text file
    const char* says;  // after "OPTION FILE "
};

void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }
void PrintTo(const BadLibrary& library, std::ostream* os) { *os << library.name; }

// The library option under test is appended to these arguments, so none of them names a plugin or
// a relay itself. The file shrunk.jsonl is relative to the case's folder, where the count of
// entries would show it had it been made.
const Mode kModes[] = {
    {"Run", "--kickoffs 1"},
    {"Check", "--check"},
    {"Swarm", "--swarm --runs 2 --jobs 2"},
    {"Shrink", "--shrink {recording} --events shrunk.jsonl"},
    {"Replay", "--replay {recording}"},
    {"Plan", "--plan {plan}"},
    {"Window", "--window", true},
};

// The rows fail at different stages: the file does not load, it loads but exports no registration
// record, its record has another interface revision, or its record names the wrong class. The
// paths are macros joined to the neighbouring literals, so they must expand to string literals.
const BadLibrary kBadLibraries[] = {
    {"TextAsPlugin", "--plugin", "{text}", "does not load: dlopen: {text}: invalid ELF header"},
    {"RelayAsPlugin", "--plugin", NETCODE_MODULE_PATH,
     "is the relay plugin, not the plugin: its registration record names the class NetcodePlugin"},
    {"HostLibraryAsPlugin", "--plugin", PLUGINSDK_PATH,
     "is no plugin library: it exports no registration record (dlsym: " PLUGINSDK_PATH ": undefined symbol: exports)"},
    {"OldRevisionAsPlugin", "--plugin", PROBE_OLD_REVISION_PATH,
     "is no plugin library the host loads: interface revision 94 is not the host's 95"},
    {"TextAsRelay", "--relay", "{text}", "does not load: dlopen: {text}: invalid ELF header"},
    {"PluginAsRelay", "--relay", FLITPOST_MODULE_PATH,
     "is not the relay plugin: its registration record names the class Flitpost, and the plugin's relay search "
     "looks for NetcodePlugin"},
    {"NoRecordAsRelay", "--relay", PROBE_NO_RECORD_PATH, "is no plugin library: it exports no registration record (dlsym: "},
};

// Replaces each placeholder wherever it stands and returns text without one unchanged. The first
// call may run the simulator, since it fetches the shared inputs.
std::string Filled(std::string text) {
    const Inputs& inputs = Inputs::Get();
    const std::pair<const char*, std::string> values[] = {
        {"{recording}", inputs.recording().string()}, {"{plan}", inputs.plan().string()}, {"{text}", inputs.text().string()}};
    // The search goes on after the inserted path, not at its start, so a path that happened to
    // contain its own placeholder could not make the loop endless.
    for (const auto& [key, value] : values)
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, std::string(key).size(), value);
    return text;
}

class BadLibraryTest : public ::testing::TestWithParam<std::tuple<Mode, BadLibrary>> {};

// Runs one mode with one bad library in a fresh folder. The status, the line and the untouched
// folder are checked separately, so a refusal that comes too late fails even when its words are
// right.
TEST_P(BadLibraryTest, RefusedWithOneLineBeforeAnythingIsMade) {
    const auto& [mode, library] = GetParam();
    ASSERT_EQ(Inputs::Get().failure(), "");
    // The window program is looked for beside flitpost-sim. A skip here leaves the other modes'
    // cases running.
    if (mode.window && !fs::exists(fs::path(FLITPOST_SIM_PATH).parent_path() / "flitpost-sim-window"))
        GTEST_SKIP() << "this build has no flitpost-sim-window";
    const TempFolder folder("bad-library");
    const fs::path tmp = folder.path() / "tmp";
    fs::create_directories(tmp);
    const std::string file = Filled(library.file);
    // The file is quoted for the shell, while the expected line below has it without quotes, as
    // the program receives it.
    const ProgramRun run = RunSim(Filled(mode.arguments) + " " + library.option + " '" + file + "'", folder.path(), tmp);
    EXPECT_EQ(run.status, 2) << run.output;
    const std::string line = std::string("flitpost-sim: ") + library.option + " " + file + " " + Filled(library.says);
    // Finding the line with rfind at position 0 means that the output starts with it. What follows
    // is left open here, and the line count below keeps it from running to a second line.
    EXPECT_EQ(run.output.rfind(line, 0), 0u) << line << "\n" << run.output;
    EXPECT_EQ(LineCount(run.output), 1) << run.output;
    EXPECT_TRUE(fs::is_empty(tmp)) << "no work folder was made";
    // The one entry is tmp itself. With shrunk.jsonl made, for example, the size would be 2.
    EXPECT_EQ(Contents(folder.path()).size(), 1u) << "nothing but the temporary folder";
}

// Seven modes with seven libraries give 49 cases, named like Shrink_TextAsPlugin. Gtest needs
// these names to be unique, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(EveryMode, BadLibraryTest,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kBadLibraries)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- An output on an input's path -------------------------------------------------------------

// Each case's folder holds r.jsonl (the recording), plan.json, mine.so (the plugin), relay.so
// (the relay), sym.jsonl (a symbolic link to r.jsonl) and hard.jsonl (a hard link to it).
struct OverInputCase {
    const char* name;
    const char* arguments;
    // Compared as the whole output, unlike the library cases above, so a further line or a changed
    // ending fails the case.
    const char* says;  // the line, after "flitpost-sim: "
};
void PrintTo(const OverInputCase& c, std::ostream* os) { *os << c.name; }

class OutputOverInputTest : public ::testing::TestWithParam<OverInputCase> {};

// Works on copies of the shared recording, the plan and the built modules: if a refusal failed to
// come, the case would write over its own copy and leave the inputs of the other cases intact.
TEST_P(OutputOverInputTest, RefusedAndTheInputLeftAsItWas) {
    const OverInputCase& c = GetParam();
    ASSERT_EQ(Inputs::Get().failure(), "");
    const TempFolder folder("over-input");
    const fs::path tmp = folder.path() / "tmp";
    fs::create_directories(tmp);
    fs::copy_file(Inputs::Get().recording(), folder.path() / "r.jsonl");
    fs::copy_file(Inputs::Get().plan(), folder.path() / "plan.json");
    fs::copy_file(FLITPOST_MODULE_PATH, folder.path() / "mine.so");
    fs::copy_file(NETCODE_MODULE_PATH, folder.path() / "relay.so");
    // The target is relative and resolved from the link's own folder, so it means the r.jsonl
    // beside it, and Contents stores it as "-> r.jsonl".
    fs::create_symlink("r.jsonl", folder.path() / "sym.jsonl");
    // A hard link is a second name for the same file, with no target to follow, so resolving paths
    // cannot show that the two are one. It can be made once r.jsonl exists.
    fs::create_hard_link(folder.path() / "r.jsonl", folder.path() / "hard.jsonl");
    // Taken after the whole folder is set up, tmp included, so any difference afterwards comes
    // from the run, even a file made inside tmp.
    const std::map<std::string, std::string> before = Contents(folder.path());

    const ProgramRun run = RunSim(c.arguments, folder.path(), tmp);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string("flitpost-sim: ") + c.says + "\n");
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both maps on a failure, with the
    // bytes of the libraries in them.
    EXPECT_TRUE(Contents(folder.path()) == before) << "every input byte for byte as it was, nothing made";
}

// When the output reaches the input through a link, the line also names the input as the user gave
// it: hard.jsonl against --replay sym.jsonl says "reads, sym.jsonl". Another spelling such as
// ./r.jsonl gets no such addition. The last two rows give a folder option the path of a file.
INSTANTIATE_TEST_SUITE_P(
    Pairs, OutputOverInputTest,
    ::testing::Values(
        OverInputCase{"ShrunkRunOverItsRecording", "--shrink r.jsonl --events r.jsonl",
                      "--events r.jsonl is the file --shrink reads: an input is never written over; write it elsewhere"},
        OverInputCase{"ShrunkRunThroughALinkToItsRecording", "--shrink r.jsonl --events sym.jsonl",
                      "--events sym.jsonl is the file --shrink reads, r.jsonl: an input is never written over; write it "
                      "elsewhere"},
        OverInputCase{"CarriedRunOverWhatItCarries", "--kickoffs 3 --play-kickoffs 2 --carry r.jsonl --events r.jsonl",
                      "--events r.jsonl is the file --carry reads: an input is never written over; write it elsewhere"},
        OverInputCase{"ReplayOverItsRecording", "--replay r.jsonl --events ./r.jsonl",
                      "--events ./r.jsonl is the file --replay reads: an input is never written over; write it elsewhere"},
        OverInputCase{"ReplayThroughAHardLinkToItsRecording", "--replay sym.jsonl --events hard.jsonl",
                      "--events hard.jsonl is the file --replay reads, sym.jsonl: an input is never written over; write "
                      "it elsewhere"},
        OverInputCase{"PlannedRunOverItsPlan", "--plan plan.json --events plan.json",
                      "--events plan.json is the file --plan reads: an input is never written over; write it elsewhere"},
        OverInputCase{"RunOverItsPlugin", "--kickoffs 1 --plugin mine.so --events mine.so",
                      "--events mine.so is the file --plugin reads: an input is never written over; write it elsewhere"},
        OverInputCase{"RunOverItsRelay", "--kickoffs 1 --relay relay.so --events relay.so",
                      "--events relay.so is the file --relay reads: an input is never written over; write it elsewhere"},
        OverInputCase{"ShrinkOverItsPlugin", "--shrink r.jsonl --plugin mine.so --events mine.so",
                      "--events mine.so is the file --plugin reads: an input is never written over; write it elsewhere"},
        OverInputCase{"CheckReportOverItsPlugin", "--check --plugin mine.so --junit mine.so",
                      "--junit mine.so is the file --plugin reads: an input is never written over; write it elsewhere"},
        OverInputCase{"SwarmReportOverItsRelay", "--swarm --runs 1 --relay relay.so --junit relay.so",
                      "--junit relay.so is the file --relay reads: an input is never written over; write it elsewhere"},
        OverInputCase{"FailuresFolderOnThePlugin", "--swarm --runs 1 --plugin mine.so --failures mine.so",
                      "--failures mine.so is the file --plugin reads: an input is never written over; write it "
                      "elsewhere"},
        OverInputCase{"WorkFolderOnThePlugin", "--kickoffs 1 --plugin mine.so --workdir mine.so",
                      "--workdir mine.so is the file --plugin reads: an input is never written over; write it elsewhere"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A replay whose recorded libraries are not to be had --------------------------------------

enum class Gone { Plugin, Relay, Both, PluginOfAnotherSystem };

struct GoneCase {
    const char* name;
    Gone gone;  // what becomes of copy/Flitpost.so and copy/NetcodePlugin.so once recorded
    // The replay's new header must hold an empty string for each of these.
    std::vector<const char*> givenWay;  // the options whose recorded library gives way
    // Each is a whole line without the "flitpost-sim: " in front; {folder} stands for the case's
    // folder.
    std::vector<const char*> says;
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class RecordedLibraryGoneTest : public ::testing::TestWithParam<GoneCase> {};

// Records with copied libraries, takes one or both away or spoils the plugin, then replays without
// naming a library. The copies matter: removing them leaves the built modules in place for the
// replay and for other tests.
TEST_P(RecordedLibraryGoneTest, TheLibrariesFoundReplayItRecordForRecord) {
    const GoneCase& c = GetParam();
    const TempFolder folder("library-gone");
    const fs::path copies = folder.path() / "copy";
    fs::create_directories(copies);
    fs::copy_file(FLITPOST_MODULE_PATH, copies / "Flitpost.so");
    fs::copy_file(NETCODE_MODULE_PATH, copies / "NetcodePlugin.so");
    // The library paths are relative, and the replay's messages are expected to repeat them just
    // as they are typed here.
    const ProgramRun recorded = RunSim(
        "--kickoffs 3 --seed 5 --fault-profile lossy --quiet --plugin copy/Flitpost.so --relay copy/NetcodePlugin.so "
        "--events r.jsonl",
        folder.path());
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    if (c.gone == Gone::Plugin || c.gone == Gone::Both) fs::remove(copies / "Flitpost.so");
    if (c.gone == Gone::Relay || c.gone == Gone::Both) fs::remove(copies / "NetcodePlugin.so");
    if (c.gone == Gone::PluginOfAnotherSystem) {
        fs::remove(copies / "Flitpost.so");
        // These 129 bytes are again longer than an ELF header, so the loader rejects the header
        // and does not call the file too short.
        WriteFile(copies / "Flitpost.so", "MZ" + std::string(126, 'x') + "\n");
    }

    // Writes to a second file, because an output on the recording that --replay reads is refused.
    const ProgramRun replay = RunSim("--replay r.jsonl --quiet --events again.jsonl", folder.path());
    EXPECT_EQ(replay.status, 0) << replay.output;
    for (std::string line : c.says) {
        const size_t at = line.find("{folder}");
        // The loader's message holds the resolved path, so the folder is made canonical; the two
        // differ where the temporary folder is reached through a link. One replacement is enough,
        // as no expected line has the placeholder twice.
        if (at != std::string::npos) line.replace(at, 8, fs::canonical(folder.path()).string());
        EXPECT_NE(replay.output.find("flitpost-sim: " + line + "\n"), std::string::npos) << line << "\n" << replay.output;
    }
    EXPECT_NE(replay.output.find("Replayed r.jsonl: every record as recorded."), std::string::npos) << replay.output;
    // Record for record; the new header names a library that gave way as a run without its option does.
    const std::string a = ReadFile(folder.path() / "r.jsonl");
    const std::string b = ReadFile(folder.path() / "again.jsonl");
    // Must stop the test here: without a newline find gives npos, and the substr calls below would
    // throw.
    ASSERT_NE(b.find('\n'), std::string::npos) << "the replay's events file";
    // Both texts are cut at their first newline, which drops the header line, and the rest must
    // match byte for byte, in the same order. The headers may differ in their options, so the new
    // one is looked at separately.
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n')));
    const nlohmann::json header = nlohmann::json::parse(b.substr(0, b.find('\n')));
    // A missing option makes at() throw, which fails the test too, so an absent entry does not
    // pass for an empty one.
    for (const char* option : c.givenWay) EXPECT_EQ(header.at("options").at(option), "") << option;
}

// The expected lines are searched for one by one, so BothGone needs both of them but does not fix
// their order.
INSTANTIATE_TEST_SUITE_P(
    Replays, RecordedLibraryGoneTest,
    ::testing::Values(
        GoneCase{"PluginGone", Gone::Plugin, {"--plugin"},
                 {"the recorded --plugin copy/Flitpost.so is not there; the replay uses the plugin found without --plugin"}},
        GoneCase{"RelayGone", Gone::Relay, {"--relay"},
                 {"the recorded --relay copy/NetcodePlugin.so is not there; the replay uses the relay plugin found "
                  "without --relay"}},
        GoneCase{"BothGone", Gone::Both, {"--plugin", "--relay"},
                 {"the recorded --plugin copy/Flitpost.so is not there; the replay uses the plugin found without --plugin",
                  "the recorded --relay copy/NetcodePlugin.so is not there; the replay uses the relay plugin found "
                  "without --relay"}},
        GoneCase{"PluginOfAnotherSystem", Gone::PluginOfAnotherSystem, {"--plugin"},
                 {"the recorded --plugin copy/Flitpost.so does not load: dlopen: {folder}/copy/Flitpost.so: invalid ELF "
                  "header; the replay uses the plugin found without --plugin"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace refused_inputs
