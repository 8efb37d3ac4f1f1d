// Local messages between programs of the same user. POSIX: the stand-in for sending
// WM_COPYDATA to a window found by its title. Win32: exactly that; a listener is a
// hidden window with the name as title, and the folder and user calls below only
// keep their signatures. A listener binds a name in the user's
// private runtime folder; a sender connects to that name, delivers one message
// (a pointer-sized tag and a block of bytes) and waits until the listener has
// handled it, getting the handler's result back.
//
// Nothing here logs: the log functions send through this layer, so a message from
// here could only loop back into it. Failures are reported by result and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
// The largest payload a message may carry; larger ones are refused on both sides.
inline constexpr size_t kMaxLocalMessageSize = 1u << 20;
// How long a sender waits for the listener to take and handle its message.
inline constexpr int kDefaultLocalSendTimeoutMs = 5000;
// How long a listener waits for a connected sender's whole message before dropping it.
inline constexpr int kDefaultLocalPeerTimeLimitMs = 2000;
// Senders a listener keeps waiting at once; one more drops the one waiting longest.
inline constexpr size_t kMaxLocalPendingPeers = 16;

// Who may exchange local messages with this process: the user id on POSIX, the
// session id on Windows (where the window system confines messages to a session).
uint32_t LocalMessageScope();

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is an absolute path (created when
// missing), else "/tmp/vantor-<uid>", created with mode 0700. The folder must be
// ours, a real folder (no symlink) and closed to other users; otherwise the result
// is empty and *error (may be null) says why.
std::string GetRuntimeFolder(std::string* error = nullptr);

// Where the endpoint of a name lies, without creating or checking anything: the
// socket's path on POSIX, the listener window's title on Windows. Empty for an
// unusable name (empty, "." or "..", containing "/", or too long).
std::string LocalEndpoint(const char* name);

// True when a socket of our user lies under that name: one file-status look-up, the
// quick test before preparing a message. A dead listener's socket also answers true.
bool LocalListenerMayExist(const char* name);

enum class LocalSendResult
{
    Delivered,  // the listener handled the message; *result holds its answer
    NoListener, // nobody listens under that name (the cheap, common case)
    Failed,     // a listener exists but the exchange failed or was refused
};

// Delivers one message to the listener of `name` and waits up to timeoutMs for it
// to be handled. Without a listener it costs one failed file-status look-up.
// data may be null when size is 0; result (may be null) receives the answer.
LocalSendResult SendLocalMessage(const char* name, intptr_t tag, const void* data, size_t size,
                                 intptr_t* result = nullptr, int timeoutMs = kDefaultLocalSendTimeoutMs);

// The receiving end. Single-threaded: open it, then call Poll from the owner's loop.
// Poll never waits for a sender that is slow to deliver: it takes what has arrived,
// keeps a partial message until the sender completes it, and drops a sender that
// takes longer than the time limit.
class LocalListener
{
public:
    // Called once per accepted message; the bytes live until it returns. Its result
    // is sent back to the sender.
    using tHandler = std::function<intptr_t(intptr_t tag, const void* data, size_t size)>;

    LocalListener();
    ~LocalListener(); // closes
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Binds `name` in the runtime folder. Fails when another listener of that name
    // is alive or the path is taken by something that is not a socket; a stale
    // socket left by a dead listener is replaced.
    bool Open(const char* name);
    // Stops listening and removes the endpoint (only if it is still ours).
    void Close();
    bool IsOpen() const { return handle >= 0; }
    const std::string& Path() const { return path; }

    // Peers outside the allowed scope (another user; on Windows another session) are
    // refused. The scope is this process's own unless replaced here (tests).
    void SetAllowedScope(uint32_t uid) { allowedScope = uid; }

    // A sender must deliver its whole message within this many milliseconds of
    // connecting (kDefaultLocalPeerTimeLimitMs unless replaced here).
    void SetPeerTimeLimit(int milliseconds) { peerTimeLimitMs = milliseconds; }

    // Waits up to timeoutMs (0: only look, negative: no limit) for senders or their
    // bytes, then reads what has arrived without waiting further and handles every
    // message that is complete. Returns the number of messages handled; 0 also when
    // a signal interrupted the wait. -1 when not open. The handler may close or
    // destroy the listener; the messages left of this poll are then still handled.
    int Poll(int timeoutMs, const tHandler& handler);

    // Senders connected whose message is not complete yet.
    size_t PendingPeers() const { return peers.size(); }

    // Senders turned away (wrong user, malformed or oversized message) since Open.
    size_t RefusedCount() const { return refused; }
    // Why the last Open failed or the last peer was refused.
    const std::string& LastError() const { return lastError; }

private:
    struct tPeer; // a sender connected, with the part of its message read so far

    // Reads what the peer has sent, without waiting. False when the peer is done
    // with: its message is complete (the peer moved to `complete`), it left, or it
    // was refused.
    bool ReadPeer(std::unique_ptr<tPeer>& peer, std::vector<std::unique_ptr<tPeer>>& complete);
    void Refuse(std::string why);
    // Poll's wait, shortened to the moment the oldest waiting sender runs out of time.
    int WaitTime(int timeoutMs) const;
    // The backend's part of Open: makes the endpoint at `target` and sets handle
    // (and inode), or sets lastError and returns false.
    bool OpenEndpoint(const std::string& target);

    intptr_t handle = -1; // the listening socket (POSIX) or the listener window (Windows)
    uint64_t inode = 0;
    uint32_t allowedScope;
    int peerTimeLimitMs = kDefaultLocalPeerTimeLimitMs;
    std::vector<std::unique_ptr<tPeer>> peers; // oldest first
    size_t refused = 0;
    std::string path;
    std::string lastError;
};
} // namespace Platform
