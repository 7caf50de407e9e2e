#pragma once
// Checks every goal spot on the wire against the rules (SpotRules): a spot out of range or not a
// whole number written plainly, or drawn by a game other than the match host's, breaks the run at
// once (kind spot_range); over a run of kSpotsForUniformity spots or more, spots not spread as the
// rules draw them (uniform, and each draw apart from the others: SpotRules.h) break it at the end
// (kind spot_spread). The tests are SpotSpread's, which a search also runs over its runs pooled.
#include <optional>
#include <string>
#include <vector>

#include "checks/Check.h"
#include "checks/SpotSpread.h"

namespace sim {

class SpotCheck : public Check {
public:
    // A goal-sync content sent by game `senderGame` (0: the match host's). Returns what is wrong
    // with it, if anything; contents other than spots are no business of this check.
    std::optional<std::string> OnSent(const std::string& content, int senderGame);

    void OnMessageSent(const std::string& envelope, int senderGame) override;
    void OnFinish(SimulatedMatch& match) override;
    void AddMetrics(CheckMetrics& metrics) const override;

    int Spots() const { return static_cast<int>(spots_.size()); }
    // The spots in range, in the order sent.
    const std::vector<SentSpot>& SentSpots() const { return spots_; }
    // Nothing before kSpotsForUniformity spots.
    std::optional<UniformityResult> Uniformity() const;

private:
    std::vector<SentSpot> spots_;
};

}  // namespace sim
