#pragma once
// Every module variable of the plugin read or set at once, for tests and benchmarks that link the
// plugin's objects in and start from a known state. Only they use it, so it lives here, in a library
// of its own (flitpost_testing), and not in the library players load: the plugin starts at
// plugin_state::kInitialValues without a call.
#include "Flitpost/ModuleState.h"

namespace plugin_state {

Values CurrentValues();
// Puts every module variable to `values`.
void SetValues(const Values& values);

}  // namespace plugin_state
