#pragma once
// Every value the plugin reads from its host and every action a player or a peer can take, with
// their classes and boundaries (category partition): what a run must play for the checks to meet
// each situation where a fault would show. One table: the random search draws its features' chances
// from it (SwarmDraw), and docs/checks.md lists the same rows, with each row's share of a 10,000-run
// search (tests/sim/DocsTablesTest.cpp holds the two to each other).
#include <array>
#include <string_view>

namespace sim {

enum class InputSource {
    Host,    // a value the plugin reads from its host
    Player,  // something a player does in their game
    Peer,    // something another game of the match (or the relay between them) does
};

struct InputRow {
    const char* key;  // `key` in the docs
    InputSource source;
    const char* what;     // what is read or done
    const char* classes;  // its classes and boundaries
    // How the simulator produces it; "" when it does not.
    const char* produced;
    // The option a random run sets to play it, and the chance a run sets it; nullptr when every run
    // plays it (or, with nothing produced, none does).
    const char* swarmOption;
    double swarmChance;
    const char* judgedBy;  // the violation kinds that judge it, "" when nothing does
};

inline constexpr std::array<InputRow, 25> kInputRows{{
    {"games", InputSource::Host, "the match: the match host's game and its clients",
     "1 game; 2 to 4; 5 to 16", "--games 1 in one run in twenty, else 2 to 16 (one in five of them above 4)", nullptr,
     1.0,
     "ball_rule, probe, outline, sent"},
    {"kickoff", InputSource::Player, "a kickoff countdown in every game",
     "the first of the match; one after another (spots and switches sent again each time)",
     "--kickoffs 2 to 10, each judged with the one before it", nullptr, 1.0, "sent, spot_range, probe"},
    {"kickoff-rhythm", InputSource::Player, "the time from one countdown to the next",
     "the game's own (after a goal); a fixed 0.3 to 3 s, messages crossing kickoffs",
     "--kickoff-interval", "--kickoff-interval", 0.2, "probe, ball_rule"},
    {"ball", InputSource::Host, "the ball's place and velocity at each car-input tick",
     "through the relocated goal; on its edge, half a unit outside and inside; the wall elsewhere; "
     "the game's own goal mouth; moving inward; not reaching the wall",
     "--shots 1 to 6 a kickoff, aimed at each class in turn", nullptr, 1.0, "ball_rule, probe"},
    {"blue-switch", InputSource::Host, "flit_post_blue (the positive-Y end)", "1; 0; flipped during a kickoff",
     "--flit-post-blue 0; --changes flips it", "--flit-post-blue", 0.2, "sent, ball_rule, probe, outline"},
    {"orange-switch", InputSource::Host, "flit_post_orange (the negative-Y end)", "1; 0; flipped during a kickoff",
     "--flit-post-orange 0; --changes flips it", "--flit-post-orange", 0.2, "sent, ball_rule, probe, outline"},
    {"render-switch", InputSource::Host, "flit_post_render", "1; 0; flipped during a kickoff",
     "--render 0; --changes flips it", "--render", 0.15, "outline"},
    {"back-wall", InputSource::Host, "flit_post_back",
     "5015; 2600 to 5100 (in the arena); 500 to 2600 (near the centre); 5100 to 7000 (beyond the wall)",
     "--back-wall", "--back-wall", 0.15, "ball_rule, probe, outline"},
    {"slices", InputSource::Host, "flit_post_num_slices", "10; 1 (no slice line); 2 to 24; 0 and below",
     "--changes sets -2 to 24 (0 and below, as a player may type them, in 3 of 27)", "--changes", 0.5, "outline"},
    {"line-width", InputSource::Host, "flit_post_line_width", "4; 1 to 12; 0 and below",
     "--changes sets -2 to 12 (0 and below, as a player may type them, in 3 of 15)", "--changes", 0.5, "outline"},
    {"line-colour", InputSource::Host, "flit_post_line_color",
     "#FFD400FF; any RGB; alpha 64 to 255; alpha below 64",
     "--line-color; --changes sets an opaque one", "--line-color", 0.3, "outline"},
    {"match-online", InputSource::Host, "the match context of an online client",
     "playlist 24; another playlist", "--playlist 23 for the clients", "--playlist", 0.1,
     "probe, outline"},
    {"match-replay", InputSource::Host, "the match context while a replay is shown",
     "the goal's replay, after every kickoff that ends in a goal, in every game",
     "every goal: each game shows its replay, probed at every point of both ends and seen facing both walls",
     nullptr, 1.0, "probe, outline"},
    {"match-missing", InputSource::Host, "a match context the host cannot give",
     "an online game the host cannot give; an online game without a playlist; no match at all",
     "after every kickoff, one online client in turn: no online game (kickoffs 1, 4, 7...), no playlist "
     "(2, 5, 8...), no match at all, its player in the menus (3, 6, 9...), probed at every point of both "
     "ends and seen facing both walls",
     nullptr, 1.0, "probe, outline"},
    {"camera", InputSource::Host, "the camera's place, rotation and field of view, and the canvas",
     "facing a back wall whole; close to it (the near plane cuts the goal); a goal at the view's edge "
     "or corner; anywhere in the field; behind the ball; the far end",
     "each kickoff's end facing both walls; --views 1 to 12 cameras drawn from the seed", "--views", 0.7,
     "outline"},
    {"setting-console", InputSource::Player, "a setting changed in a game's console during a kickoff",
     "a switch flipped; slices, width or colour moved", "--changes (six of its nine kinds)", "--changes",
     0.5, "outline, sent"},
    {"setting-page-box", InputSource::Player, "a box ticked on a game's settings page",
     "each of the three boxes, on and off", "--changes (three of its nine kinds)", "--changes", 0.5,
     "settings_page, outline, sent"},
    {"setting-page-colour", InputSource::Player, "a colour picked on a game's settings page",
     "a colour other than the one held; the one held (moved instead); each component 0 to 255",
     "--changes: half its colour changes are typed into the picker the swatch opens", "--changes", 0.5,
     "settings_page, outline"},
    {"relay-presence", InputSource::Host, "whether NetcodePlugin is there",
     "at the start; after 1 to 30 s; never", "--relay-after", "--relay-after", 0.15, "relay_search"},
    {"relay-loss", InputSource::Peer, "a message the relay loses", "rate 0.05 to 0.6; until a kickoff",
     "--loss, --faults-until", "--loss", 0.25, "probe, ball_rule, outline, convergence"},
    {"relay-duplication", InputSource::Peer, "a message the relay delivers twice", "rate 0.05 to 0.6",
     "--duplication", "--duplication", 0.25, "probe, ball_rule, outline"},
    {"relay-reordering", InputSource::Peer, "a message that overtakes the one sent before it",
     "rate 0.05 to 0.6", "--reordering", "--reordering", 0.25, "probe, ball_rule, outline"},
    {"relay-delay", InputSource::Peer, "a message delivered late, maybe after the next kickoff",
     "rate 0.05 to 0.6", "--delay", "--delay", 0.25, "probe, ball_rule, outline"},
    {"refused-sender", InputSource::Peer, "a goal message from a sender the game must refuse",
     "another game's player; one who left; a car; the ball; 0; none; in the match host's game any "
     "player but its own",
     "--forge-senders", "--forge-senders", 0.25, "forged_sender, probe, ball_rule"},
    {"peer-message-forms", InputSource::Peer, "a goal message from a player the game accepts, in a form the plugin never writes",
     "accepted: a blank, sign or text around a number, another letter for the x, other switch values; "
     "rejected: a bad team letter, an enable or goal number missing, out of range or without z, a goal "
     "message ending after \"goal\", an unknown kind, nothing",
     "--malformed-messages", "--malformed-messages", 0.25, "malformed_message, probe, ball_rule"},
}};

// A class of a row that the search draws with a chance of its own, apart from the row's option: a
// match host alone is a class of `games`, which every run plays. The other classes of a row come
// from how its option is drawn; InputShares measures the share of each.
struct DrawnClass {
    const char* row;   // its row's key
    const char* name;  // one of the row's classes, as they are written there
    double chance;
};

inline constexpr std::array<DrawnClass, 1> kDrawnClasses{{
    {"games", "1 game", 0.05},
}};

// The chance of a random run playing the class; fails the program if the table has no such class.
double ClassChance(std::string_view row, std::string_view name);

// The row with `key`, or nullptr.
const InputRow* FindInputRow(std::string_view key);
// The chance of a random run playing the row with `key`; fails the program if there is none.
double SwarmChance(std::string_view key);

}  // namespace sim
