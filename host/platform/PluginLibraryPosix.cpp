// Plugin libraries on Linux: dlopen, dlsym, dlclose.
#include <dlfcn.h>

#include "PluginLibrary.h"

namespace host {

const char* PluginLibrary::SystemLoader() { return "dlopen"; }

namespace platform {

void* OpenLibrary(const std::filesystem::path& file, std::string& error) {
    // RTLD_LOCAL: each game opens its own copy of a plugin file, and the copies must not share
    // module state through the global symbol scope.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason ? reason : "unknown";
    }
    return handle;
}

void* FindSymbol(void* handle, const char* name) { return dlsym(handle, name); }

void CloseLibrary(void* handle) { dlclose(handle); }

}  // namespace platform
}  // namespace host
