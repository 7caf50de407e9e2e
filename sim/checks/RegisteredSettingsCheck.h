#pragma once
// What each game's plugin asked its host to register, against its design (kRegisteredSettings):
// the seven settings variables in order, each with its default text, description, bounds and the
// searchable and saved flags on, and nothing else. Read from the host's record of the calls it was
// asked (CVarRegistry::Registrations), never from the plugin: a player who leaves a setting alone
// plays on what was registered. Judged once for every load of the plugin, at the first countdown
// after it and at the run's end, and the tick after a player had its object created again: in a
// library kept loaded, the numeric defaults are the texts of what the module's variables hold.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checks/Check.h"

namespace host {
struct CVarRegistration;
}

namespace sim {

// Every way `registrations` (one load's, in order) departs from the design, one sentence each.
// `held`: the default text each numeric variable's module variable gives, by name, for a load into a
// library an earlier object ran in; empty for a library loaded afresh.
std::vector<std::string> JudgeRegistrations(const std::vector<host::CVarRegistration>& registrations,
                                            const std::map<std::string, std::string>& held = {});

class RegisteredSettingsCheck : public Check {
public:
    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
    void OnFinish(SimulatedMatch& match) override;

private:
    void JudgeNewLoads(SimulatedMatch& match);
    std::set<std::pair<int, std::uint64_t>> judged_;  // (game, the plugin's owner id)
};

}  // namespace sim
