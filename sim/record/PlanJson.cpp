// A plan to JSON and back, each field checked as it is read.
#include "record/PlanJson.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/Ends.h"
#include "output/OutputFile.h"
#include "output/OutputRule.h"
#include "record/SessionSteps.h"

namespace sim {

namespace {

using nlohmann::json;

// The one way out for a plan that does not read. ReadPlanFile and the header's reader catch it to
// put the file's name in front, so the reason given here names only the field.
[[noreturn]] void Refuse(const std::string& why) { throw PlanRefused(why); }

// The result refers into the object passed in, which must outlive it. The key is looked for first
// because [] on a const json must not be asked for a key that is not there.
const json& Field(const json& object, const char* key, const char* where) {
    if (!object.is_object() || !object.contains(key)) Refuse(std::string(where) + " has no \"" + key + "\"");
    return object[key];
}

// Both bounds are included and must fit an int, which keeps the last cast exact. The comparison is
// made in long long, so 3000000000 is refused, not cut down. 3.0 is refused too: the parser holds
// it as a floating-point number.
int Whole(const json& object, const char* key, const char* where, long long low, long long high) {
    const json& value = Field(object, key, where);
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
        Refuse(std::string(where) + "'s \"" + key + "\" is not a whole number from " + std::to_string(low) + " to " +
               std::to_string(high));
    return static_cast<int>(value.get<long long>());
}

double Rate(const json& object, const char* key, const char* where, double high) {
    const json& value = Field(object, key, where);
    // A whole number passes as well as a fraction. The comparisons are negated so that a NaN, for
    // which both are false, is refused.
    if (!value.is_number() || !(value.get<double>() >= 0.0) || !(value.get<double>() <= high))
        Refuse(std::string(where) + "'s \"" + key + "\" is not a number from 0 to " + std::to_string(high));
    return value.get<double>();
}

bool Flag(const json& object, const char* key, const char* where) {
    const json& value = Field(object, key, where);
    if (!value.is_boolean()) Refuse(std::string(where) + "'s \"" + key + "\" is not true or false");
    return value.get<bool>();
}

std::string Text(const json& object, const char* key, const char* where) {
    const json& value = Field(object, key, where);
    if (!value.is_string()) Refuse(std::string(where) + "'s \"" + key + "\" is not text");
    return value.get<std::string>();
}

// SetupFromJson reads these same keys and requires all but "netcode_log_level": a key added here
// needs its reader there, and must be optional there if plans already written are still to read.
json SetupToJson(const MatchSetup& setup) {
    json out = {{"games", setup.games},
                {"playlist", setup.playlistId},
                {"flit_post_blue", setup.blueSwitch},
                {"flit_post_orange", setup.orangeSwitch},
                {"flit_post_render", setup.renderGoals},
                {"flit_post_line_color", setup.lineColor},
                {"flit_post_back", setup.backWall},
                {"max_delay", setup.faults.maxDelayTicks},
                {"faults_until", setup.faultsUntil},
                {"forge_senders", setup.forgeSenders},
                {"malformed_messages", setup.malformedMessages},
                {"kickoff_interval", setup.kickoffInterval},
                {"netcode_log_level", setup.netcodeLogLevel}};
    // Each fault's rate goes under its own word from the table. SetupFromJson walks the same
    // table, so writer and reader agree on the words without a list here.
    for (const RelayFaultKind& kind : kRelayFaultKinds) out[kind.word] = setup.faults.*kind.rate;
    // Three states: unset is null, infinity is "never", the rest a number. JSON has no infinity
    // and the library would write it as null, which would read back as unset.
    if (!setup.relayAfter) out["relay_after"] = nullptr;
    else if (std::isinf(*setup.relayAfter)) out["relay_after"] = "never";
    else out["relay_after"] = *setup.relayAfter;
    return out;
}

MatchSetup SetupFromJson(const json& in) {
    constexpr const char* kWhere = "the plan's setup";
    MatchSetup setup;
    setup.games = Whole(in, "games", kWhere, 1, 16);
    // Any int is taken: the limits only refuse a value that an int cannot hold.
    setup.playlistId = Whole(in, "playlist", kWhere, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setup.blueSwitch = Flag(in, "flit_post_blue", kWhere);
    setup.orangeSwitch = Flag(in, "flit_post_orange", kWhere);
    setup.renderGoals = Flag(in, "flit_post_render", kWhere);
    setup.lineColor = Text(in, "flit_post_line_color", kWhere);
    setup.backWall = Whole(in, "flit_post_back", kWhere, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    for (const RelayFaultKind& kind : kRelayFaultKinds) setup.faults.*kind.rate = Rate(in, kind.word, kWhere, 1.0);
    setup.faults.maxDelayTicks = Whole(in, "max_delay", kWhere, 1, 1200);
    setup.faultsUntil = Whole(in, "faults_until", kWhere, -1, 1000000);
    setup.forgeSenders = Flag(in, "forge_senders", kWhere);
    setup.malformedMessages = Flag(in, "malformed_messages", kWhere);
    setup.kickoffInterval = Rate(in, "kickoff_interval", kWhere, 3600.0);
    const json& after = Field(in, "relay_after", kWhere);
    // "never" is taken before Rate sees it, since Rate refuses text; another word therefore ends
    // in Rate's refusal. A null leaves relayAfter as a new MatchSetup has it.
    if (after.is_string() && after.get<std::string>() == "never") setup.relayAfter = std::numeric_limits<double>::infinity();
    else if (!after.is_null()) setup.relayAfter = Rate(in, "relay_after", kWhere, 3600.0);
    // A plan written before the setup held the relay's log level played at the relay's own 1.
    if (in.contains("netcode_log_level"))
        setup.netcodeLogLevel = Whole(in, "netcode_log_level", kWhere, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
    return setup;
}

// How a change is made, as its "by" says: "picker" for a colour picked on the settings page, the
// console's colour change made there; "recreate" for the plugin's object created again, "reload" for
// its library closed and opened again.
const char* ChangeBy(const ChangeKind& kind, bool pickedOnPage) {
    // Comes before the kind's own way: a picked colour is stored as a console change with this
    // flag, and would otherwise be written as "console" and lose the pick.
    if (pickedOnPage) return "picker";
    switch (kind.way) {
        case ChangeWay::Console: return "console";
        case ChangeWay::Page: return "page";
        case ChangeWay::ObjectAgain: return "recreate";
        case ChangeWay::LibraryAgain: return "reload";
    }
    // For a way the switch does not list, so that every path returns a word.
    return "console";
}

// Games count from 0 in memory and from 1 in the file: game 0 is written as 1, and ChangeFromJson
// takes the 1 off again.
json ChangeToJson(const DrawnChange& change) {
    const ChangeKind& kind = change.Kind();
    json out = {{"after_shot", change.afterShot},
                {"game", change.game + 1},
                {"variable", kind.variable},
                {"by", ChangeBy(kind, change.pickedOnPage)}};
    // ChangeFromJson asks for a value under the same condition. A picked colour has one too, as
    // its kind's way is still Console.
    if (kind.way == ChangeWay::Console) out["value"] = change.value;
    if (change.pickHeld) out["held"] = true;
    return out;
}

DrawnChange ChangeFromJson(const json& in) {
    constexpr const char* kWhere = "a kickoff's change";
    DrawnChange change;
    change.afterShot = Whole(in, "after_shot", kWhere, 0, 1000);
    change.game = Whole(in, "game", kWhere, 1, 16) - 1;
    const std::string variable = Text(in, "variable", kWhere);
    const std::string by = Text(in, "by", kWhere);
    // "picker": a colour picked on the settings page, the console's colour change made there.
    change.pickedOnPage = by == "picker";
    // -1 stands for no kind found. It has to be refused below before Kind() is called, which needs
    // a real row.
    change.kind = -1;
    for (int i = 0; i < kChangeKindCount; ++i) {
        const ChangeKind& kind = kChangeKinds[static_cast<size_t>(i)];
        // Only a console change of a colour can be spelled "picker". For another row ChangeBy gets
        // false and gives the row's own word, so "picker" with a variable that has no such row
        // matches nothing and is refused.
        const bool pickable = kind.way == ChangeWay::Console && kind.value == ChangeValue::Colour;
        const char* way = ChangeBy(kind, change.pickedOnPage && pickable);
        if (variable == kind.variable && by == way) change.kind = i;
    }
    if (change.kind < 0) Refuse("no change sets " + variable + " by " + by);
    if (change.Kind().way == ChangeWay::Console) change.value = Text(in, "value", kWhere);
    // "held": the colour held picked again (a plan written before such picks has none).
    if (in.contains("held")) {
        // A "held" of false is accepted for every change, and means the same as no key; only true
        // needs a picked colour.
        change.pickHeld = Flag(in, "held", kWhere);
        if (change.pickHeld && !change.pickedOnPage) Refuse("a kickoff's change by " + by + " has \"held\", which only a \"picker\" change may");
    }
    return change;
}

json KickoffToJson(const PlannedKickoff& kickoff) {
    json shots = json::array();
    // Each shot is a list of three, such as [1, aim, end], not an object. KickoffFromJson reads
    // them by position, so their order is part of the format.
    for (const PlannedShot& shot : kickoff.shots) shots.push_back({shot.number, AimName(shot.aim), EndOf(shot.end).key});
    json out = {{"kickoff", kickoff.number}, {"shots", shots}, {"views", kickoff.views}};
    if (kickoff.change) out["change"] = ChangeToJson(*kickoff.change);
    return out;
}

// The number must be above the previous kickoff's, which rules out duplicates and disorder but
// allows gaps: after 4, both 5 and 9 are taken and 4 is not.
PlannedKickoff KickoffFromJson(const json& in, int previous) {
    constexpr const char* kWhere = "a kickoff of the plan";
    PlannedKickoff kickoff;
    kickoff.number = Whole(in, "kickoff", kWhere, previous + 1, 1000000);
    kickoff.views = Whole(in, "views", kWhere, 0, 64);
    const json& shots = Field(in, "shots", kWhere);
    if (!shots.is_array()) Refuse("kickoff " + std::to_string(kickoff.number) + "'s \"shots\" is not a list");
    int last = 0;
    for (const json& shot : shots) {
        const std::string where = "kickoff " + std::to_string(kickoff.number) + "'s shots";
        // The list's size is tested before its entries are touched, and their types before they
        // are read below: reading an entry of the wrong type would throw the library's own
        // exception in place of PlanRefused.
        if (!shot.is_array() || shot.size() != 3 || !shot[0].is_number_integer() || !shot[1].is_string() ||
            !shot[2].is_string())
            Refuse(where + " are not each [number, aim, end]");
        PlannedShot planned;
        planned.number = shot[0].get<int>();
        const std::optional<Aim> aim = AimFromName(shot[1].get<std::string>());
        const std::optional<int> end = EndFromKey(shot[2].get<std::string>());
        // With last at 0 to begin with, shots run from 1 to 1000 and strictly upwards: 1, 3
        // passes, 3, 3 does not. Past this test the aim and the end are both known to hold a
        // value.
        if (planned.number <= last || planned.number > 1000 || !aim || !end)
            Refuse(where + " hold a shot that is out of order, aimed nowhere known or at no end");
        planned.aim = *aim;
        planned.end = *end;
        last = planned.number;
        kickoff.shots.push_back(planned);
    }
    if (in.contains("change")) kickoff.change = ChangeFromJson(in["change"]);
    return kickoff;
}

json DrawToJson(const KickoffDraw& draw) {
    json out = {{"kickoffs", draw.count}, {"shots", draw.shots}, {"views", draw.views}, {"changes", draw.changeRate}};
    // An empty list is left out, not written as []: DrawFromJson refuses an empty "only".
    if (!draw.only.empty()) out["only"] = draw.only;
    return out;
}

KickoffDraw DrawFromJson(const json& in) {
    constexpr const char* kWhere = "the plan's draw";
    KickoffDraw draw;
    // Read before "only", whose numbers are checked against it.
    draw.count = Whole(in, "kickoffs", kWhere, 0, 1000000);
    draw.shots = Whole(in, "shots", kWhere, 0, 1000);
    draw.views = Whole(in, "views", kWhere, 0, 64);
    draw.changeRate = Rate(in, "changes", kWhere, 1.0);
    if (in.contains("only")) {
        const json& only = in["only"];
        if (!only.is_array() || only.empty()) Refuse("the plan's draw's \"only\" is not a list of kickoffs");
        for (const json& number : only) {
            // Numbers run from 1 to the draw's count and strictly upwards. With a count of 5, [2,
            // 5] passes; [2, 2] and [2, 6] are refused. The list is tested for being empty before
            // its last entry is read.
            if (!number.is_number_integer() || number.get<long long>() < 1 || number.get<long long>() > draw.count ||
                (!draw.only.empty() && number.get<long long>() <= draw.only.back()))
                Refuse("the plan's draw's \"only\" holds a kickoff out of order or beyond its \"kickoffs\"");
            draw.only.push_back(number.get<int>());
        }
    }
    return draw;
}

// Uses the plan's windowSession and setup.games, so both must be read before this is called.
std::vector<SessionStep> StepsFromJson(const json& in, const RunPlan& plan) {
    if (!plan.windowSession) Refuse("the plan has \"steps\" but is no window session's");
    if (!in.is_array()) Refuse("the plan's \"steps\" is not a list");
    std::vector<SessionStep> steps;
    for (const json& record : in) {
        std::string why;
        // The record must be known to be an object before value() is called, which throws on
        // anything else. If it is no session step, ReadSessionStep is not called and why stays
        // empty, which picks the general reason below.
        const std::optional<SessionStep> step =
            record.is_object() && IsSessionStep(record.value("event", "")) ? ReadSessionStep(record, plan.setup.games, why)
                                                                           : std::nullopt;
        if (!step) Refuse("the plan's step " + std::to_string(steps.size() + 1) + " is none: " +
                          (why.empty() ? std::string("not an action, setting or closed record") : why));
        // Two steps at the same tick are allowed and keep their order in the list; only a step
        // back in time is refused.
        if (!steps.empty() && step->tick < steps.back().tick)
            Refuse("the plan's step " + std::to_string(steps.size() + 1) + " comes at a tick before the one ahead of it");
        // Checked as the next step arrives, so a closed record can only be the last one. A list
        // without a closed record still passes here.
        if (!steps.empty() && steps.back().kind == SessionStep::Kind::Closed)
            Refuse("the plan's step " + std::to_string(steps.size() + 1) + " comes after the session closed");
        steps.push_back(*step);
    }
    return steps;
}

}  // namespace

// The library keeps an object's keys sorted, so the order in which they are set here does not show
// in the text. The lists keep the plan's own order, which PlanFromJson checks on reading.
json PlanToJson(const RunPlan& plan) {
    json kickoffs = json::array();
    for (const PlannedKickoff& kickoff : plan.kickoffs) kickoffs.push_back(KickoffToJson(kickoff));
    json out = {{"seed", plan.seed},
                {"setup", SetupToJson(plan.setup)},
                {"window_session", plan.windowSession},
                {"session_views", plan.sessionViews}};
    // Only a plan that draws kickoffs has the key: a plan written out whole reads as it did.
    if (plan.drawn != KickoffDraw{}) out["drawn"] = DrawToJson(plan.drawn);
    // Moved, as a plan may hold very many kickoffs and the list is not needed again.
    out["kickoffs"] = std::move(kickoffs);
    // A window session's steps, each as its record in the events file; a plan without any has no key.
    if (!plan.steps.empty()) {
        json steps = json::array();
        for (const SessionStep& step : plan.steps) steps.push_back(SessionStepJson(step));
        out["steps"] = std::move(steps);
    }
    return out;
}

// The setup and windowSession are read ahead of the steps, which are checked against them. Keys
// this function does not know are passed over.
RunPlan PlanFromJson(const json& in) {
    constexpr const char* kWhere = "the plan";
    if (!in.is_object()) Refuse("the plan is not a JSON object");
    RunPlan plan;
    const json& seed = Field(in, "seed", kWhere);
    // The parser holds a number as unsigned only when it is whole and has no minus sign, so -1 and
    // 1.5 fail the first test. The value is compared in 64 bits: 4294967296 is refused, where 32
    // bits would make it 0.
    if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > 4294967295ULL)
        Refuse("the plan's \"seed\" is not a whole number from 0 to 4294967295");
    plan.seed = seed.get<std::uint32_t>();
    plan.setup = SetupFromJson(Field(in, "setup", kWhere));
    plan.windowSession = Flag(in, "window_session", kWhere);
    plan.sessionViews = Whole(in, "session_views", kWhere, 0, 64);
    // Without the key the draw stays as a new plan has it, the very value for which PlanToJson
    // leaves the key out.
    if (in.contains("drawn")) plan.drawn = DrawFromJson(in["drawn"]);
    // Required even when the plan draws its kickoffs: PlanToJson writes an empty list then if none
    // is written out.
    const json& kickoffs = Field(in, "kickoffs", kWhere);
    if (!kickoffs.is_array()) Refuse("the plan's \"kickoffs\" is not a list");
    for (const json& kickoff : kickoffs)
        plan.kickoffs.push_back(KickoffFromJson(kickoff, plan.kickoffs.empty() ? 0 : plan.kickoffs.back().number));
    if (in.contains("steps")) plan.steps = StepsFromJson(in["steps"], plan);
    return plan;
}

void WritePlanFile(const RunPlan& plan, const std::filesystem::path& file) {
    OutputFile out(PlanFile("--plan", file));
    // A failed write is not tested here: Commit throws for it, and the file is not put in place.
    out.Write(PlanToJson(plan).dump() + '\n');
    out.Commit();
}

RunPlan ReadPlanFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is a plain runtime_error, not a PlanRefused, so a caller can
    // tell it from a plan that was read and found wrong.
    if (!in) throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    // With false the parser does not throw but returns a discarded value, tested next.
    const json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) throw PlanRefused(file.string() + ": not JSON");
    try {
        return PlanFromJson(parsed);
    } catch (const PlanRefused& refused) {
        // PlanFromJson does not know where its JSON came from, so the file's name is added here.
        throw PlanRefused(file.string() + ": " + refused.what());
    }
}

}  // namespace sim
