// The preflight's system side on Linux: dlopen as the host opens a plugin, dlsym, and dlerror's
// words for what failed. The runs a search plays are forked copies: they need no telling.
#include <dlfcn.h>

#include "cli/LibraryPreflight.h"

namespace sim::preflight {

namespace {

std::string LastError(const char* call) {
    const char* words = dlerror();
    return std::string(call) + ": " + (words != nullptr ? words : "no reason given");
}

}  // namespace

void* OpenLibrary(const std::filesystem::path& file, std::string& reason) {
    dlerror();
    // As host/platform/PluginLibraryPosix.cpp opens it: every symbol bound now, none shared.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) reason = LastError("dlopen");
    return handle;
}

const void* FindSymbol(void* handle, const char* name, std::string& reason) {
    dlerror();
    const void* symbol = dlsym(handle, name);
    if (symbol == nullptr) reason = LastError("dlsym");
    return symbol;
}

void CloseLibrary(void* handle) { dlclose(handle); }

// A search's runs are played in copies of this process, which know what it passed.
void TellRuns(const std::string&) {}
std::string ToldByParent() { return {}; }

}  // namespace sim::preflight
