#pragma once
// Symbols of the host's SDK library (pluginsdk) are visible to every plugin that links it.
#define QUORVEL_SDK_API __attribute__((visibility("default")))
