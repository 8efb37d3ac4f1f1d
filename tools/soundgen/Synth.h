// Small synthesis kit of the sound generator: deterministic noise, filters,
// envelopes, a reverb and a WAV writer. Buffers are float samples in [-1, 1].
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen
{
constexpr int Rate = 44100;
constexpr float Pi = 3.14159265f;

using Buffer = std::vector<float>;

// Repeatable white noise and random numbers (xorshift).
class Random
{
public:
    explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Uniform() { return (Next() & 0xFFFFFF) / 16777216.0f; } // [0, 1)
    float Noise() { return Uniform() * 2.0f - 1.0f; }             // [-1, 1)

private:
    uint32_t state;
};

// Two-pole state-variable filter; cutoff may change every sample.
class SVF
{
public:
    // q: resonance, 0.5 (soft) .. 20 (ringing).
    void Run(float input, float cutoff, float q)
    {
        const float f = 2.0f * std::sin(Pi * std::min(cutoff, Rate * 0.16f) / Rate);
        low += f * band;
        high = input - low - band / q;
        band += f * high;
    }
    float low = 0, band = 0, high = 0;
};

class OnePole
{
public:
    float Low(float input, float cutoff)
    {
        const float a = 1.0f - std::exp(-2.0f * Pi * cutoff / Rate);
        state += a * (input - state);
        return state;
    }
    float state = 0;
};

// Attack-decay envelope: linear rise over `attack` seconds, exponential fall with
// time constant `decay`.
inline float AD(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Schroeder reverb: four parallel combs, two allpasses. `cyclic` runs the input
// twice as a loop and keeps the second pass, so the tail wraps around the end.
Buffer Reverb(const Buffer& dry, float size, float damping, float wet, int variant, bool cyclic);

Buffer Silence(float seconds);
// Adds `source` into `target` at `at` seconds; with `wrap` the part past the end
// continues at the start.
void MixInto(Buffer& target, const Buffer& source, float at, float gain, bool wrap = false);
void Normalize(Buffer& b, float peak);
// Short fades at both ends against clicks.
void Fade(Buffer& b, float in, float out);

bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right = nullptr);
} // namespace SoundGen
