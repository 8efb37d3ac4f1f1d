// Web backend of the clock: the browser's own monotonic clock (performance.now, in
// milliseconds with a fraction), counted in nanoseconds as on POSIX; sleeping
// hands the page back to the browser.
#include "platform/Clock.h"

#include <emscripten.h>

namespace Platform
{
namespace
{
constexpr int64_t kNanosecondsPerSecond = 1000000000;

double NowMilliseconds()
{
    return emscripten_get_now();
}
} // namespace

int64_t PerformanceCounter()
{
    return static_cast<int64_t>(NowMilliseconds() * 1e6);
}

int64_t PerformanceFrequency()
{
    return kNanosecondsPerSecond;
}

uint64_t TickCount64()
{
    return static_cast<uint64_t>(NowMilliseconds());
}

// The page's turn: the program sleeps through Asyncify while the browser runs.
void SleepSeconds(double seconds)
{
    if (!(seconds > 0.0))
        return;
    // At least a millisecond: a sleep of 0 is the present's own turn (Backend.js).
    const unsigned milliseconds = static_cast<unsigned>(seconds * 1000.0 + 0.5);
    emscripten_sleep(milliseconds > 0 ? milliseconds : 1u);
}
} // namespace Platform
