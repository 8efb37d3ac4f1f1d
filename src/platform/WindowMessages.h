// Window messages and virtual key codes as plain integers, the same on every
// backend. The values follow the numbering of the Win32 messages so that a Win32
// backend can pass them through unchanged; a backend that includes the system's
// window header must not include this one in the same file (the system defines the
// same names as macros).
//
// The window procedure, the subclass chain and the application's message handling
// speak only these numbers; the platform's message pump produces them.
#pragma once

#include <cstdint>

namespace Platform
{
using WindowHandle = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// The result of a message no handler took: what the default window procedure of
// the platform does with it (0 for the messages this engine sends itself).
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// The text of a WM_COPYDATA message; lParam points to it.
struct tCopyData
{
    uintptr_t Data = 0;  // free value of the sender
    uint32_t cbData = 0; // bytes at lpData
    const void* lpData = nullptr;
};
} // namespace Platform

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;     // wParam: kind below; lParam: width | height << 16
inline constexpr uint32_t WM_ACTIVATE = 0x0006; // low word of wParam: WA_* below
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012; // wParam: exit code
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_COPYDATA = 0x004A; // lParam: const Platform::tCopyData*
inline constexpr uint32_t WM_GETICON = 0x007F;
inline constexpr uint32_t WM_KEYDOWN =
    0x0100; // wParam: virtual key; lParam bits 16-23 scan code, bit 24 extended
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102; // wParam: one UTF-16 unit
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;   // wParam: character typed with Alt
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200; // lParam: x | y << 16 (signed 16-bit each)
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A; // high word of wParam: signed wheel delta
inline constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// WM_SIZE kinds.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states (low word of wParam).
inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;
inline constexpr uint32_t WA_CLICKACTIVE = 2;

// Virtual key codes (wParam of WM_KEYDOWN / WM_KEYUP).
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12; // Alt
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21; // Page Up
inline constexpr uint32_t VK_NEXT = 0x22;  // Page Down
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F2 = 0x71;
inline constexpr uint32_t VK_F3 = 0x72;
inline constexpr uint32_t VK_F4 = 0x73;
inline constexpr uint32_t VK_F5 = 0x74;
inline constexpr uint32_t VK_F6 = 0x75;
inline constexpr uint32_t VK_F7 = 0x76;
inline constexpr uint32_t VK_F8 = 0x77;
inline constexpr uint32_t VK_F9 = 0x78;
inline constexpr uint32_t VK_F10 = 0x79;
inline constexpr uint32_t VK_F11 = 0x7A;
inline constexpr uint32_t VK_F12 = 0x7B;
