#pragma once
// Checks every goal spot on the wire against the rules (SpotRules): a spot out of range or not a
// whole number written plainly, or drawn by a game other than the match host's, breaks the run at
// once (kind spot_range); over a run of kSpotsForUniformity spots or more, spots not spread as the
// rules draw them (uniform, and each draw apart from the others: SpotRules.h) break it at the end
// (kind spot_spread). The tests are SpotSpread's, which a search also runs over its runs pooled.
#include <optional>
#include <string>

#include "checks/Check.h"
#include "checks/SpotSpread.h"

namespace sim {

// What SpotCheck makes of a goal-sync content sent by game `senderGame` (0: the match host's): the
// spot it takes (a whole number in range), or what is wrong with it; neither for a content that is
// no spot.
struct SpotReading {
    std::optional<SentSpot> spot;
    std::optional<std::string> wrong;
};
SpotReading ReadSentSpot(const std::string& content, int senderGame);

class SpotCheck : public Check {
public:
    SpotCheck() { spread_.BeginRun(); }

    // A goal-sync content sent by game `senderGame` (0: the match host's). Returns what is wrong
    // with it, if anything; contents other than spots are no business of this check.
    std::optional<std::string> OnSent(const std::string& content, int senderGame);

    void OnMessageSent(const std::string& envelope, int senderGame) override;
    void OnFinish(SimulatedMatch& match) override;
    static constexpr MetricName kSpotsChecked = Counted("spots_checked", "goal spots checked on the wire");
    static constexpr MetricName kMetrics[] = {kSpotsChecked};
    std::vector<Metric> Metrics() const override { return {{kSpotsChecked, Spots()}}; }
    std::optional<UniformityResult> SpotUniformity() const override { return Uniformity(); }

    // The spots in range so far.
    int Spots() const { return spread_.Spots(); }
    // Nothing before kSpotsForUniformity spots.
    std::optional<UniformityResult> Uniformity() const;

private:
    // Counted as they come: a run of a million kickoffs keeps no list of its spots.
    SpotSpread spread_;
};

}  // namespace sim
