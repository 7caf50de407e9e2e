// Opening a plugin library and checking its registration record, the same on every platform.
#include "PluginLibrary.h"

#include <stdexcept>

namespace host {

// Opens the file first and then checks the record, throwing with the first problem found. The
// checks run in dependency order: the record must exist before its revision is read, and the
// revision must match before the pointers are examined.
PluginLibrary::PluginLibrary(const std::filesystem::path& file) : file_(file) {
    std::string error;
    handle_ = platform::OpenLibrary(file, error);
    if (handle_ == nullptr) throw std::runtime_error("cannot open library: " + error);
    // The symbol's address is the record itself, inside the module, so record_ is usable only
    // while handle_ stays open.
    record_ = static_cast<const PluginExportRecord*>(platform::FindSymbol(handle_, "exports"));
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
    // A constructor that throws never reaches the destructor, so the module has to be closed here
    // or it would stay loaded.
    if (!problem.empty()) {
        platform::CloseLibrary(handle_);
        handle_ = nullptr;
        throw std::runtime_error(problem);
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) platform::CloseLibrary(handle_);
}

void* PluginLibrary::Symbol(const char* name) const { return platform::FindSymbol(handle_, name); }

}  // namespace host
