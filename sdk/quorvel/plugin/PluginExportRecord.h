#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quorvel::Plugin {
class QuorvelPlugin;
}

// The record a plugin library exports as `exports`. The host reads it field by field, so its layout
// is fixed: 64 bytes, pointers 8 bytes wide, little-endian.
struct PluginExportRecord {
    using CreateFn = std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* (*)();
    using DestroyFn = void (*)();

    std::int32_t interfaceRevision;  //  0
    std::uint32_t padding0;          //  4
    const char* sourceFile;          //  8
    const char* typeName;            // 16 class name
    const char* title;               // 24 display name
    const char* versionText;         // 32
    std::int32_t kindNumber;         // 40
    std::uint32_t padding1;          // 44
    CreateFn createFn;               // 48
    DestroyFn destroyFn;             // 56
};

// The interface revision this host speaks.
inline constexpr std::int32_t kPluginInterfaceRevision = 95;

static_assert(sizeof(void*) == 8, "the record is laid out for 64-bit pointers");
static_assert(offsetof(PluginExportRecord, interfaceRevision) == 0);
static_assert(offsetof(PluginExportRecord, sourceFile) == 8);
static_assert(offsetof(PluginExportRecord, typeName) == 16);
static_assert(offsetof(PluginExportRecord, title) == 24);
static_assert(offsetof(PluginExportRecord, versionText) == 32);
static_assert(offsetof(PluginExportRecord, kindNumber) == 40);
static_assert(offsetof(PluginExportRecord, createFn) == 48);
static_assert(offsetof(PluginExportRecord, destroyFn) == 56);
static_assert(sizeof(PluginExportRecord) == 64);
