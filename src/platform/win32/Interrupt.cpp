// Win32 backend: Ctrl+C, Ctrl+Break and closing the console raise the flag and
// wake a waiting listener (LocalListener::Poll waits on the same event).
#include "platform/win32/Win32Api.h"

#include "platform/Interrupt.h"
#include "platform/win32/Win32Internal.h"

#include <atomic>

namespace Platform
{
namespace
{
std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnConsoleEvent(DWORD kind)
{
    if (kind != CTRL_C_EVENT && kind != CTRL_BREAK_EVENT && kind != CTRL_CLOSE_EVENT)
        return FALSE;
    g_interrupted = true;
    SetEvent(Win32::InterruptEvent());
    return TRUE;
}
} // namespace

HANDLE Win32::InterruptEvent()
{
    static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

void CatchInterrupt()
{
    Win32::InterruptEvent();
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

bool InterruptRequested()
{
    return g_interrupted;
}
} // namespace Platform
