// The writer writes every kind of record the table has, each with the keys its row names: a row no
// line is written for, or a key a row promises and the line lacks, fails here (a kind the reader
// does not handle does not compile, RecordedRun.cpp).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "record/EventLines.h"
#include "record/RecordKinds.h"

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace record_kinds_test {

using nlohmann::json;

// One line of every kind the writer has, from records as plain as they come.
std::vector<std::string> OneOfEach() {
    sim::SessionStep play;
    play.kind = sim::SessionStep::Kind::Play;
    play.play = sim::Play::ShootWall;
    play.end = 1;
    sim::SessionStep setting;
    setting.kind = sim::SessionStep::Kind::Setting;
    setting.variable = "flit_post_blue";
    setting.value = "0";
    sim::SessionStep closed;
    closed.kind = sim::SessionStep::Kind::Closed;
    return {sim::KickoffLine(sim::KickoffRecord{}),    sim::KickoffEndLine(sim::KickoffRecord{}),
            sim::SentLine(sim::SentMessage{1, 2, 0, "x"}), sim::MessageLine(sim::DeliveredMessage{}),
            sim::ShotLine(sim::ShotRecord{}),          sim::OutcomeLine(sim::ShotRecord{}),
            sim::ViolationLine(sim::Violation{}),      sim::SummaryLine(sim::Totals{}),
            sim::SessionStepLine(play),                sim::SessionStepLine(setting),
            sim::SessionStepLine(closed),              sim::StopLine(sim::StopRecord{3, 2, 400, 1.5})};
}

TEST(RecordKindsTest, TheWriterWritesEveryKindWithItsKeys) {
    std::set<std::string> written;
    for (const std::string& line : OneOfEach()) {
        const json record = json::parse(line);
        const std::string name = record.at("event").get<std::string>();
        written.insert(name);
        const std::optional<sim::RecordKind> kind = sim::RecordKindNamed(name);
        ASSERT_TRUE(kind.has_value()) << "the writer wrote a kind the table lacks: " << name;
        std::istringstream keys(sim::RecordRow(*kind).keys);
        for (std::string key; keys >> key;) EXPECT_TRUE(record.contains(key)) << name << " without its " << key;
    }
    std::set<std::string> table;
    for (const sim::RecordKindRow& row : sim::kRecordKinds) table.insert(row.name);
    EXPECT_EQ(written, table);
}

TEST(RecordKindsTest, EachNameIsOneKindAndTheHeaderNone) {
    for (const sim::RecordKindRow& row : sim::kRecordKinds) {
        EXPECT_EQ(sim::RecordKindNamed(row.name), row.kind) << row.name;
        EXPECT_STRNE(row.holds, "") << row.name;
    }
    EXPECT_EQ(sim::RecordKindNamed("header"), std::nullopt);
    EXPECT_EQ(sim::RecordKindNamed("hang"), std::nullopt) << "a hang is a violation's kind, not a record's";
}

}  // namespace record_kinds_test
