// onLoad: wires the plugin into the host in one pass. Every callable handed over holds only a plain
// pointer to the plugin object; the host drops them all when it unloads the plugin.
#include <random>
#include <string>

#include "Flitpost.h"
#include "ModuleState.h"
#include "PluginEntry.h"
#include "netcode/NetcodeManager.h"

namespace {

constexpr const char* kKickoffCountdownEvent = "Function GameEvent_Soccar_TA.Countdown.BeginState";
constexpr const char* kCarInputEvent = "Function TAGame.Car_TA.SetVehicleInput";

}  // namespace

void Flitpost::onLoad() {
    using namespace plugin_state;

    // Sharing ownership here means the cvar manager stays alive through this module-level pointer
    // even after the plugin object has gone.
    moduleCvars = hostCvars;

    // The lambdas below copy this pointer. They run after onLoad has returned, so capturing the
    // local variable by reference would leave them dangling.
    Flitpost* self = this;
    netcode = std::make_shared<NetcodeManager>(
        std::make_shared<CVarManagerWrapper>(*hostCvars), std::make_shared<GameWrapper>(*hostGame),
        exports, [self](const std::string& content, PriWrapper sender) {
            self->OnNetcodeMessage(content, sender);
        });

    std::random_device randomSource;
    // Must exist before the kickoff hook can fire, because PickGoalSpot dereferences it without a
    // null test. Each engine call yields a full 32-bit value, which the redraw limits in goal_spot
    // rely on.
    randomEngine = std::make_shared<std::mt19937>(randomSource());

    struct Setting {
        const char* name;
        std::string defaultValue;
        const char* description;
        bool hasMin;
        float min;
        bool hasMax;
        float max;
        CVarWrapper::ChangeListener handler;
    };
    // Four defaults come from the current module variables, so a plugin object created later in
    // the same library registers the values its predecessor left; on first load flit_post_back
    // gets "5015". The two team switches have no mirror to write: their handlers only send a
    // message, and the goal state changes when that message returns.
    const Setting settings[] = {
        {"flit_post_back", std::to_string(backWallLocation), "back wall location", false, 0.0f,
         false, 0.0f,
         [](std::string, CVarWrapper cvar) { backWallLocation = cvar.getIntValue(); }},
        {"flit_post_render", renderGoals ? "1" : "0", "whether to display the goal's new location",
         false, 0.0f, false, 0.0f,
         [](std::string, CVarWrapper cvar) { renderGoals = cvar.getBoolValue(); }},
        {"flit_post_num_slices", std::to_string(numSlices), "number of slices", false, 0.0f, false,
         0.0f, [](std::string, CVarWrapper cvar) { numSlices = cvar.getIntValue(); }},
        {"flit_post_line_width", std::to_string(lineWidth), "line width", false, 0.0f, false, 0.0f,
         [](std::string, CVarWrapper cvar) { lineWidth = cvar.getIntValue(); }},
        {"flit_post_line_color", "#000000FF", "line color", false, 0.0f, false, 0.0f,
         [](std::string, CVarWrapper cvar) { lineColor = cvar.getColorValue(); }},
        {"flit_post_blue", "0", "makes the blue team have random goal location", true, 0.0f, true,
         1.0f,
         [self](std::string oldValue, CVarWrapper cvar) {
             self->OnBlueSwitchChanged(oldValue, cvar);
         }},
        {"flit_post_orange", "0", "makes the orange team have random goal location", true, 0.0f,
         true, 1.0f,
         [self](std::string oldValue, CVarWrapper cvar) {
             self->OnOrangeSwitchChanged(oldValue, cvar);
         }},
    };
    for (const Setting& setting : settings) {
        CVarWrapper cvar =
            hostCvars->registerCvar(setting.name, setting.defaultValue, setting.description, true,
                                    setting.hasMin, setting.min, setting.hasMax, setting.max, true);
        // Attached after registration, so this handler cannot run while registerCvar is still
        // setting the variable up.
        cvar.addOnValueChanged(setting.handler);
    }

    hostGame->HookEventPost(kKickoffCountdownEvent,
                            [self](const std::string& eventName) { self->OnKickoffCountdown(eventName); });
    // The check ignores which car triggered it, so several cars repeat it harmlessly: with the
    // wall at 5015, a ball at Y 5020 moving at +800 is turned to -800, and the next call matches
    // neither end.
    hostGame->HookEventWithCallerPost<CarWrapper>(
        kCarInputEvent,
        [self](CarWrapper car, void*, const std::string&) { self->CheckBallAtGoals(car); });
    hostGame->RegisterDrawable([self](CanvasWrapper canvas) { self->DrawGoalOverlay(canvas); });
}
