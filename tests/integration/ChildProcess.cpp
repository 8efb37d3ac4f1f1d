/*
 * Runs a program as a child process with its standard output and error written to a file and its
 * input taken from the null device, waits for it with an optional timeout, stops or kills it, and
 * reads the captured output back. The Windows and POSIX branches implement the same ChildProcess
 * methods, one holding a process handle and the other a pid from fork. Wait after an exit, and
 * Kill, set that back to empty, so a further Wait, Stop or Kill returns at once. Start begins with
 * Kill, so one object runs at most one child at a time, and the destructor kills any child still
 * running. RunProgram chains the steps: it picks a fresh temporary file, starts, waits, stops on
 * timeout, then reads and deletes the file.
 */
#include "integration/ChildProcess.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace TestSupport
{
// Builds one command line under the usual Windows quoting rules. An argument is quoted only when
// it is empty or holds whitespace or a quote. For example, a\"b becomes "a\\\"b", with the single
// backslash doubled and a third escaping the quote.
std::string QuoteCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
    {
        if (!line.empty())
            line += ' ';
        // An empty argument falls through to the quoting branch, so it is written as "" and still
        // counts as one argument.
        if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        {
            line += argument;
            continue;
        }
        // Backslashes are literal except before a quote: there they are doubled,
        // and one more escapes the quote itself (also the closing one we add).
        line += '"';
        size_t backslashes = 0;
        for (char c : argument)
        {
            if (c == '\\')
            {
                ++backslashes;
                continue;
            }
            if (c == '"')
                line.append(backslashes * 2 + 1, '\\');
            else
                line.append(backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

#ifdef _WIN32
namespace
{
// The first call only measures the length in UTF-16 units and the second fills a string of exactly
// that size.
std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

// Turns forward slashes into backslashes after widening, so callers can pass paths written with
// '/'.
std::wstring NativePath(const std::string& path)
{
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

// Same two-pass sizing as Widen, in the other direction.
std::string Narrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// Each call gives a new name made from the process id and a per-process counter, so runs in one
// process do not share an output file.
std::string TempOutputPath()
{
    static int counter = 0;
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    return Narrow(folder) + "vantor-output-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++counter);
}

void RemoveFile(const std::string& path)
{
    DeleteFileW(NativePath(path).c_str());
}

// Example: the entry "Path=C:\x" matches the name "PATH": the entry is longer than the name, has
// '=' right after it, and the prefix compares equal ignoring case.
bool SameName(const std::wstring& entry, const std::wstring& name)
{
    // Windows compares variable names without case.
    return entry.size() > name.size() && entry[name.size()] == L'=' &&
           CompareStringOrdinal(entry.c_str(), static_cast<int>(name.size()), name.c_str(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the given variables set: "NAME=VALUE\0...\0".
std::wstring EnvironmentBlock(const tEnvironment& environment)
{
    // The strings are copied out before the system block is freed.
    std::vector<std::wstring> entries;
    if (wchar_t* strings = GetEnvironmentStringsW())
    {
        // The block is a run of NUL-terminated strings ended by an empty one, so the loop stops at
        // that extra NUL.
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : environment)
    {
        const std::wstring wideName = Widen(name);
        // Removing every existing entry for the name before appending means the given value wins
        // and appears only once.
        std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, wideName); });
        entries.push_back(wideName + L"=" + Widen(value));
    }
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    // The extra NUL ends the block, as a Unicode environment block for CreateProcessW requires.
    block += L'\0';
    return block;
}
} // namespace

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& command, const tEnvironment& environment,
                         const std::string& outputPath)
{
    Kill();
    if (command.empty())
    {
        error = "no program";
        return false;
    }
    // Inheritable handles reach the child because CreateProcessW is called with handle inheritance
    // on.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // CREATE_ALWAYS empties an existing file; the share flags let the file be read or deleted
    // while the child still writes it.
    HANDLE output = CreateFileW(NativePath(outputPath).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
    {
        error = "cannot create " + outputPath + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // Input comes from NUL so the child never waits for console input.
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring line = Widen(QuoteCommandLine(command));
    std::wstring block = EnvironmentBlock(environment);
    PROCESS_INFORMATION info{};
    // The program is passed as the application name, so command[0] must be a path; it is not
    // searched for.
    const BOOL started =
        CreateProcessW(NativePath(command[0]).c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &startup, &info);
    // The error code is read at once, before CloseHandle can overwrite it.
    const DWORD failure = GetLastError();
    // The parent's copies are closed whether or not the start worked; the child keeps its own
    // inherited handles.
    CloseHandle(output);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (!started)
    {
        error = "cannot start " + command[0] + " (error " + std::to_string(failure) + ")";
        return false;
    }
    CloseHandle(info.hThread);
    process = info.hProcess;
    return true;
}

bool ChildProcess::Wait(int timeoutMs, int* exitCode)
{
    if (!process)
        return true;
    // A negative timeout waits forever. On timeout or failure the handle is kept, so a later Wait
    // or Kill can still reach the process.
    if (WaitForSingleObject(process, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs)) !=
        WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    if (exitCode)
        *exitCode = static_cast<int>(code);
    // After the exit code is read the handle is closed and cleared, so a second Wait returns true
    // without setting exitCode.
    CloseHandle(process);
    process = nullptr;
    return true;
}

void ChildProcess::Stop()
{
    // Windows has no gentle stop here, so Stop is the same as Kill.
    Kill();
}

void ChildProcess::Kill()
{
    if (!process)
        return;
    TerminateProcess(process, 1);
    // Waiting after TerminateProcess means the process has ended before its handle is closed.
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    process = nullptr;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    HANDLE file = CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    // A missing file gives an empty string; reading stops at the first failed or empty read.
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}
#else
namespace
{
std::string TempOutputPath()
{
    static int counter = 0;
    // TMPDIR is used only when it is set and not empty.
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/vantor-output-" + std::to_string(getpid()) +
           "-" + std::to_string(++counter);
}

void RemoveFile(const std::string& path)
{
    unlink(path.c_str());
}
} // namespace

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& command, const tEnvironment& environment,
                         const std::string& outputPath)
{
    Kill();
    if (command.empty())
    {
        error = "no program";
        return false;
    }
    // O_CLOEXEC keeps these descriptors out of the exec'd program except through the dup2 copies
    // on 0, 1 and 2, which do not carry the flag.
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || input < 0)
    {
        error = "cannot create " + outputPath + ": " + std::strerror(errno);
        if (output >= 0)
            close(output);
        if (input >= 0)
            close(input);
        return false;
    }
    // Everything the child needs is prepared here: after fork only async-signal-safe calls.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    for (const auto& [name, value] : environment)
    {
        // A prefix test on "NAME=", case-sensitive, unlike the Windows branch.
        std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
        entries.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // A copy so that data() yields writable char pointers without touching the caller's vector.
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid = fork();
    if (pid == 0)
    {
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        // execve does not search PATH, so argv[0] must be a path; if it fails, the child exits
        // with 127, which Wait reports as exit code 127.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // errno is saved before close can change it.
    const int failure = errno;
    close(output);
    close(input);
    if (pid < 0)
    {
        error = std::string("cannot fork: ") + std::strerror(failure);
        return false;
    }
    return true;
}

bool ChildProcess::Wait(int timeoutMs, int* exitCode)
{
    if (pid <= 0)
        return true;
    // The deadline is checked only for a timeout of zero or more; a negative one loops until the
    // child ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // EINTR retries. Any other error ends the wait as finished, and a child that did not exit
        // normally, for example one killed by a signal, reports -1.
        if (done == pid || (done < 0 && errno != EINTR))
        {
            if (exitCode)
                *exitCode = done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid = -1;
            return true;
        }
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        // The child is polled every 10 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::Stop()
{
    if (pid <= 0)
        return;
    // SIGINT first, with up to ten seconds to exit before SIGKILL.
    kill(pid, SIGINT);
    if (!Wait(10000, nullptr))
        Kill();
}

void ChildProcess::Kill()
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // The blocking waitpid reaps the killed child, retried on EINTR, so no zombie remains.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    pid = -1;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(file, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(file);
    return text;
}
#endif

tProgramRun RunProgram(const std::vector<std::string>& command, const tEnvironment& environment,
                       int timeoutMs)
{
    tProgramRun run;
    const std::string output = TempOutputPath();
    ChildProcess child;
    run.Started = child.Start(command, environment, output);
    if (!run.Started)
    {
        // When the start fails, Output carries the error message instead of program output.
        run.Output = child.Error();
        return run;
    }
    // On a timeout ExitCode keeps whatever value tProgramRun starts with, since Wait did not set
    // it.
    if (!child.Wait(timeoutMs, &run.ExitCode))
    {
        run.TimedOut = true;
        child.Stop();
    }
    // The file is read even after a timeout, so partial output is returned.
    run.Output = ReadWholeFile(output);
    RemoveFile(output);
    return run;
}
} // namespace TestSupport
