#pragma once
// A JUnit XML report (--junit FILE) of --check or --swarm, as CI systems read it: one test case
// per scenario or run, a failing one with its first violation and the command that replays it.
#include <optional>
#include <string>
#include <vector>

#include "output/OutputRule.h"

namespace sim {

struct JUnitCase {
    std::string name;
    std::string classname;
    double seconds = 0.0;
    bool failed = false;
    std::string failure;  // the message: what broke
    std::string details;  // the failure's text: features, the replay command
    std::vector<std::pair<std::string, std::string>> properties;
};

// The whole report; `suite` names the test suite.
std::string JUnitXml(const std::string& suite, const std::vector<JUnitCase>& cases, double seconds);

// Writes the report to --junit's target, when one was given, as every output is written
// (OutputFile: whole or not at all). Throws std::runtime_error naming the file and the reason.
void WriteJUnit(const std::optional<OutputTarget>& target, const std::string& suite,
                const std::vector<JUnitCase>& cases, double seconds);

}  // namespace sim
