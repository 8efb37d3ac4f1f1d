// Unix-domain stream sockets, one connection per message. A message is a 16-byte
// header (magic, payload size, tag; host byte order, both ends run on this machine)
// followed by the payload; the answer is the handler's result as 8 bytes. The
// listener reads its peers without blocking, so a sender that stalls costs the
// listener's owner (the game's frame) nothing.
// lstat in 32-bit builds fails for files with 64-bit inode numbers without this.
#define _FILE_OFFSET_BITS 64
#include "platform/LocalSocket.h"

#include "platform/Backend.h"
#include "platform/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform
{
namespace
{
constexpr uint32_t kMagic = 0x314D4C56; // "VLM1"
constexpr size_t kHeaderSize = 16;
constexpr int kMaxConnectionsPerPoll = 64;

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string FallbackFolder()
{
    return "/tmp/vantor-" + std::to_string(LocalMessageScope());
}

// The folder's path only; the listener side checks it.
std::string RuntimeFolderPath()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/')
        return xdg;
    return FallbackFolder();
}

void SetTimeouts(int socket, int milliseconds)
{
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

bool PeerUid(int socket, uint32_t* uid)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return false;
    *uid = credentials.uid;
    return true;
}

bool SendAll(int socket, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t n = send(socket, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int socket, void* data, size_t size)
{
    char* bytes = static_cast<char*>(data);
    size_t got = 0;
    while (got < size)
    {
        ssize_t n = recv(socket, bytes + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Connects to the socket at the path; -1 when nobody accepts there.
int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, &address))
        return -1;
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(s);
        return -1;
    }
    return s;
}
} // namespace

uint32_t LocalMessageScope()
{
    return static_cast<uint32_t>(getuid());
}

std::string GetRuntimeFolder(std::string* error)
{
    std::string folder = RuntimeFolderPath();
    auto fail = [&](std::string why)
    {
        if (error)
            *error = folder + ": " + why;
        return std::string();
    };
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(ErrnoText("cannot create"));
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0)
        return fail(ErrnoText("cannot examine"));
    if (!S_ISDIR(info.st_mode))
        return fail("not a folder (or a symbolic link)");
    if (info.st_uid != getuid())
        return fail("owned by another user");
    if (info.st_mode & 0077)
        return fail("open to other users");
    return folder;
}

std::string LocalEndpoint(const char* name)
{
    if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return std::string();
    std::string path = RuntimeFolderPath() + "/" + name;
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::string();
    return path;
}

bool LocalListenerMayExist(const char* name)
{
    std::string path = LocalEndpoint(name);
    struct stat info;
    // Only a socket made by our own user counts, so a file planted by someone else is
    // never talked to.
    return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == getuid();
}

LocalSendResult Backend::DeliverLocalMessage(const char* name, intptr_t tag, const void* data, size_t size,
                                             intptr_t* result, int timeoutMs)
{
    std::string path = LocalEndpoint(name);
    int s = ConnectTo(path);
    if (s < 0)
        return LocalSendResult::NoListener; // a stale socket of a listener that died
    uint32_t peer = 0;
    if (!PeerUid(s, &peer) || peer != getuid())
    {
        close(s);
        return LocalSendResult::Failed;
    }
    SetTimeouts(s, timeoutMs > 0 ? timeoutMs : kDefaultLocalSendTimeoutMs);

    unsigned char header[kHeaderSize];
    uint32_t size32 = static_cast<uint32_t>(size);
    int64_t tag64 = tag;
    std::memcpy(header, &kMagic, 4);
    std::memcpy(header + 4, &size32, 4);
    std::memcpy(header + 8, &tag64, 8);
    int64_t answer = 0;
    bool ok = SendAll(s, header, sizeof(header)) && (size == 0 || SendAll(s, data, size)) &&
              ReceiveAll(s, &answer, sizeof(answer));
    close(s);
    if (!ok)
        return LocalSendResult::Failed;
    if (result)
        *result = static_cast<intptr_t>(answer);
    return LocalSendResult::Delivered;
}

// Here, where a peer's record is complete.
LocalListener::LocalListener() : allowedScope(LocalMessageScope()) {}

LocalListener::~LocalListener()
{
    Close();
}

bool LocalListener::OpenEndpoint(const std::string& target)
{
    // Made here, with the reason when it cannot be: the endpoint lies in it.
    if (GetRuntimeFolder(&lastError).empty())
        return false;
    sockaddr_un address;
    if (!FillAddress(target, &address))
    {
        lastError = target + ": unusable socket path";
        return false;
    }

    struct stat info;
    if (lstat(target.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode))
        {
            lastError = target + ": exists and is not a socket";
            return false;
        }
        int alive = ConnectTo(target);
        if (alive >= 0)
        {
            close(alive);
            lastError = target + ": another listener is running";
            return false;
        }
        unlink(target.c_str()); // left behind by a listener that died
    }

    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
    {
        lastError = ErrnoText("socket");
        return false;
    }
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        lastError = ErrnoText(target.c_str());
        close(s);
        return false;
    }
    if (listen(s, kMaxConnectionsPerPoll) != 0 || lstat(target.c_str(), &info) != 0)
    {
        lastError = ErrnoText(target.c_str());
        close(s);
        unlink(target.c_str());
        return false;
    }
    handle = s;
    inode = info.st_ino;
    return true;
}

void LocalListener::Close()
{
    if (handle < 0)
        return;
    // Remove the endpoint only when it is still the one we bound: a later listener
    // may have replaced it.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == inode)
        unlink(path.c_str());
    peers.clear();
    close(static_cast<int>(handle));
    handle = -1;
    inode = 0;
    path.clear();
}

struct LocalListener::tPeer
{
    explicit tPeer(int s) : Socket(s), Since(TickCount64()) {}
    ~tPeer() { close(Socket); }
    tPeer(const tPeer&) = delete;
    tPeer& operator=(const tPeer&) = delete;

    int Socket;
    uint64_t Since;                                                             // when it was accepted
    std::vector<unsigned char> Bytes = std::vector<unsigned char>(kHeaderSize); // header, then payload
    size_t Got = 0; // bytes of Bytes received so far
};

void LocalListener::Refuse(std::string why)
{
    lastError = std::move(why);
    ++refused;
}

int LocalListener::WaitTime(int timeoutMs) const
{
    if (peers.empty())
        return timeoutMs < 0 ? -1 : timeoutMs;
    const uint64_t now = TickCount64();
    const uint64_t deadline = peers.front()->Since + static_cast<uint64_t>(std::max(peerTimeLimitMs, 0));
    const int left = deadline > now ? static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX)) : 0;
    return timeoutMs < 0 ? left : std::min(timeoutMs, left);
}

bool LocalListener::ReadPeer(std::unique_ptr<tPeer>& peer, std::vector<std::unique_ptr<tPeer>>& complete)
{
    for (;;)
    {
        ssize_t n =
            recv(peer->Socket, peer->Bytes.data() + peer->Got, peer->Bytes.size() - peer->Got, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true; // the rest comes later
        if (n <= 0)
        {
            // Connected and left without a word: a starting listener checking for us.
            if (peer->Got > 0)
                Refuse(peer->Got < kHeaderSize ? "incomplete message header"
                                               : "message shorter than its header says");
            return false;
        }
        peer->Got += static_cast<size_t>(n);
        if (peer->Got < peer->Bytes.size())
            continue;
        if (peer->Got == kHeaderSize)
        {
            uint32_t magic = 0;
            uint32_t size = 0;
            std::memcpy(&magic, peer->Bytes.data(), 4);
            std::memcpy(&size, peer->Bytes.data() + 4, 4);
            if (magic != kMagic || size > kMaxLocalMessageSize)
            {
                Refuse("malformed message (bad magic or size " + std::to_string(size) + ")");
                return false;
            }
            if (size > 0)
            {
                peer->Bytes.resize(kHeaderSize + size);
                continue;
            }
        }
        complete.push_back(std::move(peer));
        return false;
    }
}

int LocalListener::Poll(int timeoutMs, const tHandler& handler)
{
    if (handle < 0)
        return -1;
    std::vector<pollfd> waiting{{static_cast<int>(handle), POLLIN, 0}};
    for (const auto& peer : peers)
        waiting.push_back({peer->Socket, POLLIN, 0});
    if (poll(waiting.data(), waiting.size(), WaitTime(timeoutMs)) < 0)
        return 0; // a signal

    std::vector<std::unique_ptr<tPeer>> complete;
    // What the waiting senders sent since the last poll.
    for (auto& peer : peers)
        if (!ReadPeer(peer, complete))
            peer.reset();
    std::erase(peers, nullptr);

    // New senders, read at once: most deliver their whole message with the connection.
    for (int i = 0; i < kMaxConnectionsPerPoll; ++i)
    {
        int connection = accept4(static_cast<int>(handle), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
        {
            if (errno == EINTR)
                continue;
            break; // EAGAIN: nobody else waiting
        }
        auto peer = std::make_unique<tPeer>(connection);
        uint32_t uid = 0;
        if (!PeerUid(connection, &uid) || uid != allowedScope)
        {
            Refuse("refused a sender of user " + std::to_string(uid));
            continue;
        }
        if (!ReadPeer(peer, complete))
            continue;
        if (peers.size() >= kMaxLocalPendingPeers)
        {
            Refuse("too many senders waiting: dropped the oldest");
            peers.erase(peers.begin());
        }
        peers.push_back(std::move(peer));
    }

    const uint64_t now = TickCount64();
    const auto limit = static_cast<uint64_t>(std::max(peerTimeLimitMs, 0));
    std::erase_if(peers,
                  [&](const std::unique_ptr<tPeer>& peer)
                  {
                      if (now - peer->Since < limit)
                          return false;
                      Refuse("a sender did not deliver its message within " + std::to_string(limit) + " ms");
                      return true;
                  });

    // Nothing of the listener is touched from here on: a handler may close or destroy it.
    int handled = 0;
    for (const auto& message : complete)
    {
        int64_t tag = 0;
        std::memcpy(&tag, message->Bytes.data() + 8, 8);
        const int64_t answer = handler
                                   ? handler(static_cast<intptr_t>(tag), message->Bytes.data() + kHeaderSize,
                                             message->Bytes.size() - kHeaderSize)
                                   : 0;
        // A sender that gave up is no concern of ours.
        (void)!send(message->Socket, &answer, sizeof(answer), MSG_NOSIGNAL | MSG_DONTWAIT);
        ++handled;
    }
    return handled;
}
} // namespace Platform
