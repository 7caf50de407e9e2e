#pragma once
// The host's local package store: plugins it can install by package id with no network, as
// "qpm_install ID" asks. Installing copies the package's library into the host folder's plugins
// folder as NAME.dll, NAME being the library file's name without its extension; it never loads it.
// The copy is made under a temporary name and renamed into place, so a failed install leaves the
// target as it was and says why on the console.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace host {

class Console;

// Package id -> plugin library file.
using PackageStore = std::map<int, std::filesystem::path>;

// Told the console line of an install whose copy failed (a full disk, a file-size limit, a package
// file that cannot be read): the host's owner may not want to play on without the plugin.
using CopyFailed = std::function<void(const std::string& line)>;

// Adds the console command "qpm_install ID". `store` must outlive the console.
void AddPackageInstallCommand(Console& console, const PackageStore& store, std::filesystem::path pluginsFolder,
                              CopyFailed copyFailed);

}  // namespace host
