// Every relay fault in the table reaches the network through its option and is counted where the
// report, the events file and the start-up line say; every counter of the relay is in all three.
#include <gtest/gtest.h>

#include <string>

#include "SimProgram.h"
#include "options/RelayFaultTable.h"
#include "support/TempFolder.h"

namespace {

TEST(RelayFaultTableTest, EachFaultsOptionMovesItsOwnCounterAndShowsInEveryOutput) {
    for (const sim::RelayFaultKind& kind : sim::kRelayFaultKinds) {
        SCOPED_TRACE(kind.option);
        TempFolder folder("relay-fault-table");
        const std::string events = (folder.path() / "ev.jsonl").string();
        // Reordering needs a message still waiting to overtake: every message is delayed too.
        const std::string extra = std::string(kind.option) == "--reordering" ? " --delay 1" : "";
        const ProgramRun run = RunSim("--kickoffs 3 --seed 3 --render 0 " + std::string(kind.option) + " 1" + extra +
                                      " --events " + events);
        ASSERT_NE(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(std::string(kind.word) + " 1.00"), std::string::npos) << run.output;

        const std::vector<nlohmann::json> lines = ReadEvents(events);
        ASSERT_FALSE(lines.empty());
        const nlohmann::json& relay = lines.back().at("relay");
        for (const sim::RelayCounterKind& counter : sim::kRelayCounterKinds) {
            SCOPED_TRACE(counter.key);
            ASSERT_TRUE(relay.contains(counter.key)) << relay.dump();
            const std::string shown = relay.at(counter.key).dump() + " " + counter.words;
            EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
        }
        EXPECT_GT(relay.at(kind.counterKey).get<long long>(), 0) << relay.dump();
        for (const sim::RelayFaultKind& other : sim::kRelayFaultKinds) {
            if (&other == &kind || std::string(other.option) == "--delay") continue;
            EXPECT_EQ(relay.at(other.counterKey).get<long long>(), 0) << other.option << " " << relay.dump();
        }
    }
}

}  // namespace
