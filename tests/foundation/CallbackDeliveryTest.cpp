// Every kind of plugin callback is delivered by one rule: additions made during a delivery wait
// for the next one, a removed callback is not called again and is never destroyed while it runs,
// and what a callback throws is reported in one console line while the rest are still called.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Host.h"
#include "support/TempFolder.h"

namespace {

using Body = std::function<void()>;

struct DeliveryKind {
    const char* name;
    // Registers `body` as a callback of this kind on behalf of `owner`.
    void (*add)(host::Host& game, std::uint64_t owner, Body body);
    // One delivery of this kind.
    void (*deliver)(host::Host& game);
    bool oneShot;            // timers and deferred calls run once
    const char* eventLine;   // how the console line names the occasion
};

constexpr const char* kEvent = "Function Test.Event";
constexpr const char* kVariable = "test_speed";

const DeliveryKind kKinds[] = {
    {"Hook",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.hooks().Add(kEvent, owner, [body](const std::string&) { body(); });
     },
     [](host::Host& game) { game.FireEvent(kEvent); }, false, "hook \"Function Test.Event\""},
    {"CallerHook",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.hooks().AddWithCaller(kEvent, owner,
                                    [body](std::uintptr_t, void*, const std::string&) { body(); });
     },
     [](host::Host& game) { game.FireEvent(kEvent, 7); }, false, "hook \"Function Test.Event\""},
    {"Listener",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.cvars().Find(kVariable)->AddListener(owner, [body](std::string, CVarWrapper) { body(); });
     },
     [](host::Host& game) { game.console().Execute(std::string(kVariable) + " 3"); }, false,
     "listener of \"test_speed\""},
    {"Timer",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.scheduler().AddTimeout(owner, 0.0, [body](GameWrapper*) { body(); });
     },
     [](host::Host& game) { game.Tick(); }, true, "timer"},
    {"Deferred",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.scheduler().AddDeferred(owner, [body](GameWrapper*) { body(); });
     },
     [](host::Host& game) { game.Tick(); }, true, "deferred call"},
    {"DrawCallback",
     [](host::Host& game, std::uint64_t owner, Body body) {
         game.AddDrawable(owner, [body](CanvasWrapper) { body(); });
     },
     [](host::Host& game) { game.RenderFrame(); }, false, "draw callback"},
};

class CallbackDeliveryTest : public ::testing::TestWithParam<DeliveryKind> {
protected:
    void SetUp() override { game.cvars().Register(kVariable, "1", "", true, {}, {}, false, 0); }

    TempFolder folder{"delivery"};
    host::Host game{{folder.path(), "delivery"}};
    std::vector<std::string> calls;
};

TEST_P(CallbackDeliveryTest, ACallbackDroppingItsOwnOwnerKeepsItsCapturesAndTheOthersRun) {
    const DeliveryKind& kind = GetParam();
    // Longer than any small-string buffer: a freed capture is a heap read the sanitizer sees.
    const std::string capture = "the first callback's own capture, read after its owner is dropped";
    kind.add(game, 1, [this, capture] {
        game.DropOwner(1);  // as an unload does
        calls.push_back(capture);
    });
    kind.add(game, 2, [this] { calls.push_back("second"); });
    kind.add(game, 2, [this] { calls.push_back("third"); });

    kind.deliver(game);
    EXPECT_EQ(calls, (std::vector<std::string>{capture, "second", "third"}));

    calls.clear();
    kind.deliver(game);
    if (kind.oneShot) EXPECT_TRUE(calls.empty());
    else EXPECT_EQ(calls, (std::vector<std::string>{"second", "third"}));
}

TEST_P(CallbackDeliveryTest, ACallbackAddedDuringDeliveryRunsFromTheNextOne) {
    const DeliveryKind& kind = GetParam();
    bool added = false;
    kind.add(game, 1, [this, &kind, &added] {
        calls.push_back("first");
        if (added) return;
        added = true;
        kind.add(game, 1, [this] { calls.push_back("added"); });
    });

    kind.deliver(game);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    kind.deliver(game);
    if (kind.oneShot) EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    else EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_P(CallbackDeliveryTest, AThrowingCallbackIsReportedOnceAndTheOthersStillRun) {
    const DeliveryKind& kind = GetParam();
    kind.add(game, 41, [] { throw std::runtime_error("out of cheese"); });
    kind.add(game, 2, [this] { calls.push_back("after"); });

    kind.deliver(game);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    const std::string line =
        std::string("Plugin with owner id 41 threw in its ") + kind.eventLine + ": out of cheese";
    const auto& lines = game.console().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << lines.back();
    EXPECT_FALSE(game.boundary().PluginCodeRunning()) << "the mark must come down after a throw";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CallbackDeliveryTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
