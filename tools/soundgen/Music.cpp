// "Murkvale", the menu and game music: a dark ambient loop in D minor. A drone
// whose colour slowly opens and closes, four slow chords (Dm, Bb, Gm, A), sparse
// bells and a breath of wind. Everything is built as a cycle of exactly `Length`
// seconds: every steady oscillator makes a whole number of turns per cycle, chord
// windows, bell tails, filters and the reverb wrap around, so the loop joins
// without a click.
#include "Sounds.h"

#include <algorithm>

namespace SoundGen
{
namespace
{
constexpr float Length = 96.0f;
constexpr double TwoPi = 6.283185307179586;

// A frequency that turns a whole number of times in one cycle.
double Whole(double f)
{
    return std::round(f * Length) / Length;
}

double Note(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Distance from t to c on the circle of the loop.
float CyclicDistance(float t, float c)
{
    float d = std::fabs(t - c);
    return std::min(d, Length - d);
}

void Drone(Buffer& left, Buffer& right)
{
    const int roots[] = {38, 45, 50}; // D2, A2, D3
    const float rootGain[] = {1.0f, 0.45f, 0.35f};
    for (size_t i = 0; i < left.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        // The "filter" opens twice per cycle.
        const double cutoff = 260 + 220 * std::sin(TwoPi * 2 * t / Length - 1.2);
        float l = 0, r = 0;
        for (int v = 0; v < 3; ++v)
            for (int n = 1; n <= 10; ++n)
            {
                const double f = Note(roots[v]) * n;
                const double shape = 1.0 / (1.0 + std::pow(f / cutoff, 4.0));
                const double amp = rootGain[v] * shape / std::pow(n, 1.1);
                // Two slightly detuned copies, one per side, beat slowly.
                l += static_cast<float>(amp * std::sin(TwoPi * Whole(f * 1.0007) * t));
                r += static_cast<float>(amp * std::sin(TwoPi * Whole(f * 0.9993) * t + 0.7));
            }
        left[i] += l * 0.22f;
        right[i] += r * 0.22f;
    }
}

void Chords(Buffer& left, Buffer& right)
{
    const int chords[4][4] = {
        {50, 53, 57, 62}, // D minor
        {46, 50, 53, 58}, // B flat
        {43, 46, 50, 55}, // G minor
        {45, 49, 52, 57}, // A major, leading home
    };
    const float span = Length / 4;
    for (size_t i = 0; i < left.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        float l = 0, r = 0;
        for (int k = 0; k < 4; ++k)
        {
            // Raised-cosine windows that add up to one everywhere.
            const float d = CyclicDistance(static_cast<float>(t), span * k + span / 2);
            if (d >= span)
                continue;
            const float w = std::cos(Pi * d / (2 * span));
            const float window = w * w;
            for (int v = 0; v < 4; ++v)
            {
                const double f = Whole(Note(chords[k][v]));
                const double vibrato = Whole(0.25 + 0.05 * v);
                const double phase = TwoPi * f * t + 0.8 * std::sin(TwoPi * vibrato * t);
                const float tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase) +
                                                      0.12 * std::sin(3 * phase));
                const float pan = 0.3f + 0.4f * (v % 2);
                l += tone * window * (1 - pan);
                r += tone * window * pan;
            }
        }
        left[i] += l * 0.07f;
        right[i] += r * 0.07f;
    }
}

// FM bell of `seconds`, starting at the beginning of the buffer.
Buffer Bell(double f, float seconds)
{
    Buffer b = Silence(seconds);
    for (size_t i = 0; i < b.size(); ++i)
    {
        const double t = static_cast<double>(i) / Rate;
        const double index = 2.2 * std::exp(-t * 1.5);
        const double mod = std::sin(TwoPi * f * 1.4 * t) * index;
        const float env =
            AD(static_cast<float>(t), 0.004f, 1.4f) * std::min(1.0f, (seconds - static_cast<float>(t)) * 2);
        b[i] = static_cast<float>(std::sin(TwoPi * f * t + mod)) * env;
    }
    return b;
}

void Bells(Buffer& left, Buffer& right)
{
    // D minor pentatonic, high and sparse.
    const int scale[] = {62, 65, 67, 69, 72, 74, 77, 79};
    Random r(2024);
    float at = 3.0f;
    while (at < Length - 0.5f)
    {
        const int note = scale[r.Next() % 8];
        const float gain = 0.06f + 0.05f * r.Uniform();
        const float pan = 0.2f + 0.6f * r.Uniform();
        const Buffer bell = Bell(Note(note), 6.0f);
        MixInto(left, bell, at, gain * (1 - pan), true);
        MixInto(right, bell, at, gain * pan, true);
        // Now and then a second bell answers.
        if (r.Uniform() < 0.35f)
        {
            const Buffer answer = Bell(Note(scale[r.Next() % 8] - 12), 6.0f);
            MixInto(left, answer, at + 1.5f, gain * 0.7f * pan, true);
            MixInto(right, answer, at + 1.5f, gain * 0.7f * (1 - pan), true);
        }
        at += 4.0f + 5.0f * r.Uniform();
    }
}

void Wind(Buffer& left, Buffer& right)
{
    Random r(77);
    Buffer noise(left.size());
    for (float& v : noise)
        v = r.Noise();
    SVF a, b;
    // Two passes: the second starts with the state the first ended in.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < noise.size(); ++i)
        {
            const double t = static_cast<double>(i) / Rate;
            const float sweep = static_cast<float>(0.5 + 0.5 * std::sin(TwoPi * 3 * t / Length));
            const float swell =
                static_cast<float>(0.4 + 0.6 * std::pow(std::sin(TwoPi * 5 * t / Length) * 0.5 + 0.5, 2));
            a.Run(noise[i], 300 + 500 * sweep, 5.0f);
            b.Run(noise[noise.size() - 1 - i], 420 + 380 * (1 - sweep), 5.0f);
            if (pass == 1)
            {
                left[i] += a.band * swell * 0.035f;
                right[i] += b.band * swell * 0.035f;
            }
        }
}

// A soft, deep pulse every twelve seconds, like something breathing below.
void Pulse(Buffer& left, Buffer& right)
{
    Buffer beat = Silence(3.0f);
    for (size_t i = 0; i < beat.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        beat[i] = std::sin(2 * Pi * (44 + 10 * std::exp(-t * 6)) * t) * AD(t, 0.03f, 0.6f);
    }
    for (float at = 6.0f; at < Length; at += 12.0f)
    {
        MixInto(left, beat, at, 0.16f, true);
        MixInto(right, beat, at, 0.16f, true);
    }
}
} // namespace

void MakeMusic(Buffer& left, Buffer& right)
{
    left = Silence(Length);
    right = Silence(Length);
    Drone(left, right);
    Chords(left, right);
    Bells(left, right);
    Wind(left, right);
    Pulse(left, right);
    left = Reverb(left, 1.9f, 0.5f, 0.55f, 0, true);
    right = Reverb(right, 1.9f, 0.5f, 0.55f, 1, true);
    // The two reverbs resonate differently with the drone: match the sides' loudness.
    double sumLeft = 0, sumRight = 0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        sumLeft += static_cast<double>(left[i]) * left[i];
        sumRight += static_cast<double>(right[i]) * right[i];
    }
    if (sumLeft > 0 && sumRight > 0)
    {
        const float balance = static_cast<float>(std::sqrt(sumLeft / sumRight));
        for (float& v : right)
            v *= std::sqrt(balance);
        for (float& v : left)
            v /= std::sqrt(balance);
    }
    float peak = 0;
    for (size_t i = 0; i < left.size(); ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    if (peak > 0)
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] *= 0.7f / peak;
            right[i] *= 0.7f / peak;
        }
}
} // namespace SoundGen
