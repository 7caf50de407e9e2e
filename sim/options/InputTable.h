#pragma once
// Every value the plugin reads and every action taken on it, derived from the interface it is
// built against and grouped by where it comes from: each host call it makes (sdk/), each settings
// variable over its whole domain, each thing a player does, each thing a peer does, and its
// lifecycle as the host drives it. Each row lists its classes and boundaries (category partition);
// a class the search plays carries its share of a 10,000-run search in the docs, and one it does not
// says why in brackets: "(none: ...)" where no match can produce it, "(not yet: ...)" where one could
// but the search does not. One table: the random search draws its features' chances from it
// (SwarmDraw), InputShares measures each class from the drawn plans, and docs/checks.md lists the
// same rows (tests/sim/DocsTablesTest.cpp holds the two to each other).
#include <array>
#include <string_view>

namespace sim {

enum class InputSource {
    HostCall,   // a value a host call of sdk/ gives the plugin
    Setting,    // a settings variable, over every value the host lets it hold
    Player,     // something a player does in their game
    Peer,       // something another game of the match (or the relay between them) does
    Lifecycle,  // the host loading, unloading and creating the plugin
};

struct InputRow {
    const char* key;  // `key` in the docs
    InputSource source;
    const char* what;     // what is read or done
    const char* classes;  // its classes and boundaries, "; " between two
    // How the simulator produces it; "" when it does not.
    const char* produced;
    // The option a random run sets to play it, and the chance a run sets it; nullptr when every run
    // plays it (or, with nothing produced, none does).
    const char* swarmOption;
    double swarmChance;
    const char* judgedBy;  // the violation kinds that judge it, "" when nothing does
};

inline constexpr std::array<InputRow, 30> kInputRows{{
    // ---- Host calls (sdk/) -------------------------------------------------------------------
    {"games", InputSource::HostCall, "ServerWrapper::GetPRIs: the match's players, one a game",
     "1 game; 2 to 4; 5 to 16; 16 (the most)",
     "--games 1 in one run in twenty, else 2 to 16 (one in five of them above 4)", nullptr, 1.0,
     "ball_rule, probe, outline, sent"},
    {"match-online", InputSource::HostCall,
     "GameWrapper::IsInOnlineGame, GetOnlineGame, GetPlaylist: an online client's match",
     "playlist 24; another playlist", "--playlist 23 for the clients", "--playlist", 0.1, "probe, outline"},
    {"match-replay", InputSource::HostCall, "GameWrapper::IsInReplay: the match context while a replay is shown",
     "the goal's replay, after a kickoff that ends in a goal, in every game",
     "every goal: each game shows its replay, probed at every point of both ends and seen facing both walls",
     nullptr, 1.0, "probe, outline"},
    {"match-missing", InputSource::HostCall,
     "GameWrapper::GetOnlineGame and GetGameEventAsServer giving null, GetPlaylist a null playlist",
     "an online game the host cannot give; an online game without a playlist; no match at all",
     "after every kickoff, one online client in turn: no online game (kickoffs 1, 4, 7...), no playlist "
     "(2, 5, 8...), no match at all, its player in the menus (3, 6, 9...), probed at every point of both "
     "ends and seen facing both walls",
     nullptr, 1.0, "probe, outline"},
    {"goals", InputSource::HostCall, "ServerWrapper::GetGoals: the arena's goals, index 0 at negative Y",
     "two goals; fewer than two (none: every arena a match is played in has both, from its start to its end)",
     "every match", nullptr, 1.0, "ball_rule, probe"},
    {"ball", InputSource::HostCall,
     "GameWrapper::GetBall, BallWrapper::GetLocation and GetVelocity at each car-input tick, SetVelocity",
     "through the relocated goal; on its edge; half a unit outside its edge; half a unit inside its edge; "
     "the wall elsewhere; the game's own goal mouth; moving inward; not reaching the wall; "
     "no ball (none: a match has its ball from its start to its end, and no match at all is match-missing's)",
     "--shots 1 to 6 a kickoff, aimed at each class in turn", nullptr, 1.0, "ball_rule, probe"},
    {"camera", InputSource::HostCall,
     "GameWrapper::GetCamera, CameraWrapper::GetLocation, GetRotation and GetFOV; CanvasWrapper::GetSize "
     "and ProjectF",
     "facing each back wall whole; drawn from the seed: anywhere in the field, close to a wall (the near "
     "plane cuts the goal), a goal at the view's edge or corner",
     "each kickoff's end facing both walls; --views 1 to 12 cameras drawn from the seed", "--views", 0.7,
     "outline"},
    {"relay-presence", InputSource::HostCall,
     "PluginManagerWrapper's loaded plugins, GameWrapper::Execute of the search's commands: whether "
     "NetcodePlugin is there",
     "at the start; after 1 to 30 s; never", "--relay-after", "--relay-after", 0.15, "relay_search"},
    {"relay-clock", InputSource::HostCall, "GameWrapper::SetTimeout: the relay search's next attempt",
     "found at the first attempt; an attempt every 2 s until found or given up", "every match",
     nullptr, 1.0, "relay_search"},
    {"relay-log-level", InputSource::HostCall, "NETCODE_Log_Level, the relay's variable the client follows",
     "1 (the match's); 0 and below (nothing logged but the search's failures); 2 (the connection lines, "
     "as at 1); 3 and above (every message sent, received and parsed besides)",
     "--log-level -1, 0, 2, 3 or 4 in every game", "--log-level", 0.15, "relay_console"},
    // ---- Settings variables ------------------------------------------------------------------
    {"back-wall", InputSource::Setting, "flit_post_back (getIntValue: any whole number)",
     "5015; 2600 to 5100 (in the arena); 500 to 2600 (near the centre); 5100 to 7000 (beyond the wall); "
     "0 and below (each plane at or past the other)",
     "--back-wall", "--back-wall", 0.15, "ball_rule, probe, outline"},
    {"blue-switch", InputSource::Setting, "flit_post_blue (the positive-Y end), bounded 0 to 1",
     "1; 0; flipped during a kickoff", "--flit-post-blue 0; --changes flips it", "--flit-post-blue", 0.2,
     "sent, ball_rule, probe, outline"},
    {"orange-switch", InputSource::Setting, "flit_post_orange (the negative-Y end), bounded 0 to 1",
     "1; 0; flipped during a kickoff", "--flit-post-orange 0; --changes flips it", "--flit-post-orange", 0.2,
     "sent, ball_rule, probe, outline"},
    {"render-switch", InputSource::Setting, "flit_post_render (getBoolValue: any number, on unless 0)",
     "1; 0; flipped during a kickoff; another number, 2 or -1, typed during a kickoff (on, as any but 0)",
     "--render 0; --changes flips it, or types 2 or -1", "--render", 0.15, "outline"},
    {"slices", InputSource::Setting, "flit_post_num_slices (getIntValue: any whole number)",
     "10; 1 (no slice line); 2 to 24; 0 and below", "--changes sets -2 to 24", "--changes", 0.5, "outline"},
    {"line-width", InputSource::Setting, "flit_post_line_width (getIntValue: any whole number)",
     "4; 1 to 12; 0 and below", "--changes sets -2 to 12", "--changes", 0.5, "outline"},
    {"line-colour", InputSource::Setting, "flit_post_line_color (getColorValue: each channel 0 to 255)",
     "#FFD400FF; red 0; red 255; green 0; green 255; blue 0; blue 255; alpha 0 (nothing to see); "
     "alpha 1 to 63; alpha 64; alpha 255",
     "--line-color, one in four faint; --changes sets an opaque one", "--line-color", 0.3, "outline"},
    // ---- Player actions ----------------------------------------------------------------------
    {"kickoff", InputSource::Player, "a kickoff countdown in every game (the hooked countdown event)",
     "the first of the match; one after another (spots and switches sent again each time); 10 (the most)",
     "--kickoffs 2 to 10, each judged with the one before it", nullptr, 1.0, "sent, spot_range, probe"},
    {"kickoff-rhythm", InputSource::Player, "the time from one countdown to the next",
     "the game's own (after a goal); a fixed 0.3 to 3 s, messages crossing kickoffs",
     "--kickoff-interval", "--kickoff-interval", 0.2, "probe, ball_rule"},
    {"setting-console", InputSource::Player, "a setting typed into a game's console during a kickoff",
     "flit_post_blue; flit_post_orange; flit_post_render; flit_post_num_slices; flit_post_line_width; "
     "flit_post_line_color; in the match host's game; in a client's game",
     "--changes (six of its eleven kinds)", "--changes", 0.5, "outline, sent"},
    {"setting-page-box", InputSource::Player, "a box ticked on a game's settings page",
     "Move orange's goal; Move blue's goal; Show new goals", "--changes (three of its eleven kinds)", "--changes",
     0.5, "settings_page, outline, sent"},
    {"setting-page-colour", InputSource::Player, "a colour picked in the picker the settings page's swatch opens",
     "a colour other than the one held; the one held, picked again (nothing is written)",
     "--changes: half its colour changes are made in the picker, and every eighth one in turn picks the held "
     "colour there",
     "--changes", 0.5, "settings_page, outline"},
    // ---- Peer actions ------------------------------------------------------------------------
    {"relay-loss", InputSource::Peer, "a message the relay loses", "rate 0.05 to 0.6; until a kickoff",
     "--loss, --faults-until", "--loss", 0.25, "probe, ball_rule, outline, convergence"},
    {"relay-duplication", InputSource::Peer, "a message the relay delivers twice", "rate 0.05 to 0.6",
     "--duplication", "--duplication", 0.25, "probe, ball_rule, outline"},
    {"relay-reordering", InputSource::Peer, "a message that overtakes the one sent before it",
     "rate 0.05 to 0.6", "--reordering", "--reordering", 0.25, "probe, ball_rule, outline"},
    {"relay-delay", InputSource::Peer, "a message delivered late, maybe after the next kickoff",
     "rate 0.05 to 0.6", "--delay", "--delay", 0.25, "probe, ball_rule, outline"},
    {"refused-sender", InputSource::Peer, "a goal message from a sender the game must refuse",
     "another game's player, one who left, a car, the ball, 0, none; in the match host's game any player "
     "but its own",
     "--forge-senders", "--forge-senders", 0.25, "forged_sender, probe, ball_rule"},
    {"peer-message-forms", InputSource::Peer, "a goal message from a player the game accepts, in a form the plugin never writes",
     "accepted: a blank, sign or text around a number, another letter for the x, other switch values; "
     "rejected: a bad team letter, an enable or goal number missing, out of range or without z, a goal "
     "message ending after \"goal\", an unknown kind, nothing",
     "--malformed-messages", "--malformed-messages", 0.25, "malformed_message, probe, ball_rule"},
    // ---- Lifecycle -----------------------------------------------------------------------------
    {"install", InputSource::Lifecycle,
     "the first session installs the plugin, loads it and sets the player's settings; the match session "
     "starts on them",
     "saved settings, applied as changes after the load; every setting at its registered default "
     "(a fresh install: nothing typed)",
     "every match; a fresh install in one run in fifty", nullptr, 1.0, "registered_settings, outline, probe"},
    {"object-again", InputSource::Lifecycle,
     "the plugin's object created again in its library kept loaded (\"plugin recreate Flitpost\"), or its "
     "library closed and opened again (\"plugin reload Flitpost\"), a fresh module at its initial values "
     "while the host's variables keep theirs",
     "in the match host's game; in a client's game; the library closed and opened again mid-match",
     "--changes (two of its eleven kinds), once the game's relay client has hooked up", "--changes", 0.5,
     "registered_settings, outline, probe, relay_console"},
}};

// A class of a row that the search draws with a chance of its own, apart from the row's option: a
// match host alone is a class of `games`, which every run plays. The other classes of a row come
// from how its option is drawn; InputShares measures the share of each.
struct DrawnClass {
    const char* row;   // its row's key
    const char* name;  // one of the row's classes, as they are written there
    double chance;
};

inline constexpr std::array<DrawnClass, 2> kDrawnClasses{{
    {"games", "1 game", 0.05},
    {"install", "every setting at its registered default (a fresh install: nothing typed)", 0.02},
}};

// The chance of a random run playing the class; fails the program if the table has no such class.
double ClassChance(std::string_view row, std::string_view name);

// The row with `key`, or nullptr.
const InputRow* FindInputRow(std::string_view key);
// The chance of a random run playing the row with `key`; fails the program if there is none.
double SwarmChance(std::string_view key);

}  // namespace sim
