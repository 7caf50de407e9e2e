// The live window as a person uses it, on a virtual display of the test's own: click "Move orange's
// goal" on the match host's settings page with the mouse, see every game take the new switch, shoot
// at the relocated goal with a key and see it scored, find the outline on the screen, close the
// window with a key and get the run's summary and exit status.
#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "host/view/Projection.h"
#include "settings/SettingsPageGame.h"
#include "pictures/Pictures.h"
#include "support/EventsFile.h"
#include "support/PngImages.h"
#include "support/TempFolder.h"
#include "window/WindowCameras.h"

namespace {

using std::chrono::seconds;

// A virtual X display of the test's own, on a number the X server picks as free.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server_({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                   std::to_string(sim::window::kWindowWidth) + "x" + std::to_string(sim::window::kWindowHeight) + "x24",
                   "-nolisten", "tcp"},
                  {}) {
        static const std::regex number("^[0-9]+$");
        while (const std::optional<std::string> line = server_.WaitForLine("", seconds(20))) {
            if (std::regex_match(*line, number)) {
                name_ = ":" + *line;
                return;
            }
        }
    }

    // Empty when the server did not start.
    const std::string& name() const { return name_; }
    pid_t pid() const { return server_.pid(); }
    std::string Command(const std::string& command) const { return "DISPLAY=" + name_ + " " + command; }

private:
    ChildProcess server_;
    std::string name_;
};

// "... holds blue's goal (-Y) ..., orange's goal (+Y) at (x, z)": the positive-Y spot.
std::optional<std::pair<int, int>> PositiveYSpot(const std::string& line) {
    static const std::regex spot(R"(orange's goal \(\+Y\) at \((-?[0-9]+), (-?[0-9]+)\))");
    std::smatch match;
    if (!std::regex_search(line, match, spot)) return std::nullopt;
    return std::pair{std::stoi(match[1]), std::stoi(match[2])};
}

// Where `label` stands on the match host's page in a window of the simulator's size: the host's
// settings window lays the page out the same way in every game.
std::optional<host::ScreenPoint> WhereOnThePage(const std::string& label) {
    SettingsPageGame page("window-layout");
    if (!page.ready()) return std::nullopt;
    page.window().SetDisplaySize(static_cast<float>(sim::window::kWindowWidth),
                                 static_cast<float>(sim::window::kWindowHeight));
    page.window().Idle(3);
    const std::optional<host::ScreenRect> where = page.Where(label);
    if (!where) return std::nullopt;
    return where->Centre();
}

// The xdotool words that move the pointer onto `point` in the simulator's window and click there.
std::string ClickAt(host::ScreenPoint point) {
    return "search --sync --name 'Flitpost simulator' windowfocus --sync mousemove --window %1 " +
           std::to_string(std::lround(point.x)) + " " + std::to_string(std::lround(point.y)) + " sleep 0.3 click 1";
}

TEST(WindowTest, MouseSwitchReachesEveryGameAndAShotAtTheMovedGoalScoresOnScreen) {
    const std::optional<host::ScreenPoint> switchAt = WhereOnThePage("Move orange's goal");
    ASSERT_TRUE(switchAt.has_value()) << "the settings page did not show \"Move orange's goal\"";

    pid_t displayPid = 0;
    pid_t simPid = 0;
    {
        VirtualDisplay display;
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        displayPid = display.pid();
        TempFolder folder("window");
        // The X server's OpenGL driver is unloaded when the window closes, so LeakSanitizer reports its
        // allocations from an unknown module; the window program's own leaks are not told apart from
        // them, and the simulator's are checked by the other tests.
        ChildProcess sim({FLITPOST_SIM_PATH, "--window", "--no-progress", "--flit-post-blue", "0"},
                         {{"DISPLAY", display.name()}, {"LP_NUM_THREADS", "0"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
        ASSERT_TRUE(sim.started());
        simPid = sim.pid();
        // The first kickoff has been delivered: every game holds blue's goal, none orange's.
        for (int game = 1; game <= 3; ++game) {
            const std::string holds = "window: game " + std::to_string(game) + " holds blue's goal (-Y) at";
            ASSERT_TRUE(sim.WaitForLine(holds, seconds(120))) << sim.output();
        }

        ASSERT_EQ(RunCommand(display.Command("xdotool " + ClickAt(*switchAt))), 0);
        EXPECT_TRUE(sim.WaitForLine("window: game 1 flit_post_blue 0 -> 1", seconds(30))) << sim.output();

        // Each game says so as the messages reach it, in whatever order they do.
        std::optional<std::pair<int, int>> spot;
        std::set<std::string> gamesHolding;
        while (gamesHolding.size() < 3) {
            const std::optional<std::string> held = sim.WaitForLine("holds blue's goal", seconds(30));
            ASSERT_TRUE(held.has_value()) << sim.output();
            const std::optional<std::pair<int, int>> heldSpot = PositiveYSpot(*held);
            ASSERT_TRUE(heldSpot.has_value()) << *held;
            if (spot) {
                EXPECT_EQ(*heldSpot, *spot) << "the games hold different goals";
            }
            spot = heldSpot;
            gamesHolding.insert(held->substr(0, held->find(" holds")));
        }
        // A client's own switch stays as its player left it.
        EXPECT_EQ(sim.output().find("game 2 flit_post_blue 0 -> 1"), std::string::npos);

        ASSERT_EQ(RunCommand(display.Command("xdotool key 3")), 0);
        const std::optional<std::string> shot = sim.WaitForLine("aimed at the relocated goal", seconds(60));
        ASSERT_TRUE(shot.has_value()) << sim.output();
        EXPECT_NE(shot->find("at the +Y back wall (switched on)"), std::string::npos) << *shot;
        EXPECT_NE(shot->find("scored through the relocated goal"), std::string::npos) << *shot;

        const host::PinholeProjection projection(sim::window::OverviewPose(1),
                                                 {sim::window::kWindowWidth, sim::window::kWindowHeight});
        const float x = static_cast<float>(spot->first);
        const float z = static_cast<float>(spot->second);
        const float wallY = 5015.0f;
        // A quarter of the way along each edge of the moved goal.
        const Vector onEdges[] = {{x - 446.0f, wallY, z + 321.0f},
                                  {x + 893.0f, wallY, z + 160.0f},
                                  {x + 446.0f, wallY, z - 321.0f},
                                  {x - 893.0f, wallY, z - 160.0f}};
        // Right after a goal the window flashes it in large letters for a second and a half, and
        // the ball's trail crosses the screen: either may lie over a point of the outline for a
        // moment, depending on where the goal was drawn. The outline must show at every point in
        // one screenshot taken within a few seconds.
        const std::string picture = (folder.path() / "screen.png").string();
        std::vector<std::string> missing;
        const auto giveUp = std::chrono::steady_clock::now() + seconds(6);
        do {
            if (!missing.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            missing.clear();
            ASSERT_EQ(RunCommand(display.Command("import -window root " + picture)), 0);
            const flitpost::render::Image screen = test_support::ReadPng(picture);
            ASSERT_GT(screen.Width, 0);
            for (const Vector& point : onEdges) {
                const Vector2F at = projection.Project(point);
                if (!test_support::TintNear(screen, at.X, at.Y, test_support::kDefaultLineColour))
                    missing.push_back(std::to_string(at.X) + ", " + std::to_string(at.Y));
            }
        } while (!missing.empty() && std::chrono::steady_clock::now() < giveUp);
        for (const std::string& at : missing) ADD_FAILURE() << "no outline at " << at;

        ASSERT_EQ(RunCommand(display.Command("xdotool key Escape")), 0);
        EXPECT_EQ(sim.WaitForExit(seconds(60)), 0) << sim.output();
        EXPECT_NE(sim.output().find("All invariants held."), std::string::npos) << sim.output();
    }
    // Nothing the test started is left running.
    for (const pid_t started : {displayPid, simPid}) {
        errno = 0;
        EXPECT_EQ(kill(started, 0), -1) << "process " << started << " still runs";
        EXPECT_EQ(errno, ESRCH);
    }
}

// Where the line colour's swatch and, once the picker is open, its red field stand on the match
// host's page in a window of the simulator's size.
struct PickerPoints {
    host::ScreenPoint swatch;
    host::ScreenPoint red;
};
std::optional<PickerPoints> WhereThePickerIs() {
    SettingsPageGame page("window-picker");
    if (!page.ready()) return std::nullopt;
    page.window().SetDisplaySize(static_cast<float>(sim::window::kWindowWidth),
                                 static_cast<float>(sim::window::kWindowHeight));
    page.window().Idle(3);
    const host::DrawnText* label = page.screen().FindText("Line Color", page.page());
    if (label == nullptr) return std::nullopt;
    const host::DrawnQuad* swatch = page.screen().QuadLeftOf(*label);
    if (swatch == nullptr) return std::nullopt;
    PickerPoints points;
    points.swatch = swatch->rect.Centre();
    page.window().Click(points.swatch);
    const host::DrawnText* red =
        page.screen().FindTextStartingWith("R:", page.window().PopupWindowName("Line Color selector"));
    if (red == nullptr) return std::nullopt;
    points.red = red->rect.Centre();
    return points;
}

std::string At(host::ScreenPoint point) {
    return std::to_string(std::lround(point.x)) + " " + std::to_string(std::lround(point.y));
}

// The xdotool words (after "xdotool") that open the line colour's picker and type `text` into its
// red field: Ctrl+click turns the drag field into a text field with its text selected. Return must
// follow in a command of its own: in this chain it would be sent to the window found, not typed.
std::string PickerTyping(const PickerPoints& picker, const std::string& text) {
    return "search --sync --name 'Flitpost simulator' windowfocus --sync mousemove --window %1 " + At(picker.swatch) +
           " sleep 0.3 click 1 sleep 0.5 mousemove --window %1 " + At(picker.red) +
           " sleep 0.3 keydown ctrl click 1 keyup ctrl sleep 0.5 type --delay 100 '" + text + "'";
}

// The line that says game 1's colour changed to the one "3c3" typed into the red field gives.
const char* const kTypedColourLine = " -> #21D400FF";

// Typing into the picker's red field changes the colour; the digits and letters typed there do not
// kick off, shoot or switch the camera meanwhile.
TEST(WindowTest, TypingIntoTheSettingsPageChangesTheColourAndDrivesNothingElse) {
    const std::optional<PickerPoints> picker = WhereThePickerIs();
    ASSERT_TRUE(picker.has_value()) << "the settings page did not show the colour picker";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ChildProcess sim({FLITPOST_SIM_PATH, "--window", "--no-progress"},
                     {{"DISPLAY", display.name()}, {"LP_NUM_THREADS", "0"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(sim.WaitForLine("window: game 3 holds blue's goal (-Y) at", seconds(120))) << sim.output();
    ASSERT_EQ(RunCommand(display.Command("xdotool " + PickerTyping(*picker, "3c3"))), 0);
    ASSERT_EQ(RunCommand(display.Command("xdotool sleep 0.5 key Return")), 0);
    // Red typed as 33 ("c" is no digit): 0x21. The field takes each digit as it comes, so the page
    // may show red 3 for a frame first, or, when a slow frame gets all three keys at once, go
    // straight from 255 to 33: only the colour the typing ends on is certain.
    EXPECT_TRUE(sim.WaitForLine(kTypedColourLine, seconds(30)))
        << sim.output();
    ASSERT_EQ(RunCommand(display.Command("xdotool sleep 0.5 key Escape")), 0);
    EXPECT_EQ(sim.WaitForExit(seconds(60)), 0) << sim.output();
    EXPECT_EQ(sim.output().find("Kickoff 2 ("), std::string::npos) << "a key typed into the page kicked off";
    EXPECT_EQ(sim.output().find("shot 1 at"), std::string::npos) << "a key typed into the page shot";
    EXPECT_EQ(sim.output().find("#21D400FF -> "), std::string::npos) << "the typed colour did not stay";
}

// A window session from start to end: each case starts the window on a display of its own, waits
// for a line, does what the case says (a signal, or steps of xdotool words, where "{click:LABEL}"
// clicks LABEL on the match host's settings page, "{red:TEXT}" types TEXT into the line colour's red
// field, and a step "wait:LINE" waits for a line of output instead) and checks how the run ended:
// exit status, the lines that explain it, and its events file, which must hold together as any
// run's does and, played again by `flitpost-sim --replay` without a display, must give every record
// as recorded. The run's temporary folder goes into a folder of the test's, which must be empty
// again afterwards.
struct SessionCase {
    const char* name;
    std::vector<std::string> options;
    const char* waitFor;     // a line that shows the run got where the case needs it
    int signal;              // sent to the window program; 0: the steps instead
    std::vector<std::string> steps;
    int exitStatus;
    std::vector<std::string> expected;  // patterns found in the output, each
    std::vector<std::string> refused;   // patterns found nowhere in the output
    // Patterns each found on some line of the events file; "none" when the run stops without one
    // (a signal or a lost display: the partial file is removed like the temporary folder).
    std::vector<std::string> events;
};
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

// `words` with each "{click:LABEL}" replaced by a click on LABEL and "{red:TEXT}" by the typing
// into the picker; empty when a label or the picker is not on the page.
std::optional<std::string> WithClicks(std::string words) {
    static const std::string red = "{red:";
    if (const size_t at = words.find(red); at != std::string::npos) {
        const std::optional<PickerPoints> picker = WhereThePickerIs();
        if (!picker) return std::nullopt;
        const size_t close = words.find('}', at);
        words.replace(at, close + 1 - at, PickerTyping(*picker, words.substr(at + red.size(), close - at - red.size())));
    }
    static const std::string opening = "{click:";
    for (size_t at = words.find(opening); at != std::string::npos; at = words.find(opening, at)) {
        const size_t close = words.find('}', at);
        const std::string label = words.substr(at + opening.size(), close - at - opening.size());
        const std::optional<host::ScreenPoint> point = WhereOnThePage(label);
        if (!point) return std::nullopt;
        words.replace(at, close + 1 - at, ClickAt(*point));
    }
    return words;
}

class WindowSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(WindowSessionTest, EndsWithTheRightStatusLinesEventsAndCleanUp) {
    const SessionCase& c = GetParam();
    std::vector<std::string> steps;
    for (const std::string& step : c.steps) {
        const std::optional<std::string> words = WithClicks(step);
        ASSERT_TRUE(words.has_value()) << "a label to click is not on the settings page: " << step;
        steps.push_back(*words);
    }
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    TempFolder temporary("window-tmp");
    TempFolder outputs("window-out");
    const std::filesystem::path events = outputs.path() / "events.jsonl";
    std::vector<std::string> argv = {FLITPOST_SIM_PATH, "--window", "--no-progress", "--events", events.string()};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    ChildProcess sim(argv, {{"DISPLAY", display.name()},
                            {"LP_NUM_THREADS", "0"},
                            {"ASAN_OPTIONS", "detect_leaks=0"},
                            {"TMPDIR", temporary.path().string()}});
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(sim.WaitForLine(c.waitFor, seconds(120))) << sim.output();
    if (c.signal != 0) {
        ASSERT_EQ(kill(sim.pid(), c.signal), 0);
    }
    for (const std::string& step : steps) {
        if (step.rfind("wait:", 0) == 0) {
            ASSERT_TRUE(sim.WaitForLine(step.substr(5), seconds(120))) << sim.output();
        } else {
            ASSERT_EQ(RunCommand(display.Command("xdotool " + step)), 0);
        }
    }
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(sim.WaitForExit(seconds(60)), c.exitStatus) << sim.output();
    // Closing takes a second at most; the summary and the clean-up after it get a few more.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, seconds(10)) << sim.output();
    for (const std::string& pattern : c.expected)
        EXPECT_TRUE(std::regex_search(sim.output(), std::regex(pattern))) << pattern << "\n" << sim.output();
    for (const std::string& pattern : c.refused)
        EXPECT_FALSE(std::regex_search(sim.output(), std::regex(pattern))) << pattern << "\n" << sim.output();
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the run's temporary folder stayed behind";

    if (c.events == std::vector<std::string>{"none"}) {
        EXPECT_TRUE(std::filesystem::is_empty(outputs.path())) << "a partial events file stayed behind";
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(events)) << "no events file";
    const std::vector<nlohmann::json> lines = ReadEvents(events);
    for (const std::string& problem : EventsFileProblems(lines)) ADD_FAILURE() << events << ": " << problem;
    for (const std::string& pattern : c.events) {
        bool found = false;
        for (const nlohmann::json& line : lines) found = found || std::regex_search(line.dump(), std::regex(pattern));
        EXPECT_TRUE(found) << "no line of the events file has " << pattern;
    }

    // Played again without a display: every step at its world step, every record as recorded.
    const std::filesystem::path again = outputs.path() / "again.jsonl";
    ChildProcess replay({FLITPOST_SIM_PATH, "--replay", events.string(), "--no-progress", "--events", again.string()},
                        {{"DISPLAY", ""}, {"TMPDIR", temporary.path().string()}});
    ASSERT_TRUE(replay.started());
    EXPECT_EQ(replay.WaitForExit(seconds(120)), 0) << replay.output();
    EXPECT_NE(replay.output().find("every record as recorded"), std::string::npos) << replay.output();
    const std::vector<nlohmann::json> replayed = ReadEvents(again);
    ASSERT_EQ(replayed.size(), lines.size());
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(replayed[i], lines[i]) << "line " << i + 1;
}

// Through the match host's settings page: the first kickoff's goals have reached the last game.
constexpr const char* kDelivered = "window: game 3 holds blue's goal (-Y) at";
const std::string kStopped = "Stopped (after \\d+ kickoffs?|before the first kickoff ended)\\.";

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSessionTest,
    testing::Values(
        SessionCase{"Sigterm", {}, kDelivered, SIGTERM, {}, 128 + SIGTERM, {"window: closed by a signal", kStopped}, {}, {"none"}},
        SessionCase{"Sigint", {}, kDelivered, SIGINT, {}, 128 + SIGINT, {"window: closed by a signal", kStopped}, {}, {"none"}},
        // The X server drops the window's connection: a clear line, the summary, status 2.
        SessionCase{"LostDisplay", {}, kDelivered, 0, {"search --name 'Flitpost simulator' windowkill"}, 2,
                    {"window: the connection to the display was lost", "Totals: 1 kickoff",
                     "flitpost-sim: the connection to the display was lost"},
                    {}, {"none"}},
        // Kickoffs come by themselves every half second; the relay's faults stop after the second.
        SessionCase{"KickoffIntervalAndFaultsUntil",
                    {"--kickoff-interval", "0.5", "--faults-until", "2", "--fault-profile", "lossy"},
                    "Kickoff 5 (", 0, {"key Escape"}, 0,
                    {"Kickoff 2 \\(t = [0-9.]+ s\\), relay faults on", "kickoffs to agree after faults stopped +[0-9]"},
                    {"Kickoff [3-9] \\(t = [0-9.]+ s\\), relay faults on", "after faults stopped +never"},
                    {"\"event\":\"kickoff\",\"faults\":false"}},
        // Both ends switched off: the shot at the wall bounces back, and the ball, free after its
        // shot was judged, drops into that end's goal mouth: recorded, reported and counted.
        SessionCase{"FreeBallGoal", {"--seed", "2", "--flit-post-blue", "0", "--flit-post-orange", "0"},
                    "window: game 3 holds", 0,
                    {"search --sync --name 'Flitpost simulator' windowfocus --sync key 1",
                     "wait:after shot 1: scored by the free ball", "key Escape"},
                    0,
                    {"after shot 1: scored by the free ball after its shot at", "scored by the free ball after its shot +1",
                     "All invariants held\\."},
                    {"did not reach the back wall at \\(0, 0, 300\\)"},
                    {"\"outcome\":\"free_ball_goal\""}},
        // A player unticks "Show new goals" mid-run: the checks read the game's own setting, so the
        // outline it no longer draws is no fault, in this kickoff or the next.
        SessionCase{"OutlineSwitchedOffMidRun", {}, kDelivered, 0,
                    {"{click:Show new goals}", "wait:window: game 1 outlines off (flit_post_render 0)", "key k",
                     "wait:Kickoff 2 (", "sleep 1 key Escape"},
                    0,
                    {"window: game 1 outlines off \\(flit_post_render 0\\)",
                     "Kickoff 2 \\(", "All invariants held\\."},
                    {"BROKEN"},
                    {}},
        // Outlines off from the start: the panel still knows the goals each game holds, and ticking
        // "Show new goals" brings the host's outlines back, read and checked.
        SessionCase{"RenderOffThenOn", {"--render", "0"}, kDelivered, 0,
                    {"{click:Show new goals}", "wait:window: game 1 outlines: blue's goal (-Y) at (", "key k",
                     "wait:Kickoff 2 (", "sleep 1 key Escape"},
                    0,
                    {"window: game 1 outlines off \\(flit_post_render 0\\)",
                     "window: game 1 outlines: blue's goal \\(-Y\\) at \\(", "All invariants held\\."},
                    {"BROKEN"},
                    {"\"drawn\":\\{\"negative_y\":\\{\"drawn\":true"}},
        // Kickoffs, shots of every kind at both ends, a switch clicked and the outline colour typed
        // in: each recorded with its world step, so that the replay above takes it at the same place.
        SessionCase{"StepsRecorded", {}, kDelivered, 0,
                    {"search --sync --name 'Flitpost simulator' windowfocus --sync key 1", "wait:  shot 1 at",
                     "{click:Move orange's goal}", "wait:window: game 1 flit_post_blue 1 -> 0",
                     // Into the goal mouth of the end just switched off: a goal, so the next shot
                     // kicks off first.
                     "key 2", "wait:  shot 2 at", "key e", "key 4", "wait:Kickoff 2 (", "wait:  shot 1 at", "key 3",
                     "wait:  shot 2 at", "key k", "wait:Kickoff 3 (", "{red:3c3}", "sleep 0.5 key Return",
                     std::string("wait:") + kTypedColourLine, "sleep 0.5 key Escape"},
                    0,
                    {"shot 2 at the \\+Y back wall \\(switched off\\), aimed at the goal mouth .*: scored in the "
                     "game's own goal mouth",
                     "Kickoff 3 \\(", "All invariants held\\."},
                    {"BROKEN"},
                    {"\"action\":\"kickoff\",\"event\":\"action\",\"tick\":[0-9]+",
                     "\"action\":\"shot_wall\",\"end\":\"positive_y\"",
                     "\"action\":\"shot_edge\",\"end\":\"negative_y\"",
                     "\"event\":\"setting\",\"game\":1,\"tick\":[0-9]+,\"value\":\"0\",\"variable\":\"flit_post_blue\","
                     "\"when\":\"queued\"",
                     "\"value\":\"#21D400FF\",\"variable\":\"flit_post_line_color\"",
                     "\"event\":\"closed\",\"tick\":[0-9]+"}}),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

// A recorded run watched in the window (--replay FILE --window): the recording takes every step and
// the window only shows it. Played to its end, every record is as recorded; closed early, the
// replay stops where it is with the verdict on what was replayed.
struct WatchCase {
    const char* name;
    const char* kickoffs;       // of the recorded run
    std::vector<std::string> steps;  // as in SessionCase
    std::vector<std::string> expected;
};
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchedReplayTest : public testing::TestWithParam<WatchCase> {};

TEST_P(WatchedReplayTest, ShowsTheRecordingAndEndsWithItsVerdict) {
    const WatchCase& c = GetParam();
    TempFolder temporary("watch-tmp");
    TempFolder outputs("watch-out");
    const std::filesystem::path recording = outputs.path() / "run.jsonl";
    ChildProcess record({FLITPOST_SIM_PATH, "--kickoffs", c.kickoffs, "--quiet", "--events", recording.string()},
                        {{"TMPDIR", temporary.path().string()}});
    ASSERT_TRUE(record.started());
    ASSERT_EQ(record.WaitForExit(seconds(120)), 0) << record.output();

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ChildProcess watch({FLITPOST_SIM_PATH, "--replay", recording.string(), "--window", "--no-progress"},
                       {{"DISPLAY", display.name()},
                        {"LP_NUM_THREADS", "0"},
                        {"ASAN_OPTIONS", "detect_leaks=0"},
                        {"TMPDIR", temporary.path().string()}});
    ASSERT_TRUE(watch.started());
    ASSERT_TRUE(watch.WaitForLine("window: open", seconds(120))) << watch.output();
    for (const std::string& step : c.steps) {
        if (step.rfind("wait:", 0) == 0) {
            ASSERT_TRUE(watch.WaitForLine(step.substr(5), seconds(120))) << watch.output();
        } else {
            ASSERT_EQ(RunCommand(display.Command("xdotool " + step)), 0);
        }
    }
    EXPECT_EQ(watch.WaitForExit(seconds(180)), 0) << watch.output();
    for (const std::string& pattern : c.expected)
        EXPECT_TRUE(std::regex_search(watch.output(), std::regex(pattern))) << pattern << "\n" << watch.output();
    EXPECT_EQ(watch.output().find("diverged"), std::string::npos) << watch.output();
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the run's temporary folder stayed behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchedReplayTest,
    testing::Values(
        // Keys that would take a step of their own (a kickoff, a shot) change nothing of the replay.
        // At its end the window stays open with nothing listed, until Esc.
        WatchCase{"ToItsEnd", "3",
                  {"search --sync --name 'Flitpost simulator' windowfocus --sync key k key 3",
                   "wait:window: the replay is over", "wait:window: lists no violations: every check held",
                   "sleep 1 key Escape"},
                  {"window: the replay is over; the window stays open", "window: closed\n",
                   "Replayed .*: every record as recorded\\.", "All invariants held\\."}},
        WatchCase{"ClosedEarly", "40", {"wait:Kickoff 2 (", "search --sync --name 'Flitpost simulator' windowfocus --sync key Escape"},
                  {"window: closed before the replay's end", "Stopped after \\d+ kickoffs?\\.",
                   "Replayed .* until its window was closed: every record as recorded\\."}}),
    [](const testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });


// Whether process `pid` runs (an ended one not yet waited for is no longer running), from /proc.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z' && line[name + 2] != 'X';
}

// A kept finding watched in the window against the planted plugin it was found in: the window stays
// open at the replay's end and lists the violations by kind and kickoff, in the panel and in its
// "window: ..." lines, which take their words from the same rows; a chosen one's kickoff is played
// again from the recording's start and paused there; Esc closes it with the replay's verdict.
// Against the plugin as built the same recording diverges, and the window says so.
struct FindingCase {
    const char* name;
    const char* finding;  // in tests/findings, without ".jsonl"
    const char* plugin;   // the planted plugin it breaks; nullptr: the plugin as built
    // Once the window said it stays open: as in SessionCase, and "signal:N" sends signal N.
    std::vector<std::string> steps;
    int exitStatus;
    std::vector<std::string> expected;  // patterns found in the output, each
    std::vector<std::string> refused;   // patterns found nowhere in the output
};
void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.name; }

class WatchedFindingTest : public testing::TestWithParam<FindingCase> {};

TEST_P(WatchedFindingTest, StaysOpenListsItsViolationsAndJumpsToOne) {
    const FindingCase& c = GetParam();
    TempFolder temporary("finding-tmp");
    const std::string file = std::string(FLITPOST_FINDINGS_DIR) + "/" + c.finding + ".jsonl";
    std::vector<std::string> argv = {FLITPOST_SIM_PATH, "--replay", file, "--window", "--no-progress"};
    if (c.plugin != nullptr) argv.insert(argv.end(), {"--plugin", c.plugin});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ChildProcess watch(argv, {{"DISPLAY", display.name()},
                              {"LP_NUM_THREADS", "0"},
                              {"ASAN_OPTIONS", "detect_leaks=0"},
                              {"TMPDIR", temporary.path().string()}});
    ASSERT_TRUE(watch.started());
    ASSERT_TRUE(watch.WaitForLine("the window stays open (Esc closes it)", seconds(120))) << watch.output();
    // Still there after its end, until asked to close (its lines are left for the steps to read).
    std::this_thread::sleep_for(seconds(2));
    EXPECT_TRUE(Running(watch.pid())) << "the window closed at the replay's end\n" << watch.output();
    for (const std::string& step : c.steps) {
        if (step.rfind("wait:", 0) == 0) {
            ASSERT_TRUE(watch.WaitForLine(step.substr(5), seconds(120))) << step << "\n" << watch.output();
        } else if (step.rfind("signal:", 0) == 0) {
            ASSERT_EQ(kill(watch.pid(), std::stoi(step.substr(7))), 0);
        } else {
            ASSERT_EQ(RunCommand(display.Command("xdotool " + step)), 0);
        }
    }
    EXPECT_EQ(watch.WaitForExit(seconds(60)), c.exitStatus) << watch.output();
    for (const std::string& pattern : c.expected)
        EXPECT_TRUE(std::regex_search(watch.output(), std::regex(pattern))) << pattern << "\n" << watch.output();
    for (const std::string& pattern : c.refused)
        EXPECT_FALSE(std::regex_search(watch.output(), std::regex(pattern))) << pattern << "\n" << watch.output();
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the run's temporary folder stayed behind";
}

constexpr const char* kFocusThen = "search --sync --name 'Flitpost simulator' windowfocus --sync ";

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchedFindingTest,
    testing::Values(
        // Two kinds in kickoff 4: chosen with V, jumped to with J, played on with P to the end again.
        FindingCase{"HostPlaysOtherGoals", "host-plays-other-goals", PLANTED_OTHER_GOALS_PATH,
                    {"wait:window:   1 at the probes at kickoff 4: game 1: a ball just past the +Y plane",
                     "wait:window:   26 by what games draw (kickoff 4; game 1), the first at kickoff 4: game 1 draws",
                     std::string(kFocusThen) + "key v", "wait:window: chosen: 1 at the probes at kickoff 4",
                     "key j", "wait:window: at kickoff 4, paused (P plays on)", "key p",
                     "wait:window: the replay is over", "sleep 0.5 key Escape"},
                    1,
                    {"Flitpost simulator: .*replay of .*host-plays-other-goals\\.jsonl: kickoff 4 of 4, .*as recorded",
                     "window: lists 27 invariant violations by kind and kickoff",
                     "window: jumping to kickoff 4: .*host-plays-other-goals\\.jsonl plays again from its start",
                     "window: closed\n", "Replayed .*: every record as recorded\\."},
                    {"diverged", "closed by a signal", "as asked in the window"}},
        // A client's game and the match host's in kickoff 6; closed while paused there, on game 2.
        FindingCase{"ClientScoresInsteadOfRebound", "client-scores-instead-of-rebound", PLANTED_CLIENT_SCORES_PATH,
                    {"wait:window:   ", std::string(kFocusThen) + "key v", "wait:window: chosen: ", "key j",
                     "wait:window: at kickoff 6, paused (P plays on)", "key Tab", "wait:window: viewing game 2",
                     "key Escape"},
                    1,
                    {"window: lists [0-9]+ invariant violations? by kind and kickoff",
                     "window:   [0-9]+ at the probes .*kickoff 6", "window: closed before the replay's end",
                     "Replayed .*: every record as recorded\\."},
                    {"diverged", "closed by a signal"}},
        // The plugin as built no longer breaks where the recording does: diverged, said in the
        // window and on the terminal, and no signal came.
        FindingCase{"DivergedAgainstThePluginAsBuilt", "host-plays-other-goals", nullptr,
                    {std::string(kFocusThen) + "key j", "wait:window: no violation to jump to", "key Escape"},
                    1,
                    {"window: replay diverged at kickoff 4: the recording has a violation record here",
                     "\nreplay diverged at kickoff 4: the recording has a violation record here",
                     "window: the replay stopped where it diverged; the window stays open",
                     "window: lists no violations: none came before the replay diverged", "window: closed\n"},
                    {"closed by a signal", "every record as recorded"}},
        // A stop signal closes the open window: no verdict, 128 + the signal.
        FindingCase{"SignalWhileOpen", "host-plays-other-goals", PLANTED_OTHER_GOALS_PATH,
                    {"signal:" + std::to_string(SIGTERM)}, 128 + SIGTERM, {"window: closed by a signal"},
                    {"Replayed "}}),
    [](const testing::TestParamInfo<FindingCase>& info) { return std::string(info.param.name); });

}  // namespace
