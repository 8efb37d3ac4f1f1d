#include "framework/FramePacer.h"

#include "framework/CXFrameApp.h"
#include "interfaces/XRenderer.h"
#include "io/DebugService.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace Brellik::Gamebase
{
namespace
{
// The render state GfxCore takes as "vertical sync on / off" (its GfxDevice.h).
constexpr int kRenderStateVerticalSync = 40;
} // namespace

void FramePacer::SetRate(int hertz)
{
    m_Period = 1.0 / (hertz > 0 && hertz <= 1000 ? hertz : DefaultRate);
}

double FramePacer::SleepBeforeNextFrame(double now)
{
    if (!m_Started)
    {
        m_Started = true;
        m_Deadline = now;
        return 0.0;
    }
    m_Deadline += m_Period;
    if (now >= m_Deadline)
    {
        // More than a whole period late: the schedule begins again from here.
        if (now - m_Deadline > m_Period)
            m_Deadline = now;
        return 0.0;
    }
    double wait = m_Deadline - now;
    if (wait > m_Period) // the clock went back: never more than one period
    {
        m_Deadline = now + m_Period;
        wait = m_Period;
    }
    return wait;
}

void CXFrameApp::PaceFrame()
{
    if (m_FixedFrameTime > 0.0 || !m_MainWindow.m_hWnd || !m_pRenderer)
        return;
    const int rate = Platform::DisplayRefreshRate(m_MainWindow.m_hWnd);
    // A new renderer (m_PacerRate is -1 again) is asked to present in step with the
    // display; where it cannot, the waits below keep the pace.
    if (m_PacerRate < 0)
        m_pRenderer->SetRenderState(kRenderStateVerticalSync, 1, 0);
    if (rate != m_PacerRate)
    {
        m_PacerRate = rate;
        m_Pacer.SetRate(rate);
        Brellik::Debug::ChannelLog("frame", "frames paced at %.2f Hz (the display says %d Hz)", 1.0 / m_Pacer.Period(),
                                   rate);
    }
    const double now =
        static_cast<double>(Platform::PerformanceCounter()) / static_cast<double>(Platform::PerformanceFrequency());
    // The "frame" channel hears the frame rate once a second (bench/frame_cpu.sh reads it).
    ++m_PacedFrames;
    if (m_PacedSince == 0.0)
        m_PacedSince = now;
    else if (now - m_PacedSince >= 1.0)
    {
        Brellik::Debug::ChannelLog("frame", "fps %.1f", m_PacedFrames / (now - m_PacedSince));
        m_PacedSince = now;
        m_PacedFrames = 0;
    }
    Platform::SleepSeconds(m_Pacer.SleepBeforeNextFrame(now));
}
} // namespace Brellik::Gamebase
