// Win32 backend of the performance clock: QueryPerformanceCounter.
#include "platform/win32/Win32Api.h"

#include "platform/Clock.h"

namespace Platform
{
int64_t PerformanceCounter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int64_t PerformanceFrequency()
{
    // Fixed at boot; read once.
    static const int64_t frequency = []
    {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? f.QuadPart : 1;
    }();
    return frequency;
}

uint64_t TickCount64()
{
    return GetTickCount64();
}

void SleepSeconds(double seconds)
{
    // Whole milliseconds: SDL has set the system timer to 1 ms while it runs.
    if (seconds >= 0.001)
        Sleep(static_cast<DWORD>(seconds * 1000.0));
}
} // namespace Platform
