// Keeps the main loop at the display's pace when presenting does not wait for it:
// after each frame the loop sleeps until that frame's slot of 1/refresh seconds is
// over, instead of drawing frames nobody sees. Where presenting already waits for
// the display's vertical sync the slot is over by then and nothing more is waited.
//
// Deadlines follow each other by exactly one period, so sleeping a little long
// now and then does not lower the rate; after a stall (a slow frame, a dragged
// window) the schedule starts again from the present time instead of hurrying.
#pragma once

namespace Brellik::Gamebase
{
// The main loop's pacing to the display's refresh rate (see the top of this file).
class FramePacer
{
public:
    static constexpr int DefaultRate = 60; // Hz, when the display does not say

    // The display's refresh rate; 0 or less (unknown) and rates above 1000 mean 60.
    void SetRate(int hertz);
    double Period() const { return m_Period; } // seconds from one frame's slot to the next

    // At the end of a frame, at time now (seconds): how long to sleep before the
    // next one. Moves the schedule on by one period.
    double SleepBeforeNextFrame(double now);
    // Forgets the schedule (the loop was not running frames meanwhile).
    void Restart() { m_Started = false; }

private:
    double m_Period = 1.0 / DefaultRate;
    double m_Deadline = 0.0;
    bool m_Started = false;
};
} // namespace Brellik::Gamebase
