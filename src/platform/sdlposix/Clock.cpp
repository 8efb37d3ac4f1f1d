/*
 * Keeps time with CLOCK_MONOTONIC in nanoseconds. The performance counter ticks 10^9 times a
 * second, the tick count is in milliseconds, and sleeping waits on the same clock.
 */
#include "platform/Clock.h"

#include <ctime>

namespace Platform
{
namespace
{
constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}
} // namespace

int64_t PerformanceCounter()
{
    return MonotonicNanoseconds();
}

int64_t PerformanceFrequency()
{
    return kNanosecondsPerSecond;
}

uint64_t TickCount64()
{
    return static_cast<uint64_t>(MonotonicNanoseconds() / 1000000);
}

void SleepSeconds(double seconds)
{
    // Negative, zero and NaN all return at once; NaN fails the > test.
    if (!(seconds > 0.0))
        return;
    // For example, 0.0165 s gives 16500000 ns, so tv_sec is 0 and tv_nsec is 16500000.
    const int64_t nanoseconds = static_cast<int64_t>(seconds * static_cast<double>(kNanosecondsPerSecond));
    timespec wait{static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
                  static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
    // A signal cuts the wait short; the frame after it is simply a little early.
    clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, nullptr);
}
} // namespace Platform
