// Win32 backend of the message box: MessageBoxW, the text also on standard error
// for whoever started the program from a console.
#include "platform/win32/Win32Api.h"

#include "platform/MessageBox.h"

#include <cstdio>

namespace Platform
{
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    // Unattended runs (tests, scripts) must not stop at a box nobody can close.
    if (GetEnvironmentVariableW(L"VANTOR_NO_MESSAGE_BOX", nullptr, 0) > 0)
        return IDOK;
    MessageBoxW(static_cast<HWND>(owner), Win32::Widen(text).c_str(), Win32::Widen(caption).c_str(),
                (flags & 0xF0) | MB_OK);
    return IDOK;
}
} // namespace Platform
