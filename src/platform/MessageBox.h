// A modal message box with an OK button. Without a display (no video, or the
// dummy and offscreen drivers of headless runs) the text goes to standard error,
// so the message is never lost.
#pragma once

#include "platform/WindowMessages.h"

namespace Platform
{
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;

// Returns IDOK once dismissed (or written out).
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);
} // namespace Platform
