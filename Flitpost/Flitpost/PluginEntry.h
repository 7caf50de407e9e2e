#pragma once
// The library's exported entry points, under their plain names.
#include <memory>

#include "quorvel/plugin/PluginExportRecord.h"
#include "quorvel/plugin/QuorvelPlugin.h"

#define FLITPOST_EXPORT extern "C" __attribute__((visibility("default")))

FLITPOST_EXPORT const PluginExportRecord exports;
FLITPOST_EXPORT std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin();
FLITPOST_EXPORT void deleteMe();
