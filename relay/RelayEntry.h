#pragma once
// The relay library's exported entry points, under their plain names.
#include <memory>

#include "quorvel/plugin/PluginExportRecord.h"
#include "quorvel/plugin/QuorvelPlugin.h"

#define NETCODE_RELAY_EXPORT extern "C" __attribute__((visibility("default")))

NETCODE_RELAY_EXPORT const PluginExportRecord exports;
NETCODE_RELAY_EXPORT std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin();
NETCODE_RELAY_EXPORT void deleteMe();
