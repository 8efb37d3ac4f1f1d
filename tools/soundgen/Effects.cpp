// The game's sound effects, each a short mono buffer.
#include "Sounds.h"

#include <algorithm>

namespace SoundGen
{
namespace
{
// One footfall on gravel: a dull thump and a crunch of small stones.
Buffer Footfall(uint32_t seed, float weight)
{
    // The seed makes the noise repeatable, so the same arguments always give the same footfall;
    // weight scales the thump and raises the crunch filter, for example 1.0 gives 2400 and 0.85
    // gives 2310.
    Buffer b = Silence(0.22f);
    Random r(seed);
    SVF crunch;
    OnePole body;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float thump = std::sin(2 * Pi * 70 * t) * AD(t, 0.004f, 0.035f);
        // The crunch: noise gated into grains.
        const float grain = r.Uniform() < 0.09f ? 1.0f : 0.25f;
        crunch.Run(r.Noise() * grain, 1800 + 600 * weight, 0.9f);
        // The stones start 8 ms after the thump.
        const float stones = crunch.band * AD(t - 0.008f, 0.006f, 0.05f);
        b[i] = body.Low(thump * 0.9f, 400) * weight + stones * 0.7f;
    }
    return b;
}

// Steps: two footfalls in the rhythm of the walk (four frames of 140 ms), laid
// into a loop so that the tail of the second runs into the start.
Buffer Steps()
{
    // 0.56 s is four 140 ms frames; the second footfall at 0.28 s sits exactly half a loop after
    // the first.
    Buffer b = Silence(0.56f);
    MixInto(b, Footfall(11, 1.0f), 0.0f, 1.0f, true);
    MixInto(b, Footfall(23, 0.85f), 0.28f, 0.9f, true);
    Normalize(b, 0.4f);
    return b;
}

// A sawtooth glides from 235 Hz at the start (190 + 45) toward 45 Hz, passing about 83 Hz at one
// second; tanh bounds the growl to plus or minus one before it is scaled.
Buffer Hurt()
{
    Buffer b = Silence(1.4f);
    Random r(7);
    SVF growl, hiss;
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float f = 190 * std::exp(-t * 1.6f) + 45;
        // The phase is accumulated rather than computed as f * t, so the wave stays continuous
        // while f falls; the fractional part maps to a saw from -1 to 1.
        phase += f / Rate;
        const float saw = 2 * (phase - std::floor(phase)) - 1;
        growl.Run(saw + r.Noise() * 0.3f, 500 + 1400 * std::exp(-t * 3), 2.0f);
        hiss.Run(r.Noise(), 900 + 2500 * std::exp(-t * 2.5f), 1.2f);
        b[i] = std::tanh(growl.low * 2.2f) * AD(t, 0.01f, 0.45f) * 0.8f +
               hiss.band * AD(t, 0.002f, 0.25f) * 0.5f;
    }
    b = Reverb(b, 1.0f, 0.4f, 0.35f, 0, false);
    Normalize(b, 0.85f);
    Fade(b, 0.002f, 0.2f);
    return b;
}

// A small metallic chime: inharmonic partials with their own decays.
Buffer Chime(float base, float seconds, float brightness)
{
    // Upper partials are scaled by brightness, and the last AD argument shrinks with the partial
    // index: 0.5, about 0.28, 0.19 and 0.15 s.
    Buffer b = Silence(seconds);
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float gains[] = {1.0f, 0.5f, 0.25f, 0.12f};
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        float v = 0;
        for (int k = 0; k < 4; ++k)
            v += gains[k] * (k == 0 ? 1.0f : brightness) * std::sin(2 * Pi * base * ratios[k] * t) *
                 AD(t, 0.002f, 0.5f / (1 + k * 0.8f));
        b[i] = v;
    }
    return b;
}

Buffer Pickup()
{
    Buffer b = Silence(1.1f);
    // Three chimes enter at 0, 90 and 180 ms, each one higher and quieter than the last.
    MixInto(b, Chime(1318.5f, 0.9f, 0.8f), 0.0f, 0.6f);
    MixInto(b, Chime(1760.0f, 0.9f, 0.8f), 0.09f, 0.5f);
    MixInto(b, Chime(2637.0f, 0.8f, 0.5f), 0.18f, 0.35f);
    b = Reverb(b, 0.8f, 0.3f, 0.3f, 1, false);
    Normalize(b, 0.7f);
    Fade(b, 0.001f, 0.1f);
    return b;
}

// A heavy wooden door: a creak of the hinges, then the door swings against stone.
Buffer Door()
{
    Buffer b = Silence(2.0f);
    Random r(31);
    SVF creak, thud;
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        // Stick-slip creak: a pulse train whose rate wavers.
        const float rate = 38 + 22 * std::sin(2 * Pi * 1.3f * t) + 9 * std::sin(2 * Pi * 4.1f * t);
        phase += rate / Rate;
        float pulse = 0;
        // The phase wraps once per cycle of rate, which lies between 7 and 69 per second, and
        // emits a one-sample pulse; the filter's resonance of 12 rings each pulse into a tick.
        if (phase >= 1)
        {
            phase -= 1;
            pulse = 1;
        }
        creak.Run(pulse + r.Noise() * 0.02f, 700 + 250 * std::sin(2 * Pi * 0.7f * t), 12.0f);
        // The creak follows a half sine over the first second; the boom starts 50 ms after it
        // ends, at 1.05 s.
        const float creakEnv = t < 1.0f ? std::sin(Pi * t / 1.0f) : 0.0f;
        const float tt = t - 1.05f;
        // The thud filter runs from the first sample, so its state is already settled when the
        // boom begins.
        thud.Run(r.Noise(), 160, 1.0f);
        const float boom =
            tt >= 0 ? (std::sin(2 * Pi * 55 * tt) * 0.8f + thud.low * 2.0f) * AD(tt, 0.003f, 0.18f) : 0;
        b[i] = creak.band * creakEnv * 0.35f + boom;
    }
    b = Reverb(b, 1.2f, 0.5f, 0.4f, 0, false);
    Normalize(b, 0.85f);
    Fade(b, 0.005f, 0.3f);
    return b;
}

// A torch catching fire: a rising whoosh, then crackling.
Buffer LightFire()
{
    Buffer b = Silence(1.4f);
    Random r(41);
    SVF whoosh, crackle;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        // The cutoff climbs from 250 to 2050 Hz over the first 0.4 s, when t * 2.5 reaches one,
        // and then holds.
        whoosh.Run(r.Noise(), 250 + 1800 * std::min(1.0f, t * 2.5f), 1.4f);
        const float body = whoosh.band * AD(t, 0.18f, 0.35f);
        // A spark is a single noise sample at three times the level; the per-sample chance of
        // 0.09% grows up to four times as large with the AD term.
        const float spark = r.Uniform() < 0.0009f * (1 + 3 * AD(t, 0.2f, 0.5f)) ? r.Noise() * 3 : 0.0f;
        crackle.Run(spark, 3200, 3.0f);
        b[i] = body * 0.9f + crackle.band * 0.8f;
    }
    Normalize(b, 0.8f);
    Fade(b, 0.005f, 0.25f);
    return b;
}

// A stone plate sinking: a click, a grinding run of the mechanism, a clunk.
Buffer PressurePlate()
{
    Buffer b = Silence(1.0f);
    Random r(53);
    SVF click, grind, clunk;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        // One noise sample feeds all three filters; the grind runs from 0.03 to 0.42 s under a
        // half sine and is wobbled at 31 Hz, and the clunk follows at 0.42 s.
        const float n = r.Noise();
        click.Run(n, 2600, 2.0f);
        grind.Run(n * (0.6f + 0.4f * std::sin(2 * Pi * 31 * t)), 320, 1.5f);
        clunk.Run(n, 140, 1.0f);
        const float tc = t - 0.42f;
        b[i] = click.band * AD(t, 0.001f, 0.012f) * 1.2f +
               grind.band * (t > 0.03f && t < 0.42f ? 0.7f : 0.0f) *
                   std::sin(Pi * std::clamp((t - 0.03f) / 0.39f, 0.0f, 1.0f)) +
               (std::sin(2 * Pi * 80 * tc) * 0.6f + clunk.low * 2) * AD(tc, 0.002f, 0.08f);
    }
    b = Reverb(b, 1.0f, 0.45f, 0.3f, 1, false);
    Normalize(b, 0.8f);
    Fade(b, 0.001f, 0.2f);
    return b;
}

// Steel points shooting out: a scrape and a metallic ring.
Buffer Spikes()
{
    Buffer b = Silence(0.9f);
    Random r(67);
    SVF scrape;
    const float partials[] = {2310, 3470, 4980, 6120};
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        // The scrape cutoff drops quickly from 7000 Hz toward 4000 Hz, reaching about 5100 Hz by
        // 50 ms.
        scrape.Run(r.Noise(), 4000 + 3000 * std::exp(-t * 20), 2.5f);
        float ring = 0;
        for (int k = 0; k < 4; ++k)
            ring += std::sin(2 * Pi * partials[k] * t) * AD(t, 0.001f, 0.12f / (1 + k * 0.5f)) / (1 + k);
        b[i] = scrape.band * AD(t, 0.002f, 0.05f) * 0.8f + ring * 0.5f;
    }
    b = Reverb(b, 0.9f, 0.3f, 0.3f, 0, false);
    Normalize(b, 0.75f);
    Fade(b, 0.001f, 0.2f);
    return b;
}

// A water drop falling into a pool, far down a corridor.
Buffer Drip()
{
    Buffer b = Silence(2.2f);
    for (int drop = 0; drop < 2; ++drop)
    {
        const float at = drop * 0.55f;
        const float pitch = drop == 0 ? 900.0f : 1150.0f;
        float phase = 0;
        for (size_t i = static_cast<size_t>(at * Rate); i < b.size(); ++i)
        {
            const float t = static_cast<float>(i) / Rate - at;
            // Only 0.12 s is generated for each drop; since samples are added with +=, the two
            // drops mix into the same buffer.
            if (t > 0.12f)
                break;
            // The pitch rises over 30 ms to 2.2 times its start, so 900 Hz ends at 1980 Hz.
            phase += pitch * (1 + 1.2f * std::min(1.0f, t / 0.03f)) / Rate;
            b[i] += std::sin(2 * Pi * phase) * AD(t, 0.001f, 0.025f) * (drop == 0 ? 1.0f : 0.6f);
        }
    }
    b = Reverb(b, 1.6f, 0.25f, 0.8f, 1, false);
    Normalize(b, 0.45f);
    Fade(b, 0.001f, 0.5f);
    return b;
}

// Distant stone: a low rumble and a few falling pebbles.
Buffer Stone()
{
    Buffer b = Silence(2.8f);
    Random r(79);
    SVF rumble, knock;
    const float knocks[] = {0.35f, 0.52f, 0.61f, 0.95f, 1.2f};
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        rumble.Run(r.Noise(), 90, 0.8f);
        float k = 0;
        for (float at : knocks)
            k += AD(t - at, 0.001f, 0.02f);
        knock.Run(r.Noise() * k, 700, 2.0f);
        // min holds the argument at one after 2.2 s, where sin(Pi) is zero, so the rumble ends
        // there and only the reverb continues.
        const float swell = std::sin(Pi * std::min(1.0f, t / 2.2f));
        b[i] = rumble.low * 3.5f * swell + knock.band * 0.8f;
    }
    b = Reverb(b, 1.7f, 0.6f, 0.7f, 0, false);
    Normalize(b, 0.45f);
    Fade(b, 0.2f, 0.6f);
    return b;
}

// Wind moaning through a shaft.
Buffer Wind()
{
    Buffer b = Silence(4.5f);
    Random r(97);
    SVF a, c;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        const float sweep = 0.5f + 0.5f * std::sin(2 * Pi * 0.23f * t - 1.2f);
        const float n = r.Noise();
        // Both filters follow one sweep with a period of about 4.35 s, moving between 320 and 820
        // Hz and between 650 and 1350 Hz; the squared half sine starts and ends the sound at zero.
        a.Run(n, 320 + 500 * sweep, 6.0f);
        c.Run(n, 650 + 700 * sweep, 9.0f);
        const float swell = std::sin(Pi * t / 4.5f);
        b[i] = (a.band * 0.7f + c.band * 0.4f) * swell * swell;
    }
    Normalize(b, 0.4f);
    Fade(b, 0.05f, 0.3f);
    return b;
}

// A low groan of the earth, as if something large moved far below.
Buffer Groan()
{
    Buffer b = Silence(3.6f);
    Random r(113);
    SVF formant;
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i)
    {
        const float t = static_cast<float>(i) / Rate;
        // The pitch wavers around 62 Hz, by ±10 at 0.4 Hz and by ±3 at 5.3 Hz; the formant's
        // centre moves between 140 and 380 Hz.
        const float f = 62 + 10 * std::sin(2 * Pi * 0.4f * t) + 3 * std::sin(2 * Pi * 5.3f * t);
        phase += f / Rate;
        const float saw = 2 * (phase - std::floor(phase)) - 1;
        formant.Run(saw + r.Noise() * 0.15f, 260 + 120 * std::sin(2 * Pi * 0.3f * t), 3.0f);
        const float swell = std::sin(Pi * t / 3.6f);
        b[i] = formant.band * swell * swell;
    }
    b = Reverb(b, 1.8f, 0.6f, 0.6f, 1, false);
    Normalize(b, 0.4f);
    Fade(b, 0.1f, 0.4f);
    return b;
}
} // namespace

// Pairs each output file name with its buffer; every generator runs once, and all eleven buffers
// are built before the list is returned.
std::vector<tEffect> MakeEffects()
{
    return {
        {"steps.wav", Steps()},   {"hurt.wav", Hurt()},           {"pickup.wav", Pickup()},
        {"door.wav", Door()},     {"lightfire.wav", LightFire()}, {"pressureplate.wav", PressurePlate()},
        {"spikes.wav", Spikes()}, {"drip.wav", Drip()},           {"stone.wav", Stone()},
        {"wind.wav", Wind()},     {"groan.wav", Groan()},
    };
}
} // namespace SoundGen
