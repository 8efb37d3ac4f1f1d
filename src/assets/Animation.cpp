#include "assets/Animation.h"

#include <cmath>

namespace Vantor::Asset
{
const std::string& AdvanceAnimation(const tAnimationTable& table, float elapsed, tAnimationPos& position)
{
    static const std::string none;
    if (position.AnimationId < 0 || static_cast<size_t>(position.AnimationId) >= table.size())
        return none;
    const std::vector<tAnimationFrame>& frames = table[static_cast<size_t>(position.AnimationId)].Frames;
    if (frames.empty())
        return none;
    const auto frameCount = static_cast<int32_t>(frames.size());

    if (position.Frame >= 0 && position.Frame < frameCount)
    {
        const float length = frames[static_cast<size_t>(position.Frame)].Length;
        if (length == 0.0f || length == -1.0f)
            return frames[static_cast<size_t>(position.Frame)].Section;
    }
    // Past the last frame (and, as a guard, before the first) starts over.
    if (position.Frame < 0 || position.Frame >= frameCount)
        position.Frame = 0;

    // Each pass of the loop below moves one frame on, so a huge elapsed time would
    // spin for long (or for ever, once subtracting a length no longer changes a
    // float). Whole cycles of an animation whose frames all advance change nothing:
    // drop them first, but keep one when the time is an exact multiple, since a
    // cycle from a frame's start ends at the end of the frame before, not at the
    // start again.
    if (std::isnan(elapsed))
        elapsed = 0.0f;
    double cycle = 0.0;
    bool allAdvance = true;
    for (const tAnimationFrame& frame : frames)
    {
        allAdvance = allAdvance && frame.Length > 0.0f;
        cycle += frame.Length;
    }
    if (allAdvance && elapsed > cycle)
    {
        const double rest = std::fmod(static_cast<double>(elapsed), cycle);
        elapsed = static_cast<float>(rest > 0.0 ? rest : cycle);
    }

    for (;;)
    {
        const tAnimationFrame& frame = frames[static_cast<size_t>(position.Frame)];
        const float length = frame.Length;
        if (!(length > 0.0f))
            return frame.Section;
        if (position.Time + elapsed > length)
        {
            elapsed -= length - position.Time;
            position.Time = 0.0f;
            position.Frame = position.Frame + 1 < frameCount ? position.Frame + 1 : 0;
            if (elapsed > 0.0f)
                continue;
            return frames[static_cast<size_t>(position.Frame)].Section;
        }
        position.Time += elapsed;
        return frame.Section;
    }
}
} // namespace Vantor::Asset
