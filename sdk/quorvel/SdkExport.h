#pragma once
// How symbols cross between the host's SDK library (pluginsdk) and the plugins.
//
// QUORVEL_SDK_API: the SDK's classes. On Linux they are visible to every plugin that links the
// library. On Windows pluginsdk.dll exports all of its own symbols when it is linked, and the
// MinGW linker imports them by name, so the declarations need no mark there.
//
// QUORVEL_PLUGIN_EXPORT: a plugin library's entry points, under their plain C names.
#if defined(_WIN32)
#define QUORVEL_SDK_API
#define QUORVEL_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define QUORVEL_SDK_API __attribute__((visibility("default")))
#define QUORVEL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
