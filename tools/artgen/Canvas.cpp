/*
 * Draws the art generator's pictures into a floating-point RGBA canvas and encodes them as PNG.
 * Colour helpers mix and scale colours, while Hash and the noise functions give repeatable,
 * tileable variation. Every shape method reduces to Paint, which supersamples an inside test and
 * hands the coverage to Blend for straight-alpha compositing. Draw and Rotated work on whole
 * canvases. EncodePng builds filtered rows, wraps them in stored deflate blocks with an Adler-32
 * trailer and packs IHDR, IDAT and IEND chunks with CRCs, and WritePng saves that buffer.
 */
#include "Canvas.h"

#include "io/FileStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ArtGen
{
// Maps 0..255 channels to 0..1 (255 gives 1.0); alpha is passed through as a fraction.
Color Rgb(int r, int g, int b, float a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Linear per-channel interpolation including alpha; t = 0 gives a and t = 1 gives b, and t is not
// clamped.
Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is kept and nothing is clamped, so k > 1 can push channels past 1 until ToByte saturates
// them.
Color Scale(const Color& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The same (x, y, seed) always gives the same value; the low 24 bits divided by 2^24 give at most
// 16777215/16777216, so the result stays below 1.
float Hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

namespace
{
// C++ % keeps the sign of v, so a negative remainder is shifted up: Wrap(-1, 4) gives -1, then 3.
int Wrap(int v, int period)
{
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// Smoothstep: 0 maps to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends so lattice lines
// show no creases.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

// Bilinear blend of the four surrounding lattice values after smoothing; corners are wrapped
// modulo period. With cell 16 and period 4, x = 64 gives ix 4, which wraps to 0, so it matches x =
// 0.
float PeriodicNoise(float x, float y, float cell, int period, int seed)
{
    const float fx = x / cell;
    const float fy = y / cell;
    // floor, not a cast, so negative coordinates fall into the cell on their left.
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = Smooth(fx - ix);
    const float ty = Smooth(fy - iy);
    auto v = [&](int dx, int dy) { return Hash(Wrap(ix + dx, period), Wrap(iy + dy, period), seed); };
    const float top = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
    const float bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// Octave o uses period 2^(o+1) and cell size/period, so each octave repeats over `size`. For size
// 64 and 3 octaves, cells are 32, 16 and 8 with weights 1, 0.55 and 0.3025, and the sum is divided
// by their total 1.8525.
float TileNoise(float x, float y, int size, int octaves, int seed)
{
    float sum = 0, weight = 0, amplitude = 1;
    int period = 2;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * PeriodicNoise(x, y, static_cast<float>(size) / period, period, seed + o * 101);
        weight += amplitude;
        amplitude *= 0.55f;
        period *= 2;
    }
    return sum / weight;
}

// All pixels start transparent black with alpha 0, unlike a default Color, which has alpha 1.
Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Color{0, 0, 0, 0}) {}

void Canvas::Fill(const Color& c)
{
    std::fill(pixels.begin(), pixels.end(), c);
}

// Overwrites each pixel without compositing, sampling f at the pixel centre.
void Canvas::Shade(const std::function<Color(float, float)>& f)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            At(x, y) = f(x + 0.5f, y + 0.5f);
}

// Straight-alpha "over": outA = a + d.a(1 - a), and colour is alpha-weighted, then divided by
// outA. For 50% white over opaque black, a is 0.5, outA is 1 and r is 0.5. Off-canvas points are
// ignored, and two fully clear inputs give zero to avoid dividing by zero.
void Canvas::Blend(int x, int y, const Color& c, float cover)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    Color& d = At(x, y);
    const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0)
    {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

// The box is clamped to the canvas, and ceil takes in the partly covered last pixel. Sixteen
// subsamples give the coverage, for example 8 hits give 0.5, while colour is taken once at the
// pixel centre. Pixels with no hits are untouched.
void Canvas::Paint(float left, float top, float right, float bottom,
                   const std::function<bool(float, float)>& inside,
                   const std::function<Color(float, float)>& color)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
            if (hits > 0)
                Blend(x, y, color(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
}

void Canvas::Circle(float cx, float cy, float radius, const Color& c)
{
    Ellipse(cx, cy, radius, radius, c);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Color& c)
{
    // The box is widened by one pixel on each side so that edge pixels are sampled.
    Paint(
        cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1,
        [=](float x, float y)
        {
            const float dx = (x - cx) / rx;
            const float dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
        },
        [=](float, float) { return c; });
}

void Canvas::Rect(float left, float top, float right, float bottom, const Color& c)
{
    // Half-open bounds: Rect(0, 0, 1.5, ...) covers 8 of 16 samples in column 1, so the pixel gets
    // half coverage.
    Paint(
        left, top, right, bottom,
        [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; },
        [=](float, float) { return c; });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float lineWidth, const Color& c)
{
    const float half = lineWidth / 2;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // The floor on length2 lets a zero-length line paint a dot instead of dividing by zero.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    Paint(
        std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1, std::max(x0, x1) + half + 1,
        std::max(y0, y1) + half + 1,
        [=](float x, float y)
        {
            // Clamping t to the segment measures distance to its nearest point, which gives the
            // stroke round caps.
            const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f);
            const float px = x0 + t * dx - x;
            const float py = y0 + t * dy - y;
            return px * px + py * py <= half * half;
        },
        [=](float, float) { return c; });
}

void Canvas::Polygon(const std::vector<std::pair<float, float>>& points, const Color& c)
{
    // Fewer than three points paint nothing.
    if (points.size() < 3)
        return;
    float left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [x, y] : points)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    Paint(
        left, top, right, bottom,
        [&](float x, float y)
        {
            bool in = false;
            // Even-odd test: each edge that crosses the sample's row to its right flips `in`; the
            // straddle check skips horizontal edges, so yj - yi is never zero.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const auto& [xi, yi] = points[i];
                const auto& [xj, yj] = points[j];
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                    in = !in;
            }
            return in;
        },
        [=](float, float) { return c; });
}

// Source alpha becomes the coverage through Blend, and pixels landing off this canvas are dropped.
void Canvas::Draw(const Canvas& other, int x, int y)
{
    for (int j = 0; j < other.height; ++j)
        for (int i = 0; i < other.width; ++i)
            Blend(x + i, y + j, other.At(i, j));
}

Canvas Canvas::Rotated(int quarterTurns) const
{
    // Normalises any count into 0..3, so -1 becomes 3, and odd turns swap width and height.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    const bool swap = quarterTurns % 2 == 1;
    Canvas out(swap ? height : width, swap ? width : height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int nx = x, ny = y;
            switch (quarterTurns)
            {
            // Clockwise: on a 2x1 canvas, (1, 0) moves to (0, 1) of the 1x2 result.
            case 1:
                nx = height - 1 - y;
                ny = x;
                break;
            case 2:
                nx = width - 1 - x;
                ny = height - 1 - y;
                break;
            case 3:
                nx = y;
                ny = width - 1 - x;
                break;
            default:
                break;
            }
            out.At(nx, ny) = At(x, y);
        }
    return out;
}

// ---- PNG -----------------------------------------------------------------------
// Written with stored (uncompressed) deflate blocks: no compression library needed,
// and the files stay small enough at these sizes.

namespace
{
// The table is built on the first call; pre- and post-inversion follow the CRC-32 that PNG chunks
// use.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready)
    {
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts only the data, while the CRC covers the type plus the data, hence the separate
// body.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(body.data(), body.size()));
}

// Rounds to nearest, so 0.5 becomes 128, and clamps out-of-range values.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255));
}
} // namespace

std::vector<uint8_t> Canvas::EncodePng() const
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y)
    {
        // Filter type 0 (none) starts every row.
        raw.push_back(0);
        for (int x = 0; x < width; ++x)
        {
            const Color& c = At(x, y);
            // Alpha below half a step would store as byte 0, so its colour is zeroed too.
            const bool clear = c.a <= 0.5f / 255.0f;
            raw.push_back(clear ? 0 : ToByte(c.r));
            raw.push_back(clear ? 0 : ToByte(c.g));
            raw.push_back(clear ? 0 : ToByte(c.b));
            raw.push_back(ToByte(c.a));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    do
    {
        // Stored blocks hold at most 65535 bytes, each with a final flag and LEN followed by its
        // complement, both little-endian. A 128x128 image has 65664 raw bytes, which make blocks
        // of 65535 and 129.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, stored big-endian after the blocks.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", z);
    PutChunk(file, "IEND", {});
    return file;
}

bool Canvas::WritePng(const std::string& path) const
{
    const std::vector<uint8_t> file = EncodePng();
    // Failure is reported on stderr and returned as false.
    if (!Brellik::IO::WriteFileBytes(path, file.data(), file.size()))
    {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace ArtGen
