/*
 * Holds the sound generator's shared tools for building and saving float sample buffers. Buffers
 * start from Silence, get sounds added with MixInto, may pass through Reverb, then are scaled by
 * Normalize and Fade, and WriteWav stores them as 16-bit little-endian PCM. Reverb feeds each
 * sample to four parallel Comb filters, sums their outputs, sends the sum through two Allpass
 * filters in series, and blends the result with the dry signal.
 */
#include "Synth.h"

#include "io/FileStream.h"

#include <algorithm>
#include <cstdio>

namespace SoundGen
{
namespace
{
class Comb
{
public:
    explicit Comb(int length) : line(static_cast<size_t>(length), 0.0f) {}
    // Returns the sample written line.size() calls ago; the feedback path is smoothed by a
    // one-pole low-pass, where damping 0 leaves it unfiltered.
    float Run(float input, float feedback, float damping)
    {
        const float out = line[at];
        filtered = out * (1 - damping) + filtered * damping;
        line[at] = input + filtered * feedback;
        at = (at + 1) % line.size();
        return out;
    }

private:
    std::vector<float> line;
    size_t at = 0;
    float filtered = 0;
};

class Allpass
{
public:
    explicit Allpass(int length) : line(static_cast<size_t>(length), 0.0f) {}
    // Output is the delayed value minus the input; the stored value is the input plus half the
    // delayed value.
    float Run(float input)
    {
        const float delayed = line[at];
        const float out = -input + delayed;
        line[at] = input + delayed * 0.5f;
        at = (at + 1) % line.size();
        return out;
    }

private:
    std::vector<float> line;
    size_t at = 0;
};
} // namespace

Buffer Reverb(const Buffer& dry, float size, float damping, float wet, int variant, bool cyclic)
{
    // Delay lengths in samples; variant & 1 picks the row, so any int selects one of two sets, and
    // size must keep every scaled comb length at least 1.
    static const int combLengths[2][4] = {{1557, 1617, 1491, 1422}, {1583, 1643, 1517, 1447}};
    static const int allpassLengths[2][2] = {{556, 441}, {579, 464}};
    std::vector<Comb> combs;
    for (int length : combLengths[variant & 1])
        combs.emplace_back(static_cast<int>(length * size));
    Allpass a1(allpassLengths[variant & 1][0]), a2(allpassLengths[variant & 1][1]);
    const float feedback = 0.84f;
    Buffer out(dry.size());
    // Filter state carries over between passes, so in the second pass the tail from the end of the
    // first pass sounds at the start, and that pass overwrites out.
    const int passes = cyclic ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < dry.size(); ++i)
        {
            const float input = dry[i] * 0.12f;
            float sum = 0;
            for (Comb& comb : combs)
                sum += comb.Run(input, feedback, damping);
            const float tail = a2.Run(a1.Run(sum));
            // The dry level is 1 - wet/2; for example, wet 0.4 keeps the dry signal at 0.8.
            out[i] = dry[i] * (1 - wet * 0.5f) + tail * wet;
        }
    return out;
}

Buffer Silence(float seconds)
{
    return Buffer(static_cast<size_t>(seconds * Rate), 0.0f);
}

void MixInto(Buffer& target, const Buffer& source, float at, float gain, bool wrap)
{
    if (target.empty())
        return;
    const long start = static_cast<long>(at * Rate);
    for (size_t i = 0; i < source.size(); ++i)
    {
        long index = start + static_cast<long>(i);
        // For example, with a 100-sample target, start 90 and a 20-sample source, samples land at
        // 90..99 and then 0..9. A negative index keeps its sign after %, so the bounds check skips
        // it.
        if (wrap)
            index %= static_cast<long>(target.size());
        if (index >= 0 && index < static_cast<long>(target.size()))
            target[static_cast<size_t>(index)] += source[i] * gain;
    }
}

void Normalize(Buffer& b, float peak)
{
    float largest = 0;
    for (float v : b)
        largest = std::max(largest, std::fabs(v));
    if (largest > 0)
        for (float& v : b)
            v *= peak / largest;
}

void Fade(Buffer& b, float in, float out)
{
    // Each fade is capped at the buffer length; a zero length skips its loop, so it never divides
    // by zero.
    const size_t nin = std::min(b.size(), static_cast<size_t>(in * Rate));
    const size_t nout = std::min(b.size(), static_cast<size_t>(out * Rate));
    for (size_t i = 0; i < nin; ++i)
        b[i] *= static_cast<float>(i) / nin;
    for (size_t i = 0; i < nout; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / nout;
}

namespace
{
void Put16(std::string& out, uint16_t v)
{
    // Low byte first (little-endian), as WAV requires.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
} // namespace

bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right)
{
    const uint16_t channels = right != nullptr ? 2 : 1;
    const uint32_t frames = static_cast<uint32_t>(left.size());
    const uint32_t dataSize = frames * channels * 2;
    std::string f = "RIFF";
    f.reserve(44 + dataSize);
    // The RIFF size counts everything after its first 8 bytes: the rest of the 44-byte header plus
    // the data.
    Put32(f, 36 + dataSize);
    f += "WAVEfmt ";
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, channels);
    Put32(f, Rate);
    Put32(f, Rate * channels * 2);
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    f += "data";
    Put32(f, dataSize);
    auto sample = [&](float v)
    {
        // For example, 0.5 scales to 16383.5, which rounds to 16384; the casts keep the
        // two's-complement bits of negative values.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(s)));
    };
    for (uint32_t i = 0; i < frames; ++i)
    {
        sample(left[i]);
        // The frame count comes from left only, so a shorter right is padded with zeros and a
        // longer one is cut off.
        if (right != nullptr)
            sample(i < right->size() ? (*right)[i] : 0.0f);
    }
    if (!Brellik::IO::WriteFileBytes(path, f.data(), f.size()))
    {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace SoundGen
