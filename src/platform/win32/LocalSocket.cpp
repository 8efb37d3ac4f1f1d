// Win32 backend of the local messages: the system's own WM_COPYDATA. A listener is
// a hidden top-level window whose title is the name; a sender finds the window by
// its title (a game window, or a viewer such as "TraceSink V2") and sends it the
// bytes with SendMessageTimeoutW, which returns the receiver's answer.
#include "platform/win32/Win32Api.h"

#include "platform/Backend.h"
#include "platform/LocalSocket.h"
#include "platform/win32/Win32Internal.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace Platform
{
namespace
{
constexpr wchar_t kListenerClass[] = L"VantorListener";
// Messages that arrive while the owner is not in Poll wait here, at most this many.
constexpr size_t kMaxWaiting = 1024;

struct tWaiting
{
    intptr_t Tag = 0;
    std::vector<unsigned char> Bytes;
};

// Shared between the map and a running Poll: a handler may close or destroy the
// listener, and Poll must still find out without touching the listener again.
struct tListenerState
{
    const LocalListener::tHandler* Handler = nullptr; // set while Poll runs
    std::deque<tWaiting> Waiting;
    int Handled = 0;
    size_t Refused = 0;
    bool Closed = false; // the listener let go of it
};

std::map<HWND, std::shared_ptr<tListenerState>>& States()
{
    static std::map<HWND, std::shared_ptr<tListenerState>> states;
    return states;
}

intptr_t Handle(const LocalListener::tHandler& handler, intptr_t tag, const void* data, size_t size)
{
    return handler ? handler(tag, data, size) : 0;
}

bool UsableName(const char* name)
{
    return name && *name && std::char_traits<char>::length(name) < 256;
}

::LRESULT CALLBACK ListenerProc(HWND hwnd, UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto found = States().find(hwnd);
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (found == States().end() || !copy)
        return 0;
    const std::shared_ptr<tListenerState> state = found->second;
    if (copy->cbData > kMaxLocalMessageSize || (copy->cbData && !copy->lpData))
    {
        ++state->Refused;
        return 0;
    }
    if (state->Handler)
    {
        ++state->Handled;
        return Handle(*state->Handler, static_cast<intptr_t>(copy->dwData), copy->lpData, copy->cbData);
    }
    if (state->Waiting.size() >= kMaxWaiting)
    {
        ++state->Refused;
        return 0;
    }
    // The bytes live only during this call: keep a copy for the next Poll.
    const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
    state->Waiting.push_back(tWaiting{static_cast<intptr_t>(copy->dwData),
                                      std::vector<unsigned char>(bytes, bytes + copy->cbData)});
    return 1;
}

bool RegisterListenerClass()
{
    static ATOM atom = []
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &ListenerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kListenerClass;
        return RegisterClassExW(&wc);
    }();
    return atom != 0;
}

HWND ToHwnd(intptr_t value)
{
    return reinterpret_cast<HWND>(value);
}
} // namespace

uint32_t LocalMessageScope()
{
    // Windows that find each other by title share the session; that is the peer.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

std::string GetRuntimeFolder(std::string* error)
{
    if (error)
        *error = "no runtime folder: local messages go to windows found by title";
    return {};
}

std::string LocalEndpoint(const char* name)
{
    return UsableName(name) ? std::string(name) : std::string();
}

bool LocalListenerMayExist(const char* name)
{
    if (!UsableName(name))
        return false;
    return FindWindowW(nullptr, Win32::Widen(name).c_str()) != nullptr;
}

LocalSendResult Backend::DeliverLocalMessage(const char* name, intptr_t tag, const void* data, size_t size,
                                             intptr_t* result, int timeoutMs)
{
    HWND target = FindWindowW(nullptr, Win32::Widen(name).c_str());
    if (!target)
        return LocalSendResult::NoListener;
    COPYDATASTRUCT copy;
    copy.dwData = static_cast<ULONG_PTR>(tag);
    copy.cbData = static_cast<DWORD>(size);
    copy.lpData = const_cast<void*>(data);
    DWORD_PTR answer = 0;
    UINT wait = timeoutMs < 0 ? 0x7FFFFFFF : static_cast<UINT>(timeoutMs);
    if (!SendMessageTimeoutW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, wait,
                             &answer))
        return LocalSendResult::Failed;
    if (result)
        *result = static_cast<intptr_t>(answer);
    return LocalSendResult::Delivered;
}

// Senders deliver whole messages through the system here; no partial reads to keep.
struct LocalListener::tPeer
{
};

// Here, where a peer's record is complete.
LocalListener::LocalListener() : allowedScope(LocalMessageScope()) {}

LocalListener::~LocalListener()
{
    Close();
}

bool LocalListener::OpenEndpoint(const std::string& target)
{
    std::wstring title = Win32::Widen(target.c_str());
    if (FindWindowW(nullptr, title.c_str()))
    {
        lastError = "a window \"" + target + "\" is already open";
        return false;
    }
    if (!RegisterListenerClass())
    {
        lastError = "cannot register the listener window class";
        return false;
    }
    HWND hwnd = CreateWindowExW(0, kListenerClass, title.c_str(), WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
    {
        lastError = "cannot create the listener window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    States()[hwnd] = std::make_shared<tListenerState>();
    handle = reinterpret_cast<intptr_t>(hwnd);
    return true;
}

void LocalListener::Close()
{
    if (handle < 0)
        return;
    HWND hwnd = ToHwnd(handle);
    auto found = States().find(hwnd);
    if (found != States().end())
    {
        found->second->Closed = true;
        States().erase(found);
    }
    ::DestroyWindow(hwnd);
    handle = -1;
    path.clear();
}

int LocalListener::Poll(int timeoutMs, const tHandler& handler)
{
    if (handle < 0)
        return -1;
    HWND hwnd = ToHwnd(handle);
    auto found = States().find(hwnd);
    if (found == States().end())
        return -1;
    // Ours until Poll returns: a handler that closes or destroys the listener frees
    // neither it nor the count. Once it is closed nothing of the listener is touched.
    const std::shared_ptr<tListenerState> state = found->second;
    // First what came while nobody polled, all of it even when a handler closes the
    // listener on the way.
    std::deque<tWaiting> waiting = std::move(state->Waiting);
    state->Waiting.clear();
    int handled = 0;
    for (const tWaiting& message : waiting)
    {
        Handle(handler, message.Tag, message.Bytes.data(), message.Bytes.size());
        ++handled;
    }
    if (state->Closed)
        return handled;
    state->Handled = handled;
    state->Handler = &handler;
    ULONGLONG start = GetTickCount64();
    HANDLE interrupt = Win32::InterruptEvent();
    for (;;)
    {
        // Peeking delivers messages sent from other threads and processes.
        MSG msg;
        while (!state->Closed && PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (state->Closed || state->Handled > 0 || timeoutMs == 0 ||
            WaitForSingleObject(interrupt, 0) == WAIT_OBJECT_0)
            break;
        DWORD wait = INFINITE;
        if (timeoutMs > 0)
        {
            ULONGLONG waited = GetTickCount64() - start;
            if (waited >= static_cast<ULONGLONG>(timeoutMs))
                break;
            wait = static_cast<DWORD>(static_cast<ULONGLONG>(timeoutMs) - waited);
        }
        // Senders' messages come as sent messages only. Waiting for posted ones too
        // (or for input already there) would return at once for every message the
        // thread holds for its other windows, which the peek above leaves alone.
        MsgWaitForMultipleObjectsEx(interrupt ? 1 : 0, interrupt ? &interrupt : nullptr, wait, QS_SENDMESSAGE,
                                    0);
    }
    if (state->Closed)
        return state->Handled;
    state->Handler = nullptr;
    refused = state->Refused;
    return state->Handled;
}
} // namespace Platform
