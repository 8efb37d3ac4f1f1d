// The message pump of the windows in platform/Window.h: peek, get, translate and
// dispatch, the way the main loop expects them. SDL events become window messages:
//
//   key down/up     WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/UP with Alt); wParam the
//                   virtual key, lParam the repeat count 1, bits 16-23 the PC scan
//                   code, bit 24 the extended-key flag, bit 30 previously down,
//                   bit 31 released
//   text input      one WM_CHAR per UTF-16 unit
//   mouse           WM_MOUSEMOVE (preceded by WM_SETCURSOR), WM_L/RBUTTONDOWN/UP,
//                   WM_MOUSEWHEEL
//   window          WM_SIZE, WM_EXITSIZEMOVE, WM_ACTIVATE, WM_CLOSE, WM_PAINT
//   local socket    WM_COPYDATA, sent straight to the procedure
//
// TranslateMessage adds the characters SDL has no text for: WM_CHAR for Enter,
// Backspace, Tab and Escape, WM_SYSCHAR for keys typed with Alt (Alt+Enter).
#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace Platform
{
struct tMsg
{
    WindowHandle hwnd = nullptr;
    uint32_t message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Looks for a message without waiting; with remove the message is taken.
bool PeekMessage(tMsg& msg, bool remove);
// Waits for a message and takes it. 0 for WM_QUIT, -1 on failure, else positive.
int GetMessage(tMsg& msg);
// Waits at most timeoutMs for a message (taken); false when none came.
bool WaitMessage(tMsg& msg, int timeoutMs);
// Posts the character messages a key message stands for; true when it did.
bool TranslateMessage(const tMsg& msg);
// Hands the message to its window's procedure; 0 for messages without a window.
LRESULT DispatchMessage(const tMsg& msg);
// Appends a message to the queue. A null window is allowed (thread message).
void PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the exit code comes once the queue holds nothing else.
void PostQuitMessage(int exitCode);
// Drops queued messages, a pending quit and SDL events not yet read (tests).
void FlushMessages();

// Virtual key and PC scan code (bit 8 = extended) of an SDL scan code (the USB HID
// usage id); 0 for keys without one.
uint32_t VirtualKeyFromScancode(int scancode);
uint32_t PcScanCodeFromScancode(int scancode);

// Synthetic input through SDL's own event queue, translated like real input
// (tests and scripted runs). Scan codes are USB HID usage ids; modifiers are the
// MK_SHIFT / MK_CONTROL bits of platform/Window.h plus kAltModifier.
inline constexpr uint32_t kAltModifier = 0x100;
bool SimulateKey(WindowHandle window, int scancode, bool down, uint32_t modifiers = 0, bool repeat = false);
bool SimulateText(WindowHandle window, const std::string& utf8);
bool SimulateMouseMove(WindowHandle window, int x, int y, uint32_t buttons = 0);
// button 1 left, 3 right.
bool SimulateMouseButton(WindowHandle window, int button, bool down, int x, int y);
bool SimulateWheel(WindowHandle window, int notches);
bool SimulateFocus(WindowHandle window, bool gained);
bool SimulateClose(WindowHandle window);
} // namespace Platform
