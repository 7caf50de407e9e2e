// The judge of one load's registrations: the design's seven as they are hold, and each way of
// departing from them is named, with the variable it concerns.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "checks/RegisteredSettingsCheck.h"
#include "host/CVarRegistry.h"
#include "model/RegisteredSettings.h"

namespace {

using Registrations = std::vector<host::CVarRegistration>;

// Builds one registration for each row of the design's table, in table order, with both flags on
// and each bound's switch copied along with its value. It returns a new vector on each call, so a
// test can alter its copy without touching another's.
Registrations AsDesigned() {
    Registrations all;
    for (const sim::RegisteredSetting& row : sim::kRegisteredSettings)
        all.push_back({row.name, row.defaultText, row.description, true, {row.hasMin, row.min}, {row.hasMax, row.max}, true, 7});
    return all;
}

// One way to spoil the designed registrations. The changes pick settings by place, so they rely on
// the table's order: 0 is flit_post_back, 1 render, 2 num_slices, 3 line_width, 4 line_color, 5
// blue and 6 orange. Reordering the table means renumbering them.
struct Departure {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Registrations&)> change;
    const char* said;  // a piece of the one sentence the judge must give
};

class RegistrationsJudgeTest : public testing::TestWithParam<Departure> {};

// The baseline for the cases below: the unaltered list yields no problem, so what the judge says
// of an altered one comes from the alteration.
TEST(RegistrationsJudge, TheDesignsRegistrationsHold) { EXPECT_TRUE(sim::JudgeRegistrations(AsDesigned()).empty()); }

TEST_P(RegistrationsJudgeTest, NamesTheDeparture) {
    Registrations registrations = AsDesigned();
    GetParam().change(registrations);
    const std::vector<std::string> problems = sim::JudgeRegistrations(registrations);
    // Exactly one problem: a departure must not set off a second complaint about the same or
    // another setting. The assertion also stops the test before problems[0] is read from an empty
    // list.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(GetParam().said), std::string::npos) << problems[0];
}

// Each case alters one thing. LastMissing drops the end of the list, which leaves the other six in
// their places, and OneMore repeats flit_post_orange as an eighth entry, which must be reported
// once, as one too many.
INSTANTIATE_TEST_SUITE_P(
    Departures, RegistrationsJudgeTest,
    testing::Values(
        Departure{"BackWallDefault", [](Registrations& r) { r[0].defaultValue = "5100"; },
                  "flit_post_back registered with the default \"5100\" where its design gives \"5015\""},
        Departure{"RenderDefaultOn", [](Registrations& r) { r[1].defaultValue = "1"; }, "flit_post_render registered with the default \"1\""},
        Departure{"ColourDefault", [](Registrations& r) { r[4].defaultValue = "#000000"; }, "flit_post_line_color registered with the default"},
        Departure{"SlicesDescription", [](Registrations& r) { r[2].description = "slices"; },
                  "flit_post_num_slices registered with the description \"slices\""},
        Departure{"BlueUpperBoundOff", [](Registrations& r) { r[5].max.enabled = false; },
                  "flit_post_blue registered with the upper bound off where its design gives on at 1"},
        Departure{"OrangeLowerBound", [](Registrations& r) { r[6].min.value = -1.0f; }, "flit_post_orange registered with the lower bound on at -1"},
        Departure{"WidthBounded", [](Registrations& r) { r[3].min = {true, 1.0f}; }, "flit_post_line_width registered with the lower bound on at 1"},
        Departure{"NotSaved", [](Registrations& r) { r[2].save = false; }, "flit_post_num_slices registered not saved"},
        Departure{"NotSearchable", [](Registrations& r) { r[0].searchable = false; }, "flit_post_back registered not searchable"},
        Departure{"LastMissing", [](Registrations& r) { r.pop_back(); }, "flit_post_orange never registered"},
        Departure{"OneMore", [](Registrations& r) { r.push_back(r.back()); }, "beyond the plugin's seven"}),
    [](const testing::TestParamInfo<Departure>& info) { return std::string(info.param.name); });

// Two swapped: each place names the variable that belongs there.
TEST(RegistrationsJudge, OrderIsTheDesigns) {
    Registrations registrations = AsDesigned();
    // Indexes 5 and 6 are the 6th and 7th places, so flit_post_orange now stands where
    // flit_post_blue belongs. Two places are wrong, hence two problems, the earlier place first.
    std::swap(registrations[5], registrations[6]);
    const std::vector<std::string> problems = sim::JudgeRegistrations(registrations);
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("\"flit_post_orange\" registered where the plugin's 6th settings variable is flit_post_blue"),
              std::string::npos)
        << problems[0];
}

// An object created again in a library kept loaded registers what its module's variables hold: the
// design's fresh defaults are then wrong, and the held ones right.
TEST(RegistrationsJudge, AKeptLibrarysDefaultsAreWhatItsModuleHolds) {
    // Only four of the seven are held; the others are still judged by the design's defaults.
    const std::map<std::string, std::string> held{{"flit_post_back", "5100"},
                                                  {"flit_post_render", "1"},
                                                  {"flit_post_num_slices", "-2"},
                                                  {"flit_post_line_width", "4"}};
    Registrations registrations = AsDesigned();
    // Three defaults are changed to the held values. The line width is left alone because its
    // designed default already agrees with the held "4".
    registrations[0].defaultValue = "5100";
    registrations[1].defaultValue = "1";
    registrations[2].defaultValue = "-2";
    EXPECT_TRUE(sim::JudgeRegistrations(registrations, held).empty());
    // The same held values against the fresh defaults: back, render and num_slices differ and
    // line_width agrees, which makes three problems.
    const std::vector<std::string> problems = sim::JudgeRegistrations(AsDesigned(), held);
    ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
    // Compared whole, since the sentence must name the module variable, not the design, as the
    // source of the expected value.
    EXPECT_EQ(problems[0],
              "flit_post_back registered with the default \"5015\" where its module variable, kept with the library, "
              "gives \"5100\"");
}

}  // namespace
