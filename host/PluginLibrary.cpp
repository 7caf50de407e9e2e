/*
 * Opens a plugin's shared library, checks its registration record and closes the library again on
 * destruction, so record and symbol pointers are valid only while the library stays open.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace host {

PluginLibrary::PluginLibrary(const std::filesystem::path& file) : file_(file) {
    // RTLD_LOCAL: each game opens its own copy of a plugin file, and the copies must not share
    // module state through the global symbol scope.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* error = dlerror();
        throw std::runtime_error(std::string("cannot open library: ") + (error ? error : "unknown"));
    }
    record_ = static_cast<const PluginExportRecord*>(dlsym(handle_, "exports"));
    // The revision is compared before the other fields are looked at, and the text is built while
    // the library is still open, since the record lies inside it.
    std::string problem;
    if (record_ == nullptr) {
        problem = "the library has no \"exports\" registration record";
    } else if (record_->interfaceRevision != kPluginInterfaceRevision) {
        problem = "interface revision " + std::to_string(record_->interfaceRevision) +
                  " is not the host's " + std::to_string(kPluginInterfaceRevision);
    } else if (record_->createFn == nullptr || record_->destroyFn == nullptr ||
               record_->typeName == nullptr) {
        problem = "the registration record is incomplete";
    }
    if (!problem.empty()) {
        // A constructor that throws gets no destructor call, so the library is closed by hand.
        dlclose(handle_);
        handle_ = nullptr;
        throw std::runtime_error(problem);
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* PluginLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace host
