// Starting the real programs from a test the same way on POSIX and on Windows: a
// program with its arguments (UTF-8, passed on unchanged), extra environment
// variables, standard output and error into a file, a wait with a time limit.
// POSIX forks and executes; Windows starts the program with CreateProcessW from a
// quoted wide command line and a wide environment block.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
// Variables set (or replaced) in the child's environment; the rest is inherited.
using tEnvironment = std::vector<std::pair<std::string, std::string>>;

class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess(); // a child still running is killed

    // command[0] is the program's path. Standard output goes to outputPath, standard
    // error to errorPath, or to outputPath too when errorPath is empty (files created
    // or emptied). False when the program could not be started; Error() says why.
    bool Start(const std::vector<std::string>& command, const tEnvironment& environment,
               const std::string& outputPath, const std::string& errorPath = {});
    // Waits up to timeoutMs for the child to end. True once it has; *exitCode then holds
    // its exit code, or -1 when it did not exit normally (killed by a signal).
    bool Wait(int timeoutMs, int* exitCode);
    // Asks the child to end (SIGINT on POSIX; Windows has no such request for a
    // program without a console, so it is terminated) and reaps it.
    void Stop();
    const std::string& Error() const { return error; }

private:
    // Starts the program once Start has checked the command.
    bool Launch(const std::vector<std::string>& command, const tEnvironment& environment,
                const std::string& outputPath, const std::string& errorPath);
    void Kill();

    std::string error;
#ifdef _WIN32
    void* process = nullptr; // HANDLE
#else
    int pid = -1;
#endif
};

struct tProgramRun
{
    bool Started = false;
    bool TimedOut = false; // killed after the time limit
    int ExitCode = -1;     // -1 when it did not exit normally
    std::string Output;    // standard output (and error, merged), in the order written
    std::string Errors;    // standard error alone, when it was asked for apart
};

enum class Streams
{
    Merged,   // standard error into Output as well
    Separate, // standard error into Errors
};

// Runs the program to its end (or kills it after timeoutMs) and collects its output.
tProgramRun RunProgram(const std::vector<std::string>& command, const tEnvironment& environment = {},
                       int timeoutMs = 120000, Streams streams = Streams::Merged);

// The whole content of a file (UTF-8 path), empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The Windows command line of the arguments, quoted so that the system's own
// splitting (CommandLineToArgvW, the C runtime) gives them back unchanged.
std::string QuoteCommandLine(const std::vector<std::string>& arguments);
} // namespace TestSupport
