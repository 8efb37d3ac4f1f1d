// The message queue of the process and the translation of SDL events into window
// messages. Posted messages and translated input share one FIFO; WM_PAINT and
// WM_QUIT come only when it is empty, as with the system queue they stand in for.
#include "platform/MessagePump.h"

#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/sdlposix/WindowInternal.h"

#include <SDL.h>

#include <deque>

namespace Platform
{
namespace
{
// A function-local static, built on first use; Post, TakeMessage, TranslateMessage and
// FlushMessages all work on this one deque.
std::deque<tMsg>& Queue()
{
    static std::deque<tMsg> queue;
    return queue;
}

// Kept outside the queue so WM_QUIT is handed out only once the queue is empty and no paint is
// pending; a second PostQuitMessage only replaces the code.
bool quitPosted = false;
int quitCode = 0;

// Appends at the back; TranslateMessage is the only place that inserts at the front.
void Post(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    Queue().push_back(tMsg{window, message, wParam, lParam});
}

// Each coordinate is cut to 16 bits, x low and y high, so negatives survive as two's complement: x
// = -1, y = 2 gives 0x0002FFFF.
LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

WindowHandle WindowOf(uint32_t windowId)
{
    return FindWindowByNative(SDL_GetWindowFromID(windowId));
}

// Buttons come from the event's mask, but Shift and Ctrl are read from SDL's modifier state at
// translation time.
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

void TranslateKey(const SDL_KeyboardEvent& key)
{
    WindowHandle window = WindowOf(key.windowID);
    if (!window)
        return;
    uint32_t vk = VirtualKeyFromScancode(key.keysym.scancode);
    uint32_t pc = PcScanCodeFromScancode(key.keysym.scancode);
    // A key with neither a virtual key nor a PC scan code produces no message at all.
    if (!vk && !pc)
        return;
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Repeat count 1 in bits 0-15, scan code in 16-23, extended flag in 24 (from bit 0x100 of pc),
    // Alt in 29, previous state in 30, release in 31; releasing scan code 0x1C without Alt gives
    // 0xC01C0001.
    uint32_t lParam = 1u | ((pc & 0xFF) << 16);
    if (pc & 0x100)
        lParam |= 1u << 24;
    if (alt)
        lParam |= 1u << 29;
    if (key.repeat || !down)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    // Alt held turns every key message into its SYS variant, which also keeps the Ctrl-letter
    // character below from being posted.
    uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    Post(window, message, vk, static_cast<LPARAM>(static_cast<int32_t>(lParam)));
    // Ctrl with a letter types its control character (Ctrl+Z 26), as on Windows, for
    // the letter the keyboard layout puts on that key: SDL has no text for it.
    const SDL_Keycode letter = key.keysym.sym;
    if (down && !alt && (key.keysym.mod & KMOD_CTRL) != 0 && letter >= SDLK_a && letter <= SDLK_z)
        Post(window, WM_CHAR, static_cast<WPARAM>(letter - SDLK_a + 1),
             static_cast<LPARAM>(static_cast<int32_t>(lParam)));
}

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
        // The lead byte fixes how many continuation bytes follow; a byte that cannot start a
        // sequence yields -1.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A sequence cut off by the end of the text, like an invalid lead, costs only its first
        // byte; the rest is scanned again.
        if (extra < 0 || end - p <= extra)
        {
            ++p;
            continue;
        }
        // Keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for three-byte, 0x07 for
        // four-byte sequences.
        if (extra)
            c &= 0x3F >> extra;
        bool ok = true;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // On a bad continuation byte only the lead is skipped, so the following bytes are read
        // again as leads of their own.
        if (!ok)
        {
            ++p;
            continue;
        }
        p += extra + 1;
        // Control characters come from TranslateMessage on their key message.
        if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        // Above the BMP a surrogate pair is posted: U+1F600 leaves 0xF600, giving 0xD83D then
        // 0xDE00.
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
            // Each move first posts WM_SETCURSOR with the hit test HTCLIENT in the low word and
            // the mouse message in the high word.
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
            // Only the left and right buttons are translated; other buttons post nothing.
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
            // One notch is WHEEL_DELTA; flipped scrolling is negated. The position is the mouse's
            // current one, and the delta goes into the high word as 16 bits.
            int delta = event.wheel.y * WHEEL_DELTA;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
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
            // Reported as SIZE_RESTORED whatever the window's state, followed by WM_EXITSIZEMOVE
            // and a repaint request.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Post(window, WM_SIZE, SIZE_RESTORED, PackPoint(event.window.data1, event.window.data2));
                Post(window, WM_EXITSIZEMOVE, 0, 0);
                InvalidateWindow(window);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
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
    // Only the first window is asked to close; with no window nothing is posted.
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
    // SDL is read only once its events are ready; the local listeners are polled either way.
    if (Detail::EventsReady())
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) > 0)
            TranslateEvent(event);
    }
    Detail::PollListeners();
}

// Order of delivery: queued messages, then one pending paint, then the quit. A paint only looked
// at is invalidated again, since taking it cleared it.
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
    if (WindowHandle window = Detail::TakePendingPaint())
    {
        msg = tMsg{window, WM_PAINT, 0, 0};
        if (!remove)
            InvalidateWindow(window); // only looked at: still pending
        return true;
    }
    if (quitPosted)
    {
        msg = tMsg{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
        if (remove)
            quitPosted = false;
        return true;
    }
    return false;
}

// False when SDL's events are not ready or SDL_PushEvent does not report success (it gives 1
// then).
bool PushSdl(SDL_Event& event)
{
    if (!Detail::EventsReady())
        return false;
    return SDL_PushEvent(&event) == 1;
}

// 0 when the handle has no native window.
uint32_t WindowIdOf(WindowHandle window)
{
    SDL_Window* native = static_cast<SDL_Window*>(GetNativeWindow(window));
    return native ? SDL_GetWindowID(native) : 0;
}
} // namespace

// Outside sources are read only when the queue is empty, so posted and already translated messages
// go first.
bool PeekMessage(tMsg& msg, bool remove)
{
    if (Queue().empty())
        PumpOutside();
    return TakeMessage(msg, remove);
}

// A negative timeout waits without end. Waits run in slices of at most 20 ms, the last trimmed to
// what is left: timeout 50 with 45 waited gives 5. An event received in a slice is translated at
// once and picked up by the next peek.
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
        if (timeoutMs >= 0 && static_cast<uint64_t>(timeoutMs) - waited < static_cast<uint64_t>(slice))
            slice = static_cast<int>(static_cast<uint64_t>(timeoutMs) - waited);
        if (Detail::EventsReady())
        {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, slice) > 0)
                TranslateEvent(event);
        }
        else
            SDL_Delay(static_cast<uint32_t>(slice));
    }
}

// WM_QUIT gives 0, any other message 1, and a failed wait -1.
int GetMessage(tMsg& msg)
{
    if (!WaitMessage(msg, -1))
        return -1;
    return msg.message == WM_QUIT ? 0 : 1;
}

// Only key-down messages make characters: Enter, Backspace, Tab and Escape their control codes;
// printable text comes from text-input events.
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
    Queue().push_front(tMsg{msg.hwnd, WM_CHAR, character, msg.lParam});
    return true;
}

// Messages with no window, such as WM_QUIT, go nowhere and yield 0.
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

// No queue entry: TakeMessage hands the quit out once the queue and pending paints are exhausted.
void PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

// SDL_PumpEvents first, so events the system still holds are discarded too; then the quit and
// every pending paint are dropped, the latter by taking them until none is left.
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

// Pushed into SDL's queue, so simulated keys go through the same translation as real ones; the
// keycode follows the current layout, and the Alt modifier becomes left Alt.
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
    // The event is zeroed, so text shorter than the buffer stays terminated; one byte must remain
    // for the terminator.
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
    // Only left and right are carried into the button mask.
    event.motion.state =
        ((buttons & MK_LBUTTON) ? SDL_BUTTON_LMASK : 0) | ((buttons & MK_RBUTTON) ? SDL_BUTTON_RMASK : 0);
    return PushSdl(event);
}

bool SimulateMouseButton(WindowHandle window, int button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowIdOf(window);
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
    // Normal direction, so notches pass through unchanged: 2 notches become a delta of 240.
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

// Translated like a real close, into WM_CLOSE for that window.
bool SimulateClose(WindowHandle window)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowIdOf(window);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return PushSdl(event);
}
} // namespace Platform
