// The output rule against a run's inputs: an output that is an input's very file (by the same
// name, another spelling, a symbolic link or a hard link to it, or a library found without an
// option) is refused with the input named; an output beside an input, or one not yet there, is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "output/OutputRule.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The case's folder holds input.jsonl; the output is named relative to it, and made first as
// `made` says.
enum class Made { Nothing, Copy, SymbolicLink, HardLink };

struct InputOutputCase {
    const char* name;
    std::optional<fs::path> sim::SimOptions::*input;  // nullptr: the input is a library found
    std::optional<fs::path> sim::SimOptions::*output;
    const char* outputName;
    Made made;
    const char* says;  // after the output's option and name; "" when the output is taken
};
void PrintTo(const InputOutputCase& c, std::ostream* os) { *os << c.name; }

class InputOutputRuleTest : public ::testing::TestWithParam<InputOutputCase> {};

TEST_P(InputOutputRuleTest, AnInputIsNeverAnOutput) {
    const InputOutputCase& c = GetParam();
    const TempFolder folder("input-output");
    const fs::path input = folder.path() / "input.jsonl";
    std::ofstream(input, std::ios::binary) << "{\"event\":\"header\"}\n";
    const fs::path output = folder.path() / fs::u8path(c.outputName);
    std::error_code error;
    if (c.made == Made::Copy) fs::copy_file(input, output);
    if (c.made == Made::SymbolicLink) fs::create_symlink(input, output, error);
    if (c.made == Made::HardLink) fs::create_hard_link(input, output, error);
    if (error) GTEST_SKIP() << "this system makes no such link here: " << error.message();

    sim::SimOptions options;
    std::vector<sim::InputFile> found;
    if (c.input != nullptr) options.*c.input = input;
    else found.push_back({"the plugin's library", input});
    options.*c.output = output;
    const std::string start = (c.output == &sim::SimOptions::junitFile ? "--junit " : "--events ") + output.string();
    if (*c.says == '\0') {
        EXPECT_NO_THROW(sim::PlanOutputs(options, found));
        return;
    }
    try {
        sim::PlanOutputs(options, found);
        ADD_FAILURE() << "taken";
    } catch (const sim::OutputRefused& refused) {
        std::string says = c.says;
        const size_t at = says.find("{input}");
        if (at != std::string::npos) says.replace(at, 7, input.string());
        EXPECT_EQ(std::string(refused.what()), start + " " + says);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, InputOutputRuleTest,
    ::testing::Values(
        InputOutputCase{"ShrinkInputAsEvents", &sim::SimOptions::shrinkFile, &sim::SimOptions::eventsFile,
                        "input.jsonl", Made::Nothing, "is the file --shrink reads: an input is never written over; write it elsewhere"},
        InputOutputCase{"ReplayInputSpelledOtherwise", &sim::SimOptions::replayFile, &sim::SimOptions::eventsFile,
                        "./input.jsonl", Made::Nothing, "is the file --replay reads: an input is never written over; write it elsewhere"},
        InputOutputCase{"CarryInputThroughALink", &sim::SimOptions::carryFile, &sim::SimOptions::eventsFile,
                        "link.jsonl", Made::SymbolicLink,
                        "is the file --carry reads, {input}: an input is never written over; write it elsewhere"},
        InputOutputCase{"PlanThroughAHardLink", &sim::SimOptions::planFile, &sim::SimOptions::eventsFile,
                        "hard.jsonl", Made::HardLink,
                        "is the file --plan reads, {input}: an input is never written over; write it elsewhere"},
        InputOutputCase{"PluginAsJunit", &sim::SimOptions::pluginFile, &sim::SimOptions::junitFile, "input.jsonl",
                        Made::Nothing, "is the file --plugin reads: an input is never written over; write it elsewhere"},
        InputOutputCase{"RelayAsEvents", &sim::SimOptions::relayFile, &sim::SimOptions::eventsFile, "input.jsonl",
                        Made::Nothing, "is the file --relay reads: an input is never written over; write it elsewhere"},
        InputOutputCase{"FoundLibraryAsEvents", nullptr, &sim::SimOptions::eventsFile, "input.jsonl", Made::Nothing,
                        "is the plugin's library: an input is never written over; write it elsewhere"},
        InputOutputCase{"BesideTheInput", &sim::SimOptions::shrinkFile, &sim::SimOptions::eventsFile,
                        "input.shrunk.jsonl", Made::Nothing, ""},
        InputOutputCase{"ACopyOfTheInput", &sim::SimOptions::replayFile, &sim::SimOptions::eventsFile,
                        "copy.jsonl", Made::Copy, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
