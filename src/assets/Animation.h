// Animations as the data file step builds them: the application's animation table,
// positions into it, and advancing a position by elapsed time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Asset
{
struct tAnimationFrame
{
    std::string Section; // an "ImageSection" asset name
    float Length = 0.0f; // milliseconds; 0 or -1: the frame never advances
};

struct tAnimation
{
    uint8_t Flag = 0;
    std::vector<tAnimationFrame> Frames;
};

// One entry per "Animation" asset in loading order; an animation id is an index.
// Never shrunk, so ids stay valid for the whole run.
using tAnimationTable = std::vector<tAnimation>;

// Where an animation stands.
struct tAnimationPos
{
    int32_t AnimationId = 0;
    int32_t Frame = 0;
    float Time = 0.0f; // milliseconds spent in the current frame
};
using AnimationPos = tAnimationPos;

// Moves the position on by elapsed milliseconds and returns the section name of
// its current frame; empty for an id outside the table or an animation without
// frames. Reaching a frame's length exactly does not advance yet.
const std::string& AdvanceAnimation(const tAnimationTable& table, float elapsed, tAnimationPos& position);
} // namespace Vantor::Asset
