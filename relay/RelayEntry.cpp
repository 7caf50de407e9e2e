// The relay library's registration record and the two functions it points to.
#include "RelayEntry.h"

#include "NetcodeRelay.h"

QUORVEL_PLUGIN(NetcodeRelay, Quorvel::Plugin::PluginInfo{}
                                 .TypeName("NetcodePlugin")
                                 .Title("Netcode Plugin")
                                 .Version("1.0.0.0"));
