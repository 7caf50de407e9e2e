#pragma once
// The checks a run plays, one row each, in the order the findings of one moment are reported. A
// check that judges what only some runs make (forged senders, a peer's goal messages in other forms)
// is played only by a run that makes it, and is told of a kickoff's start only once that kickoff's
// share of it was delivered.
#include <array>
#include <memory>
#include <vector>

#include "checks/Check.h"

namespace sim {

class SenderForgery;
class MalformedPeer;

enum class CheckNeeds { Nothing, Forgeries, PeerMessages };

// What a run makes for the checks that need it: null where the run does not make it.
struct CheckFeeds {
    SenderForgery* forgery = nullptr;  // with --forge-senders
    MalformedPeer* peer = nullptr;     // with --malformed-messages
};

struct RunCheck {
    const char* name;
    CheckNeeds needs;
    std::unique_ptr<Check> (*make)(const CheckFeeds& feeds);
    MetricTable metrics = {};  // the check's kMetrics: what it counts for the run's totals
};

extern const std::array<RunCheck, 14> kRunChecks;

// Every metric of kRunChecks' tables, each key once, in the rows' order: what the events file's
// summary and the report's totals list, whichever checks a run played.
std::vector<MetricName> CheckMetricNames();

}  // namespace sim
