/*
 * Copies a preset over the rates and longest delay already held, while sender forging that is
 * already on stays on.
 */
#include "options/SimOptions.h"

namespace sim {

void UseFaultProfile(const RelayFaultProfile& profile, SimOptions& options) {
    options.faultProfile = profile.name;
    for (size_t i = 0; i < kRelayFaultKinds.size(); ++i) options.faults.*kRelayFaultKinds[i].rate = profile.rates[i];
    options.faults.maxDelayTicks = profile.maxDelayTicks;
    options.forgeSenders = options.forgeSenders || profile.forgeSenders;
}

}  // namespace sim
