// The writer writes every kind of record the table has, each with the keys its row names: a row no
// line is written for, or a key a row promises and the line lacks, fails here (a kind the reader
// does not handle does not compile, RecordedRun.cpp).
#include <gtest/gtest.h>

#include <cstdint>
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

// The lines written once a message are built flat, not as JSON objects: each must be, byte for
// byte, the object's dump (its keys sorted, each value as the library writes it), or replays of
// older files would read other records.
struct FlatLineCase {
    const char* name;
    sim::DeliveredMessage message;
};

sim::DeliveredMessage Delivered(int game, double time, std::uint64_t tick, int sender, std::string envelope,
                                int sentIn, bool applied, bool stale, bool forged) {
    sim::DeliveredMessage message;
    message.game = game;
    message.time = time;
    message.tick = tick;
    message.senderPlayerId = sender;
    message.envelope = std::move(envelope);
    message.sentInKickoff = sentIn;
    message.applied = applied;
    message.stale = stale;
    message.forged = forged;
    return message;
}

class FlatMessageLineTest : public ::testing::TestWithParam<FlatLineCase> {};

TEST_P(FlatMessageLineTest, IsTheObjectsDump) {
    const sim::DeliveredMessage& m = GetParam().message;
    json object = {{"event", "message"},       {"game", m.game + 1},
                   {"time", m.time},           {"tick", m.tick},
                   {"sender", m.senderPlayerId}, {"envelope", m.envelope},
                   {"sent_in_kickoff", m.sentInKickoff}, {"applied", m.applied},
                   {"stale", m.stale}};
    if (m.forged) object["forged"] = true;
    EXPECT_EQ(sim::MessageLine(m), object.dump() + '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlatMessageLineTest,
    ::testing::Values(
        FlatLineCase{"Plain", Delivered(0, 4.2, 253, 0, "bgoalx 120 bgoalz 800", 1, true, false, false)},
        FlatLineCase{"Forged", Delivered(3, 0.1, 1, -1, "ogoalx -5 ogoalz 400", 0, false, false, true)},
        FlatLineCase{"StaleLateTick", Delivered(15, 1234567.000001, 18446744073709551615ull, 7, "x", 99999, true, true, false)},
        FlatLineCase{"ControlsWithoutUnicode", Delivered(4, 2.5, 3, 3, std::string("a\x02\x1b[0m\n") + '\0', 2, false, false, false)},
        FlatLineCase{"TinyAndNegativeTime", Delivered(1, -1e-300, 2, 2, "", -4, false, true, true)},
        FlatLineCase{"EscapedContent",
                     Delivered(2, 1.0 / 3.0, 9, 1, std::string("quote \" back \\ tab \t nul ") + '\0' + "\x01 \b\f\r\x1f\x7f \u00e9", 3,
                               true, false, false)}),
    [](const ::testing::TestParamInfo<FlatLineCase>& info) { return std::string(info.param.name); });

TEST(FlatSentLineTest, IsTheObjectsDump) {
    for (const sim::SentMessage& m : {sim::SentMessage{1, 2, 0, "bgoalx 1 bgoalz 2"},
                                      sim::SentMessage{0, 18446744073709551615ull, 5, "\"\n\x7f"}}) {
        const json object = {{"event", "sent"}, {"kickoff", m.kickoff}, {"tick", m.tick}, {"game", m.game + 1},
                             {"envelope", m.envelope}};
        EXPECT_EQ(sim::SentLine(m), object.dump() + '\n') << m.envelope;
    }
}

}  // namespace record_kinds_test
