// Holds each load's registrations of settings variables to the plugin's design.
#include "checks/RegisteredSettingsCheck.h"

#include <cstdio>
#include <optional>

#include "host/Host.h"
#include "match/SimulatedMatch.h"
#include "model/ModuleState.h"
#include "model/RegisteredSettings.h"

namespace sim {

namespace {

constexpr const char* kRegisteringPlugin = "Flitpost";

// A bound that is off reads "off" without its number, so two disabled bounds compare equal
// whatever values they hold.
std::string BoundText(bool on, float value) {
    if (!on) return "off";
    char text[32];
    std::snprintf(text, sizeof text, "on at %g", static_cast<double>(value));
    return text;
}

std::string InQuotes(const std::string& text) { return "\"" + text + "\""; }

// The default texts a module already running gives its numeric variables: what their change
// handlers last mirrored, which is what the host's variables hold while nothing changed them since,
// or, in a library opened again mid-match, what its fresh module holds (ModuleState).
std::map<std::string, std::string> HeldDefaults(host::Host& host) {
    std::map<std::string, std::string> held;
    // The module's own settings come first and fill all four entries; the host's variables are
    // read only when there is no module or it has no settings to give.
    if (ModuleState* module = ModuleState::Of(host))
        if (const std::optional<OutlineSettings> fresh = module->Settings()) {
            held["flit_post_back"] = std::to_string(fresh->backWall);
            held["flit_post_num_slices"] = std::to_string(fresh->numSlices);
            held["flit_post_line_width"] = std::to_string(fresh->lineWidth);
            held["flit_post_render"] = fresh->render ? "1" : "0";
            return held;
        }
    // A variable the host does not know gets no entry, and JudgeRegistrations then holds that name
    // to its design default. Numbers pass through int on both paths, so a held 3 becomes "3".
    for (const char* name : {"flit_post_back", "flit_post_num_slices", "flit_post_line_width"})
        if (const host::CVar* var = host.cvars().Find(name)) held[name] = std::to_string(var->intValue());
    if (const host::CVar* render = host.cvars().Find("flit_post_render"))
        held["flit_post_render"] = render->number() != 0.0f ? "1" : "0";
    return held;
}

void CompareField(std::vector<std::string>& problems, const std::string& name, const char* what,
             const std::string& registered, const std::string& designed) {
    if (registered != designed)
        problems.push_back(name + " registered with " + what + " " + registered + " where its design gives " + designed);
}

}  // namespace

std::vector<std::string> JudgeRegistrations(const std::vector<host::CVarRegistration>& registrations,
                                            const std::map<std::string, std::string>& held) {
    std::vector<std::string> problems;
    // Index of the design row the next registration must match. Matching goes by position, and a
    // wrong name still uses up its row, so one misnamed variable costs one problem. A skipped one
    // shifts the rest: with seven rows and the second left out, registrations two to six are each
    // reported as misplaced, and the seventh row as never registered.
    size_t next = 0;
    for (const host::CVarRegistration& r : registrations) {
        if (next >= kRegisteredSettings.size()) {
            problems.push_back(r.name + " registered beyond the plugin's seven settings variables");
            continue;
        }
        const RegisteredSetting& row = kRegisteredSettings[next];
        if (r.name != row.name) {
            problems.push_back(InQuotes(r.name) + " registered where the plugin's " + std::to_string(next + 1) +
                               (next == 0 ? "st" : next == 1 ? "nd" : next == 2 ? "rd" : "th") +
                               " settings variable is " + row.name);
            ++next;
            continue;
        }
        ++next;
        // A held text replaces the design's default for that name only. Description, bounds and
        // flags are held to the design either way.
        const auto kept = held.find(r.name);
        if (kept == held.end())
            CompareField(problems, r.name, "the default", InQuotes(r.defaultValue), InQuotes(row.defaultText));
        else if (r.defaultValue != kept->second)
            problems.push_back(r.name + " registered with the default " + InQuotes(r.defaultValue) +
                               " where its module variable, kept with the library, gives " + InQuotes(kept->second));
        CompareField(problems, r.name, "the description", InQuotes(r.description), InQuotes(row.description));
        CompareField(problems, r.name, "the lower bound", BoundText(r.min.enabled, r.min.value), BoundText(row.hasMin, row.min));
        CompareField(problems, r.name, "the upper bound", BoundText(r.max.enabled, r.max.value), BoundText(row.hasMax, row.max));
        if (!r.searchable) problems.push_back(r.name + " registered not searchable");
        if (!r.save) problems.push_back(r.name + " registered not saved");
    }
    // Rows still unreached had no registration left to pair with. With no registrations at all,
    // this reports every row.
    for (; next < kRegisteredSettings.size(); ++next)
        problems.push_back(std::string(kRegisteredSettings[next].name) + " never registered");
    return problems;
}

void RegisteredSettingsCheck::JudgeNewLoads(SimulatedMatch& match) {
    for (int game = 0; game < match.GameCount(); ++game) {
        host::Host& host = match.game(game);
        const std::uint64_t owner = host.plugins().OwnerOf(kRegisteringPlugin);
        // An owner of 0 is passed over before anything is inserted, so the game stays open for a
        // later look. The insert succeeds once per game and owner id, which lets all three
        // callbacks call this freely, while an object with a new id is judged again.
        if (owner == 0 || !judged_.insert({game, owner}).second) continue;
        std::vector<host::CVarRegistration> registrations;
        // The host's record can hold other owners' registrations too; one of those left in would
        // take a design row and push the plugin's own out of step. The order of the record is
        // kept, since judging depends on it.
        for (const host::CVarRegistration& r : host.cvars().Registrations())
            if (r.owner == owner) registrations.push_back(r);
        const bool keptLibrary = host.plugins().InKeptLibrary(owner);
        const std::string where = "game " + std::to_string(game + 1) +
                                  (keptLibrary ? " (its plugin object created again, the library kept loaded)" : "");
        // HeldDefaults reads the values of this moment, not those at registration, so the look has
        // to come before a setting changes again. For a library not kept, the empty map holds
        // every default to the design.
        for (const std::string& problem :
             JudgeRegistrations(registrations, keptLibrary ? HeldDefaults(host) : std::map<std::string, std::string>{}))
            Found(Violation::Kind::RegisteredSettings, where + ": " + problem);
    }
}

void RegisteredSettingsCheck::OnCountdown(SimulatedMatch& match, int) { JudgeNewLoads(match); }

// The tick after a player had the object created again: the host's variables still hold what the
// module held.
void RegisteredSettingsCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange&) { JudgeNewLoads(match); }

// Catches a load that no countdown or setting change followed; loads already judged are skipped.
void RegisteredSettingsCheck::OnFinish(SimulatedMatch& match) { JudgeNewLoads(match); }

}  // namespace sim
