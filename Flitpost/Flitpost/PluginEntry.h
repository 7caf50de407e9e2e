#pragma once
// The library's exported entry points (the registration record `exports`, `getPlugin`,
// `deleteMe`), declared once for every plugin library, and the plugin's identity.
#include "FlitpostVersion.h"
#include "quorvel/plugin/PluginDeclaration.h"

// The display name: the registration record's title and the settings page's.
inline constexpr char kPluginTitle[] = "Flit Post";
