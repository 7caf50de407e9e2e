// Whether a run repeats: which runs a search plays twice, and the comparison of two plays' events
// files, record for record, that lets through only what names a play's own files.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "explore/Determinism.h"
#include "support/TempFolder.h"

namespace {

using sim::CompareRecords;
using sim::RecordDifference;

// A play's header: its own files (--events, --workdir, --carry) differ between the two plays.
std::string Header(const std::string& events, const std::string& carry, const std::string& plan = "{\"seed\":5}",
                   const std::string& kickoffs = "2") {
    // The plan is inserted as raw JSON, while the other values become strings. The work folder is
    // derived from the events name: "run-3.jsonl" gives "host-run-3.jsonl". Unlike the three
    // options that name files, --kickoffs must count as a difference when it changes.
    return "{\"event\":\"header\",\"format\":3,\"options\":{\"--carry\":\"" + carry + "\",\"--events\":\"" + events +
           "\",\"--kickoffs\":\"" + kickoffs + "\",\"--workdir\":\"host-" + events + "\"},\"plan\":" + plan +
           ",\"program\":\"flitpost-sim\",\"seed\":5,\"version\":\"1.0.0.53\"}";
}

// Lines 2 to 5 of the first play: its kickoff 1, a message sent, its delivery, the summary.
const std::vector<std::string> kRecords = {
    R"({"event":"kickoff","kickoff":1,"time":4.2})",
    R"({"envelope":"[Flitpost]bgoalx104z543","event":"sent","game":1,"kickoff":1,"tick":504})",
    R"({"applied":true,"event":"message","game":2,"sent_in_kickoff":1,"tick":505})",
    R"({"event":"summary","kickoffs":1})",
};

// The first play's records are kRecords in every case, so a case varies only the two headers and
// the second play's records.
struct CompareCase {
    const char* name;
    std::string firstHeader;
    std::string againHeader;
    std::vector<std::string> again;  // the second play's records
    int line;                        // 0: the files are alike
    const char* why;
    // The kickoff under way at the difference, 0 in the header. A record need not carry the number
    // itself: the summary has none, yet a difference there is expected in kickoff 1, while an
    // added kickoff 2 record counts as kickoff 2.
    int kickoff;
};

std::vector<std::string> With(size_t index, const std::string& record) {
    std::vector<std::string> records = kRecords;
    records[index] = record;
    return records;
}

std::vector<std::string> Without(size_t index) {
    std::vector<std::string> records = kRecords;
    records.erase(records.begin() + static_cast<long>(index));
    return records;
}

// These are built from top to bottom when the program starts. The table below copies both headers
// and kRecords, so all three must stay defined above it.
const std::string kFirst = Header("run-3.jsonl", "");
const std::string kAgain = Header("run-3.again.jsonl", "run-3.jsonl");

// Records are compared by their fields, not their text: other spacing and key order count as
// alike. When fields differ, `why` names them whether they changed, went missing or were added, as
// in "applied, stale".
const CompareCase kCompareCases[] = {
    {"OnlyTheirOwnFilesDiffer", kFirst, kAgain, kRecords, 0, "", 0},
    {"SpacingAndKeyOrderDiffer", kFirst, kAgain,
     With(2, R"({ "tick": 505, "sent_in_kickoff": 1, "game": 2, "event": "message", "applied": true })"), 0, "", 0},
    {"AnotherOptionInTheHeader", kFirst, Header("run-3.again.jsonl", "run-3.jsonl", "{\"seed\":5}", "3"), kRecords, 1,
     "the headers differ", 0},
    {"AnotherPlanInTheHeader", kFirst, Header("run-3.again.jsonl", "run-3.jsonl", "{\"seed\":6}"), kRecords, 1,
     "the headers differ", 0},
    {"ADeliveryATickLater", kFirst, kAgain,
     With(2, R"({"applied":true,"event":"message","game":2,"sent_in_kickoff":1,"tick":506})"), 4,
     "the message records differ in tick", 1},
    {"FieldsMissingAndAdded", kFirst, kAgain,
     With(2, R"({"event":"message","game":2,"sent_in_kickoff":1,"stale":false,"tick":505})"), 4,
     "the message records differ in applied, stale", 1},
    {"AnotherKindOfRecord", kFirst, kAgain, With(2, R"({"event":"shot","kickoff":1,"shot":1})"), 4,
     "the first play has a message record here, the second a shot record", 1},
    {"TheSecondPlayEndsEarly", kFirst, kAgain, Without(3), 5,
     "the second play's file ends before this line, the first goes on with a summary record", 1},
    {"TheSecondPlayGoesOn", kFirst, kAgain, [] {
         std::vector<std::string> records = kRecords;
         records.push_back(R"({"event":"kickoff","kickoff":2,"time":8.4})");
         return records;
     }(),
     6, "the first play's file ends before this line, the second goes on with a kickoff record", 2},
    {"ALineThatIsNoRecord", kFirst, kAgain, With(1, "not a record"), 3, "the lines differ", 1},
};

class CompareRecordsTest : public ::testing::TestWithParam<CompareCase> {
protected:
    // Binary mode keeps each '\n' a single byte on every platform. The stream closes on return, so
    // the file is complete before CompareRecords opens it.
    std::filesystem::path Write(const std::string& name, const std::string& header, const std::vector<std::string>& records) {
        const std::filesystem::path file = folder_.path() / name;
        std::ofstream out(file, std::ios::binary);
        out << header << '\n';
        for (const std::string& record : records) out << record << '\n';
        return file;
    }

    TempFolder folder_{"determinism"};
};

TEST_P(CompareRecordsTest, FindsTheFirstDifferenceOrNone) {
    const CompareCase& c = GetParam();
    const std::filesystem::path first = Write("run-3.jsonl", c.firstHeader, kRecords);
    const std::filesystem::path again = Write("run-3.again.jsonl", c.againHeader, c.again);
    const std::optional<RecordDifference> difference = CompareRecords(first, again);
    // The message reads through `difference` only when the expectation fails, which is when there
    // is one to read. The return then keeps an alike case away from the checks below, which need a
    // difference.
    if (c.line == 0) {
        EXPECT_FALSE(difference) << "line " << difference->line << ": " << difference->why;
        return;
    }
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->line, c.line);
    EXPECT_EQ(difference->why, c.why);
    EXPECT_EQ(difference->kickoff, c.kickoff);
    // Each side's record is the line of its own file at that place, or nothing past its end.
    const auto lineOf = [](const std::string& header, const std::vector<std::string>& records, int line) {
        if (line == 1) return header;
        return static_cast<size_t>(line - 2) < records.size() ? records[static_cast<size_t>(line - 2)] : std::string();
    };
    EXPECT_EQ(difference->first, lineOf(c.firstHeader, kRecords, c.line));
    EXPECT_EQ(difference->again, lineOf(c.againHeader, c.again, c.line));
}

INSTANTIATE_TEST_SUITE_P(Plays, CompareRecordsTest, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

TEST(CompareRecordsTest, AFileThatCannotBeReadIsNamedNotCalledADifference) {
    const TempFolder folder("determinism");
    const std::filesystem::path first = folder.path() / "run-3.jsonl";
    // The temporary stream closes at the end of this statement, so the first file is there to be
    // read and only the second can cause the error.
    std::ofstream(first) << kFirst << '\n';
    const std::filesystem::path missing = folder.path() / "run-3.again.jsonl";
    try {
        CompareRecords(first, missing);
        FAIL() << "a missing file was compared";
    } catch (const sim::RecordsUnreadable& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
}

// `again` is left empty on purpose: the text must then say that the file has ended instead of
// showing a blank record.
TEST(CompareRecordsTest, TheTextNamesBothFilesAtTheLineAndTheKind) {
    RecordDifference difference;
    difference.line = 4;
    difference.kickoff = 1;
    difference.why = "the message records differ in tick";
    difference.first = kRecords[2];
    const std::string text = sim::DifferenceText(difference, "kept/run-3.jsonl", "kept/run-3.again.jsonl");
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "kickoff 1 (nondeterminism): played twice from its plan, with the contents the first play's match host "
              "sent carried into the second, its records differ first at line 4: the message records differ in tick");
    EXPECT_NE(text.find("\n  first (kept/run-3.jsonl line 4): " + kRecords[2] + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  again (kept/run-3.again.jsonl line 4): nothing (the file has ended)"), std::string::npos)
        << text;
}

// The runs played twice: one of each block (runs 0-1, 2-5, 6-13, 14-29, 30-61, then fifty at a
// time), at a place that moves with the master seed.
TEST(PlaysTwiceTest, OneRunOfEachBlockTheFirstAmongTheFirstTwo) {
    // Each pair is a half-open range, from the first run to one past the last. The five opening
    // blocks hold 2, 4, 8, 16 and 32 runs, 62 together, which is where the equal blocks begin.
    std::vector<std::pair<int, int>> blocks = {{0, 2}, {2, 6}, {6, 14}, {14, 30}, {30, 62}};
    for (int start = 62; start < 5062; start += sim::kTwiceEvery) blocks.push_back({start, start + sim::kTwiceEvery});
    std::set<int> placesInAFullBlock;
    // The smallest and largest 32-bit seeds are included, so the choice must also hold at both
    // ends of the range.
    for (std::uint32_t seed : {0u, 1u, 7u, 4294967295u}) {
        for (const auto& [start, end] : blocks) {
            std::vector<int> chosen;
            for (int index = start; index < end; ++index)
                if (sim::PlaysTwice(seed, index)) chosen.push_back(index);
            // This has to stop the test on failure, because the next line reads chosen[0].
            ASSERT_EQ(chosen.size(), 1u) << "master seed " << seed << ", runs " << start << " to " << end - 1;
            // Only the equal blocks count here, since places in the shorter opening ones come from
            // a narrower range.
            if (start >= 62) placesInAFullBlock.insert(chosen[0] - start);
        }
    }
    // Four seeds over a hundred blocks of fifty give 400 draws. A fixed place would leave one
    // entry in the set, and one that moved with the seed alone at most four, so more than twenty
    // shows that it varies from block to block too.
    EXPECT_GT(placesInAFullBlock.size(), 20u) << "the place in a block is drawn, not fixed";
    // A negative index belongs to no block and is not chosen.
    EXPECT_FALSE(sim::PlaysTwice(1, -1));
}

}  // namespace
