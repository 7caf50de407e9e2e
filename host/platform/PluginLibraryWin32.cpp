// Plugin libraries on Windows: LoadLibraryW with the full path, GetProcAddress, FreeLibrary.
// The loader keeps modules by path, so each game's copy in its own folder is a module of its own,
// with module state of its own.
#include <windows.h>

#include <cstring>

#include "PluginLibrary.h"

namespace host {

const char* PluginLibrary::SystemLoader() { return "LoadLibraryW"; }

namespace platform {

namespace {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message + " (error " + std::to_string(code) + ")";
}

}  // namespace

void* OpenLibrary(const std::filesystem::path& file, std::string& error) {
    // A relative name would be searched for along the DLL search path: always hand the full path.
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(file, ignored).lexically_normal();
    // No message box for a file that is not a DLL or misses a dependency: the caller reports it.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(full.wstring().c_str());
    const DWORD code = GetLastError();
    SetErrorMode(previousMode);
    if (module == nullptr) error = full.string() + ": " + SystemMessage(code);
    return reinterpret_cast<void*>(module);
}

void* FindSymbol(void* handle, const char* name) {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle), name);
    // A data export (the registration record) comes back as a FARPROC like a function.
    void* symbol = nullptr;
    static_assert(sizeof(symbol) == sizeof(address));
    std::memcpy(&symbol, &address, sizeof(symbol));
    return symbol;
}

void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace platform
}  // namespace host
