// Animations as the data file step builds them: the application's animation table,
// positions into it, and advancing a position by elapsed time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Asset
{
// One frame of an animation.
struct tAnimationFrame
{
    std::string Section; // an "ImageSection" asset name
    float Length = 0.0f; // milliseconds; 0 or -1: the frame never advances
};

// An animation: its frames, shown one after the other and then from the first again.
struct tAnimation
{
    uint8_t Flag = 0;                    // always 0 as loaded
    std::vector<tAnimationFrame> Frames; // in order
};

// One entry per "Animation" asset in loading order; an animation id is an index.
// Never shrunk, so ids stay valid for the whole run.
using tAnimationTable = std::vector<tAnimation>;

// Where an animation stands.
struct tAnimationPos
{
    int32_t AnimationId = 0; // index in the animation table
    int32_t Frame = 0;       // index of the current frame
    float Time = 0.0f; // milliseconds spent in the current frame
};
// The older name of tAnimationPos.
using AnimationPos = tAnimationPos;

// Moves the position on by elapsed milliseconds and returns the section name of
// its current frame; empty for an id outside the table or an animation without
// frames. Reaching a frame's length exactly does not advance yet.
const std::string& AdvanceAnimation(const tAnimationTable& table, float elapsed, tAnimationPos& position);
} // namespace Vantor::Asset
