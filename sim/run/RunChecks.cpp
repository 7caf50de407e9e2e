#include "run/RunChecks.h"

#include "checks/BallRuleCheck.h"
#include "checks/ForgedSenderCheck.h"
#include "checks/OutlineCheck.h"
#include "checks/ProbeCheck.h"
#include "checks/RelaySearchCheck.h"
#include "checks/SentMessagesCheck.h"
#include "checks/SettingsPageCheck.h"
#include "checks/SpotCheck.h"

namespace sim {

namespace {

template <typename C>
std::unique_ptr<Check> Make(SenderForgery*) {
    return std::make_unique<C>();
}

}  // namespace

const std::array<RunCheck, 8> kRunChecks{{
    {"forged senders", true, [](SenderForgery* forgery) -> std::unique_ptr<Check> {
         return std::make_unique<ForgedSenderCheck>(*forgery);
     }},
    {"probes", false, Make<ProbeCheck>},
    {"relay search", false, Make<RelaySearchCheck>},
    {"spots", false, Make<SpotCheck>},
    {"messages sent", false, Make<SentMessagesCheck>},
    {"settings page", false, Make<SettingsPageCheck>},
    {"ball rule", false, Make<BallRuleCheck>},
    {"outlines", false, Make<OutlineCheck>},
}};

}  // namespace sim
