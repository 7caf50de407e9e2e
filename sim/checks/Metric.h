#pragma once
// What a check counts for the run's totals, by name. Each check keeps its metrics in one small table
// (kMetrics, which the run's list of checks hands on: run/RunChecks.h); the tally sums what the
// checks count by key, and the events file's summary and the report's totals go over the tables.
#include <cstddef>
#include <optional>

#include "checks/Violation.h"

namespace sim {

struct MetricName {
    const char* key;    // in the events file's summary record
    const char* words;  // in the report's totals; null: the report leaves it out
    // A count of the run's violations of this kind, which the tally has already: nothing for the
    // check to count.
    std::optional<Violation::Kind> violations = std::nullopt;
};

// A count the check keeps itself.
constexpr MetricName Counted(const char* key, const char* words) { return {key, words, std::nullopt}; }
// The run's violations of `kind`, under the check's own name for them.
constexpr MetricName ViolationsOf(Violation::Kind kind, const char* key) { return {key, nullptr, kind}; }

// A check's table of metrics, in the order the totals list them.
class MetricTable {
public:
    constexpr MetricTable() = default;
    template <std::size_t N>
    constexpr MetricTable(const MetricName (&rows)[N]) : rows_(rows), size_(N) {}  // a check's kMetrics, as it is
    constexpr const MetricName* begin() const { return rows_; }
    constexpr const MetricName* end() const { return rows_ + size_; }
    constexpr std::size_t size() const { return size_; }

private:
    const MetricName* rows_ = nullptr;
    std::size_t size_ = 0;
};

// One metric's value: what a check counted at the end of its run, or a run's sum by name.
struct Metric {
    MetricName name;
    int value = 0;
};

}  // namespace sim
