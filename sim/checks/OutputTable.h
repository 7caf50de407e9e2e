/*
 * Lays out, as compile-time data with no logic of its own, a catalogue that pairs each visible
 * output with the checks answering for it. A reader walks kOutputRows, takes one OutputRow at a
 * time and splits its judgedBy text to get from an output to its violation kinds. Everything is
 * constant and the strings are literals, so there is no shared mutable state, no set-up order and
 * nothing to free. Rows with the same seenIn stand together, running from the consoles through
 * settings, messages, play and screen to the settings page.
 */
#pragma once
// Every output of the plugin that a player or the host sees, with the kinds of the checks that
// judge it from ground truth (kViolationKinds' keys). docs/checks.md's output table is this table;
// tests/sim/OutputTableTest.cpp holds the two together and fails on a row no check judges.
#include <array>

namespace sim {

// A plain aggregate filled by position. All four fields have the same type, so the compiler
// accepts a row with two texts swapped; keep the order key, place, description, kinds. The
// pointers refer to string literals, which live as long as the program, so copying a row is cheap
// and owns nothing. Compare fields by content, for example through std::string_view, because == on
// two const char* compares addresses.
struct OutputRow {
    // Differs in every row, so it can identify one. In the registered setting rows it is the
    // setting's own name, such as flit_post_back, which other rows' descriptions also use.
    const char* key;
    // Free text shared by several rows, so it groups outputs but cannot identify one.
    const char* seenIn;    // where a player or the host sees it
    // Prose for people, with literal output text in escaped quotes and the conditions around it. A
    // row may also describe output that must stay absent: relay-receive-failed says never. Some
    // give a rule to work out: slice-lines has flit_post_num_slices - 1 lines, so the default of
    // 10 means nine.
    const char* what;
    // The separator is a comma and one space: "sent, spot_range, spot_spread" splits into three
    // kinds, and splitting on the comma alone would leave a leading space on the last two. One
    // kind can serve many rows, as settings_page does.
    const char* judgedBy;  // violation kinds, ", " between them
};

// The size is written out, so change 43 whenever a row is added or removed. One row too many fails
// to compile, but one too few compiles and leaves a last row of four null pointers. The outer
// braces are for std::array and the inner ones for the array it wraps. Being inline, the table is
// one object however many source files include it.
inline constexpr std::array<OutputRow, 43> kOutputRows{{
    {"within-goal", "plugin console", "\"within goal\" for a ball inside a switched-on relocated goal", "probe"},
    {"sent-messages", "plugin console", "\"sent messages\" after each countdown outside an online game", "relay_console"},
    {"message-received", "plugin console", "\"message received\" for each message bearing the plugin's tag", "relay_console"},
    {"error-invalid-team", "plugin console", "\"error in receving (invalid team) on message: \" and the content", "malformed_message"},
    {"error-enable-number", "plugin console", "\"error in receving enabled (invalid number) on message: \" and the content", "malformed_message"},
    {"error-goal-number", "plugin console", "\"error in receving new goal (invalid number) on message: \" and the content", "malformed_message"},
    {"error-no-z", "plugin console", "\"error in receving new goal (no z value) on message: \" and the content", "malformed_message"},
    {"relay-load-loop-failed", "relay client console", "the ready check's failure line of NetcodeManager::NetcodeLoadLoop, at every attempt of the search, any level", "relay_console"},
    {"relay-send-failed", "relay client console", "the ready check's failure line of NetcodeManager::SendNewMessage, for each send before the client hooked up, any level", "relay_console"},
    {"relay-receive-failed", "relay client console", "the ready check's failure line of NetcodeManager::ReceiveMessage: never, a receive comes only once hooked up", "relay_console"},
    {"relay-missing-cvar", "relay client console", "\"NetcodePlugin is loaded, but could not find cvar \" and a relay variable: never with a relay that has all three", "relay_console"},
    {"relay-ready", "relay client console", "(A: ) \"NetcodeManager has successfully detected that NetcodePlugin is loaded. Ready to go.\" as it hooks up, level above 0", "relay_console"},
    {"relay-sending", "relay client console", "(C: ) \"Sending NetcodeManager message: \" and each envelope sent, level above 2", "relay_console"},
    {"relay-receiving", "relay client console", "(C: ) \"Receiving message: \" and each text the relay wrote in, level above 2", "relay_console"},
    {"relay-parsed", "relay client console", "(C: ) the \"Parsed message:\" block (tag, sender's name or NULL, content) of each message bearing the tag, level above 2", "relay_console"},
    {"flit_post_back", "registered setting", "default \"5015\", \"back wall location\", no bounds", "registered_settings"},
    {"flit_post_render", "registered setting", "default \"0\", \"whether to display the goal's new location\", no bounds", "registered_settings"},
    {"flit_post_num_slices", "registered setting", "default \"10\", \"number of slices\", no bounds", "registered_settings"},
    {"flit_post_line_width", "registered setting", "default \"4\", \"line width\", no bounds", "registered_settings"},
    {"flit_post_line_color", "registered setting", "default \"#000000FF\", \"line color\", no bounds", "registered_settings"},
    {"flit_post_blue", "registered setting", "default \"0\", \"makes the blue team have random goal location\", bounds 0 and 1", "registered_settings"},
    {"flit_post_orange", "registered setting", "default \"0\", \"makes the orange team have random goal location\", bounds 0 and 1", "registered_settings"},
    {"bgoalx", "message", "the blue goal's spot at each countdown of the match host", "sent, spot_range, spot_spread"},
    {"ogoalx", "message", "the orange goal's spot at each countdown of the match host", "sent, spot_range, spot_spread"},
    {"benable", "message", "flit_post_blue's text at each countdown and at once when it is set in the match host's game", "sent"},
    {"oenable", "message", "flit_post_orange's text at each countdown and at once when it is set in the match host's game", "sent"},
    {"goal", "game", "a goal at the relocated goal of the match host's game (goal object 1 at positive Y, 0 at negative Y)", "ball_rule, probe"},
    {"ball-velocity", "game", "the ball sent back, its Y velocity reversed, anywhere else on a switched-on plane", "ball_rule, probe"},
    {"outline-sides", "screen", "the four sides of each switched-on relocated goal, cut to the view", "outline, forged_sender"},
    {"slice-lines", "screen", "flit_post_num_slices - 1 slice lines across each goal, from the bottom up", "outline"},
    {"line-width", "screen", "each line's width, flit_post_line_width times the scale at its first end", "outline"},
    {"line-colour", "screen", "each line's colour, flit_post_line_color", "outline"},
    {"page-title", "settings page", "the window's title \"Flit Post\", the plugin's display name in the host's title bar", "settings_page"},
    {"page-move-orange", "settings page", "the box \"Move orange's goal\", showing and setting flit_post_blue", "settings_page"},
    {"page-move-blue", "settings page", "the box \"Move blue's goal\", showing and setting flit_post_orange", "settings_page"},
    {"page-show-goals", "settings page", "the box \"Show new goals\", showing and setting flit_post_render", "settings_page"},
    {"page-colour-swatch", "settings page", "the swatch \"Line Color##button\", opening the picker", "settings_page"},
    {"page-colour-label", "settings page", "the text \"Line Color\" right of the swatch, by which a player finds it", "settings_page"},
    {"page-colour-picker", "settings page", "the picker \"Line Color##selector\", setting flit_post_line_color", "settings_page"},
    {"page-separator", "settings page", "a separator line across the page between the controls and the credit lines", "settings_page"},
    {"page-credit-commissioned", "settings page", "the credit line \"Commissioned by a Flit Post player\"", "settings_page"},
    {"page-credit-channel", "settings page", "the credit line \"Their video channel: not listed in this build\"", "settings_page"},
    {"page-credit-author", "settings page", "the credit line \"Made by the Flit Post developers, who take requests for custom plugins\"", "settings_page"},
}};

}  // namespace sim
