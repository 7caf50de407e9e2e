// GetMatchServer over the game's situations: which match the plugin acts on, if any.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

// The setup is a function because the situations differ in their sequence of calls, not just in
// values: ending a match or leaving a replay only means something after it was entered.
struct SituationCase {
    const char* name;
    std::function<void(host::World&)> arrange;
    bool yieldsMatch;
};

void PrintTo(const SituationCase& c, std::ostream* out) { *out << c.name; }

class GetMatchServerTest : public ::testing::TestWithParam<SituationCase> {
protected:
    // The folder is declared first and the plugin last, so destruction runs from the plugin
    // through the game to the folder.
    TempFolder folder{"match-context"};
    host::Host game{{folder.path(), "match-context"}};
    InProcessFlitpost plugin{game, false};
};

TEST_P(GetMatchServerTest, YieldsTheMatchOnlyWhereThePluginActs) {
    host::World& world = game.world();
    GetParam().arrange(world);
    const ServerWrapper server = plugin->GetMatchServer();
    if (GetParam().yieldsMatch) {
        // Without this check a null answer would equal a null match handle, and the comparison
        // below would pass with no match at all.
        ASSERT_NE(world.MatchHandle(), 0u);
        EXPECT_EQ(server.memory_address, world.MatchHandle());
        EXPECT_TRUE(static_cast<bool>(server));
    } else {
        EXPECT_FALSE(static_cast<bool>(server));
    }
}

void Local(host::World& world) { world.StartLocalMatch(); }
// Joining comes first because the playlist belongs to the match; the number must be set on the
// match that is now current.
void Online(host::World& world, int playlist) {
    world.JoinOnlineMatch();
    world.SetPlaylistId(playlist);
}

// Online, the neighbours 23 and 25 pin the accepted playlist to exactly 24, and a cleared playlist
// is refused. Locally, neither another playlist nor a missing one matters. A replay overrides both
// kinds of match, and ReplayEnded shows that the match is available again afterwards.
INSTANTIATE_TEST_SUITE_P(
    MatchContext, GetMatchServerTest,
    ::testing::Values(
        SituationCase{"NoMatch", [](host::World&) {}, false},
        SituationCase{"MatchEnded", [](host::World& w) { Local(w); w.EndMatch(); }, false},
        SituationCase{"LocalMatch", Local, true},
        // A local match does not look at its playlist.
        SituationCase{"LocalMatchOtherPlaylist", [](host::World& w) { Local(w); w.SetPlaylistId(3); }, true},
        SituationCase{"LocalMatchNoPlaylist", [](host::World& w) { Local(w); w.ClearPlaylist(); }, true},
        SituationCase{"LocalReplay", [](host::World& w) { Local(w); w.SetInReplay(true); }, false},
        SituationCase{"OnlinePlaylist24", [](host::World& w) { Online(w, 24); }, true},
        SituationCase{"OnlinePlaylist23", [](host::World& w) { Online(w, 23); }, false},
        SituationCase{"OnlinePlaylist25", [](host::World& w) { Online(w, 25); }, false},
        SituationCase{"OnlineNoPlaylist", [](host::World& w) { Online(w, 24); w.ClearPlaylist(); }, false},
        SituationCase{"ReplayBeatsOnline", [](host::World& w) { Online(w, 24); w.SetInReplay(true); }, false},
        SituationCase{"ReplayOverWithoutMatch", [](host::World& w) { w.SetInReplay(true); }, false},
        SituationCase{"ReplayEnded",
                      [](host::World& w) { Online(w, 24); w.SetInReplay(true); w.SetInReplay(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer is asked afresh each time: leaving a match shows at the next call.
TEST(MatchContextTest, FollowsAChangeOfSituationAtTheNextCall) {
    TempFolder folder{"match-context-change"};
    host::Host game{{folder.path(), "change"}};
    InProcessFlitpost plugin{game, false};
    game.world().StartLocalMatch();
    // Only the number is kept, so that a wrapper can be built from it after its match has been
    // replaced.
    const std::uintptr_t local = plugin->GetMatchServer().memory_address;
    EXPECT_NE(local, 0u);
    game.world().JoinOnlineMatch();
    const ServerWrapper online = plugin->GetMatchServer();
    // The new match needs a different handle. If the number were reused, an old wrapper would
    // silently refer to the new match instead of reading as null.
    EXPECT_NE(online.memory_address, local);
    EXPECT_EQ(online.memory_address, game.world().MatchHandle());
    // The old match's handle is stale now and reads as null.
    EXPECT_TRUE(ServerWrapper(local).IsNull());
}

}  // namespace
