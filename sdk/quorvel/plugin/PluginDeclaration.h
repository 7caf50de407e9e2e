#pragma once
// One declaration of a plugin library's identity and entry points.
//
//   QUORVEL_PLUGIN(MyPlugin, Quorvel::Plugin::PluginInfo{}
//                                .TypeName("MyPlugin")
//                                .Title(kMyPluginTitle)
//                                .Version(MY_PLUGIN_VERSION))
//
// emits, at namespace scope of one source file of the library:
//   - the module's one shared reference to the plugin object (empty until getPlugin);
//   - `getPlugin`: creates the object once (not through make_shared: the count lives apart from
//     the object, and the deleter remembers the plugin's own type) and returns the reference's
//     address, the same on every call;
//   - `deleteMe`: empties the module's reference first, then releases the object;
//   - the registration record `exports`, filled from the named fields, with this source file as
//     its sourceFile.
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

private:
    template <typename Field>
    constexpr PluginInfo With(Field PluginInfo::*field, Field value) const {
        PluginInfo copy = *this;
        copy.*field = value;
        return copy;
    }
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

#define QUORVEL_PLUGIN_ENTRY_POINTS(PluginClass)                                              \
    namespace {                                                                                \
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> quorvelPluginInstance;                     \
    }                                                                                          \
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin() {                             \
        if (!quorvelPluginInstance) {                                                          \
            quorvelPluginInstance = std::shared_ptr<PluginClass>(new PluginClass());           \
        }                                                                                      \
        return &quorvelPluginInstance;                                                         \
    }                                                                                          \
    void deleteMe() {                                                                          \
        if (!quorvelPluginInstance) return;                                                    \
        std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> released = std::move(quorvelPluginInstance); \
        quorvelPluginInstance.reset();                                                         \
        released.reset();                                                                      \
    }

#define QUORVEL_PLUGIN_RECORD(info) \
    const PluginExportRecord exports = Quorvel::Plugin::MakeExportRecord((info), __FILE__, &getPlugin, &deleteMe)

#define QUORVEL_PLUGIN(PluginClass, info)   \
    QUORVEL_PLUGIN_ENTRY_POINTS(PluginClass) \
    QUORVEL_PLUGIN_RECORD(info)
