// Win32 backend of the message pump: the thread's own system queue, with peek,
// get, translate and dispatch as the system does them. Input arrives as the real
// keyboard and mouse messages; the simulated input of tests is posted into the same
// queue in the form the system gives it.
#include "platform/win32/Win32Api.h"

#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace Platform
{
namespace
{
// Keeps only the window, message and both parameters; the system's time and cursor point are
// dropped.
tMsg FromSystem(const MSG& msg)
{
    return tMsg{msg.hwnd, msg.message, msg.wParam, msg.lParam};
}

// The rebuilt MSG takes its time from the thread's last retrieved message and leaves the point at
// zero.
MSG ToSystem(const tMsg& msg)
{
    MSG system{};
    system.hwnd = static_cast<HWND>(msg.hwnd);
    system.message = msg.message;
    system.wParam = msg.wParam;
    system.lParam = msg.lParam;
    system.time = GetMessageTime();
    return system;
}

// Each coordinate is cut to 16 bits, x in the low word and y in the high one: x = -1, y = 2 gives
// 0x0002FFFF.
LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// Unqualified IsWindow is Platform's, so posting fails for a window the engine does not track or
// that is already gone.
bool Post(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return false;
    return PostMessageW(static_cast<HWND>(window), message, wParam, lParam) != 0;
}

// Only the left, right, Shift and Ctrl bits pass; any other bit is dropped.
WPARAM ButtonBits(uint32_t buttons)
{
    return buttons & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL);
}
} // namespace

bool PeekMessage(tMsg& msg, bool remove)
{
    MSG system;
    if (!PeekMessageW(&system, nullptr, 0, 0, remove ? PM_REMOVE : PM_NOREMOVE))
        return false;
    msg = FromSystem(system);
    return true;
}

// A negative timeout waits without limit, and zero peeks once. The loop peeks again after each
// wake because a wake for a sent message is handled inside the peek and leaves nothing to return.
// MWMO_INPUTAVAILABLE also wakes for input that is already queued but was not yet removed.
bool WaitMessage(tMsg& msg, int timeoutMs)
{
    uint64_t start = TickCount64();
    for (;;)
    {
        if (PeekMessage(msg, true))
            return true;
        DWORD wait = INFINITE;
        if (timeoutMs >= 0)
        {
            uint64_t waited = TickCount64() - start;
            if (waited >= static_cast<uint64_t>(timeoutMs))
                return false;
            wait = static_cast<DWORD>(static_cast<uint64_t>(timeoutMs) - waited);
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Returns 0 for WM_QUIT and -1 on a system error; msg is left untouched on -1.
int GetMessage(tMsg& msg)
{
    MSG system;
    BOOL result = GetMessageW(&system, nullptr, 0, 0);
    if (result == -1)
        return -1;
    msg = FromSystem(system);
    return result ? 1 : 0;
}

bool TranslateMessage(const tMsg& msg)
{
    MSG system = ToSystem(msg);
    return ::TranslateMessage(&system) != 0;
}

// A thread message has no window to go to, so it is not dispatched and gives 0.
LRESULT DispatchMessage(const tMsg& msg)
{
    if (!msg.hwnd)
        return 0;
    MSG system = ToSystem(msg);
    return DispatchMessageW(&system);
}

// A null window posts to the calling thread's own queue; a failed post is ignored.
void PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (window)
        PostMessageW(static_cast<HWND>(window), message, wParam, lParam);
    else
        PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}

// Removes everything queued on this thread without dispatching it.
void FlushMessages()
{
    MSG system;
    while (PeekMessageW(&system, nullptr, 0, 0, PM_REMOVE))
    {
        // WM_PAINT stays in the queue until the area is valid.
        if (system.message == WM_PAINT && system.hwnd)
            ValidateRect(system.hwnd, nullptr);
    }
}

bool SimulateKey(WindowHandle window, int scancode, bool down, uint32_t modifiers, bool repeat)
{
    uint32_t vk = VirtualKeyFromScancode(scancode);
    uint32_t pc = PcScanCodeFromScancode(scancode);
    if (!vk && !pc)
        return false;
    bool alt = (modifiers & kAltModifier) != 0;
    // Repeat count 1, scan code in bits 16-23, extended flag in bit 24, Alt in bit 29. A release
    // also sets bits 30 and 31. For example, pc 0x11C pressed without Alt gives 0x011C0001.
    uint32_t lParam = 1u | ((pc & 0xFF) << 16);
    if (pc & 0x100)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (repeat || !down)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // TranslateMessage reads Shift and Ctrl from the thread's key state, which posted
    // messages do not change: a simulated Ctrl+Z must type 26 as a real one does.
    BYTE state[256];
    if (GetKeyboardState(state))
    {
        // On a key release both Ctrl and Shift are cleared, whatever the modifiers say.
        const bool held = down;
        state[VK_CONTROL] = held && (modifiers & MK_CONTROL) ? 0x80 : 0;
        state[VK_SHIFT] = held && (modifiers & MK_SHIFT) ? 0x80 : 0;
        SetKeyboardState(state);
    }
    // Going through int32_t sign-extends a release's top bit into a 64-bit LPARAM.
    return Post(window, message, vk, static_cast<LPARAM>(static_cast<int32_t>(lParam)));
}

bool SimulateText(WindowHandle window, const std::string& utf8)
{
    // Input must be under 32 bytes. Each UTF-16 unit is posted separately, so a surrogate pair
    // arrives as two WM_CHAR messages.
    if (!IsWindow(window) || utf8.size() >= 32)
        return false;
    // Control characters come from TranslateMessage on their key message.
    for (wchar_t unit : Win32::Widen(utf8))
        if (unit >= 0x20 && unit != 0x7F)
            Post(window, WM_CHAR, unit, 1);
    return true;
}

bool SimulateMouseMove(WindowHandle window, int x, int y, uint32_t buttons)
{
    return Post(window, WM_MOUSEMOVE, ButtonBits(buttons), PackPoint(x, y));
}

bool SimulateMouseButton(WindowHandle window, int button, bool down, int x, int y)
{
    uint32_t message = 0;
    WPARAM keys = 0;
    if (button == 1)
    {
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        keys = down ? MK_LBUTTON : 0;
    }
    else if (button == 3)
    {
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        keys = down ? MK_RBUTTON : 0;
    }
    else
        return IsWindow(window);
    return Post(window, message, keys, PackPoint(x, y));
}

bool SimulateWheel(WindowHandle window, int notches)
{
    // The wheel's position is in screen coordinates.
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // The delta goes in the high word, cut to 16 bits: one notch down (-1) gives 0xFF88. The low
    // word, the key state, stays zero.
    WPARAM wParam = static_cast<WPARAM>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16;
    return Post(window, WM_MOUSEWHEEL, wParam, PackPoint(cursor.x, cursor.y));
}

bool SimulateFocus(WindowHandle window, bool gained)
{
    // lParam 0 names no other window taking part in the change.
    return Post(window, WM_ACTIVATE, gained ? WA_ACTIVE : WA_INACTIVE, 0);
}

bool SimulateClose(WindowHandle window)
{
    // Only posts the request; the window procedure decides whether the window actually closes.
    return Post(window, WM_CLOSE, 0, 0);
}
} // namespace Platform
