#include "PackageStore.h"

#include <cerrno>
#include <cstdio>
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

std::FILE* OpenFile(const std::filesystem::path& path, bool write) {
#if defined(_WIN32)
    return ::_wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

// Copies byte by byte through the C library, so that a failure carries the system's own reason
// (a file-size limit gives "File too large", not a generic input/output error).
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    std::FILE* in = OpenFile(from, false);
    if (in == nullptr) {
        error.assign(errno, std::generic_category());
        return;
    }
    std::FILE* out = OpenFile(to, true);
    if (out == nullptr) {
        error.assign(errno, std::generic_category());
        std::fclose(in);
        return;
    }
    char buffer[65536];
    size_t read = 0;
    while (!error && (read = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        if (std::fwrite(buffer, 1, read, out) != read) error.assign(errno, std::generic_category());
    if (!error && std::ferror(in)) error.assign(errno != 0 ? errno : EIO, std::generic_category());
    if (std::fclose(out) != 0 && !error) error.assign(errno, std::generic_category());
    std::fclose(in);
}

}  // namespace

void AddPackageInstallCommand(Console& console, const PackageStore& store, std::filesystem::path pluginsFolder,
                              CopyFailed copyFailed) {
    Console* log = &console;
    console.AddCommand("qpm_install", [log, &store, pluginsFolder, copyFailed](const std::string& arguments) {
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
        // Copied under a temporary name and renamed over the target only once complete, so that a
        // failed copy (a full disk, a file-size limit) leaves nothing a later "plugin load" could
        // load half-written.
        const std::filesystem::path partial = pluginsFolder / ("." + name + ".dll.partial");
        std::error_code error;
        std::filesystem::create_directories(pluginsFolder, error);
        std::filesystem::remove(partial, error);
        error.clear();
        CopyFile(package->second, partial, error);
        if (!error) {
            // An installer replaces whatever stands at the target, a broken link included; Windows
            // refuses to replace a read-only file, so it is made writable first.
            std::error_code ignored;
            std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                         ignored);
            std::filesystem::rename(partial, target, error);
        }
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            const std::string line = "qpm_install " + arguments + " failed: cannot copy " +
                                     package->second.filename().string() + " to " + target.string() + ": " +
                                     error.message();
            log->Log(line);
            if (copyFailed) copyFailed(line);
            return;
        }
        log->Log("qpm_install " + arguments + ": installed " + name);
    });
}

}  // namespace host
