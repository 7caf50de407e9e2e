#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "quorvel/plugin/PluginExportRecord.h"
#include "quorvel/plugin/QuorvelPlugin.h"

namespace host {

// One opened plugin library file, closed when this goes away. Opening checks the registration
// record; a library that fails the check is closed again at once. The same checks hold on every
// platform; only opening, looking up and closing are the system's (PluginLibraryPosix.cpp with
// dlopen, PluginLibraryWin32.cpp with LoadLibraryW).
class PluginLibrary {
public:
    // Throws std::runtime_error with a readable reason when the file cannot be used as a plugin.
    explicit PluginLibrary(const std::filesystem::path& file);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const PluginExportRecord& record() const { return *record_; }
    const std::filesystem::path& file() const { return file_; }
    // The module's shared reference to its one plugin object, through the record's createFn.
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* Create() const { return record_->createFn(); }
    void Destroy() const { record_->destroyFn(); }
    // A symbol of the library, or nullptr.
    void* Symbol(const char* name) const;
    // The system's handle of the opened module (dlopen's handle, or the HMODULE).
    void* SystemHandle() const { return handle_; }
    // How the system opens plugin libraries here: "dlopen" or "LoadLibraryW".
    static const char* SystemLoader();

private:
    std::filesystem::path file_;
    void* handle_ = nullptr;
    const PluginExportRecord* record_ = nullptr;
};

namespace platform {
// The system's side of PluginLibrary. OpenLibrary returns nullptr and sets `error` on failure.
void* OpenLibrary(const std::filesystem::path& file, std::string& error);
void* FindSymbol(void* handle, const char* name);
void CloseLibrary(void* handle);
}  // namespace platform

}  // namespace host
