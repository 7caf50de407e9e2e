// The settings page, drawn with Dear ImGui into the window and context the host hands over.
//
// The page keeps nothing between calls: every value it shows is read from the settings variables
// each time, and every change is written back into them. It uses only Dear ImGui calls whose
// signatures are unchanged between the host's older releases and the one we build against, so the
// same source builds for either.
#include <imgui.h>

#include "Flitpost.h"
#include "PluginEntry.h"
#include "SettingsCredits.h"

namespace {

// Dear ImGui's colour widgets work on 0 to 1; the settings variable holds 0 to 255. Both ways stay
// floats, with no clamping or rounding, so a value survives the round trip unchanged.
constexpr float kColorScale = 255.0f;

void ToWidgetColor(const LinearColor& color, float out[4]) {
    out[0] = color.R / kColorScale;
    out[1] = color.G / kColorScale;
    out[2] = color.B / kColorScale;
    out[3] = color.A / kColorScale;
}

LinearColor FromWidgetColor(const float color[4]) {
    return LinearColor{color[0] * kColorScale, color[1] * kColorScale, color[2] * kColorScale,
                       color[3] * kColorScale};
}

// A team switch is written on the host's next tick, not from inside the page: its change handler
// sends a sync message, which the host should not see in the middle of drawing its window.
void DrawDeferredSwitch(GameWrapper& game, CVarWrapper cvar, const char* label) {
    bool enabled = cvar.getBoolValue();
    if (ImGui::Checkbox(label, &enabled)) {
        game.Execute([cvar, enabled](GameWrapper*) mutable { cvar.setValue(enabled ? 1 : 0); });
    }
}

}  // namespace

void Flitpost::RenderSettings() {
    // Each look-up guards everything below it: a missing variable ends the page there.
    CVarWrapper blueSwitch = hostCvars->getCvar("flit_post_blue");
    if (!blueSwitch) return;
    // The label names the team whose goal moves, which is the other team than the variable's.
    DrawDeferredSwitch(*hostGame, blueSwitch, "Move orange's goal");
    ImGui::SameLine();

    CVarWrapper orangeSwitch = hostCvars->getCvar("flit_post_orange");
    if (!orangeSwitch) return;
    DrawDeferredSwitch(*hostGame, orangeSwitch, "Move blue's goal");

    CVarWrapper renderSwitch = hostCvars->getCvar("flit_post_render");
    if (!renderSwitch) return;
    bool render = renderSwitch.getBoolValue();
    if (ImGui::Checkbox("Show new goals", &render)) renderSwitch.setValue(render ? 1 : 0);

    CVarWrapper lineColorVar = hostCvars->getCvar("flit_post_line_color");
    if (!lineColorVar) return;
    float lineColor[4];
    ToWidgetColor(lineColorVar.getColorValue(), lineColor);
    const ImVec4 swatch(lineColor[0], lineColor[1], lineColor[2], lineColor[3]);
    if (ImGui::ColorButton("Line Color##button", swatch)) ImGui::OpenPopup("Line Color selector");
    ImGui::SameLine();
    ImGui::Text("Line Color");
    if (ImGui::BeginPopup("Line Color selector")) {
        if (ImGui::ColorPicker4("Line Color##selector", lineColor))
            lineColorVar.setValue(FromWidgetColor(lineColor));
        ImGui::EndPopup();
    }

    ImGui::Separator();
    ImGui::TextUnformatted(settings_credits::kCommissionedBy);
    ImGui::TextUnformatted(settings_credits::kCommissionerChannel);
    ImGui::TextUnformatted(settings_credits::kAuthorContact);
}

std::string Flitpost::GetPluginTitle() { return kPluginTitle; }

void Flitpost::AttachImGuiContext(ImGuiContext* context) { ImGui::SetCurrentContext(context); }
