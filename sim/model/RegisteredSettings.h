#pragma once
// The seven settings variables the plugin registers as it loads, in its order, each with the
// default text, description and bounds its design gives, as a fresh library registers them: the
// numeric defaults are the texts of the module's variables, which start at 5015, false, 10 and 4.
// A player who leaves a setting alone plays on these; RegisteredSettingsCheck holds each game's
// registrations to them.
#include <array>
#include <string>

namespace sim {

struct RegisteredSetting {
    const char* name;
    const char* defaultText;
    const char* description;
    bool hasMin;
    float min;
    bool hasMax;
    float max;
};

// Every variable is registered searchable and saved (the 4th and 9th arguments true).
inline constexpr std::array<RegisteredSetting, 7> kRegisteredSettings{{
    {"flit_post_back", "5015", "back wall location", false, 0.0f, false, 0.0f},
    {"flit_post_render", "0", "whether to display the goal's new location", false, 0.0f, false, 0.0f},
    {"flit_post_num_slices", "10", "number of slices", false, 0.0f, false, 0.0f},
    {"flit_post_line_width", "4", "line width", false, 0.0f, false, 0.0f},
    {"flit_post_line_color", "#000000FF", "line color", false, 0.0f, false, 0.0f},
    {"flit_post_blue", "0", "makes the blue team have random goal location", true, 0.0f, true, 1.0f},
    {"flit_post_orange", "0", "makes the orange team have random goal location", true, 0.0f, true, 1.0f},
}};

// The row of `name`, or nullptr.
inline const RegisteredSetting* FindRegisteredSetting(const std::string& name) {
    for (const RegisteredSetting& row : kRegisteredSettings)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace sim
