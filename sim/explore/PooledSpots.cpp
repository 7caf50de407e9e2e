// A search's goal spots pooled over its runs, judged at runs 1, 2, 4, 8, ... and at its end with
// the false-alarm budget spent half at a time.
#include "explore/PooledSpots.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "checks/SpotCheck.h"
#include "common/Plural.h"
#include "model/GoalMessages.h"

namespace sim {

// Gathers the match host's goal spots from finished runs and tests them as one growing sample, to
// which whole runs are added in order of position. SentSpotsOf reads a run's spots from its events
// file, Ended holds them back until every earlier position has ended, and Look judges the sample
// as it then stands. Finish comes after the last Ended and takes in runs still waiting behind a
// gap. A broken look is final: Ended and Finish return nothing after it. A plan pools when it is
// no window session and has at least one kickoff.
bool PoolsSpots(const RunPlan& plan) { return !plan.windowSession && KickoffCount(plan) > 0; }

std::vector<SentSpot> SentSpotsOf(const std::filesystem::path& events) {
    std::vector<SentSpot> spots;
    std::ifstream in(events, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Keys are written sorted, without spaces (EventLines.cpp): most lines are no `sent` record.
        if (line.find("\"event\":\"sent\"") == std::string::npos) continue;
        // Parsing is told not to throw: a line cut short gives a discarded value, which
        // is_object() turns away.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || record.value("event", "") != "sent" || !record.contains("envelope") ||
            !record["envelope"].is_string())
            continue;
        const std::optional<std::string> content = FlitpostContent(record["envelope"].get<std::string>());
        if (!content) continue;
        if (std::optional<SentSpot> spot = ReadSentSpot(*content, record.value("game", 1) - 1).spot)
            spots.push_back(*spot);
    }
    return spots;
}

std::vector<PooledLook> PooledSpots::Ended(int position, std::vector<SentSpot> spots) {
    std::vector<PooledLook> looks;
    // A position below nextPosition_ is in the sample already, so a repeated report cannot count
    // its spots twice.
    if (Broke() || position < nextPosition_) return looks;
    waiting_[position] = std::move(spots);
    // One report can close a gap and complete several looks: with runs 0, 2 and 3 ended, run 1's
    // report moves nextPosition_ from 1 to 4 and looks at 2 and at 4.
    while (!waiting_.empty() && waiting_.begin()->first == nextPosition_) {
        std::vector<SentSpot>& ended = waiting_.begin()->second;
        if (!ended.empty()) {
            sample_.AddRun(ended);
            ++pooledRuns_;
        }
        waiting_.erase(waiting_.begin());
        ++nextPosition_;
        // nextPosition_ runs have ended: a look when that is a power of two.
        if ((nextPosition_ & (nextPosition_ - 1)) == 0) {
            looks.push_back(Look(nextPosition_));
            if (Broke()) break;
        }
    }
    return looks;
}

std::optional<PooledLook> PooledSpots::Finish(int lastPosition) {
    if (Broke()) return std::nullopt;
    int through = nextPosition_;
    // Gaps no longer hold runs back here: with nextPosition_ 5, runs 6 and 8 waiting and
    // lastPosition 7, run 6 is pooled, `through` becomes 7 and run 8 is left out.
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first <= lastPosition; it = waiting_.erase(it)) {
        if (!it->second.empty()) {
            sample_.AddRun(it->second);
            ++pooledRuns_;
        }
        through = it->first + 1;
    }
    // Testing an unchanged sample again would spend budget for nothing; an empty sample ends here
    // too.
    if (sample_.Spots() == judgedSpots_) return std::nullopt;
    return Look(through);
}

double PooledSpots::Significance(int look) const {
    return falseAlarms_ / std::ldexp(1.0, look) / kSpreadTests;
}

PooledLook PooledSpots::Look(int throughRun) {
    PooledLook look;
    look.throughRun = throughRun;
    look.runs = pooledRuns_;
    look.spots = sample_.Spots();
    judgedSpots_ = sample_.Spots();
    const std::string sample = "the match host's " + Plural(look.spots, "goal spot") + " of " +
                               Plural(look.runs, "run") + ", pooled,";
    // looks_ rises only once Judge gives a result, so a sample too small to test uses up no share
    // of the budget.
    look.result = sample_.Judge(Significance(looks_ + 1));
    if (!look.result) {
        look.what = sample + " are too few to judge yet: the spread needs " + std::to_string(kSpotsForUniformity);
        lastLook_ = look;
        return look;
    }
    look.look = ++looks_;
    look.state = look.result->held() ? PooledLook::State::Held : PooledLook::State::Broken;
    if (look.state == PooledLook::State::Broken) {
        look.what = sample + " are not spread as the rules draw them: " + FailedSpreadTests(*look.result);
    } else {
        look.what = sample + " are spread as the rules draw them: chi-square tail";
        for (const SpreadTest& test : look.result->tests) {
            char tail[24];
            std::snprintf(tail, sizeof tail, " %.3f", test.p);
            look.what += (&test == &look.result->tests.front() ? " " : ", ") + test.name + tail;
        }
    }
    lastLook_ = look;
    lastTested_ = look;
    return look;
}

}  // namespace sim
