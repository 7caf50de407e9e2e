#pragma once
// One declaration of a plugin library's identity and entry points.
//
//   QUORVEL_PLUGIN(MyPlugin, Quorvel::Plugin::PluginInfo{}
//                                .TypeName("MyPlugin")
//                                .Title(kMyPluginTitle)
//                                .Version(MY_PLUGIN_VERSION))
//
// emits, at namespace scope of one source file of the library:
//   - `pluginInstance`, the module's one shared reference to the plugin object (empty until
//     getPlugin);
//   - `getPlugin`: creates the object once (not through make_shared: the count lives apart from
//     the object, and the deleter remembers the plugin's own type) and returns the reference's
//     address, the same on every call;
//   - `deleteMe`: empties the module's reference first, then releases the object;
//   - the registration record `exports`, filled from the named fields while compiling, with this
//     source file as its sourceFile.
// All three are exported under their plain names. The fields not named keep the defaults below.
// QUORVEL_PLUGIN_ENTRY_POINTS and QUORVEL_PLUGIN_RECORD emit the two halves on their own.
#include <cstdint>
#include <memory>

#include "../SdkExport.h"
#include "PluginExportRecord.h"
#include "QuorvelPlugin.h"

namespace Quorvel::Plugin {

// The named fields of a plugin's registration record.
struct PluginInfo {
private:
    // Declared before the setters that call it: clang evaluates a constexpr call only once the
    // callee's definition has been seen, and the record must be built while compiling.
    template <typename Field>
    constexpr PluginInfo With(Field PluginInfo::*field, Field value) const {
        PluginInfo copy = *this;
        copy.*field = value;
        return copy;
    }

public:
    std::int32_t interfaceRevision = kPluginInterfaceRevision;
    const char* typeName = nullptr;     // the plugin's class name
    const char* title = nullptr;        // the display name
    const char* versionText = nullptr;  // "MAJOR.MINOR.PATCH.TWEAK"
    std::int32_t kindNumber = 1;

    constexpr PluginInfo Revision(std::int32_t value) const { return With(&PluginInfo::interfaceRevision, value); }
    constexpr PluginInfo TypeName(const char* value) const { return With(&PluginInfo::typeName, value); }
    constexpr PluginInfo Title(const char* value) const { return With(&PluginInfo::title, value); }
    constexpr PluginInfo Version(const char* value) const { return With(&PluginInfo::versionText, value); }
    constexpr PluginInfo Kind(std::int32_t value) const { return With(&PluginInfo::kindNumber, value); }
};

// The record for `info`, pointing to the two entry points. Padding is zero.
constexpr PluginExportRecord MakeExportRecord(const PluginInfo& info, const char* sourceFile,
                                              PluginExportRecord::CreateFn create,
                                              PluginExportRecord::DestroyFn destroy) {
    return PluginExportRecord{info.interfaceRevision, 0, sourceFile, info.typeName, info.title,
                              info.versionText,       info.kindNumber, 0, create, destroy};
}

}  // namespace Quorvel::Plugin

QUORVEL_PLUGIN_EXPORT std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin();
QUORVEL_PLUGIN_EXPORT void deleteMe();
QUORVEL_PLUGIN_EXPORT const PluginExportRecord exports;

// clang can also check the exported object itself (what C++20 spells `constinit`).
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::require_constant_initialization)
#define QUORVEL_CONSTANT_INIT [[clang::require_constant_initialization]]
#endif
#endif
#ifndef QUORVEL_CONSTANT_INIT
#define QUORVEL_CONSTANT_INIT
#endif

#define QUORVEL_PLUGIN_ENTRY_POINTS(PluginClass)                                              \
    namespace {                                                                                \
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> pluginInstance;                            \
    }                                                                                          \
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin() {                             \
        if (!pluginInstance) {                                                                 \
            pluginInstance = std::shared_ptr<PluginClass>(new PluginClass());                  \
        }                                                                                      \
        return &pluginInstance;                                                                \
    }                                                                                          \
    void deleteMe() {                                                                          \
        if (!pluginInstance) return;                                                           \
        std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> released = std::move(pluginInstance);  \
        pluginInstance.reset();                                                                \
        released.reset();                                                                      \
    }

// The record is built while compiling and lies in read-only data: no code runs to fill it when the
// library is loaded, and nothing can write it afterwards. `constexpr` on the intermediate makes any
// initializer that is not a constant expression a compile error under every compiler; `exports`,
// a copy of a constant, is then constant-initialized too.
#define QUORVEL_PLUGIN_RECORD(info)                                                              \
    namespace {                                                                                  \
    constexpr PluginExportRecord pluginRecord =                                                  \
        Quorvel::Plugin::MakeExportRecord((info), __FILE__, &getPlugin, &deleteMe);              \
    }                                                                                            \
    QUORVEL_CONSTANT_INIT const PluginExportRecord exports = pluginRecord

#define QUORVEL_PLUGIN(PluginClass, info)   \
    QUORVEL_PLUGIN_ENTRY_POINTS(PluginClass) \
    QUORVEL_PLUGIN_RECORD(info)
