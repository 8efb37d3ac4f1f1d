// Unix-domain sockets of the POSIX backend. The Win32 backend sends WM_COPYDATA to
// windows found by title instead; tests/platform/Win32BackendTest.cpp covers it.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(LocalSocket, UnixDomainSockets)
{
    // Windows builds report this test as skipped, not passed.
    GTEST_SKIP() << "Unix-domain sockets (POSIX backend only)";
}
#else
#include "platform/LocalSocket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Platform::LocalSendResult;

namespace
{
// Points XDG_RUNTIME_DIR at a fresh private folder for the test's duration.
class LocalSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is saved so TearDown can restore it, or unset the variable if it was
        // absent, keeping later tests unaffected.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700, so pattern
        // then holds the real path.
        char pattern[] = "/tmp/vantor-sockettest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        // The run subfolder is deliberately not created here; the first test shows
        // GetRuntimeFolder creating it with mode 0700.
        runtime = base + "/run";
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing during teardown if removal fails.
        std::filesystem::remove_all(base, ignored);
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // Sends from another thread while this one polls the listener.
    LocalSendResult SendWhilePolling(Platform::LocalListener& listener, const char* name, intptr_t tag,
                                     const std::string& bytes, intptr_t* result,
                                     const Platform::LocalListener::tHandler& handler, int* handled)
    {
        // Stays Failed unless the sender thread assigns a result; join below makes that write
        // visible before it is returned.
        LocalSendResult sent = LocalSendResult::Failed;
        std::thread sender(
            [&] { sent = Platform::SendLocalMessage(name, tag, bytes.data(), bytes.size(), result); });
        *handled = 0;
        // A refusal also ends the loop, so a refused sender does not cost the full wait of 20
        // polls of 500 ms, about 10 seconds.
        const size_t refusedBefore = listener.RefusedCount();
        for (int i = 0; i < 20 && *handled == 0 && listener.RefusedCount() == refusedBefore; ++i)
            *handled += listener.Poll(500, handler);
        // Joining before returning keeps sent, bytes and result alive while the sender thread
        // still uses them.
        sender.join();
        return sent;
    }

    std::string base;
    std::string runtime;
    std::string oldValue;
    bool hadOld = false;
};

// A raw client that writes arbitrary bytes to the endpoint.
void SendRaw(const std::string& path, const void* bytes, size_t size)
{
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sockaddr_un is value-initialised and at most size-1 bytes are copied, so sun_path stays
    // NUL-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // If connect fails nothing is written; the caller then sees no peer at all.
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        (void)!write(s, bytes, size);
    close(s);
}

constexpr uint32_t kMagic = 0x314D4C56; // "VLM1"

// A message header: magic, payload size, tag.
std::string Header(uint32_t magic, uint32_t size, int64_t tag = 0)
{
    // 16 bytes in native byte order: magic at 0, payload size at 4, tag at 8.
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], &magic, 4);
    std::memcpy(&bytes[4], &size, 4);
    std::memcpy(&bytes[8], &tag, 8);
    return bytes;
}

std::string Message(int64_t tag, const std::string& payload)
{
    // For example, Message(10, "late") is 16 header bytes plus 4 payload bytes, 20 in all.
    return Header(kMagic, static_cast<uint32_t>(payload.size()), tag) + payload;
}

// A sender driven by hand from the test's thread: connected at once (the listener
// takes it on its next poll), writing only when told.
class HandSender
{
public:
    explicit HandSender(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // On a failed connect the descriptor is closed and s set to -1, so later sends fail
        // instead of using a half-made socket.
        if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            close(s);
            s = -1;
        }
    }
    ~HandSender() { close(s); }
    HandSender(const HandSender&) = delete;
    HandSender& operator=(const HandSender&) = delete;

    bool Write(const std::string& bytes)
    {
        // MSG_NOSIGNAL turns a write to a peer that hung up into an error return instead of
        // SIGPIPE; only a complete send counts as true.
        return send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // The listener's answer, already sent when its poll returned; -1 without one.
    int64_t Answer()
    {
        int64_t answer = -1;
        // MSG_DONTWAIT returns at once; with fewer than 8 bytes waiting the answer reads as -1.
        return recv(s, &answer, sizeof(answer), MSG_DONTWAIT) == sizeof(answer) ? answer : -1;
    }
    // Whether the listener hung up on us.
    bool Dropped()
    {
        char byte = 0;
        // With MSG_PEEK nothing is consumed; recv returns 0 only on orderly shutdown, while no
        // data yet gives -1 and so false.
        return recv(s, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
    }

private:
    // Created by the member initialiser, before the constructor body attempts connect.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
};
} // namespace

TEST_F(LocalSocketTest, RuntimeFolderIsCreatedPrivateAndChecked)
{
    std::string error;
    EXPECT_EQ(Platform::GetRuntimeFolder(&error), runtime) << error;
    struct stat info;
    ASSERT_EQ(lstat(runtime.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the permission bits are compared: owner-only access is required.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Folders that must not be used.
    std::string open = base + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // chmod after mkdir sets 0755 regardless of the umask, giving a folder others can read.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    std::string link = base + "/link";
    ASSERT_EQ(symlink(runtime.c_str(), link.c_str()), 0);
    std::string file = base + "/file";
    std::ofstream(file) << "x";
    // Four unusable runtime folders: readable by others, a symlink to a good folder, a plain file,
    // and a path whose parent is missing.
    for (const std::string& bad : {open, link, file, base + "/missing/deeper"})
    {
        setenv("XDG_RUNTIME_DIR", bad.c_str(), 1);
        error.clear();
        EXPECT_EQ(Platform::GetRuntimeFolder(&error), "") << bad;
        EXPECT_FALSE(error.empty()) << bad;
        Platform::LocalListener listener;
        // A listener cannot open when the runtime folder is refused.
        EXPECT_FALSE(listener.Open("Probe")) << bad;
    }
}

TEST_F(LocalSocketTest, MessageRoundTrip)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe")) << listener.LastError();
    // The endpoint is the runtime folder joined with the listener name.
    EXPECT_EQ(listener.Path(), runtime + "/Probe");
    EXPECT_TRUE(Platform::LocalListenerMayExist("Probe"));

    intptr_t seenTag = 0;
    std::string seen;
    intptr_t result = 0;
    int handled = 0;
    // The embedded NUL makes an 11-byte payload, so delivery must go by length, not by C-string
    // end.
    const std::string payload("hello\0world", 11);
    LocalSendResult sent = SendWhilePolling(
        listener, "Probe", 7, payload, &result,
        [&](intptr_t tag, const void* data, size_t size) -> intptr_t
        {
            seenTag = tag;
            seen.assign(static_cast<const char*>(data), size);
            return 42;
        },
        &handled);
    EXPECT_EQ(sent, LocalSendResult::Delivered);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(seenTag, 7);
    EXPECT_EQ(seen, payload);
    EXPECT_EQ(result, 42);

    // An empty message is a message too.
    sent = SendWhilePolling(
        listener, "Probe", 0, "", &result,
        [](intptr_t, const void*, size_t size) -> intptr_t { return static_cast<intptr_t>(size) + 1; },
        &handled);
    EXPECT_EQ(sent, LocalSendResult::Delivered);
    // The handler returns size + 1, here 0 + 1 = 1, proving the zero-length payload reached it.
    EXPECT_EQ(result, 1);
    // Poll returns the number handled, 0 when nothing is pending, and -1 once the listener is
    // closed, as shown below.
    EXPECT_EQ(listener.Poll(0, nullptr), 0); // nothing pending

    listener.Close();
    EXPECT_FALSE(Platform::LocalListenerMayExist("Probe"));
    EXPECT_EQ(Platform::SendLocalMessage("Probe", 0, "x", 1), LocalSendResult::NoListener);
    EXPECT_EQ(listener.Poll(0, nullptr), -1);
}

TEST_F(LocalSocketTest, PeerOfAnotherUserIsRefused)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe"));
    // Any scope other than the sender's own makes the listener refuse the peer.
    listener.SetAllowedScope(Platform::LocalMessageScope() + 1);
    bool called = false;
    int handled = 0;
    LocalSendResult sent = SendWhilePolling(
        listener, "Probe", 1, "secret", nullptr,
        [&](intptr_t, const void*, size_t) -> intptr_t
        {
            called = true;
            return 1;
        },
        &handled);
    // The refused sender sees Failed, and a null result pointer is accepted.
    EXPECT_EQ(sent, LocalSendResult::Failed);
    EXPECT_FALSE(called);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(listener.RefusedCount(), 1u);
    EXPECT_NE(listener.LastError().find("refused"), std::string::npos);
}

TEST_F(LocalSocketTest, MalformedMessagesAreRefusedAndTheListenerGoesOn)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe"));
    const std::string path = listener.Path();
    // A peer that connects and leaves at once (another listener looking for a live
    // one) is neither handled nor counted as refused.
    SendRaw(path, "", 0);
    EXPECT_EQ(listener.Poll(2000, nullptr), 0);
    EXPECT_EQ(listener.RefusedCount(), 0u);

    // Five malformed inputs; each must add exactly one refusal and reach no handler.
    const std::string hostile[] = {
        std::string("VL"),                                  // header cut short
        Header(0x12345678, 4),                              // wrong magic
        Header(kMagic, 0xFFFFFFFF),                         // absurd size
        Header(kMagic, Platform::kMaxLocalMessageSize + 1), // one byte too large
        Header(kMagic, 100) + "only a little",              // payload shorter than announced
    };
    bool called = false;
    for (const std::string& bytes : hostile)
    {
        SendRaw(path, bytes.data(), bytes.size());
        // A 2-second poll is enough to take each raw connection; refusals return 0, not an error.
        EXPECT_EQ(listener.Poll(2000,
                                [&](intptr_t, const void*, size_t) -> intptr_t
                                {
                                    called = true;
                                    return 0;
                                }),
                  0);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(listener.RefusedCount(), std::size(hostile));

    intptr_t result = 0;
    int handled = 0;
    EXPECT_EQ(SendWhilePolling(
                  listener, "Probe", 3, "ok", &result,
                  [](intptr_t tag, const void*, size_t) -> intptr_t { return tag * 2; }, &handled),
              LocalSendResult::Delivered);
    // The handler doubles the tag: 3 * 2 = 6, showing the listener still works after the refusals.
    EXPECT_EQ(result, 6);

    // Too large to send at all.
    std::string tooLarge(Platform::kMaxLocalMessageSize + 1, 'x');
    // The size limit is enforced on the sending side too.
    EXPECT_EQ(Platform::SendLocalMessage("Probe", 0, tooLarge.data(), tooLarge.size()),
              LocalSendResult::Failed);
}

TEST_F(LocalSocketTest, SilentSendersDoNotHoldUpOthersAndMayFinishLater)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe"));
    std::vector<std::string> seen;
    auto record = [&](intptr_t tag, const void* data, size_t size) -> intptr_t
    {
        seen.emplace_back(static_cast<const char*>(data), size);
        return tag + 1;
    };
    const std::string late = Message(10, "late");
    // Two peers connect before quick does, so quick's message is not first in line.
    HandSender silent(listener.Path()), halfway(listener.Path());
    // The first 10 bytes of the 20-byte message stop inside the 16-byte header.
    ASSERT_TRUE(halfway.Write(late.substr(0, 10))); // stops inside the header
    HandSender quick(listener.Path());
    ASSERT_TRUE(quick.Write(Message(20, "quick")));

    // One look delivers the complete message; the others stay connected.
    EXPECT_EQ(listener.Poll(0, record), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"quick"});
    // The handler returns tag + 1, so 20 becomes 21.
    EXPECT_EQ(quick.Answer(), 21);
    EXPECT_EQ(listener.PendingPeers(), 2u);
    EXPECT_FALSE(halfway.Dropped());

    // The rest of the cut message, then the silent sender's, each in its own poll.
    ASSERT_TRUE(halfway.Write(late.substr(10)));
    EXPECT_EQ(listener.Poll(0, record), 1);
    // Tag 10 gives answer 11 once the remaining 10 bytes complete the message.
    EXPECT_EQ(halfway.Answer(), 11);
    // A header-only 16-byte message with tag 30, answered with 31.
    ASSERT_TRUE(silent.Write(Message(30, "")));
    EXPECT_EQ(listener.Poll(0, record), 1);
    EXPECT_EQ(silent.Answer(), 31);
    EXPECT_EQ(seen, (std::vector<std::string>{"quick", "late", ""}));
    EXPECT_EQ(listener.PendingPeers(), 0u);
    EXPECT_EQ(listener.RefusedCount(), 0u);
}

TEST_F(LocalSocketTest, CrowdingAndSlowSendersAreDropped)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe"));
    std::vector<std::unique_ptr<HandSender>> crowd;
    // Exactly as many idle connections as the listener keeps pending.
    for (size_t i = 0; i < Platform::kMaxLocalPendingPeers; ++i)
        crowd.push_back(std::make_unique<HandSender>(listener.Path()));
    EXPECT_EQ(listener.Poll(0, nullptr), 0);
    EXPECT_EQ(listener.PendingPeers(), Platform::kMaxLocalPendingPeers);
    EXPECT_EQ(listener.RefusedCount(), 0u);

    // One more: the sender waiting longest makes room.
    crowd.push_back(std::make_unique<HandSender>(listener.Path()));
    EXPECT_EQ(listener.Poll(0, nullptr), 0);
    EXPECT_EQ(listener.PendingPeers(), Platform::kMaxLocalPendingPeers);
    EXPECT_TRUE(crowd.front()->Dropped());
    EXPECT_FALSE(crowd.back()->Dropped());
    EXPECT_EQ(listener.RefusedCount(), 1u);

    // Out of time: whoever has not delivered goes, a part of a message or not.
    ASSERT_TRUE(crowd.back()->Write(Message(1, "cut").substr(0, 18)));
    // A limit of 0 makes every pending peer overdue on the next poll.
    listener.SetPeerTimeLimit(0);
    EXPECT_EQ(listener.Poll(0, nullptr), 0);
    EXPECT_EQ(listener.PendingPeers(), 0u);
    for (const auto& sender : crowd)
        EXPECT_TRUE(sender->Dropped());
    // The crowd holds kMaxLocalPendingPeers + 1 senders: one refusal from the earlier crowding
    // plus one for each of the kMaxLocalPendingPeers still pending.
    EXPECT_EQ(listener.RefusedCount(), 1u + Platform::kMaxLocalPendingPeers);
    EXPECT_NE(listener.LastError().find("did not deliver"), std::string::npos) << listener.LastError();
}

TEST_F(LocalSocketTest, LargestMessageArrivesAcrossPolls)
{
    Platform::LocalListener listener;
    ASSERT_TRUE(listener.Open("Probe"));
    std::string payload(Platform::kMaxLocalMessageSize, 'x');
    // A distinct last byte proves the final byte of the largest allowed payload arrives intact.
    payload.back() = 'y';
    size_t seenSize = 0;
    char last = 0;
    int handled = 0;
    intptr_t result = 0;
    // SendWhilePolling polls repeatedly, so the listener may assemble the payload across several
    // polls before handling it once.
    EXPECT_EQ(SendWhilePolling(
                  listener, "Probe", 4, payload, &result,
                  [&](intptr_t, const void* data, size_t size) -> intptr_t
                  {
                      seenSize = size;
                      last = size > 0 ? static_cast<const char*>(data)[size - 1] : 0;
                      return 9;
                  },
                  &handled),
              LocalSendResult::Delivered);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(seenSize, payload.size());
    EXPECT_EQ(last, 'y');
    EXPECT_EQ(result, 9);
}

TEST_F(LocalSocketTest, EndpointsAreNotStolenOrBlocked)
{
    Platform::LocalListener first, second;
    ASSERT_TRUE(first.Open("Probe"));
    // Opening a name held by a live listener fails instead of taking over the endpoint.
    EXPECT_FALSE(second.Open("Probe")); // a live listener keeps its name
    EXPECT_NE(second.LastError().find("another listener"), std::string::npos);

    // A socket left by a listener that died is replaced.
    std::string stale = runtime + "/Stale";
    {
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, stale.c_str(), sizeof(address.sun_path) - 1);
        // Binding without listen, then closing, leaves a socket file with no one accepting.
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        close(s);
    }
    // Connecting to the stale socket file is refused, which reads as no listener.
    EXPECT_EQ(Platform::SendLocalMessage("Stale", 0, "x", 1), LocalSendResult::NoListener);
    EXPECT_TRUE(second.Open("Stale")) << second.LastError();

    // Something that is not a socket is left alone.
    std::string plain = runtime + "/Plain";
    // A regular file at the endpoint path blocks Open, and its content is checked below to be
    // untouched.
    std::ofstream(plain) << "keep";
    Platform::LocalListener third;
    EXPECT_FALSE(third.Open("Plain"));
    EXPECT_EQ(Platform::SendLocalMessage("Plain", 0, "x", 1), LocalSendResult::NoListener);
    std::ifstream kept(plain);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

TEST_F(LocalSocketTest, UnusableNamesAreRejected)
{
    const std::string tooLong(200, 'n');
    // Rejected: empty, the two dot names, names with a slash, an absolute path, and 200
    // characters, which cannot fit with the folder in sun_path.
    for (const char* name : {"", ".", "..", "a/b", "/abs", tooLong.c_str()})
    {
        EXPECT_EQ(Platform::LocalEndpoint(name), "") << name;
        Platform::LocalListener listener;
        EXPECT_FALSE(listener.Open(name)) << name;
        EXPECT_EQ(Platform::SendLocalMessage(name, 0, "x", 1), LocalSendResult::NoListener) << name;
    }
    EXPECT_EQ(Platform::LocalEndpoint(nullptr), "");
    // Spaces are allowed; the endpoint is just the runtime folder joined with the name.
    EXPECT_EQ(Platform::LocalEndpoint("TraceSink V2"), runtime + "/TraceSink V2");
}
#endif
