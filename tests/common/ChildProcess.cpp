/*
 * Starts a test's child program and collects what it writes, with one interface and separate
 * Windows and POSIX code. Start checks the command and hands it to Launch, which opens the output
 * files, builds the child's environment and starts the process. The process handle or pid it
 * stores is the only state shared with Wait, Stop and Kill, which each reap the child and clear
 * that state. RunProgram drives the whole sequence for one run: make temporary file names, start,
 * wait with a limit, stop on timeout, then read the files and delete them.
 */
#include "common/ChildProcess.h"

#include "io/FileStream.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <thread>
#include <unistd.h>

#ifdef _WIN32
#include "platform/win32/Win32Api.h"
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace TestSupport
{
std::string QuoteCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
    {
        if (!line.empty())
            line += ' ';
        // An argument with no space, tab, newline, vertical tab or quote is written bare; an empty
        // one must be quoted, or it would vanish from the line.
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

namespace
{
std::string TempOutputPath()
{
    static int counter = 0;
    // The process id keeps names apart between test programs running at once, and the counter
    // keeps them apart between runs in one program.
    return Platform::GetTempFolder() + "/vantor-output-" + std::to_string(getpid()) + "-" +
           std::to_string(++counter);
}
} // namespace

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& command, const tEnvironment& environment,
                         const std::string& outputPath, const std::string& errorPath)
{
    // A child still running from an earlier Start is killed and reaped before this object takes a
    // new one.
    Kill();
    // An empty command is refused here because Launch reads command[0] as the program path.
    if (command.empty())
    {
        error = "no program";
        return false;
    }
    return Launch(command, environment, outputPath, errorPath.empty() ? outputPath : errorPath);
}

#ifdef _WIN32
namespace
{
using Platform::Win32::Widen;

std::wstring NativePath(const std::string& path)
{
    return Widen(Platform::ToNativePath(path.c_str()));
}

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
    std::vector<std::wstring> entries;
    // Every inherited variable is copied first; each given one then replaces any entry with its
    // name, so the given value wins and appears only once.
    if (wchar_t* strings = GetEnvironmentStringsW())
    {
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : environment)
    {
        const std::wstring wideName = Widen(name);
        std::erase_if(entries, [&](const std::wstring& entry) { return SameName(entry, wideName); });
        entries.push_back(wideName + L"=" + Widen(value));
    }
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    // Each entry ends in a null, and this extra one ends the block, as CreateProcessW needs for an
    // environment block.
    block += L'\0';
    return block;
}
} // namespace

bool ChildProcess::Launch(const std::vector<std::string>& command, const tEnvironment& environment,
                          const std::string& outputPath, const std::string& errorPath)
{
    // The handles are made inheritable so the child can use them as its standard streams once
    // CreateProcessW inherits handles.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto create = [&](const std::string& path)
    {
        return CreateFileW(NativePath(path).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE output = create(outputPath);
    if (output == INVALID_HANDLE_VALUE)
    {
        error = "cannot create " + outputPath + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // When both streams go to one file, they share one handle, so output and error stay in the
    // order written.
    HANDLE errors = errorPath == outputPath ? output : create(errorPath);
    if (errors == INVALID_HANDLE_VALUE)
    {
        error = "cannot create " + errorPath + " (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(output);
        return false;
    }
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    std::wstring line = Widen(QuoteCommandLine(command));
    std::wstring block = EnvironmentBlock(environment);
    PROCESS_INFORMATION info{};
    const BOOL started =
        CreateProcessW(NativePath(command[0]).c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &startup, &info);
    // The error code is taken before the handles are closed, because CloseHandle may change the
    // last error.
    const DWORD failure = GetLastError();
    // The child holds its own copies of the handles, so the parent's are closed whether or not the
    // start worked.
    CloseHandle(output);
    if (errors != output)
        CloseHandle(errors);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (!started)
    {
        error = "cannot start " + command[0] + " (error " + std::to_string(failure) + ")";
        return false;
    }
    // Only the process handle is kept; the thread handle is not used.
    CloseHandle(info.hThread);
    process = info.hProcess;
    return true;
}

bool ChildProcess::Wait(int timeoutMs, int* exitCode)
{
    if (!process)
        return true;
    // A negative timeout waits without limit. Any result other than the process ending, timeout
    // included, returns false and leaves the handle open.
    if (WaitForSingleObject(process, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs)) !=
        WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    if (exitCode)
        *exitCode = static_cast<int>(code);
    CloseHandle(process);
    process = nullptr;
    return true;
}

void ChildProcess::Stop()
{
    // Windows has no request for a program without a console to end, so stopping is terminating.
    Kill();
}

void ChildProcess::Kill()
{
    if (!process)
        return;
    TerminateProcess(process, 1);
    // The wait makes sure the process has ended before its handle is closed and the object can
    // start another.
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    process = nullptr;
}

// Shares everything: the system may still be closing the ended child's handles
// to the file, and a plain read would be refused then.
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
    // Reading ends when ReadFile fails or returns no bytes, which is the end of the file.
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}
#else
bool ChildProcess::Launch(const std::vector<std::string>& command, const tEnvironment& environment,
                          const std::string& outputPath, const std::string& errorPath)
{
    // O_CLOEXEC closes these descriptors in the child at execve; the copies dup2 makes on 0, 1 and
    // 2 do not carry it, so only the standard streams reach the program.
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errors =
        errorPath == outputPath ? output : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || errors < 0 || input < 0)
    {
        // The message names the first of the three opens that failed.
        error = "cannot open " + (output < 0 ? outputPath : errors < 0 ? errorPath : "/dev/null") + ": " +
                std::strerror(errno);
        if (output >= 0)
            close(output);
        if (errors >= 0 && errors != output)
            close(errors);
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
        std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
        entries.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The arguments are copied because argv needs writable char pointers; entries and arguments
    // must outlive the fork, which they do as locals of this call.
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
        dup2(errors, 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve failed. _exit ends the child without running the parent's exit
        // handlers or flushing its copied buffers; 127 is the code a shell gives for a command it
        // cannot run.
        _exit(127);
    }
    // errno is kept before the closes can change it; it only matters when fork failed.
    const int failure = errno;
    close(output);
    if (errors != output)
        close(errors);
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
    // With a negative timeout the deadline is never checked, so the loop polls until the child
    // ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // An interrupted waitpid is retried; any other error ends the wait as done, with exit code
        // -1, since the child can no longer be waited for.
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
    // SIGINT lets the program end on its own; if it has not ended within 10 seconds it is killed.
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
    // The blocking waitpid reaps the killed child, retrying when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    pid = -1;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    Brellik::IO::ReadFileBytes(path, text);
    return text;
}
#endif

tProgramRun RunProgram(const std::vector<std::string>& command, const tEnvironment& environment,
                       int timeoutMs, Streams streams)
{
    tProgramRun run;
    const std::string output = TempOutputPath();
    // Without a separate path, Start receives an empty error path and sends standard error into
    // the output file.
    const std::string errors = streams == Streams::Separate ? TempOutputPath() : std::string();
    ChildProcess child;
    run.Started = child.Start(command, environment, output, errors);
    if (!run.Started)
    {
        // When the start failed, Output carries the reason instead of program output, and ExitCode
        // stays -1.
        run.Output = child.Error();
        return run;
    }
    // On timeout Wait has not set ExitCode, so it stays -1; Stop reaps the child before its files
    // are read.
    if (!child.Wait(timeoutMs, &run.ExitCode))
    {
        run.TimedOut = true;
        child.Stop();
    }
    run.Output = ReadWholeFile(output);
    Platform::DeleteFile(output.c_str());
    if (!errors.empty())
    {
        run.Errors = ReadWholeFile(errors);
        Platform::DeleteFile(errors.c_str());
    }
    return run;
}
} // namespace TestSupport
