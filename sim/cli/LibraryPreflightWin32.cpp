// The preflight's system side on Windows: LoadLibraryW with the full path as the host opens a
// plugin, GetProcAddress, and the system's message for the error either left (FormatMessageW, in
// UTF-8, with the file's name where the message has a place for it); the runs a search starts are
// told what passed through the environment they inherit.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <system_error>

#include "cli/LibraryPreflight.h"

namespace sim::preflight {

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                              nullptr);
    return utf8;
}

// "Bad EXE format for Z:\etc\passwd. (error 193)": the message's %1, where it has one, is the file.
std::string SystemMessage(DWORD code, const std::wstring& file) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) ::LocalFree(text);
    for (size_t at = message.find(L"%1"); at != std::wstring::npos; at = message.find(L"%1", at + file.size()))
        message.replace(at, 2, file);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) message = L"no message for it";
    return Utf8(message) + " (error " + std::to_string(code) + ")";
}

}  // namespace

void* OpenLibrary(const std::filesystem::path& file, std::string& reason) {
    // As host/platform/PluginLibraryWin32.cpp opens it: by full path, with no message box.
    std::error_code ignored;
    const std::wstring full = std::filesystem::absolute(file, ignored).lexically_normal().wstring();
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryW(full.c_str());
    const DWORD code = ::GetLastError();
    ::SetErrorMode(previousMode);
    if (module == nullptr) reason = "LoadLibraryW: " + Utf8(full) + ": " + SystemMessage(code, full);
    return reinterpret_cast<void*>(module);
}

const void* FindSymbol(void* handle, const char* name, std::string& reason) {
    ::SetLastError(ERROR_SUCCESS);
    const FARPROC address = ::GetProcAddress(static_cast<HMODULE>(handle), name);
    if (address == nullptr) reason = std::string("GetProcAddress ") + name + ": " + SystemMessage(::GetLastError(), {});
    // A data export (the registration record) comes back as a FARPROC like a function.
    const void* symbol = nullptr;
    static_assert(sizeof(symbol) == sizeof(address));
    std::memcpy(&symbol, &address, sizeof(symbol));
    return symbol;
}

void CloseLibrary(void* handle) { ::FreeLibrary(static_cast<HMODULE>(handle)); }

// A search's runs are processes of their own, started with this one's environment.
constexpr wchar_t kToldVariable[] = L"FLITPOST_SIM_LIBRARIES_PASSED";

void TellRuns(const std::string& passed) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, passed.data(), static_cast<int>(passed.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, passed.data(), static_cast<int>(passed.size()), wide.data(), length);
    ::SetEnvironmentVariableW(kToldVariable, wide.c_str());
}

std::string ToldByParent() {
    const DWORD length = ::GetEnvironmentVariableW(kToldVariable, nullptr, 0);
    if (length == 0) return {};
    std::wstring wide(length, L'\0');
    const DWORD written = ::GetEnvironmentVariableW(kToldVariable, wide.data(), length);
    wide.resize(written < length ? written : 0);
    return Utf8(wide);
}

}  // namespace sim::preflight
