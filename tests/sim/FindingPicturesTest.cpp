// Finding pictures: an outline finding's picture shows the expected outline and the drawn lines in
// their two colours where each lies (read back from the PNG), and a run against a planted plugin
// writes one picture per kind and kickoff, named for them, whose caption says what broke.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "SimTestSupport.h"
#include "checks/OutlineCheck.h"
#include "checks/OutlineJudge.h"
#include "flitpost/render/CaptionPainter.h"
#include "flitpost/render/PngFile.h"
#include "flitpost/render/Renderer.h"
#include "match/WallView.h"
#include "pictures/FindingDrawing.h"
#include "pictures/FindingRecord.h"
#include "pictures/Pictures.h"
#include "support/PngImages.h"

namespace {

using flitpost::render::Image;
using flitpost::render::Rgba8;
using test_support::ColourNear;
using test_support::ReadPng;

constexpr Rgba8 Bytes(flitpost::render::Rgba c) {
    return {static_cast<std::uint8_t>(c.R), static_cast<std::uint8_t>(c.G), static_cast<std::uint8_t>(c.B), 255};
}

// ---- The outline picture's pixels ---------------------------------------------------------------
//
// Orange's goal around (600, 900) with two slice lines, seen from the outline check's wall camera:
// thirteen lines at most, each hundreds of pixels long in the picture. A case takes the expected
// lines as a correct game draws them and plants one fault in them.

struct OutlineCase {
    const char* name;
    std::function<void(std::vector<host::DrawnLine>&)> plant;
    bool aboutExpected;  // the fault names an expected line (ringed and thick in green)
    bool aboutDrawn;     // the fault names a drawn line (ringed and thick in magenta)
};

void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.name; }

class OutlinePictureTest : public ::testing::TestWithParam<OutlineCase> {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        renderer_ = new flitpost::render::Renderer;
        captions_ = new flitpost::render::CaptionPainter(*renderer_, sim::kCaptionPixels);
    }
    static void TearDownTestSuite() {
        delete captions_;
        delete renderer_;
    }

    static sim::WallDemand Demand() {
        sim::OutlineSettings settings;
        settings.render = true;
        settings.numSlices = 3;
        settings.color = {255.0f, 212.0f, 0.0f, 255.0f};
        sim::HeldGoals held;
        held.positiveY = {true, 600, 900};
        const host::CameraPose camera = sim::WallCamera(1, settings.backWall);
        return sim::DemandAt(1, settings, held, true, camera, {10000, 5625});
    }

    static flitpost::render::Renderer* renderer_;
    static flitpost::render::CaptionPainter* captions_;
};
flitpost::render::Renderer* OutlinePictureTest::renderer_ = nullptr;
flitpost::render::CaptionPainter* OutlinePictureTest::captions_ = nullptr;

// How many of nine points spread along the inner part of a line (clear of the rings at its ends)
// show `colour` within `radius` pixels.
int PointsShowing(const Image& image, const sim::FrameFit& fit, Vector2F from, Vector2F to, Rgba8 colour, int radius) {
    int showing = 0;
    for (int i = 1; i <= 9; ++i) {
        const float t = 0.1f + 0.08f * static_cast<float>(i);
        const auto at = fit.Map({from.X + t * (to.X - from.X), from.Y + t * (to.Y - from.Y)});
        if (ColourNear(image, at.X, at.Y, colour, radius, 40)) ++showing;
    }
    return showing;
}

TEST_P(OutlinePictureTest, ShowsBothOutlinesWhereTheyLie) {
    const OutlineCase& c = GetParam();
    const sim::WallDemand demand = Demand();
    ASSERT_EQ(demand.lines.size(), 6u) << "four sides and two slice lines";
    host::FrameRecord frame;
    frame.camera = sim::WallCamera(1, demand.settings.backWall);
    frame.size = demand.canvas;
    for (const sim::ExpectedLine& line : demand.lines)
        frame.lines.push_back({line.start, line.stop, demand.settings.color, line.width, true});
    c.plant(frame.lines);

    // The fault as the outline check finds it, and the picture it gets.
    const std::vector<sim::OutlineFault> faults = sim::JudgeOutlineFaults("game 2", demand, frame.lines);
    ASSERT_FALSE(faults.empty());
    const sim::OutlineFault& fault = faults.front();
    EXPECT_EQ(fault.expected >= 0, c.aboutExpected) << fault.what;
    EXPECT_EQ(fault.drawn >= 0, c.aboutDrawn) << fault.what;
    sim::FindingRecord record;
    record.kind = sim::Violation::Kind::Outline;
    record.kickoff = 3;
    record.game = 2;
    record.gameCount = 2;
    record.what = fault.what;
    const auto seen = sim::SeenFrame(1, "facing the back wall of orange goal (+Y)", demand, frame);
    record.scene = sim::OutlineScene{{seen, fault.expected, fault.drawn}};

    const TempFolder folder("finding-outline");
    const std::filesystem::path file = folder.path() / sim::FindingFileName(record);
    EXPECT_EQ(file.filename(), "finding-k03-outline-g2.png");
    flitpost::render::WritePng(file.string(), sim::PaintFinding(*renderer_, *captions_, record));
    const Image image = ReadPng(file.string());
    ASSERT_EQ(image.Width, sim::kFindingPictureSize.X);
    ASSERT_EQ(image.Height, sim::kFindingPictureSize.Y);

    const std::vector<std::string> caption = sim::FindingCaption(record);
    const float areaBottom = static_cast<float>(captions_->BandTop(static_cast<int>(caption.size()), image.Height));
    const sim::FrameFit fit = sim::FitFrame(*seen, sim::kFindingPictureSize, areaBottom);
    // Green shows beside every expected line, drawn over or not; magenta along every drawn line.
    for (const sim::ExpectedLine& line : demand.lines) {
        SCOPED_TRACE(sim::PartName(line.part, line.slice, 2));
        EXPECT_EQ(PointsShowing(image, fit, line.start, line.stop, Bytes(sim::kExpectedColour), 4), 9);
    }
    for (const host::DrawnLine& line : frame.lines)
        EXPECT_EQ(PointsShowing(image, fit, line.start, line.end, Bytes(sim::kDrawnColour), 2), 9);
    // An expected line the game did not draw has no magenta on it.
    if (c.aboutExpected && !c.aboutDrawn) {
        const sim::ExpectedLine& missing = demand.lines[static_cast<size_t>(fault.expected)];
        EXPECT_EQ(PointsShowing(image, fit, missing.start, missing.stop, Bytes(sim::kDrawnColour), 1), 0);
    }
    // The line the finding is about is ringed in red at its ends.
    const Vector2F end = c.aboutDrawn ? frame.lines[static_cast<size_t>(fault.drawn)].start
                                      : demand.lines[static_cast<size_t>(fault.expected)].start;
    const auto ringed = fit.Map(end);
    EXPECT_TRUE(ColourNear(image, ringed.X, ringed.Y, Bytes(sim::kMarkColour), 15, 40));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OutlinePictureTest,
    ::testing::Values(
        OutlineCase{"MissingBottomSide",
                    [](std::vector<host::DrawnLine>& lines) { lines.erase(lines.begin() + 2); }, true, false},
        OutlineCase{"DoubleWidth",
                    [](std::vector<host::DrawnLine>& lines) {
                        for (host::DrawnLine& line : lines) line.width *= 2.0f;
                    },
                    true, true},
        OutlineCase{"LineBelongingNowhere",
                    [](std::vector<host::DrawnLine>& lines) {
                        host::DrawnLine stray = lines.front();
                        stray.start = {stray.start.X, stray.start.Y - 300.0f};
                        stray.end = {stray.start.X + 400.0f, stray.start.Y - 200.0f};
                        lines.push_back(stray);
                    },
                    false, true}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

// ---- Each kind in a run -------------------------------------------------------------------------

struct KindCase {
    const char* name;
    const char* plugin;
    std::function<void(sim::SimOptions&)> options;
    sim::Violation::Kind kind;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class FindingPictureRunTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FindingPictureRunTest, OnePicturePerKindAndKickoffCaptionedWithWhatBroke) {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const KindCase& c = GetParam();
    sim::SimOptions options = SmallRun(2);
    options.games = 2;
    c.options(options);
    const TempFolder folder("finding-run");
    options.picturesDir = folder.path();
    options.pictureKickoffs = 0;
    SimRun run(options, {c.plugin, NETCODE_MODULE_PATH});
    sim::Pictures writer(options, folder.path());
    run.runner().AddObserver(&writer);
    run.Run();

    // The first violation of the kind in each kickoff, and its picture.
    std::vector<const sim::Violation*> firsts;
    for (const sim::Violation& violation : run.recorder.violations) {
        if (violation.kind != c.kind) continue;
        if (firsts.empty() || firsts.back()->kickoff != violation.kickoff) firsts.push_back(&violation);
    }
    ASSERT_FALSE(firsts.empty()) << "the planted fault breaks the run";
    for (const sim::Violation* violation : firsts) {
        SCOPED_TRACE(violation->what);
        // "finding-k01-ball-rule-g1.png": the kind's key with hyphens.
        std::string kind = sim::KindRow(c.kind).key;
        for (char& letter : kind)
            if (letter == '_') letter = '-';
        const std::string prefix = "finding-k0" + std::to_string(violation->kickoff) + "-" + kind;
        const sim::WrittenFinding* written = nullptr;
        for (const sim::WrittenFinding& finding : writer.findings())
            if (finding.file.rfind(prefix, 0) == 0) written = &finding;
        ASSERT_NE(written, nullptr);
        const Image image = ReadPng((folder.path() / written->file).string());
        EXPECT_EQ(image.Width, sim::kFindingPictureSize.X);
        std::string words;
        for (const std::string& line : written->caption) words += line + " ";
        EXPECT_NE(words.find(std::string("kind ") + sim::KindRow(c.kind).key), std::string::npos) << words;
        // The sentence itself, as the report gives it (its start: a long one is cut).
        EXPECT_NE(words.find("What broke: " + violation->what.substr(0, 80)), std::string::npos) << words;
    }
    EXPECT_LE(writer.findingsWritten(), sim::kMostFindingPictures);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FindingPictureRunTest,
    ::testing::Values(KindCase{"OutlineWithoutItsBottomSide", PLANTED_NO_BOTTOM_SIDE_PATH, [](sim::SimOptions&) {},
                               sim::Violation::Kind::Outline},
                      KindCase{"OutlineOfGoalsBesideTheirSpots", PLANTED_PLUGIN_PATH, [](sim::SimOptions&) {},
                               sim::Violation::Kind::Outline},
                      KindCase{"OutlineDrawnThroughAReplay", PLANTED_ACTS_IN_REPLAY_PATH, [](sim::SimOptions&) {},
                               sim::Violation::Kind::Outline},
                      KindCase{"ProbeOfAClientThatLetsTheBallIn", PLANTED_CLIENT_SCORES_PATH, [](sim::SimOptions&) {},
                               sim::Violation::Kind::Probe},
                      KindCase{"BallRuleOfAReboundSideways", PLANTED_REBOUND_SIDEWAYS_PATH,
                               [](sim::SimOptions& options) { options.shotsPerKickoff = 4; },
                               sim::Violation::Kind::BallRule},
                      KindCase{"MessagesReadOtherwise", PLANTED_NO_Z_LINE_PLUGIN_PATH,
                               [](sim::SimOptions& options) { options.malformedMessages = true; },
                               sim::Violation::Kind::MalformedMessage}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// ---- In every mode that takes --pictures ----------------------------------------------------------
//
// One failing run of the planted plugin recorded once; the run itself, its replay and its recheck
// each draw the finding of its first kickoff, from what they played.

struct ModeCase {
    const char* name;
    const char* arguments;  // after the program, in the recording's folder
    const char* picture;    // where the outline finding's picture must be
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class FindingPictureModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
    static void SetUpTestSuite() {
        // The runs draw with Mesa's software renderer on one thread, which LeakSanitizer can stop.
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        folder_ = new TempFolder("finding-modes");
        const ProgramRun run = RunSim(std::string("--kickoffs 1 --games 2 --quiet --events run.jsonl --plugin ") +
                                          PLANTED_PLUGIN_PATH,
                                      folder_->path());
        ASSERT_EQ(run.status, 1) << run.output;
    }
    static void TearDownTestSuite() { delete folder_; }
    static TempFolder* folder_;
};
TempFolder* FindingPictureModeTest::folder_ = nullptr;

TEST_P(FindingPictureModeTest, DrawsTheFindingOfWhatItPlayed) {
    const ModeCase& c = GetParam();
    const ProgramRun run = RunSim(std::string(c.arguments) + " --plugin " + PLANTED_PLUGIN_PATH, folder_->path());
    EXPECT_EQ(run.status, 1) << run.output;
    const std::filesystem::path picture = folder_->path() / c.picture;
    ASSERT_TRUE(std::filesystem::is_regular_file(picture)) << picture << "\n" << run.output;
    const Image image = ReadPng(picture.string());
    EXPECT_EQ(image.Width, sim::kFindingPictureSize.X);
    EXPECT_EQ(image.Height, sim::kFindingPictureSize.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FindingPictureModeTest,
    ::testing::Values(ModeCase{"Run", "--kickoffs 1 --games 2 --quiet --pictures ran", "ran/finding-k01-outline-g1.png"},
                      ModeCase{"Replay", "--replay run.jsonl --quiet --pictures replayed",
                               "replayed/finding-k01-outline-g1.png"},
                      ModeCase{"Recheck", "--recheck run.jsonl --quiet --pictures rechecked",
                               "rechecked/run/finding-k01-outline-g1.png"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// ---- The records a picture is drawn from ---------------------------------------------------------

TEST(FindingRecordTest, TheMarkedMessageIsTheOneTheSentenceQuotesForTheGameItNames) {
    const std::vector<sim::TimedMessage> messages{
        sim::SentOnTimeline(1.0, 1, "bgoalx5z400"),
        sim::DeliveredOnTimeline(1.1, 1, 1, false, false, "bgoalx5z400"),
        sim::DeliveredOnTimeline(1.1, 2, 1, false, false, "bgoalx5z400"),
        sim::DeliveredOnTimeline(1.2, 2, 1, false, true, "benable?0"),
    };
    EXPECT_EQ(sim::MarkedMessage(messages, "game 2 read \"bgoalx5z400\" otherwise"), 2);
    EXPECT_EQ(sim::MarkedMessage(messages, "game 1 read \"bgoalx5z400\" otherwise"), 1);
    EXPECT_EQ(sim::MarkedMessage(messages, "the match host sent \"bgoalx5z400\""), 2) << "the last that names it";
    EXPECT_EQ(sim::MarkedMessage(messages, "game 2 holds other goals"), 3) << "its last message";
    EXPECT_EQ(sim::MarkedMessage({}, "game 2 holds other goals"), -1);
}

TEST(FindingRecordTest, WordsWrapAtSpacesAndJoinBackAsTheyWere) {
    const std::string sentence = "game 2 draws the blue goal (-Y) without its bottom side (from (1.0, 2.0) to (3.0, 4.0))";
    const std::vector<std::string> lines = sim::WrapWords(sentence, 30);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 30u) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence);
    EXPECT_EQ(sim::WrapWords("a-word-longer-than-the-width", 5), std::vector<std::string>{"a-word-longer-than-the-width"});
}

}  // namespace
