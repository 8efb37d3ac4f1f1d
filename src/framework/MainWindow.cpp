/*
 * Registers the main window's subclass manager in the environment for the window's lifetime and
 * passes repaint requests to the platform window once one exists.
 */
#include "framework/MainWindow.h"

#include "core/Environment.h"
#include "platform/Window.h"

namespace Vantor
{
Win32Window::Win32Window()
{
    Brellik::GetEnvironment().SetService("SubclassManager", &m_SubclassManager);
}

Win32Window::~Win32Window()
{
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    // Removes the service only while it still points at this window's manager, so a manager
    // registered later under the same name stays.
    if (environment.GetService("SubclassManager") == &m_SubclassManager)
        environment.RemoveService("SubclassManager");
}

void Win32Window::Invalidate()
{
    if (m_hWnd)
        Platform::InvalidateWindow(m_hWnd);
}
} // namespace Vantor
