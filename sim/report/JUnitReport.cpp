/*
 * Builds a JUnit XML report as one string and, when a target was given, writes it to an output
 * file. Strings from the caller are escaped on their way into the markup, and durations are
 * printed with three decimals. Failures are counted before any markup is built because the opening
 * tags carry the total.
 */
#include "report/JUnitReport.h"

#include <cstdio>

#include "output/OutputFile.h"

namespace sim {

namespace {

// Serves attribute values as well as element text, so quotes are replaced too. Bytes from 0x80 up
// pass unchanged, which keeps multi-byte UTF-8 intact; without the unsigned cast, a platform with
// signed char would see them as negative and turn each into '?'.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // XML 1.0 takes no other control characters.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r') out += '?';
                else out += c;
        }
    }
    return out;
}

std::string DecimalSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

// The total time is the caller's figure, not a sum over the cases.
std::string JUnitXml(const std::string& suite, const std::vector<JUnitCase>& cases, double seconds) {
    int failures = 0;
    for (const JUnitCase& c : cases) failures += c.failed ? 1 : 0;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites tests=\"" + std::to_string(cases.size()) + "\" failures=\"" + std::to_string(failures) +
           "\" time=\"" + DecimalSeconds(seconds) + "\">\n";
    xml += "  <testsuite name=\"" + Escaped(suite) + "\" tests=\"" + std::to_string(cases.size()) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"0\" time=\"" + DecimalSeconds(seconds) + "\">\n";
    for (const JUnitCase& c : cases) {
        xml += "    <testcase name=\"" + Escaped(c.name) + "\" classname=\"" + Escaped(c.classname) + "\" time=\"" +
               DecimalSeconds(c.seconds) + "\">\n";
        if (!c.properties.empty()) {
            xml += "      <properties>\n";
            for (const auto& [name, value] : c.properties)
                xml += "        <property name=\"" + Escaped(name) + "\" value=\"" + Escaped(value) + "\"/>\n";
            xml += "      </properties>\n";
        }
        if (c.failed)
            xml += "      <failure message=\"" + Escaped(c.failure) + "\">" + Escaped(c.details) + "</failure>\n";
        xml += "    </testcase>\n";
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

void WriteJUnit(const std::optional<OutputTarget>& target, const std::string& suite,
                const std::vector<JUnitCase>& cases, double seconds) {
    if (!target) return;
    OutputFile file(*target);
    file.Write(JUnitXml(suite, cases, seconds));
    // An exception while building or writing the report skips this line, so a partial report is
    // not committed.
    file.Commit();
}

}  // namespace sim
