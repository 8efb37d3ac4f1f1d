// Win32 backend of the message box: MessageBoxW.
#include "platform/win32/Win32Api.h"

#include "platform/Backend.h"
#include "platform/MessageBox.h"

namespace Platform
{
void Backend::ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags)
{
    // Unattended runs (tests, scripts) must not stop at a box nobody can close.
    if (GetEnvironmentVariableW(L"VANTOR_NO_MESSAGE_BOX", nullptr, 0) > 0)
        return;
    MessageBoxW(static_cast<HWND>(owner), Win32::Widen(text).c_str(), Win32::Widen(caption).c_str(),
                (flags & 0xF0) | MB_OK);
}
} // namespace Platform
