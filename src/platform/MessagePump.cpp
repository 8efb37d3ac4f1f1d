// The message queue of the process and the translation of SDL events into window
// messages. Posted messages and translated input share one FIFO; WM_PAINT and
// WM_QUIT come only when it is empty, as with the system queue they stand in for.
#include "platform/MessagePump.h"

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/WindowInternal.h"

#include <SDL.h>

#include <deque>

namespace Platform
{
namespace
{
// Every queued message lives here. Post appends, TranslateMessage inserts at the front,
// TakeMessage reads the front, and FlushMessages clears it. The deque is a function-local static,
// so it is built on the first call rather than at load time.
std::deque<tMsg>& Queue()
{
    static std::deque<tMsg> queue;
    return queue;
}

// A pending quit is kept outside the queue. PostQuitMessage sets both values, and TakeMessage
// hands out WM_QUIT only after the queue and pending paints are empty. A second PostQuitMessage
// before then just replaces the code, so at most one WM_QUIT is ever pending.
bool quitPosted = false;
int quitCode = 0;

// Neither Vk nor Pc is unique on its own. For example, Return and keypad Enter share virtual key
// 0x0D and differ only in Pc, where keypad Enter carries the extended bit (0x11C).
struct tKeyInfo
{
    uint16_t Scancode; // SDL scan code (USB HID usage)
    uint8_t Vk;
    uint16_t Pc; // PC set 1 scan code, 0x100 = extended
};

// Keys that are not letters, digits or F1-F12.
constexpr tKeyInfo kKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C},
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01},
    {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E},
    {SDL_SCANCODE_TAB, 0x09, 0x0F},
    {SDL_SCANCODE_SPACE, 0x20, 0x39},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x137},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45},
    {SDL_SCANCODE_INSERT, 0x2D, 0x152},
    {SDL_SCANCODE_HOME, 0x24, 0x147},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x149},
    {SDL_SCANCODE_DELETE, 0x2E, 0x153},
    {SDL_SCANCODE_END, 0x23, 0x14F},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0x151},
    {SDL_SCANCODE_RIGHT, 0x27, 0x14D},
    {SDL_SCANCODE_LEFT, 0x25, 0x14B},
    {SDL_SCANCODE_DOWN, 0x28, 0x150},
    {SDL_SCANCODE_UP, 0x26, 0x148},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x145},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x135},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x11C},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F},
    {SDL_SCANCODE_KP_2, 0x62, 0x50},
    {SDL_SCANCODE_KP_3, 0x63, 0x51},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B},
    {SDL_SCANCODE_KP_5, 0x65, 0x4C},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D},
    {SDL_SCANCODE_KP_7, 0x67, 0x47},
    {SDL_SCANCODE_KP_8, 0x68, 0x48},
    {SDL_SCANCODE_KP_9, 0x69, 0x49},
    {SDL_SCANCODE_KP_0, 0x60, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x15D},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A},
    {SDL_SCANCODE_LALT, 0x12, 0x38},
    {SDL_SCANCODE_LGUI, 0x5B, 0x15B},
    {SDL_SCANCODE_RCTRL, 0x11, 0x11D},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36},
    {SDL_SCANCODE_RALT, 0x12, 0x138},
    {SDL_SCANCODE_RGUI, 0x5C, 0x15C},
};

// PC scan codes of the letters A-Z in order.
constexpr uint8_t kLetterPc[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Linear scan of kKeys in which the first row with the scan code wins. Null means the key has
// neither code, and TranslateKey then drops it.
const tKeyInfo* FindKey(int scancode)
{
    for (const tKeyInfo& key : kKeys)
        if (key.Scancode == scancode)
            return &key;
    return nullptr;
}

void Post(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    Queue().push_back(tMsg{window, message, wParam, lParam});
}

// Each coordinate is cut to 16 bits, x in the low word and y in the high word. So x = -1, y = 2
// gives 0x0002FFFF, and the receiver has to sign-extend each word to get negative positions back.
LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// Maps an SDL window ID to the platform window through its native handle. Events for a window this
// layer does not know come back as null, and every translator drops them.
WindowHandle WindowOf(uint32_t windowId)
{
    return FindWindowByNative(SDL_GetWindowFromID(windowId));
}

// Only the left and right buttons are reported. Shift and Ctrl come from SDL's current modifier
// state at translation time, not from the event.
WPARAM MouseKeys(uint32_t sdlButtons)
{
    WPARAM keys = 0;
    if (sdlButtons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (sdlButtons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

// Example, releasing Left arrow (pc 0x14B) without Alt: lParam = 1 | 0x4B << 16 | 1 << 24 | 1 <<
// 30 | 1 << 31 = 0xC14B0001. It is posted as WM_KEYUP with the virtual key as wParam.
void TranslateKey(const SDL_KeyboardEvent& key)
{
    WindowHandle window = WindowOf(key.windowID);
    if (!window)
        return;
    uint32_t vk = VirtualKeyFromScancode(key.keysym.scancode);
    uint32_t pc = PcScanCodeFromScancode(key.keysym.scancode);
    // Keys found in neither table produce no message at all.
    if (!vk && !pc)
        return;
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // The repeat count is always 1. Only the low byte of the PC code goes into bits 16-23; its
    // 0x100 flag becomes bit 24 below.
    uint32_t lParam = 1u | ((pc & 0xFF) << 16);
    if (pc & 0x100)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    // Bit 30 is set for auto-repeated downs and for every release, since a released key was down
    // before.
    if (key.repeat || !down)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Converting through int32_t makes the value negative whenever bit 31 is set, i.e. for every
    // release. Where LPARAM is wider than 32 bits, this avoids a large positive value.
    Post(window, message, vk, static_cast<LPARAM>(static_cast<int32_t>(lParam)));
}

// Each decoded code point becomes WM_CHAR with lParam 1, and code points above U+FFFF are split
// into a surrogate pair.
void TranslateText(const SDL_TextInputEvent& text)
{
    WindowHandle window = WindowOf(text.windowID);
    if (!window)
        return;
    // UTF-8 to UTF-16; malformed bytes are dropped. The event text is at most 32 bytes.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.text);
    const unsigned char* end = p + SDL_strlen(text.text);
    while (p < end)
    {
        uint32_t c = *p;
        // The lead byte gives the number of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Anything else, including a stray continuation byte, gives
        // -1.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A bad lead byte, or a sequence cut off by the end of the text, skips just that one byte
        // and resynchronises on the next.
        if (extra < 0 || end - p <= extra)
        {
            ++p;
            continue;
        }
        // Keeps only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one to three
        // continuation bytes. Example: é is C3 A9, so c becomes 0x03, then (0x03 << 6) | 0x29 =
        // 0xE9.
        if (extra)
            c &= 0x3F >> extra;
        bool ok = true;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // A bad continuation byte also drops only the lead byte. The bytes after it are decoded
        // again as new leads.
        if (!ok)
        {
            ++p;
            continue;
        }
        p += extra + 1;
        // Control characters come from TranslateMessage on their key message.
        if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        // Example: U+1F600 becomes 0xF600 after the subtraction. That gives 0xD800 + 0x3D = 0xD83D
        // and 0xDC00 + 0x200 = 0xDE00, posted in that order.
        if (c >= 0x10000)
        {
            c -= 0x10000;
            Post(window, WM_CHAR, 0xD800 + (c >> 10), 1);
            Post(window, WM_CHAR, 0xDC00 + (c & 0x3FF), 1);
        }
        else
            Post(window, WM_CHAR, c, 1);
    }
}

// Turns one SDL event into zero or more posted messages, or marks a window for painting. Events
// for unknown windows and unhandled event types are ignored.
void TranslateEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        if (WindowHandle window = WindowOf(event.motion.windowID))
        {
            // WM_SETCURSOR goes first, with the window itself as wParam. Its lParam holds HTCLIENT
            // in the low word and WM_MOUSEMOVE in the high word, so the procedure can set the
            // cursor before it sees the move.
            Post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT | (WM_MOUSEMOVE << 16));
            Post(window, WM_MOUSEMOVE, MouseKeys(event.motion.state),
                 PackPoint(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (WindowHandle window = WindowOf(event.button.windowID))
        {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            uint32_t message = 0;
            // Only the left and right buttons map to messages; middle and extra buttons are
            // dropped. The key flags come from the button state after the event, not from the
            // event itself.
            if (event.button.button == SDL_BUTTON_LEFT)
                message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            else if (event.button.button == SDL_BUTTON_RIGHT)
                message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            if (message)
                Post(window, message, MouseKeys(SDL_GetMouseState(nullptr, nullptr)),
                     PackPoint(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (WindowHandle window = WindowOf(event.wheel.windowID))
        {
            // One notch up (y = 1) gives +WHEEL_DELTA and one notch down gives -WHEEL_DELTA.
            // Flipped scrolling is negated, so the sign always means the same physical direction.
            int delta = event.wheel.y * WHEEL_DELTA;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            int x = 0, y = 0;
            // The position comes from the current mouse state, not from the wheel event.
            SDL_GetMouseState(&x, &y);
            // The signed delta goes into the high word of wParam as 16 bits, and the key flags go
            // into the low word.
            Post(window, WM_MOUSEWHEEL,
                 (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) |
                     MouseKeys(SDL_GetMouseState(nullptr, nullptr)),
                 PackPoint(x, y));
        }
        break;
    case SDL_WINDOWEVENT:
        if (WindowHandle window = WindowOf(event.window.windowID))
        {
            switch (event.window.event)
            {
            // After a resize the window is invalidated, so a WM_PAINT follows once WM_SIZE and
            // WM_EXITSIZEMOVE have been taken from the queue.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Post(window, WM_SIZE, SIZE_RESTORED, PackPoint(event.window.data1, event.window.data2));
                Post(window, WM_EXITSIZEMOVE, 0, 0);
                InvalidateWindow(window);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // Exposure only marks the window; TakeMessage produces the WM_PAINT once the queue
                // is empty.
                InvalidateWindow(window);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Post(window, WM_ACTIVATE, WA_ACTIVE, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Post(window, WM_ACTIVATE, WA_INACTIVE, 0);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                Post(window, WM_CLOSE, 0, 0);
                break;
            default:
                break;
            }
        }
        break;
    case SDL_QUIT:
        // Interrupt or the last window going: ask the first window to close.
        if (WindowHandle window = Detail::FirstWindow())
            Post(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Reads everything waiting outside: SDL events and local messages.
void PumpOutside()
{
    // SDL is only polled once its event system is up, while local listeners are polled either way.
    if (Detail::EventsReady())
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) > 0)
            TranslateEvent(event);
    }
    Detail::PollListeners();
}

// Precedence is queued messages first, then one pending paint, then the quit. Nothing here reads
// SDL, so callers must pump before they take.
bool TakeMessage(tMsg& msg, bool remove)
{
    auto& queue = Queue();
    if (!queue.empty())
    {
        msg = queue.front();
        if (remove)
            queue.pop_front();
        return true;
    }
    // TakePendingPaint clears the window's pending paint. A peek without remove therefore has to
    // mark it again, or the WM_PAINT would be lost.
    if (WindowHandle window = Detail::TakePendingPaint())
    {
        msg = tMsg{window, WM_PAINT, 0, 0};
        if (!remove)
            InvalidateWindow(window); // only looked at: still pending
        return true;
    }
    // WM_QUIT has no window and carries the exit code in wParam. Peeking leaves it pending.
    if (quitPosted)
    {
        msg = tMsg{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
        if (remove)
            quitPosted = false;
        return true;
    }
    return false;
}

// Returns false when SDL events are not running, or when SDL_PushEvent does not return 1 (an event
// filter dropped the event or the push failed). On success the event is translated on a later
// pump, not now.
bool PushSdl(SDL_Event& event)
{
    if (!Detail::EventsReady())
        return false;
    return SDL_PushEvent(&event) == 1;
}

// A window without a native SDL window yields ID 0.
uint32_t WindowIdOf(WindowHandle window)
{
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(window));
    return native ? SDL_GetWindowID(native) : 0;
}
} // namespace

// Digit 0 is tested on its own because its SDL scan code comes after 9, while '0' comes before '1'
// in ASCII.
uint32_t VirtualKeyFromScancode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    const tKeyInfo* key = FindKey(scancode);
    return key ? key->Vk : 0;
}

uint32_t PcScanCodeFromScancode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return kLetterPc[scancode - SDL_SCANCODE_A];
    // SDL scan codes for 1..9 then 0 are contiguous, and so are the PC codes, so one offset covers
    // all ten. 0 is 9 past 1 and gives 0x02 + 9 = 0x0B.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return 0x02 + (scancode - SDL_SCANCODE_1); // 1..9, 0 -> 0x02..0x0B
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return 0x3B + (scancode - SDL_SCANCODE_F1);
    if (scancode == SDL_SCANCODE_F11)
        return 0x57;
    if (scancode == SDL_SCANCODE_F12)
        return 0x58;
    const tKeyInfo* key = FindKey(scancode);
    return key ? key->Pc : 0;
}

// Outside input is read only when the queue is empty, so already posted messages always come out
// before anything new is translated.
bool PeekMessage(tMsg& msg, bool remove)
{
    if (Queue().empty())
        PumpOutside();
    return TakeMessage(msg, remove);
}

// A negative timeout waits forever. Otherwise the loop ends once at least timeoutMs has passed
// with no message.
bool WaitMessage(tMsg& msg, int timeoutMs)
{
    uint64_t start = TickCount64();
    for (;;)
    {
        if (PeekMessage(msg, true))
            return true;
        uint64_t waited = TickCount64() - start;
        if (timeoutMs >= 0 && waited >= static_cast<uint64_t>(timeoutMs))
            return false;
        // Short waits: local messages arrive outside SDL's queue.
        int slice = 20;
        // The last slice is trimmed to the time left. With timeoutMs 50 and 45 ms already waited,
        // it waits 5 ms.
        if (timeoutMs >= 0 && static_cast<uint64_t>(timeoutMs) - waited < static_cast<uint64_t>(slice))
            slice = static_cast<int>(static_cast<uint64_t>(timeoutMs) - waited);
        if (Detail::EventsReady())
        {
            SDL_Event event;
            // At most one event is translated per slice. Its messages are taken by the PeekMessage
            // at the top of the next round, which also reads the rest of SDL's queue.
            if (SDL_WaitEventTimeout(&event, slice) > 0)
                TranslateEvent(event);
        }
        else
            SDL_Delay(static_cast<uint32_t>(slice));
    }
}

// Returns 0 for WM_QUIT, so a loop of the form while (GetMessage(msg) > 0) ends on it. The message
// is taken in every case.
int GetMessage(tMsg& msg)
{
    if (!WaitMessage(msg, -1))
        return -1;
    return msg.message == WM_QUIT ? 0 : 1;
}

// Only key-down messages produce characters. Key-ups and all other messages return false and post
// nothing.
bool TranslateMessage(const tMsg& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    uint32_t character = 0;
    switch (msg.wParam)
    {
    case VK_RETURN:
        character = 13;
        break;
    case VK_BACK:
        character = 8;
        break;
    case VK_TAB:
        character = 9;
        break;
    case VK_ESCAPE:
        character = 27;
        break;
    default:
        break;
    }
    // Example: Alt+F arrives as WM_SYSKEYDOWN with wParam 'F' (0x46) and yields WM_SYSCHAR 'f'
    // (0x66). Alt+Enter yields WM_SYSCHAR 13 through the switch above.
    if (msg.message == WM_SYSKEYDOWN)
    {
        // Alt with a letter or digit gives its character as WM_SYSCHAR too (menus).
        if (!character &&
            ((msg.wParam >= 'A' && msg.wParam <= 'Z') || (msg.wParam >= '0' && msg.wParam <= '9')))
            character = static_cast<uint32_t>(msg.wParam >= 'A' ? msg.wParam + 0x20 : msg.wParam);
        if (!character)
            return false;
        // Inserted at the front: the character follows its key message directly.
        Queue().push_front(tMsg{msg.hwnd, WM_SYSCHAR, character, msg.lParam});
        return true;
    }
    if (!character)
        return false;
    // Also inserted at the front, so the next take returns this WM_CHAR before any other queued
    // message.
    Queue().push_front(tMsg{msg.hwnd, WM_CHAR, character, msg.lParam});
    return true;
}

// Messages without a window, such as WM_QUIT or thread messages, are delivered nowhere and give 0.
LRESULT DispatchMessage(const tMsg& msg)
{
    if (!msg.hwnd)
        return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    Post(window, message, wParam, lParam);
}

// Only sets the flag and leaves the queue alone, so messages already posted are still delivered
// first.
void PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

// SDL_PumpEvents first moves events the system still holds into SDL's queue, so the flush removes
// them too. The loop at the end drops every pending paint, one window at a time.
void FlushMessages()
{
    if (Detail::EventsReady())
    {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    Queue().clear();
    quitPosted = false;
    quitCode = 0;
    while (Detail::TakePendingPaint())
    {
    }
}

// Builds a key event as SDL would deliver it and pushes it through SDL's queue, so TranslateKey
// handles it on the next pump. Shift, Ctrl and Alt become their left-hand modifiers, which
// TranslateKey's KMOD_ALT test also matches.
bool SimulateKey(WindowHandle window, int scancode, bool down, uint32_t modifiers, bool repeat)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    uint16_t mod = 0;
    if (modifiers & MK_SHIFT)
        mod |= KMOD_LSHIFT;
    if (modifiers & MK_CONTROL)
        mod |= KMOD_LCTRL;
    if (modifiers & kAltModifier)
        mod |= KMOD_LALT;
    event.key.keysym.mod = mod;
    return PushSdl(event);
}

bool SimulateText(WindowHandle window, const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowIdOf(window);
    // The text must leave at least one byte of the zeroed buffer as a terminator, so a string as
    // long as the buffer is refused with false.
    if (utf8.size() >= sizeof(event.text.text))
        return false;
    SDL_memcpy(event.text.text, utf8.data(), utf8.size());
    return PushSdl(event);
}

bool SimulateMouseMove(WindowHandle window, int x, int y, uint32_t buttons)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowIdOf(window);
    event.motion.x = x;
    event.motion.y = y;
    // Only MK_LBUTTON and MK_RBUTTON are carried over; other bits are ignored.
    event.motion.state =
        ((buttons & MK_LBUTTON) ? SDL_BUTTON_LMASK : 0) | ((buttons & MK_RBUTTON) ? SDL_BUTTON_RMASK : 0);
    return PushSdl(event);
}

bool SimulateMouseButton(WindowHandle window, int button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowIdOf(window);
    // The number is stored as SDL's button number. TranslateEvent turns only SDL_BUTTON_LEFT and
    // SDL_BUTTON_RIGHT into messages.
    event.button.button = static_cast<uint8_t>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return PushSdl(event);
}

bool SimulateWheel(WindowHandle window, int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowIdOf(window);
    event.wheel.y = notches;
    // Normal direction, so positive notches arrive as a positive multiple of WHEEL_DELTA.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return PushSdl(event);
}

bool SimulateFocus(WindowHandle window, bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowIdOf(window);
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return PushSdl(event);
}

// After translation this reaches the window's procedure as WM_CLOSE; nothing closes the window
// here.
bool SimulateClose(WindowHandle window)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowIdOf(window);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return PushSdl(event);
}
} // namespace Platform
