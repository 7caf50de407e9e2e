// The library's entry points: the registration record the host reads, and the two functions it
// points to.
#include "PluginEntry.h"

#include "Flitpost.h"
#include "ModuleState.h"

// Declared before moduleCvars: when the library is unloaded, moduleCvars is released first.
QUORVEL_PLUGIN(Flitpost, Quorvel::Plugin::PluginInfo{}
                             .TypeName("Flitpost")
                             .Title(kPluginTitle)
                             .Version(FLITPOST_VERSION));

namespace plugin_state {
std::shared_ptr<CVarManagerWrapper> moduleCvars;
}
