// Runs of flitpost-sim in processes of their own on Windows: CreateProcessW with the command line
// quoted by the rules the C runtime splits it by, the child's output into its own file through the
// one handle it is given to inherit, waited for in groups of at most 64 (what one
// WaitForMultipleObjects takes) a short while at a time, so that a stop request is seen at once.
// A run the system failed to start is started once more: CreateProcessW failed, or the child ended
// before it could write a word (Wine, with its address space crowded, can fail to lay out a new
// process's first thread block, "virtual_alloc_first_teb", and end it at once).
#include "explore/ChildProcess.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace sim {

namespace {

// A child this process started and has not yet seen end, as it was started, so that it can be
// started again under the same id.
struct Child {
    HANDLE process = nullptr;
    std::filesystem::path program;
    std::wstring commandLine;
    std::filesystem::path output;
    bool restarted = false;
    bool stopping = false;
};

// The children by the id StartChild gave out (the first process's id). The POSIX side keeps no such
// table: the system's own list of children serves there.
struct Children {
    std::map<int, Child> running;
    int restarts = 0;
};
Children& State() {
    static Children children;
    return children;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                          nullptr);
    return utf8;
}

// The system's words for an error number, without the line end it closes them with.
std::string SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) ::LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.'))
        reason.pop_back();
    if (reason.empty()) return "system error " + std::to_string(error);
    return Utf8(reason);
}

[[noreturn]] void Fail(const std::string& what, DWORD error) {
    throw ChildFailed(what + ": " + SystemReason(error));
}

// Starts the child's process, its output into a new file; the process handle, or nothing with the
// system's error in `error`.
HANDLE Launch(Child& child, DWORD& error) {
    // The output file is the only handle the child inherits: listed explicitly, so that no other
    // inheritable handle of this process (another child's output) leaks into it.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE log = INVALID_HANDLE_VALUE;
    // Started again, the child's first process may still hold its output open a moment after it
    // ended (Wine closes a dead process's handles after it wakes its waiters): wait for it, briefly.
    for (int attempt = 0; attempt < 50; ++attempt) {
        log = ::CreateFileW(child.output.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION) break;
        ::Sleep(50);
    }
    if (log == INVALID_HANDLE_VALUE) Fail("cannot write " + child.output.string(), ::GetLastError());

    SIZE_T listSize = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<unsigned char> listMemory(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
        error = ::GetLastError();
        ::CloseHandle(log);
        return nullptr;
    }
    HANDLE inherited[] = {log};
    const bool listed = ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                    sizeof inherited, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = log;
    startup.StartupInfo.hStdError = log;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = child.commandLine;  // CreateProcessW may write into it
    const bool started =
        listed && ::CreateProcessW(child.program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                                   &startup.StartupInfo, &process);
    error = ::GetLastError();
    ::DeleteProcThreadAttributeList(list);
    ::CloseHandle(log);
    if (!started) return nullptr;
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

// Whether a child that ended never ran: flitpost-sim writes at least its totals or its error before
// it exits, so an empty output means the system ended it before the program began, whatever status
// the system gave it. A crash of the program itself (an NTSTATUS of error severity) is its own,
// unless Wine's own start-up words are in the output.
bool NeverRan(const Child& child, DWORD code) {
    std::ifstream in(child.output, std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (output.find("virtual_alloc_first_teb") != std::string::npos) return true;
    return output.empty() && (code & 0xC0000000u) != 0xC0000000u;
}

}  // namespace

int StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& output) {
    std::string line = QuotedWindowsArgument(Utf8(program.wstring()));
    for (const std::string& argument : arguments) line += " " + QuotedWindowsArgument(argument);
    Child child{nullptr, program, Wide(line), output, false, false};

    DWORD error = 0;
    child.process = Launch(child, error);
    if (child.process == nullptr) {
        // Once more, after the moment the system needed: a second refusal is the answer.
        ::Sleep(100);
        child.process = Launch(child, error);
        if (child.process == nullptr) Fail("cannot start " + program.string(), error);
        child.restarted = true;
        ++State().restarts;
    }
    const int id = static_cast<int>(::GetProcessId(child.process));
    State().running[id] = std::move(child);
    return id;
}

std::optional<ChildEnd> WaitForAnyChild() {
    std::map<int, Child>& running = State().running;
    if (running.empty()) throw ChildFailed("cannot wait for a run: none is running");
    std::vector<std::pair<int, HANDLE>> children;
    for (const auto& [id, child] : running) children.emplace_back(id, child.process);
    // A short wait per group: the caller looks for a stop request between waits, which a console's
    // Ctrl+C delivers on a thread of its own and which would not end the wait.
    const size_t groups = (children.size() + MAXIMUM_WAIT_OBJECTS - 1) / MAXIMUM_WAIT_OBJECTS;
    const DWORD wait = groups == 1 ? 100 : 20;
    for (size_t first = 0; first < children.size(); first += MAXIMUM_WAIT_OBJECTS) {
        const size_t count = std::min<size_t>(MAXIMUM_WAIT_OBJECTS, children.size() - first);
        std::vector<HANDLE> handles;
        for (size_t i = first; i < first + count; ++i) handles.push_back(children[i].second);
        const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(count), handles.data(), FALSE, wait);
        if (result == WAIT_TIMEOUT) continue;
        if (result == WAIT_FAILED) Fail("cannot wait for a run", ::GetLastError());
        const int id = children[first + (result - WAIT_OBJECT_0)].first;
        Child& child = running.at(id);
        DWORD code = 0;
        const bool known = ::GetExitCodeProcess(child.process, &code);
        ::CloseHandle(child.process);
        child.process = nullptr;
        ChildEnd end;
        end.id = id;
        if (!child.stopping && NeverRan(child, known ? code : 0)) {
            if (!child.restarted) {
                DWORD error = 0;
                child.restarted = true;
                child.process = Launch(child, error);
                if (child.process != nullptr) {
                    ++State().restarts;
                    return std::nullopt;  // the caller asks again
                }
            }
            end.notStarted = true;
        } else if (!known) {
            end.exitCode = -1;
        } else if ((code & 0xC0000000u) == 0xC0000000u) {
            // An NTSTATUS of error severity: the process crashed (0xC0000005, an access violation)
            // or was ended by the system, not an exit status of the program's own.
            end.crashStatus = code;
        } else {
            end.exitCode = static_cast<int>(code);
        }
        running.erase(id);
        return end;
    }
    return std::nullopt;
}

void StopChild(int id) {
    const auto child = State().running.find(id);
    // Windows has no SIGTERM for another process: the child is ended outright, and the caller removes
    // the work folders it leaves.
    if (child == State().running.end()) return;
    child->second.stopping = true;
    ::TerminateProcess(child->second.process, 128 + 15);
}

int ChildRestarts() { return State().restarts; }

std::filesystem::path ThisProgram(const char* argv0) {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::filesystem::absolute(argv0);
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace sim
