/*
 * Checks that PerformanceCounter never goes backwards. It also checks that both it and TickCount64
 * advance at least a 20 ms sleep's worth at their rates.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, CountsForwardAtItsFrequency)
{
    const int64_t frequency = Platform::PerformanceFrequency();
    ASSERT_GT(frequency, 0);
    EXPECT_EQ(frequency, Platform::PerformanceFrequency());

    const int64_t start = Platform::PerformanceCounter();
    const uint64_t startTicks = Platform::TickCount64();
    int64_t previous = start;
    for (int i = 0; i < 1000; ++i)
    {
        int64_t now = Platform::PerformanceCounter();
        ASSERT_GE(now, previous);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A sleep lasts at least as long as asked: the counts must show that much.
    EXPECT_GE(Platform::PerformanceCounter() - start, frequency / 50);
    EXPECT_GE(Platform::TickCount64() - startTicks, 20u);
}
