// Top-level windows with a window procedure that receives the messages of
// platform/WindowMessages.h, delivered by the message pump (platform/MessagePump.h).
// POSIX backend: windows over SDL, the stand-in for a registered window class.
// Win32 backend: the system's own window class, procedure and message loop; a
// WindowHandle is the HWND.
//
// Messages from outside reach the procedure as WM_COPYDATA while the pump runs:
// on POSIX each window listens on a local socket named after its title (see
// platform/LocalSocket.h); on Win32 senders find the window by its title.
//
// Without a usable video driver CreateWindow fails; message boxes then go to
// standard error and the pump still delivers posted messages.
#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace Platform
{
using tWindowProc = LRESULT (*)(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

// lParam of WM_NCCREATE points to one of these.
struct tCreateStruct
{
    void* lpCreateParams = nullptr;
};

// The low word of lParam of WM_SETCURSOR when the pointer is over the client area.
inline constexpr uint32_t HTCLIENT = 1;
// wParam bits of mouse messages.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
// One notch of the mouse wheel in WM_MOUSEWHEEL.
inline constexpr int WHEEL_DELTA = 120;

struct tScreenRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Starts the video part of SDL once per process; false without a usable driver.
bool InitVideo();
// Size of the primary screen; 0 × 0 without video.
void GetScreenSize(int& width, int& height);

// Opens a visible window whose client area has the given size, centred at x, y
// (pass the top-left corner). The procedure gets WM_NCCREATE (with tCreateStruct)
// before this returns; the window becomes active at once (WM_ACTIVATE is posted).
// Null on failure, with the reason logged.
WindowHandle CreateWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                          tWindowProc proc, void* createParam);
// Sends WM_DESTROY, then closes the window. Null and unknown handles are ignored.
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// The window procedure's own value (SetWindowLongPtr with GWLP_USERDATA elsewhere).
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);
// Calls the procedure now, as SendMessage does; 0 for an unknown window.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);

bool GetClientSize(WindowHandle window, int& width, int& height);
// Window position on the screen (top-left of the client area here: SDL windows have
// no frame of their own size).
bool GetWindowPosition(WindowHandle window, int& x, int& y);
// Moves and resizes; unchanged values cost nothing.
bool SetWindowPosition(WindowHandle window, int x, int y, int clientWidth, int clientHeight);
// Screen position of the client origin.
bool ClientToScreen(WindowHandle window, int& x, int& y);

// The renderer draws a picture of this size letterboxed into the client area (the
// largest scale that fits, centred). Where pointer messages arrive in window pixels
// (Win32) the platform maps them into the picture's pixels before the procedure sees
// them; over SDL the renderer maps its own events. 0 × 0: no mapping.
void SetPictureSize(WindowHandle window, int width, int height);

// The refresh rate in Hz of the display the window is on; 0 when it is not known.
int DisplayRefreshRate(WindowHandle window);

// Marks the client area for repainting: WM_PAINT follows when the queue is empty.
void InvalidateWindow(WindowHandle window);
// Clears a pending repaint.
void ValidateWindow(WindowHandle window);

// The system arrow (true) or no pointer (false) over the client area.
void SetCursorVisible(bool visible);
// Confines the pointer to the rectangle in screen coordinates; null releases it.
void ClipCursor(const tScreenRect* rect);

// The SDL_Window* of a window, for the plug-ins; null for an unknown handle.
void* GetNativeWindow(WindowHandle window);
// The window whose native window this is (input plug-ins map SDL events back).
WindowHandle FindWindowByNative(void* nativeWindow);
// The first window with that title, or null (what a sender looks for).
WindowHandle FindWindow(const char* title);

// Name of the local socket a window with this title listens on.
std::string WindowListenerName(const char* title);
} // namespace Platform
