// An output file holds exactly the bytes written to it, on every platform: line ends stay LF (a
// file written in text mode on Windows would get CR LF, and an events file recorded there would
// then differ from one recorded on Linux).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "output/OutputFile.h"
#include "output/OutputRule.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct OutputBytesCase {
    const char* name;
    bool replacesAFile;
};

void PrintTo(const OutputBytesCase& c, std::ostream* os) { *os << c.name; }

class OutputFileBytesTest : public ::testing::TestWithParam<OutputBytesCase> {};

TEST_P(OutputFileBytesTest, HoldsExactlyWhatWasWritten) {
    TempFolder folder("output-bytes");
    const fs::path target = folder.path() / "run.jsonl";
    if (GetParam().replacesAFile) std::ofstream(target, std::ios::binary) << "old\r\n";
    const std::string written = "{\"event\":\"header\"}\n{\"event\":\"summary\"}\n\n\xC3\xA9\n";
    {
        sim::OutputFile file(sim::PlanFile("--events", target));
        file.Write(written);
        file.Commit();
    }
    EXPECT_EQ(BytesOf(target), written);
}

INSTANTIATE_TEST_SUITE_P(Files, OutputFileBytesTest,
                         ::testing::Values(OutputBytesCase{"NewFile", false}, OutputBytesCase{"ReplacingAFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
