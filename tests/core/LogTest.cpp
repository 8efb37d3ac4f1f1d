/*
 * Tests the logging functions: level prefixes, length limits, and delivery to a viewer that
 * listens on a local socket named kViewer. LogError, LogWarning, LogInfo, LogInfoText and
 * SendToViewer all return false when no viewer takes the text, which makes that return a delivery
 * report. On POSIX, each viewer test first sets XDG_RUNTIME_DIR to a fresh temporary folder, so
 * that only the test's own listener can be reached. The delivery tests fork, so that the text
 * crosses a process boundary.
 */
#include "common/LogCapture.h"
#include "platform/LocalSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#ifndef _WIN32
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace
{
constexpr const char* kViewer = "TraceSink V2";

#ifdef _WIN32
// Windows finds the viewer by its window title; there is no folder to keep private.
class ScopedRuntimeFolder
{
public:
    bool Ready() const { return true; }
};
#else
// A private runtime folder for the test's duration, so that neither a viewer the
// developer runs nor another test program's sockets take part.
class ScopedRuntimeFolder
{
public:
    // The previous value is saved for restoring. mkdtemp fills in the XXXXXX; if it fails, folder
    // stays empty, Ready() is false, and the variable is set to an empty string.
    ScopedRuntimeFolder()
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        char pattern[] = "/tmp/vantor-logtest-XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    // Removes a socket file a listener may have left so that rmdir, which only removes an empty
    // folder, can succeed.
    ~ScopedRuntimeFolder()
    {
        unlink((folder + "/" + kViewer).c_str());
        rmdir(folder.c_str());
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    bool Ready() const { return !folder.empty(); }

private:
    std::string folder;
    std::string oldValue;
    bool hadOld = false;
};

// The child's exit code, or -1 when it did not exit normally.
int WaitForChild(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
} // namespace

// Error and Warning keep at most 4999 characters of message after the prefix, while Info and
// LogInfoText keep 25000; each line ends with a newline.
TEST(Log, PrefixesAndLimits)
{
    LogCapture log;
    EXPECT_FALSE(LogError("%s", "x"));
    EXPECT_FALSE(LogWarning("w%d", 1));
    EXPECT_FALSE(LogInfo("i"));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], "[Error]x\n");
    EXPECT_EQ(log.Lines()[1], "[Warning]w1\n");
    EXPECT_EQ(log.Lines()[2], "i\n");

    const std::string huge(30000, 'a');
    log.Clear();
    LogError("%s", huge.c_str());
    LogWarning("%s", huge.c_str());
    LogInfo("%s", huge.c_str());
    Brellik::Debug::LogInfoText(huge.c_str());
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0], "[Error]" + huge.substr(0, 4999) + "\n");
    EXPECT_EQ(log.Lines()[1], "[Warning]" + huge.substr(0, 4999) + "\n");
    EXPECT_EQ(log.Lines()[2], huge.substr(0, 25000) + "\n");
    EXPECT_EQ(log.Lines()[3], huge.substr(0, 25000) + "\n");
}

// The fresh folder holds no listener, so every call reports that nothing was delivered.
TEST(Log, WithoutViewerNothingIsSent)
{
    ScopedRuntimeFolder runtime;
    ASSERT_TRUE(runtime.Ready());
    EXPECT_FALSE(LogError("e"));
    EXPECT_FALSE(LogWarning("w"));
    EXPECT_FALSE(LogInfo("i"));
    EXPECT_FALSE(Brellik::Debug::LogInfoText("t"));
    EXPECT_FALSE(Brellik::Debug::SendToViewer("s\n"));
}

// Both tests start a second process with fork, which Windows lacks; the Win32
// viewer path has its own test in tests/platform/Win32BackendTest.cpp.
TEST(Log, ViewerGetsTheTextOfAnotherProcessWithItsTerminator)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork (POSIX only)";
#else
    ScopedRuntimeFolder runtime;
    ASSERT_TRUE(runtime.Ready());
    Platform::LocalListener viewer;
    ASSERT_TRUE(viewer.Open(kViewer)) << viewer.LastError();

    // The child's exit code carries LogError's result: 0 when the text was delivered.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(LogError("%s", "x") ? 0 : 1);

    std::string received;
    intptr_t tag = -1;
    int handled = 0;
    // Up to 20 one-second polls, stopping at the first record handled.
    for (int attempt = 0; attempt < 20 && handled == 0; ++attempt)
        handled = viewer.Poll(1000,
                              [&](intptr_t t, const void* data, size_t size) -> intptr_t
                              {
                                  tag = t;
                                  received.assign(static_cast<const char*>(data), size);
                                  return 1;
                              });
    EXPECT_EQ(WaitForChild(child), 0); // the child's LogError reported delivery
    ASSERT_EQ(handled, 1);
    EXPECT_EQ(tag, 0);
    // Ten bytes: the nine characters of "[Error]x\n" plus the terminating NUL, sent with tag 0.
    EXPECT_EQ(received, std::string("[Error]x\n\0", 10));
#endif
}

TEST(Log, TraceSinkPrintsWhatAnotherProgramLogs)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork (POSIX only)";
#else
    // The tool is looked for in the build's tools folder, and the test is skipped if it is not
    // executable.
    const std::string tool = std::string(VANTOR_BINARY_DIR) + "/tools/tracesink";
    if (access(tool.c_str(), X_OK) != 0)
        GTEST_SKIP() << "tracesink is not built";
    ScopedRuntimeFolder runtime;
    ASSERT_TRUE(runtime.Ready());

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child's stdout becomes the pipe's write end; 127 reports that exec failed.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(tool.c_str(), "tracesink", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child has exited.
    close(out[1]);

    // Until the tool listens nothing is delivered (and nothing printed): retry, bounded.
    bool sent = false;
    // Up to 1000 tries, 10 ms apart, which is about ten seconds for the tool to start listening.
    for (int i = 0; i < 1000 && !sent; ++i)
    {
        sent = LogError("from the test, code %d", 7);
        if (!sent)
            usleep(10000);
    }
    EXPECT_TRUE(sent);

    std::string printed;
    // Reads until a newline arrives, giving up after ten seconds without data or at end of file.
    while (sent && printed.find('\n') == std::string::npos)
    {
        pollfd wait{out[0], POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0)
            break;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        printed.append(buffer, static_cast<size_t>(n));
    }
    // The tool is expected to exit with 0 on SIGINT and to remove its socket file.
    kill(child, SIGINT);
    EXPECT_EQ(WaitForChild(child), 0);
    close(out[0]);
    EXPECT_EQ(printed, "[Error]from the test, code 7\n");
    EXPECT_FALSE(Platform::LocalListenerMayExist(kViewer)); // the tool removed its socket
#endif
}
