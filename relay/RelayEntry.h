#pragma once
// The relay library's exported entry points (the registration record `exports`, `getPlugin`,
// `deleteMe`), declared once for every plugin library.
#include "quorvel/plugin/PluginDeclaration.h"
