// What the Win32 backend's files share among themselves (not for other callers).
#pragma once

#include "platform/win32/Win32Api.h"

namespace Platform::Win32
{
// Set once an interrupt was caught; waits of the local listener wake on it.
HANDLE InterruptEvent();
// The window class of the engine's windows (the hidden listener windows of the local
// messages have a class of their own).
const wchar_t* WindowClassName();
// Registers the class once per process; false when the system refused.
bool RegisterWindowClass();
} // namespace Platform::Win32
