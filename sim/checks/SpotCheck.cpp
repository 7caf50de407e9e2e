// Goal spots on the wire: their form, their range, and over a long run their spread.
#include "checks/SpotCheck.h"

#include <utility>

#include "model/GoalMessages.h"

namespace sim {

// Judges in order: whether the content is a spot at all, who sent it, whether both numbers read,
// then X's range, then Z's. The first failure decides the wording, so one message yields at most
// one complaint, and `spot` is set only when nothing was wrong.
SpotReading ReadSentSpot(const std::string& content, int senderGame) {
    SpotReading reading;
    if (!IsSpotMessage(content)) return reading;
    const std::string quoted = "\"" + content + "\"";
    if (senderGame != 0) {
        reading.wrong = "game " + std::to_string(senderGame + 1) + " sent the goal spot " + quoted +
                        "; only the match host draws spots";
        return reading;
    }
    // Both colours' words have the same length, so the blue one's size serves for either. In
    // "bgoalx120z300" X starts at 6 and the 'z' stands at 9, giving "120" and "300". Without a 'z'
    // both numbers stay empty.
    const size_t xAt = kBlueSpotWord.size();
    const size_t z = content.find('z', xAt);
    const std::optional<int> x = z == std::string::npos ? std::nullopt : PlainWholeNumber(content.substr(xAt, z - xAt));
    const std::optional<int> height =
        z == std::string::npos ? std::nullopt : PlainWholeNumber(content.substr(z + 1));
    // This test must come first, since the branches after it dereference both optionals.
    if (!x || !height)
        reading.wrong = "the match host sent the goal spot " + quoted + ", not two whole numbers";
    else if (*x < kSpotLowestX || *x > kSpotHighestX)
        reading.wrong = "the match host sent the goal spot " + quoted + ": X " + std::to_string(*x) +
                        " lies outside " + std::to_string(kSpotLowestX) + " to " + std::to_string(kSpotHighestX);
    else if (*height < kSpotLowestZ || *height > kSpotHighestZ)
        reading.wrong = "the match host sent the goal spot " + quoted + ": Z " + std::to_string(*height) +
                        " lies outside " + std::to_string(kSpotLowestZ) + " to " + std::to_string(kSpotHighestZ);
    else
        reading.spot = SentSpot{content[0] == 'b', *x, *height};
    return reading;
}

// Only a spot that passed every test is counted, so the spread's bins never see a value outside
// the rules' ranges or a client's spot.
std::optional<std::string> SpotCheck::OnSent(const std::string& content, int senderGame) {
    SpotReading reading = ReadSentSpot(content, senderGame);
    if (reading.spot) spread_.Add(*reading.spot);
    return std::move(reading.wrong);
}

std::optional<UniformityResult> SpotCheck::Uniformity() const { return spread_.Judge(kUniformitySignificance); }

void SpotCheck::OnMessageSent(const std::string& envelope, int senderGame) {
    const std::optional<std::string> content = FlitpostContent(envelope);
    if (!content) return;
    if (auto wrong = OnSent(*content, senderGame)) Found(Violation::Kind::SpotRange, std::move(*wrong), true);
}

// No result means too few spots to judge, which is not a violation.
void SpotCheck::OnFinish(SimulatedMatch&) {
    const std::optional<UniformityResult> uniformity = Uniformity();
    if (!uniformity || uniformity->held()) return;
    Found(Violation::Kind::SpotSpread, "the match host's " + std::to_string(uniformity->spots) +
                                           " goal spots are not spread as the rules draw them: " +
                                           FailedSpreadTests(*uniformity));
}

}  // namespace sim
