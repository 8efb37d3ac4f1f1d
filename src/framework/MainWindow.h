// The main window object of the application: the platform window handle, its menu
// and the chain of message handlers (service "SubclassManager") that the window's
// procedure hands every message to.
#pragma once

#include "core/SubclassManager.h"
#include "platform/WindowMessages.h"

namespace Vantor
{
// A window that can be asked to repaint.
class Window
{
public:
    virtual ~Window() = default;
    // Asks for a repaint; nothing without a window.
    virtual void Invalidate() {}
};

// The application's main window (see the top of this file).
class Win32Window : public Window
{
public:
    // Registers the subclass manager as "SubclassManager".
    Win32Window();
    // Removes "SubclassManager" again (when it is still ours).
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Repaints the whole client area without erasing.
    void Invalidate() override;

    Platform::WindowHandle m_hWnd = nullptr; // the platform window, or null before it is made
    void* m_hMenu = nullptr;     // no menus on this platform; kept for the shut-down order
    void* m_hInstance = nullptr; // the program module
    bool m_ArrowCursor = true;   // the system arrow over the client area
    Brellik::SubclassManager m_SubclassManager; // the window's chain of message handlers
};
} // namespace Vantor
