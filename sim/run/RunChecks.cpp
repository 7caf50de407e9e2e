/*
 * Ties each check a run can play to a function that builds it and to the metrics it counts, then
 * gathers those metrics into one list. Every row's factory has the same signature, so a caller can
 * build checks from the table without knowing their types. The caller must compare a row's needs
 * with its feeds first, because some factories dereference a feed that may be null.
 */
#include "run/RunChecks.h"

#include <algorithm>
#include <string_view>

#include "checks/BallRuleCheck.h"
#include "checks/ConvergenceCheck.h"
#include "checks/ForgedSenderCheck.h"
#include "checks/GoalReplayCheck.h"
#include "checks/MalformedMessageCheck.h"
#include "checks/MatchGapCheck.h"
#include "checks/OutlineCheck.h"
#include "checks/ProbeCheck.h"
#include "checks/RegisteredSettingsCheck.h"
#include "checks/RelayConsoleCheck.h"
#include "checks/RelaySearchCheck.h"
#include "checks/SentMessagesCheck.h"
#include "checks/SettingsPageCheck.h"
#include "checks/SpotCheck.h"

namespace sim {

namespace {

// Fits a default-constructed check to RunCheck::make; the feeds go unused.
template <typename C>
std::unique_ptr<Check> Make(const CheckFeeds&) {
    return std::make_unique<C>();
}

}  // namespace

// The size is fixed here and in the header: a row too many fails to compile, while a row too few
// leaves a last one with a null name and factory.
const std::array<RunCheck, 14> kRunChecks{{
    {"forged senders", CheckNeeds::Forgeries, [](const CheckFeeds& feeds) -> std::unique_ptr<Check> {
         // Dereferenced unchecked, so only CheckNeeds::Forgeries keeps this from running on a null
         // feed.
         return std::make_unique<ForgedSenderCheck>(*feeds.forgery);
     },
     ForgedSenderCheck::kMetrics},
    {"malformed messages", CheckNeeds::PeerMessages, [](const CheckFeeds& feeds) -> std::unique_ptr<Check> {
         return std::make_unique<MalformedMessageCheck>(*feeds.peer);
     }},
    {"probes", CheckNeeds::Nothing, Make<ProbeCheck>, ProbeCheck::kMetrics},
    {"relay search", CheckNeeds::Nothing, Make<RelaySearchCheck>, RelaySearchCheck::kMetrics},
    {"registered settings", CheckNeeds::Nothing, Make<RegisteredSettingsCheck>},
    {"relay client's lines", CheckNeeds::Nothing, Make<RelayConsoleCheck>},
    {"spots", CheckNeeds::Nothing, Make<SpotCheck>, SpotCheck::kMetrics},
    {"messages sent", CheckNeeds::Nothing, Make<SentMessagesCheck>},
    {"settings page", CheckNeeds::Nothing, Make<SettingsPageCheck>},
    {"ball rule", CheckNeeds::Nothing, Make<BallRuleCheck>, BallRuleCheck::kMetrics},
    {"outlines", CheckNeeds::Nothing, Make<OutlineCheck>, OutlineCheck::kMetrics},
    {"games agreeing again", CheckNeeds::Nothing, [](const CheckFeeds& feeds) -> std::unique_ptr<Check> {
         // Handed on as a pointer because this row needs nothing, so it can be built in runs where
         // the peer is null.
         return std::make_unique<ConvergenceCheck>(feeds.peer);
     }},
    {"goal replays", CheckNeeds::Nothing, Make<GoalReplayCheck>},
    {"match gaps", CheckNeeds::Nothing, Make<MatchGapCheck>},
}};

std::vector<MetricName> CheckMetricNames() {
    std::vector<MetricName> names;
    for (const RunCheck& row : kRunChecks)
        for (const MetricName& metric : row.metrics) {
            // Going through string_view compares the keys' characters, not their addresses.
            const bool listed = std::any_of(names.begin(), names.end(), [&](const MetricName& name) {
                return std::string_view(name.key) == metric.key;
            });
            // The first row to list a key wins: tables with keys a, b and then b, c give a, b, c.
            if (!listed) names.push_back(metric);
        }
    return names;
}

}  // namespace sim
