// Frame pacing: the waits that keep the loop at the display's rate.
#include "framework/FramePacer.h"

#include <gtest/gtest.h>

using Brellik::Gamebase::FramePacer;

TEST(FramePacer, RateFromTheDisplayOrSixty)
{
    struct Case
    {
        int hertz;
        double period;
    };
    for (const Case& c : {Case{0, 1.0 / 60}, Case{-5, 1.0 / 60}, Case{144, 1.0 / 144}, Case{50, 1.0 / 50},
                          Case{100000, 1.0 / 60}})
    {
        FramePacer pacer;
        pacer.SetRate(c.hertz);
        EXPECT_DOUBLE_EQ(pacer.Period(), c.period) << c.hertz;
    }
}

// Runs frames of `work` seconds, each sleep lasting `oversleep` longer than asked,
// and returns the average time from one frame's start to the next.
double AverageFrameTime(FramePacer& pacer, double work, double oversleep, int frames)
{
    double t = 100.0;
    const double start = t;
    for (int i = 0; i < frames; ++i)
    {
        t += work;
        const double wait = pacer.SleepBeforeNextFrame(t);
        EXPECT_GE(wait, 0.0);
        EXPECT_LE(wait, pacer.Period());
        if (wait > 0.0)
            t += wait + oversleep;
    }
    return (t - start) / frames;
}

TEST(FramePacer, HoldsTheRateThoughSleepsRunLongAndNeverWaitsForASlowFrame)
{
    struct Case
    {
        double work, oversleep, expected;
    };
    for (const Case& c : {Case{0.002, 0.0, 1.0 / 60}, Case{0.002, 0.0008, 1.0 / 60}, Case{0.012, 0.0015, 1.0 / 60},
                          Case{0.025, 0.0, 0.025}})
    {
        FramePacer pacer;
        pacer.SetRate(60);
        EXPECT_NEAR(AverageFrameTime(pacer, c.work, c.oversleep, 600), c.expected, 2e-4)
            << c.work << " " << c.oversleep;
    }
}

TEST(FramePacer, AfterAStallTheScheduleStartsAgainInsteadOfHurrying)
{
    FramePacer pacer;
    pacer.SetRate(50); // 20 ms
    EXPECT_EQ(pacer.SleepBeforeNextFrame(1.000), 0.0);
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.005), 0.015, 1e-9);
    EXPECT_EQ(pacer.SleepBeforeNextFrame(1.600), 0.0); // half a second late
    // The next frame gets its full slot from the late one, not a burst to catch up.
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.605), 0.015, 1e-9);
    // The clock going back waits one period at most.
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.000), 0.020, 1e-9);
    pacer.Restart();
    EXPECT_EQ(pacer.SleepBeforeNextFrame(5.0), 0.0);
}
