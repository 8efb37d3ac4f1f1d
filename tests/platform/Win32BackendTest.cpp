// What only the Win32 backend does: real share modes, the replacing rename, the
// system's window procedure and message loop, and WM_COPYDATA between windows.
#ifdef _WIN32

#include "platform/win32/Win32Api.h"

#include "core/Log.h"
#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/LocalSocket.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kSharingViolation = 32; // ERROR_SHARING_VIOLATION

std::string TempPath(const char* name)
{
    return Platform::GetTempFolder() + "\\vantor-win32-" + name;
}

void WriteText(const std::string& path, const std::string& text)
{
    Platform::FileHandle file =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Write, Platform::FileShare::Read,
                           Platform::FileCreation::CreateAlways);
    ASSERT_NE(file, Platform::InvalidFile);
    uint32_t written = 0;
    ASSERT_TRUE(Platform::WriteFile(file, text.data(), static_cast<uint32_t>(text.size()), &written));
    Platform::CloseFile(file);
}

std::string ReadText(const std::string& path)
{
    Platform::FileHandle file =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Read, Platform::FileShare::ReadWrite,
                           Platform::FileCreation::OpenExisting);
    if (file == Platform::InvalidFile)
        return "<missing>";
    char buffer[256];
    uint32_t got = 0;
    Platform::ReadFile(file, buffer, sizeof(buffer), &got);
    Platform::CloseFile(file);
    return std::string(buffer, got);
}

TEST(Win32Files, ShareModesDecideWhoMayOpenASecondTime)
{
    using Platform::FileAccess;
    using Platform::FileShare;
    struct tCase
    {
        FileAccess FirstAccess;
        FileShare FirstShare;
        FileAccess SecondAccess;
        FileShare SecondShare;
        bool SecondOpens;
    };
    const tCase cases[] = {
        // A writer that shares reading lets readers in who share writing, no other writer.
        {FileAccess::Write, FileShare::Read, FileAccess::Read, FileShare::ReadWrite, true},
        {FileAccess::Write, FileShare::Read, FileAccess::Write, FileShare::ReadWrite, false},
        // A reader that shares only reading keeps writers out, and readers that would write.
        {FileAccess::Read, FileShare::Read, FileAccess::Read, FileShare::Read, true},
        {FileAccess::Read, FileShare::Read, FileAccess::ReadWrite, FileShare::ReadWrite, false},
        // A reader that shares writing (the shared read mode) lets a writer in, if the
        // writer shares reading back.
        {FileAccess::Read, FileShare::ReadWrite, FileAccess::Write, FileShare::Read, true},
        {FileAccess::Read, FileShare::ReadWrite, FileAccess::Read, FileShare::Read, true},
        // A second reader that shares only reading cannot join while a writer holds it.
        {FileAccess::ReadWrite, FileShare::ReadWrite, FileAccess::Read, FileShare::Read, false},
    };
    const std::string path = TempPath("share.txt");
    WriteText(path, "shared");
    int row = 0;
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(row++);
        Platform::FileHandle first = Platform::OpenFile(path.c_str(), c.FirstAccess, c.FirstShare,
                                                        Platform::FileCreation::OpenExisting);
        ASSERT_NE(first, Platform::InvalidFile);
        Platform::FileHandle second = Platform::OpenFile(path.c_str(), c.SecondAccess, c.SecondShare,
                                                         Platform::FileCreation::OpenExisting);
        EXPECT_EQ(second != Platform::InvalidFile, c.SecondOpens);
        if (!c.SecondOpens)
        {
            EXPECT_EQ(Platform::LastError(), kSharingViolation);
        }
        Platform::CloseFile(second);
        Platform::CloseFile(first);
    }
    EXPECT_TRUE(Platform::DeleteFile(path.c_str()));
}

TEST(Win32Files, OpenModesCreateTruncateAndRefuseAsTheSystemDoes)
{
    const std::string path = TempPath("modes.txt");
    Platform::DeleteFile(path.c_str());
    Platform::FileHandle missing =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Read, Platform::FileShare::Read,
                           Platform::FileCreation::OpenExisting);
    EXPECT_EQ(missing, Platform::InvalidFile);
    EXPECT_TRUE(Platform::IsNotFoundError(Platform::LastError()));

    // Open-always keeps what is there; create-always empties it.
    WriteText(path, "abc");
    Platform::FileHandle keep =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Write, Platform::FileShare::Read,
                           Platform::FileCreation::OpenAlways);
    ASSERT_NE(keep, Platform::InvalidFile);
    uint64_t size = 0;
    EXPECT_TRUE(Platform::GetFileSize(keep, &size));
    EXPECT_EQ(size, 3u);
    Platform::CloseFile(keep);
    WriteText(path, "");
    EXPECT_EQ(ReadText(path), "");

    // Forward slashes reach the system as backslashes; folders are no files.
    std::string slashed = path;
    for (char& ch : slashed)
        if (ch == '\\')
            ch = '/';
    WriteText(slashed, "slash");
    EXPECT_EQ(ReadText(path), "slash");
    EXPECT_EQ(Platform::OpenFile(Platform::GetTempFolder().c_str(), Platform::FileAccess::Read,
                                 Platform::FileShare::Read, Platform::FileCreation::OpenExisting),
              Platform::InvalidFile);
    EXPECT_TRUE(Platform::DeleteFile(path.c_str()));
}

TEST(Win32Files, MoveFileReplaceSwapsInTheNewFileAndKeepsTheOldOnFailure)
{
    const std::string target = TempPath("target.cfg");
    const std::string temporary = TempPath("target.cfg.tmp");
    WriteText(target, "old settings");
    WriteText(temporary, "new settings");
    ASSERT_TRUE(Platform::MoveFileReplace(temporary.c_str(), target.c_str()));
    EXPECT_EQ(ReadText(target), "new settings");
    EXPECT_EQ(ReadText(temporary), "<missing>");

    // A missing source leaves the target as it was.
    EXPECT_FALSE(Platform::MoveFileReplace(temporary.c_str(), target.c_str()));
    EXPECT_TRUE(Platform::IsNotFoundError(Platform::LastError()));
    EXPECT_EQ(ReadText(target), "new settings");

    // A target another program keeps open for writing all along is not replaced:
    // the retries end, the old file stays and the error is the system's.
    WriteText(temporary, "newer");
    Platform::FileHandle held =
        Platform::OpenFile(target.c_str(), Platform::FileAccess::ReadWrite, Platform::FileShare::ReadWrite,
                           Platform::FileCreation::OpenExisting);
    ASSERT_NE(held, Platform::InvalidFile);
    EXPECT_FALSE(Platform::MoveFileReplace(temporary.c_str(), target.c_str()));
    EXPECT_TRUE(Platform::LastError() == ERROR_ACCESS_DENIED || Platform::LastError() == kSharingViolation)
        << Platform::LastError();
    Platform::CloseFile(held);
    EXPECT_EQ(ReadText(target), "new settings");
    EXPECT_TRUE(Platform::MoveFileReplace(temporary.c_str(), target.c_str()));
    EXPECT_EQ(ReadText(target), "newer");
    Platform::DeleteFile(target.c_str());
}

TEST(Win32Files, ReadersDoNotStopTheReplaceOfASavedFile)
{
    const std::string target = TempPath("readers.cfg");
    const std::string temporary = TempPath("readers.cfg.tmp");
    const std::string kept = TempPath("readers.cfg.bad");
    Platform::DeleteFile(kept.c_str());

    // A reader of the file being renamed (the damaged settings kept aside) keeps
    // reading what it opened while the name moves on.
    WriteText(target, "damaged");
    Platform::FileHandle reader =
        Platform::OpenFile(target.c_str(), Platform::FileAccess::Read, Platform::FileShare::Read,
                           Platform::FileCreation::OpenExisting);
    ASSERT_NE(reader, Platform::InvalidFile);
    EXPECT_TRUE(Platform::MoveFileReplace(target.c_str(), kept.c_str())) << Platform::LastError();
    char buffer[16] = {};
    uint32_t got = 0;
    EXPECT_TRUE(Platform::ReadFile(reader, buffer, sizeof(buffer), &got));
    EXPECT_EQ(std::string(buffer, got), "damaged");
    Platform::CloseFile(reader);
    EXPECT_EQ(ReadText(kept), "damaged");
    EXPECT_EQ(ReadText(target), "<missing>");

    // A reader that holds the target a moment (a scanner, the game's own reader on
    // another thread) delays the replace instead of failing it.
    WriteText(target, "old settings");
    WriteText(temporary, "new settings");
    for (Platform::FileAccess access : {Platform::FileAccess::Read, Platform::FileAccess::ReadWrite})
    {
        SCOPED_TRACE(static_cast<int>(access));
        Platform::FileHandle held = Platform::OpenFile(target.c_str(), access, Platform::FileShare::ReadWrite,
                                                       Platform::FileCreation::OpenExisting);
        ASSERT_NE(held, Platform::InvalidFile);
        std::thread release(
            [held]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                Platform::CloseFile(held);
            });
        EXPECT_TRUE(Platform::MoveFileReplace(temporary.c_str(), target.c_str())) << Platform::LastError();
        release.join();
        EXPECT_EQ(ReadText(target), "new settings");
        EXPECT_EQ(ReadText(temporary), "<missing>");
        WriteText(temporary, "new settings");
    }
    Platform::DeleteFile(temporary.c_str());
    Platform::DeleteFile(target.c_str());
    Platform::DeleteFile(kept.c_str());
}

TEST(Win32Folders, ProgramPathAndAppDataComeFromTheSystem)
{
    std::string program = Platform::GetProgramPath();
    ASSERT_GE(program.size(), 4u);
    EXPECT_EQ(program.substr(program.size() - 4), ".exe");
    EXPECT_EQ(program[1], ':');
    std::string appData = Platform::GetAppDataFolder();
    ASSERT_FALSE(appData.empty());
    EXPECT_EQ(appData.find('%'), std::string::npos) << "environment references expanded: " << appData;
    EXPECT_TRUE(Platform::IsDirectory(appData.c_str())) << appData;

    // The per-user value refers to %USERPROFILE%: it follows the variable, and
    // without it the expanded copy of the older key stands in.
    const char* saved = std::getenv("USERPROFILE");
    const std::string profile = saved ? saved : "";
    setenv("USERPROFILE", "Q:\\elsewhere", 1);
    const std::string moved = Platform::GetAppDataFolder();
    unsetenv("USERPROFILE");
    const std::string unset = Platform::GetAppDataFolder();
    if (saved)
        setenv("USERPROFILE", profile.c_str(), 1);
    EXPECT_EQ(moved.rfind("Q:\\elsewhere\\", 0), 0u) << moved;
    EXPECT_FALSE(unset.empty());
    EXPECT_EQ(unset.find('%'), std::string::npos) << unset;
}

TEST(Win32CommandLine, ArgumentsComeFromTheWideCommandLine)
{
    // main()'s narrow arguments are ignored where the wide line is there.
    const char* narrow[] = {"narrow.exe", "?"};
    const std::vector<std::string> arguments = Platform::CommandLineArguments(2, narrow);
    ASSERT_FALSE(arguments.empty());
    const std::string program = Platform::GetProgramPath();
    const std::string name = program.substr(program.find_last_of("\\/") + 1);
    EXPECT_NE(arguments[0].find(name.substr(0, name.size() - 4)), std::string::npos) << arguments[0];
    for (const std::string& argument : arguments)
        EXPECT_NE(argument, "narrow.exe");
}

// Records what the window procedure receives.
struct tRecorder
{
    struct tEntry
    {
        uint32_t Message;
        Platform::WPARAM WParam;
        Platform::LPARAM LParam;
    };
    std::vector<tEntry> Seen;
    void* CreateParam = nullptr;
    std::string CopyText;
    uintptr_t CopyTag = 0;

    bool Saw(uint32_t message) const
    {
        for (const tEntry& e : Seen)
            if (e.Message == message)
                return true;
        return false;
    }
};

Platform::LRESULT RecordingProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                                Platform::LPARAM lParam)
{
    static tRecorder* creating = nullptr;
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<Platform::tCreateStruct*>(lParam);
        creating = static_cast<tRecorder*>(create->lpCreateParams);
        creating->CreateParam = create->lpCreateParams;
        Platform::SetWindowUserData(window, creating);
    }
    auto* recorder = static_cast<tRecorder*>(Platform::GetWindowUserData(window));
    if (!recorder)
        recorder = creating;
    if (recorder)
    {
        recorder->Seen.push_back({message, wParam, lParam});
        if (message == WM_COPYDATA)
        {
            const auto* copy = reinterpret_cast<const Platform::tCopyData*>(lParam);
            recorder->CopyTag = copy->Data;
            recorder->CopyText.assign(static_cast<const char*>(copy->lpData), copy->cbData);
            return 77;
        }
    }
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

void Pump(int milliseconds)
{
    Platform::tMsg msg;
    while (Platform::WaitMessage(msg, milliseconds))
    {
        Platform::TranslateMessage(msg);
        Platform::DispatchMessage(msg);
    }
}

class Win32WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window =
            Platform::CreateWindow("Vantor Win32 test window", 40, 40, 320, 200, &RecordingProc, &recorder);
        ASSERT_NE(window, nullptr);
        Pump(50);
    }
    void TearDown() override
    {
        Platform::DestroyWindow(window);
        Platform::FlushMessages();
    }

    tRecorder recorder;
    Platform::WindowHandle window = nullptr;
};

TEST_F(Win32WindowTest, ProcedureGetsTheSystemsMessagesThroughTheLoop)
{
    EXPECT_EQ(recorder.CreateParam, &recorder);
    int width = 0, height = 0;
    ASSERT_TRUE(Platform::GetClientSize(window, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(recorder.Saw(WM_SIZE));

    // A key message keeps its scan code and flags in lParam through post, get and
    // dispatch; TranslateMessage makes the character of Enter.
    recorder.Seen.clear();
    ASSERT_TRUE(Platform::SimulateKey(window, 40 /* Return */, true));
    Pump(50);
    ASSERT_TRUE(recorder.Saw(WM_KEYDOWN));
    for (const auto& e : recorder.Seen)
        if (e.Message == WM_KEYDOWN)
        {
            EXPECT_EQ(e.WParam, VK_RETURN);
            EXPECT_EQ((e.LParam >> 16) & 0xFF, 0x1C);
        }
    EXPECT_TRUE(recorder.Saw(WM_CHAR));

    // Resizing goes through the system, which sends WM_SIZE with the new client size.
    recorder.Seen.clear();
    ASSERT_TRUE(Platform::SetWindowPosition(window, 60, 60, 400, 300));
    ASSERT_TRUE(recorder.Saw(WM_SIZE));
    for (const auto& e : recorder.Seen)
        if (e.Message == WM_SIZE)
        {
            EXPECT_EQ(e.LParam & 0xFFFFFFFF, (300 << 16) | 400);
        }

    // A place or size that would leave part of the window off the screen (a size kept
    // from a maximised window or a larger screen) is brought wholly onto it.
    int screenWidth = 0, screenHeight = 0;
    Platform::GetScreenSize(screenWidth, screenHeight);
    struct
    {
        int x, y, width, height;
    } const outside[] = {
        {screenWidth - 100, screenHeight - 100, 400, 300}, // hangs over the right and bottom edges
        {-200, -150, 400, 300},                            // title bar above the screen
        {0, 0, screenWidth, screenHeight},                 // client as large as the screen: the frame hangs over
    };
    for (const auto& c : outside)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        ASSERT_TRUE(Platform::SetWindowPosition(window, c.x, c.y, c.width, c.height));
        RECT frame;
        ASSERT_TRUE(GetWindowRect(static_cast<HWND>(window), &frame));
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.right, screenWidth);
        EXPECT_LE(frame.bottom, screenHeight);
    }

    // An invalid area brings WM_PAINT once the queue is empty, and only once.
    recorder.Seen.clear();
    Platform::InvalidateWindow(window);
    Pump(50);
    int paints = 0;
    for (const auto& e : recorder.Seen)
        paints += e.Message == WM_PAINT;
    EXPECT_EQ(paints, 1);

    // Closing through the default procedure destroys the window: WM_DESTROY follows.
    recorder.Seen.clear();
    ASSERT_TRUE(Platform::SimulateClose(window));
    Pump(50);
    EXPECT_TRUE(recorder.Saw(WM_CLOSE));
    EXPECT_TRUE(recorder.Saw(WM_DESTROY));
    EXPECT_FALSE(Platform::IsWindow(window));
}

int g_refusedCreates = 0;

Platform::LRESULT RefusingProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                               Platform::LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        ++g_refusedCreates;
        return -1;
    }
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

TEST(Win32Window, AProcedureThatRefusesCreationLeavesNoWindowBehind)
{
    // The system destroys the window before CreateWindowExW returns, and WM_NCDESTROY
    // frees its record on the way: CreateWindow must not touch it afterwards.
    const size_t before = Platform::Backend::Windows().size();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        SCOPED_TRACE(attempt);
        g_refusedCreates = 0;
        EXPECT_EQ(Platform::CreateWindow("Vantor refused window", 10, 10, 200, 100, &RefusingProc, nullptr),
                  nullptr);
        EXPECT_EQ(g_refusedCreates, 1);
        EXPECT_EQ(Platform::Backend::Windows().size(), before);
        EXPECT_FALSE(Platform::LocalListenerMayExist("Vantor refused window"));
    }
    // The class and the record list still serve the next window.
    tRecorder recorder;
    Platform::WindowHandle window =
        Platform::CreateWindow("Vantor after refusal", 10, 10, 200, 100, &RecordingProc, &recorder);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Platform::IsWindow(window));
    EXPECT_EQ(Platform::Backend::Windows().size(), before + 1);
    Platform::DestroyWindow(window);
    Platform::FlushMessages();
    EXPECT_EQ(Platform::Backend::Windows().size(), before);
}

TEST_F(Win32WindowTest, QuitComesOutOfGetMessageAsZero)
{
    Platform::PostQuitMessage(3);
    Platform::tMsg msg;
    int result = 1;
    while ((result = Platform::GetMessage(msg)) > 0)
        Platform::DispatchMessage(msg);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Win32WindowTest, SetTextArrivesAsCopyDataFoundByTitle)
{
    // A sender in another thread (as setvar is another program) finds the window by
    // its title; the answer of the procedure comes back.
    const char text[] = "[set] FX.Volume=40";
    Platform::LocalSendResult sent = Platform::LocalSendResult::Failed;
    intptr_t answer = 0;
    std::thread sender(
        [&] {
            sent =
                Platform::SendLocalMessage("Vantor Win32 test window", 5, text, sizeof(text), &answer, 5000);
        });
    for (int i = 0; i < 100 && recorder.CopyText.empty(); ++i)
        Pump(20);
    sender.join();
    EXPECT_EQ(sent, Platform::LocalSendResult::Delivered);
    EXPECT_EQ(answer, 77);
    EXPECT_EQ(recorder.CopyTag, 5u);
    EXPECT_EQ(recorder.CopyText, std::string(text, sizeof(text)));
    EXPECT_EQ(Platform::SendLocalMessage("No such Vantor window", 0, text, sizeof(text)),
              Platform::LocalSendResult::NoListener);
}

TEST(Win32LogViewer, ErrorsReachTheTraceSinkWindow)
{
    Platform::LocalListener viewer;
    ASSERT_TRUE(viewer.Open("TraceSink V2")) << viewer.LastError();
    EXPECT_TRUE(Platform::LocalListenerMayExist("TraceSink V2"));
    // A second viewer of the same name is refused while the first is open.
    Platform::LocalListener second;
    EXPECT_FALSE(second.Open("TraceSink V2"));

    std::vector<std::string> lines;
    auto collect = [&](intptr_t, const void* data, size_t size) -> intptr_t
    {
        lines.emplace_back(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size));
        return 1;
    };
    // From this thread the message waits for the next Poll; from another it is
    // handled inside Poll while the sender waits.
    LogError("win32 viewer test %d", 1);
    std::thread other([] { LogError("win32 viewer test %d", 2); });
    for (int i = 0; i < 100 && lines.size() < 2; ++i)
        viewer.Poll(20, collect);
    other.join();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("[Error]"), std::string::npos) << line;
    EXPECT_NE(lines[0].find("test 1"), std::string::npos);
    EXPECT_NE(lines[1].find("test 2"), std::string::npos);
    viewer.Close();
    EXPECT_FALSE(Platform::LocalListenerMayExist("TraceSink V2"));
}

// Queues messages for the listener from this thread: they wait for its next Poll.
void QueueFromThisThread(const char* name, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::string text = "queued " + std::to_string(i);
        ASSERT_EQ(Platform::SendLocalMessage(name, i, text.data(), text.size()),
                  Platform::LocalSendResult::Delivered);
    }
}

TEST(Win32LocalMessages, AHandlerMayCloseOrDestroyTheListener)
{
    const char* name = "Vantor closing listener";
    // Closing on the first of three waiting messages: the other two are still handled.
    {
        Platform::LocalListener listener;
        ASSERT_TRUE(listener.Open(name)) << listener.LastError();
        QueueFromThisThread(name, 3);
        std::vector<intptr_t> tags;
        auto closeOnFirst = [&](intptr_t tag, const void*, size_t) -> intptr_t
        {
            tags.push_back(tag);
            listener.Close();
            return 1;
        };
        EXPECT_EQ(listener.Poll(0, closeOnFirst), 3);
        EXPECT_EQ(tags, (std::vector<intptr_t>{0, 1, 2}));
        EXPECT_FALSE(listener.IsOpen());
        EXPECT_FALSE(Platform::LocalListenerMayExist(name));
        EXPECT_EQ(listener.Poll(0, closeOnFirst), -1);
    }
    // Destroying it the same way.
    {
        auto listener = std::make_unique<Platform::LocalListener>();
        ASSERT_TRUE(listener->Open(name)) << listener->LastError();
        QueueFromThisThread(name, 2);
        int seen = 0;
        auto destroy = [&](intptr_t, const void*, size_t) -> intptr_t
        {
            ++seen;
            listener.reset();
            return 1;
        };
        EXPECT_EQ(listener->Poll(0, destroy), 2);
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(listener, nullptr);
        EXPECT_FALSE(Platform::LocalListenerMayExist(name));
    }
    // A sender in another thread whose message closes the listener while Poll waits:
    // Poll ends with it, and the sender has its answer.
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy);
        auto listener = std::make_unique<Platform::LocalListener>();
        ASSERT_TRUE(listener->Open(name)) << listener->LastError();
        Platform::LocalSendResult sent = Platform::LocalSendResult::Failed;
        intptr_t answer = 0;
        std::thread sender([&] { sent = Platform::SendLocalMessage(name, 9, "bye", 3, &answer, 5000); });
        auto close = [&](intptr_t tag, const void*, size_t) -> intptr_t
        {
            if (destroy)
                listener.reset();
            else
                listener->Close();
            return tag * 2;
        };
        int handled = 0;
        Platform::LocalListener* polled = listener.get();
        for (int i = 0; i < 50 && handled == 0 && polled == listener.get(); ++i)
            handled = polled->Poll(100, close);
        sender.join();
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(sent, Platform::LocalSendResult::Delivered);
        EXPECT_EQ(answer, 18);
        EXPECT_FALSE(Platform::LocalListenerMayExist(name));
    }
}

uint64_t ThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000; // 100 ns units
}

TEST(Win32LocalMessages, WaitingLeavesOtherWindowsMessagesAloneWithoutSpinning)
{
    // A message for another window of this thread stays in the queue for its own
    // loop; the listener's wait must sleep meanwhile, not return at once for it.
    tRecorder recorder;
    Platform::WindowHandle window =
        Platform::CreateWindow("Vantor busy window", 10, 10, 200, 100, &RecordingProc, &recorder);
    ASSERT_NE(window, nullptr);
    Platform::FlushMessages();
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Vantor quiet listener")) << listener.LastError();
    Platform::PostMessage(window, WM_NULL, 0, 0);

    const int waitMs = 1000;
    const uint64_t cpuBefore = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(listener.Poll(waitMs, nullptr), 0);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const uint64_t cpu = ThreadCpuMs() - cpuBefore;
    EXPECT_GE(waited, waitMs - 20);
    // A spinning wait burns the thread's time (about a seventh of it under Wine, where
    // each turn is a trip to the server; all of it on Windows); a sleeping one none.
    EXPECT_LT(cpu, 50u) << "thread time during a " << waited << " ms wait";

    Platform::tMsg msg;
    ASSERT_TRUE(Platform::PeekMessage(msg, false));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, WM_NULL);
    listener.Close();
    Platform::DestroyWindow(window);
    Platform::FlushMessages();
}
} // namespace

#endif
