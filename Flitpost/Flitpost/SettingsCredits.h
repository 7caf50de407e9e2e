#pragma once
// The three lines under the settings page's controls. They are kept here, and only here, so that
// whoever distributes a build can put their own names and addresses in without touching the page.
namespace settings_credits {

// Who asked for the plugin.
inline constexpr const char* kCommissionedBy = "Commissioned by a Flit Post player";
// Where that person publishes videos.
inline constexpr const char* kCommissionerChannel = "Their video channel: not listed in this build";
// Who wrote the plugin, and how to ask them for one of your own.
inline constexpr const char* kAuthorContact =
    "Made by the Flit Post developers, who take requests for custom plugins";

}  // namespace settings_credits
