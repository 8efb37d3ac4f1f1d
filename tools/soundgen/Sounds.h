// The game's sounds and music, made by synthesis.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace SoundGen
{
struct tEffect
{
    std::string File; // file name inside sounds/
    Buffer Samples;   // mono
};

std::vector<tEffect> MakeEffects();
// The music loop, stereo.
void MakeMusic(Buffer& left, Buffer& right);
} // namespace SoundGen
