// The host stand-in's console, clock, hooks and handle table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ObjectTable.h"
#include "support/TempFolder.h"

namespace {

class HostCoreTest : public ::testing::Test {
protected:
    TempFolder folder{"host"};
    host::Host game{{folder.path(), "host"}};
    // Both services act for owner 11, so a single DropOwner(11) covers what is registered through
    // either.
    std::shared_ptr<GameWrapper> service = game.MakeGameWrapper(11);
    std::shared_ptr<CVarManagerWrapper> cvars = game.MakeCvarManager(11);
    std::vector<std::string> calls;
};

TEST_F(HostCoreTest, ConsoleSetsVariablesAndRejectsUnknownCommands) {
    CVarWrapper var = cvars->registerCvar("speed", "1");
    cvars->executeCommand("speed 42", false);
    EXPECT_EQ(var.getIntValue(), 42);
    // The quotes are removed before the value is stored, so the variable reads 7.
    cvars->executeCommand("speed \"7\"", false);
    EXPECT_EQ(var.getIntValue(), 7);

    cvars->executeCommand("warp 9", false);
    EXPECT_EQ(game.console().Lines().back(), "Unknown command: \"warp 9\"");
    EXPECT_EQ(var.getIntValue(), 7);
    // The command history keeps each command as it was typed, quotes included, and also the one
    // that was rejected.
    EXPECT_EQ(game.console().Commands(),
              (std::vector<std::string>{"speed 42", "speed \"7\"", "warp 9"}));
}

TEST_F(HostCoreTest, LoggedLinesAreKeptInOrder) {
    cvars->log("first");
    cvars->log("second");
    const auto& lines = game.console().Lines();
    // The line before the last is read next; with fewer than two lines the unsigned subtraction
    // would wrap round. Earlier lines may be present, so only the last two are compared.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "first");
    EXPECT_EQ(lines.back(), "second");
}

TEST_F(HostCoreTest, ExecuteRunsOnTheNextTickNotDuringTheCurrentOne) {
    // Execute only queues the call; nothing runs until Tick. The lambda's parameter hides the
    // fixture's game, so the inner call is queued through the wrapper that the host passes in.
    service->Execute([&](GameWrapper* game) {
        calls.push_back("outer");
        // Queued while the tick runs: waits for the following tick.
        game->Execute([&](GameWrapper*) { calls.push_back("inner"); });
    });
    EXPECT_TRUE(calls.empty());
    game.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    game.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(HostCoreTest, TimeoutsFollowTheHostClockInDueOrder) {
    service->SetTimeout([&](GameWrapper*) { calls.push_back("late"); }, 2.0f);
    service->SetTimeout([&](GameWrapper*) { calls.push_back("early"); }, 0.5f);
    service->SetTimeout([&](GameWrapper*) { calls.push_back("early-second"); }, 0.5f);
    // At 1.0 both half-second timers are due and run in the order they were set, although "late"
    // was set before them.
    game.AdvanceClock(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "early-second"}));
    // The clock now stands at 1.9, just short of 2.0, and the next step takes it to 2.1. The
    // margin keeps the test clear of rounding at the exact due time.
    game.AdvanceClock(0.9);
    EXPECT_EQ(calls.size(), 2u);
    game.AdvanceClock(0.2);
    EXPECT_EQ(calls.back(), "late");
    EXPECT_EQ(game.scheduler().PendingTimers(), 0u);
}

TEST_F(HostCoreTest, HooksAddedDuringAnEventRunFromTheNextEventOn) {
    service->HookEventPost("Function Test.Event", [&](const std::string& name) {
        calls.push_back("first " + name);
        // The size is 1 only during the very first call, so the second hook is added once and not
        // again at each event.
        if (calls.size() == 1)
            service->HookEventPost("Function Test.Event", [&](const std::string&) { calls.push_back("added"); });
    });
    game.FireEvent("Function Test.Event");
    EXPECT_EQ(calls, (std::vector<std::string>{"first Function Test.Event"}));
    game.FireEvent("Function Test.Event");
    EXPECT_EQ(calls.back(), "added");
    game.FireEvent("Function Other.Event");
    // Three calls so far: "first" twice and "added" once. An event of another name must add none.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(HostCoreTest, CallerHooksReceiveTheCallerHandle) {
    std::uintptr_t seen = 0;
    service->HookEventWithCallerPost<CarWrapper>(
        "Function Test.Caller",
        [&](CarWrapper car, void*, const std::string&) { seen = car.memory_address; });
    // The number does not have to belong to a live car: the test reads only the address that the
    // wrapper carries.
    game.FireEvent("Function Test.Caller", 1234);
    EXPECT_EQ(seen, 1234u);
}

// The world fires its per-tick events through names found once, when the host was made, before any
// plugin hooked them: hooks added later, of both kinds, must still be reached that way, and an
// empty callback is counted as a hook but never called.
TEST_F(HostCoreTest, EventsFoundBeforeAnyHookReachHooksAddedLater) {
    const std::uint64_t linesBefore = game.console().TotalLines();
    std::vector<std::uintptr_t> cars;
    service->HookEventPost(host::kCarInputEvent, [&](const std::string&) { calls.push_back("plain"); });
    service->HookEventWithCallerPost<CarWrapper>(
        host::kCarInputEvent,
        [&](CarWrapper car, void*, const std::string&) { cars.push_back(car.memory_address); });
    // Calling an empty std::function throws, and a throwing callback is reported on the console.
    // The unchanged line total at the end therefore shows that neither empty hook was called.
    game.hooks().Add(host::kCarInputEvent, 11, nullptr);
    game.hooks().AddWithCaller(host::kCarInputEvent, 11, nullptr);
    // Fires through the event found when the host was made, not by name, since that is the path
    // under test.
    game.FireEvent(game.tickEvents().carInput, 77);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(cars, (std::vector<std::uintptr_t>{77}));
    // Two real hooks and two empty ones, counted across both kinds.
    EXPECT_EQ(game.hooks().CountFor(host::kCarInputEvent), 4u);
    EXPECT_EQ(game.console().TotalLines(), linesBefore) << "an empty hook was called";
}

TEST_F(HostCoreTest, DroppedOwnerGetsNoMoreCallbacks) {
    service->HookEventPost("Function Test.Event", [&](const std::string&) { calls.push_back("hook"); });
    service->SetTimeout([&](GameWrapper*) { calls.push_back("timer"); }, 0.1f);
    service->Execute([&](GameWrapper*) { calls.push_back("deferred"); });
    service->RegisterDrawable([&](CanvasWrapper) { calls.push_back("draw"); });
    // Dropped before anything is delivered. The event and the clock step would otherwise set off
    // the hook, the 0.1 s timer and the deferred call; no frame is drawn, so the draw callback is
    // checked by count.
    game.DropOwner(11);
    game.FireEvent("Function Test.Event");
    game.AdvanceClock(1.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(game.DrawableCount(), 0u);
}

TEST_F(HostCoreTest, ServicesOfAGoneHostDoNothing) {
    std::shared_ptr<CVarManagerWrapper> orphan;
    {
        TempFolder other{"gone"};
        host::Host gone{{other.path(), "gone"}};
        orphan = gone.MakeCvarManager(1);
        orphan->registerCvar("x", "1");
    }
    // The host was destroyed at the end of the block while this manager lives on. Look-ups and
    // registrations must give null variables, and the log call passes by simply returning.
    EXPECT_TRUE(orphan->getCvar("x").IsNull());
    EXPECT_TRUE(orphan->registerCvar("y", "1").IsNull());
    orphan->log("nobody hears this");
}

TEST(ObjectTableTest, RemovedAndMadeUpHandlesResolveToNothing) {
    auto& table = host::ObjectTable::Instance();
    int object = 0;
    const std::uintptr_t handle = table.Add(host::ObjectKind::Ball, &object);
    EXPECT_EQ(table.Find<int>(handle, host::ObjectKind::Ball), &object);
    // A handle resolves only together with the kind it was added under, so a ball's handle cannot
    // be read as a car.
    EXPECT_EQ(table.Find<int>(handle, host::ObjectKind::Car), nullptr) << "wrong kind";
    table.Remove(handle);
    EXPECT_EQ(table.Find<int>(handle, host::ObjectKind::Ball), nullptr) << "stale";

    int reused = 0;
    const std::uintptr_t next = table.Add(host::ObjectKind::Ball, &reused);
    // Old handles may still be held somewhere after a removal. If the next object got the same
    // number, they would silently point to it.
    EXPECT_NE(next, handle) << "a reused slot must not revive the old handle";
    EXPECT_EQ(table.Find<int>(handle, host::ObjectKind::Ball), nullptr);
    // The table is shared by the whole process, so the entry must go before the local int it
    // points to does.
    table.Remove(next);

    // Handles that were never given out, among them zero and all bits set, must be turned down by
    // the look-up itself.
    for (std::uintptr_t madeUp : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{42},
                                  ~std::uintptr_t{0}, std::uintptr_t{0x100000001}})
        EXPECT_EQ(table.FindRaw(madeUp, host::ObjectKind::Ball), nullptr) << madeUp;
}

}  // namespace
