// The monotonic performance clock the main loop and the GUI time themselves with.
// Counts never go backwards and are unaffected by changes of the wall clock.
#pragma once

#include <cstdint>

namespace Platform
{
// The current count of the performance clock. Only differences are meaningful;
// divide by PerformanceFrequency for seconds.
int64_t PerformanceCounter();
// Counts per second of PerformanceCounter; constant for the life of the process.
int64_t PerformanceFrequency();
// Milliseconds from an arbitrary fixed start, monotonic (double-click timing).
uint64_t TickCount64();
// Gives the processor away for about this long (frame pacing); nothing for 0 or less.
void SleepSeconds(double seconds);
} // namespace Platform
