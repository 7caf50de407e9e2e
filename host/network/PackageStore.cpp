#include "PackageStore.h"

#include <string>
#include <system_error>

#include "../Console.h"

namespace host {

namespace {

bool ParsePackageId(const std::string& text, int& id) {
    if (text.empty() || text.size() > 9) return false;
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return true;
}

}  // namespace

void AddPackageInstallCommand(Console& console, const PackageStore& store,
                              std::filesystem::path pluginsFolder) {
    Console* log = &console;
    console.AddCommand("qpm_install", [log, &store, pluginsFolder](const std::string& arguments) {
        int id = 0;
        if (!ParsePackageId(arguments, id)) {
            log->Log("qpm_install: \"" + arguments + "\" is not a package id");
            return;
        }
        const auto package = store.find(id);
        if (package == store.end()) {
            log->Log("qpm_install " + arguments + " failed: no such package");
            return;
        }
        const std::string name = package->second.stem().string();
        const std::filesystem::path target = pluginsFolder / (name + ".dll");
        // An installer replaces whatever stands at the target, a broken link included.
        std::error_code error;
        std::filesystem::create_directories(pluginsFolder, error);
        // Windows refuses to delete a read-only file: make it writable first.
        std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                     error);
        std::filesystem::remove(target, error);
        error.clear();
        std::filesystem::copy_file(package->second, target, error);
        if (error) {
            log->Log("qpm_install " + arguments + " failed: " + error.message());
            return;
        }
        log->Log("qpm_install " + arguments + ": installed " + name);
    });
}

}  // namespace host
