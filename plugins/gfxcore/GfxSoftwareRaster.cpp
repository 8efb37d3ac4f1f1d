// The software renderer's own pixel paths: lit tiles (a colour per corner), tinted
// copies and turned sprites are worked out here into scratch textures, which SDL then
// copies; SDL's software triangles are slow and sample textures a texel off.
#include "GfxRenderer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Brellik::Graphic;

namespace GfxCore
{
namespace
{
// One row of a lit picture: each texel's channels times the colour at that pixel,
// (t * m + 255) / 256, where the colour starts at `start` and moves by `step` per
// pixel (16.16 fixed point per channel, in the order of a pixel's bytes: b g r a).
// With `exact` each channel is t * m / 255 rounded down instead, as SDL tints a copy.
// The colour stays within 0..255, so the products fit 16-bit lanes; four pixels go
// at a time where SSE2 is there. Returns the alpha bytes written ANDed together: 0xFF
// only when every pixel written is opaque.
template <bool Exact = false>
uint32_t ModulateRow(const uint32_t* texels, uint32_t* out, int count, const int32_t start[4],
                     const int32_t step[4])
{
    constexpr bool exact = Exact;
    int i = 0;
    uint32_t alpha = 0xFF;
    int32_t colour[4] = {start[0], start[1], start[2], start[3]};
#if defined(__SSE2__)
    if (count >= 4)
    {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step));
        const __m128i four = _mm_slli_epi32(one, 2);
        __m128i c0 = first, c1 = _mm_add_epi32(c0, one), c2 = _mm_add_epi32(c1, one),
                c3 = _mm_add_epi32(c2, one);
        const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(255), one16 = _mm_set1_epi16(1);
        // x / 255 for x up to 255 * 255 is (x + 1 + (x >> 8)) >> 8.
        auto scale = [&](__m128i product)
        {
            return exact ? _mm_srli_epi16(
                               _mm_add_epi16(_mm_add_epi16(product, one16), _mm_srli_epi16(product, 8)), 8)
                         : _mm_srli_epi16(_mm_add_epi16(product, round), 8);
        };
        __m128i written = _mm_set1_epi32(-1);
        for (; i + 4 <= count; i += 4)
        {
            const __m128i light01 = _mm_packs_epi32(_mm_srai_epi32(c0, 16), _mm_srai_epi32(c1, 16));
            const __m128i light23 = _mm_packs_epi32(_mm_srai_epi32(c2, 16), _mm_srai_epi32(c3, 16));
            const __m128i texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            const __m128i lit01 = scale(_mm_mullo_epi16(_mm_unpacklo_epi8(texel, zero), light01));
            const __m128i lit23 = scale(_mm_mullo_epi16(_mm_unpackhi_epi8(texel, zero), light23));
            const __m128i lit = _mm_packus_epi16(lit01, lit23);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lit);
            written = _mm_and_si128(written, lit);
            c0 = _mm_add_epi32(c0, four);
            c1 = _mm_add_epi32(c1, four);
            c2 = _mm_add_epi32(c2, four);
            c3 = _mm_add_epi32(c3, four);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colour), c0);
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), written);
        alpha = (lanes[0] & lanes[1] & lanes[2] & lanes[3]) >> 24;
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t texel = texels[i];
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t t = (texel >> (8 * k)) & 0xFF;
            const uint32_t m = static_cast<uint32_t>(colour[k] >> 16);
            pixel |= (exact ? t * m / 255 : (t * m + 255) >> 8) << (8 * k);
            colour[k] += step[k];
        }
        out[i] = pixel;
        alpha &= pixel >> 24;
    }
    return alpha;
}
} // namespace

SDL_Texture* GfxRenderer::ScratchTexture(int w, int h)
{
    auto it = scratch.find({w, h});
    if (it != scratch.end())
        return it->second;
    if (scratch.size() >= 32)
    {
        // Tiles come in a few sizes; anything else only needs a fresh start now and then.
        SDL_RenderFlush(renderer);
        for (auto& [size, texture] : scratch)
            SDL_DestroyTexture(texture);
        scratch.clear();
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture != nullptr)
        scratch.emplace(std::make_pair(w, h), texture);
    return texture;
}

bool GfxRenderer::DrawLitPixels(GfxTexture* texture, const tImageSection& section, uint32_t orientation,
                                float x, float y, float w, float h, const uint32_t colors[4], bool opaqueOnly)
{
    constexpr int kLargestScratch = 256;
    const int width = static_cast<int>(std::lround(w)), height = static_cast<int>(std::lround(h));
    if (!software || texture->Pixels.empty() || width <= 0 || height <= 0 || width > kLargestScratch ||
        height > kLargestScratch || section.Width <= 0 || section.Height <= 0 || section.X < 0 || section.Y < 0 ||
        static_cast<int64_t>(section.X) + section.Width > texture->Width ||
        static_cast<int64_t>(section.Y) + section.Height > texture->Height)
        return false;
    // Skipped before any work when wholly outside the clip.
    const int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(y));
    if (left + width <= std::max(viewport.Left, 0) || left >= std::min(viewport.Right, this->width) ||
        top + height <= std::max(viewport.Top, 0) || top >= std::min(viewport.Bottom, this->height))
        return true;
    SDL_Texture* target = ScratchTexture(width, height);
    void* memory = nullptr;
    int pitch = 0;
    if (target == nullptr || SDL_LockTexture(target, nullptr, &memory, &pitch) != 0)
        return false;

    // Which texel each column and row shows. A drawn position (fx, fy) in 0..1 is
    // un-mirrored, then turned back one quarter at a time: (fx, fy) -> (fy, 1 - fx).
    const uint32_t turns = orientation & SECTION_ROTATE_MASK;
    const bool mirrorX = (orientation & SECTION_MIRROR_X) != 0,
               mirrorY = (orientation & SECTION_MIRROR_Y) != 0;
    litColumns.resize(static_cast<size_t>(width));
    litRows.resize(static_cast<size_t>(height));
    litTexels.resize(static_cast<size_t>(width));
    // Even turns: columns pick source x, rows source y; odd turns the other way round.
    const bool swapped = turns % 2 == 1;
    const int columnSpan = swapped ? section.Height : section.Width;
    const int rowSpan = swapped ? section.Width : section.Height;
    // Whether the source coordinate a column (or row) picks runs backwards. Each turn
    // back makes the old x the new y, reversed: the column's coordinate after an even
    // number of turns, the row's after an odd one.
    bool columnBack = mirrorX, rowBack = mirrorY;
    for (uint32_t t = 0; t < turns; ++t)
    {
        if (t % 2 == 0)
            columnBack = !columnBack;
        else
            rowBack = !rowBack;
    }
    for (int i = 0; i < width; ++i)
    {
        int s = static_cast<int>((static_cast<int64_t>(2 * i + 1) * columnSpan) / (2 * width));
        litColumns[static_cast<size_t>(i)] = columnBack ? columnSpan - 1 - s : s;
    }
    for (int j = 0; j < height; ++j)
    {
        int s = static_cast<int>((static_cast<int64_t>(2 * j + 1) * rowSpan) / (2 * height));
        litRows[static_cast<size_t>(j)] = rowBack ? rowSpan - 1 - s : s;
    }
    const uint32_t* source = texture->Pixels.data();
    const size_t textureWidth = static_cast<size_t>(texture->Width);
    // An upright section drawn at its own size reads its texel rows as they lie.
    const bool direct = !swapped && !columnBack && width == section.Width;

    // Corner colours interpolated at pixel centres, channels in 16.16 fixed point.
    auto channel = [](uint32_t c, int shift) { return static_cast<int64_t>((c >> shift) & 0xFF) << 16; };
    // One colour over the whole picture is a tint, worked out as SDL tints a copy.
    const bool uniform = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
    uint32_t alphaAnd = 0xFF;
    int32_t start[4] = {}, step[4] = {};
    for (int j = 0; j < height; ++j)
    {
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + static_cast<size_t>(j) * pitch);
        const int64_t fy = ((2 * j + 1) << 16) / (2 * height); // 0..1 in 16.16
        for (int k = 0; k < 4 && (j == 0 || !uniform); ++k)    // one colour: the first row's serves all
        {
            const int shift = 8 * k; // b, g, r, a: the bytes of a pixel in memory
            const int64_t l = channel(colors[0], shift) +
                              ((channel(colors[2], shift) - channel(colors[0], shift)) * fy >> 16);
            const int64_t r = channel(colors[1], shift) +
                              ((channel(colors[3], shift) - channel(colors[1], shift)) * fy >> 16);
            const int64_t perPixel = (r - l) / width;
            step[k] = static_cast<int32_t>(perPixel);
            start[k] = static_cast<int32_t>(l + perPixel / 2);
        }
        const uint32_t* texels;
        if (direct)
            texels = source +
                     static_cast<size_t>(section.Y + litRows[static_cast<size_t>(j)]) * textureWidth +
                     static_cast<size_t>(section.X);
        else
        {
            for (int i = 0; i < width; ++i)
            {
                const int sx = swapped ? litRows[static_cast<size_t>(j)] : litColumns[static_cast<size_t>(i)];
                const int sy = swapped ? litColumns[static_cast<size_t>(i)] : litRows[static_cast<size_t>(j)];
                litTexels[static_cast<size_t>(i)] =
                    source[static_cast<size_t>(section.Y + sy) * textureWidth +
                           static_cast<size_t>(section.X + sx)];
            }
            texels = litTexels.data();
        }
        alphaAnd &= uniform ? ModulateRow<true>(texels, out, width, start, step)
                            : ModulateRow(texels, out, width, start, step);
    }
    SDL_UnlockTexture(target);
    // SDL blends a see-through tinted copy with its own rounding: left to it.
    if (opaqueOnly && alphaAnd != 0xFF && drawMode != 2)
        return false;
    SDL_SetTextureBlendMode(target, drawMode == 2 ? SDL_BLENDMODE_NONE
                                    : alphaAnd != 0xFF || drawMode == 4 ? SDL_BLENDMODE_BLEND
                                                                        : SDL_BLENDMODE_NONE);
    const SDL_Rect dst{left, top, width, height};
    SDL_RenderCopy(renderer, target, nullptr, &dst);
    return true;
}

namespace
{
// The whole pixels x (centre x + 0.5) where a + b * (x + 0.5) lies in [0, 1),
// narrowed into [lo, hi].
void NarrowSpan(double a, double b, int& lo, int& hi)
{
    if (b == 0.0)
    {
        if (!(a >= 0.0 && a < 1.0))
            hi = lo - 1;
        return;
    }
    const double zero = -a / b - 0.5, one = (1.0 - a) / b - 0.5;
    if (b > 0.0)
    {
        lo = std::max(lo, static_cast<int>(std::ceil(zero)));
        hi = std::min(hi, static_cast<int>(std::ceil(one)) - 1);
    }
    else
    {
        lo = std::max(lo, static_cast<int>(std::floor(one)) + 1);
        hi = std::min(hi, static_cast<int>(std::floor(zero)));
    }
}
} // namespace

bool GfxRenderer::DrawQuadPixels(GfxTexture* texture, const SDL_Vertex v[4])
{
    constexpr int kQuadScratchSide = 256;
    if (!software || texture->Sdl == nullptr || texture->Pixels.empty())
        return false;
    const SDL_Color colour = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&v[i].color, &colour, sizeof colour) != 0)
            return false;
    // Only blended drawing: the pixels around the quad are then left as they are.
    const bool blend = drawMode == 4 || (drawMode != 2 && (colour.a != 0xFF || texture->HasAlpha));
    if (!blend)
        return false;
    // Corners top-left, top-right, bottom-left, bottom-right of a parallelogram, in
    // position and in texture coordinates alike: one affine map covers the quad.
    const double x0 = v[0].position.x, y0 = v[0].position.y;
    const double ax = v[1].position.x - x0, ay = v[1].position.y - y0;
    const double bx = v[2].position.x - x0, by = v[2].position.y - y0;
    const double det = ax * by - ay * bx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-3)
        return false;
    auto off = [](float p0, float p1, float p2, float p3) { return std::fabs((p0 + p3) - (p1 + p2)); };
    if (off(v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x) > 1e-2f ||
        off(v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y) > 1e-2f ||
        off(v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x) > 1e-5f ||
        off(v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y) > 1e-5f)
        return false;

    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    float minU = v[0].tex_coord.x, maxU = minU, minV = v[0].tex_coord.y, maxV = minV;
    for (int i = 1; i < 4; ++i)
    {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
        minU = std::min(minU, v[i].tex_coord.x);
        maxU = std::max(maxU, v[i].tex_coord.x);
        minV = std::min(minV, v[i].tex_coord.y);
        maxV = std::max(maxV, v[i].tex_coord.y);
    }
    const int clipLeft = std::max(viewport.Left, 0), clipTop = std::max(viewport.Top, 0);
    const int clipRight = std::min(viewport.Right, width), clipBottom = std::min(viewport.Bottom, height);
    if (!(minX > -1.0e6f && maxX < 1.0e6f && minY > -1.0e6f && maxY < 1.0e6f))
        return false;
    const int left = std::max(static_cast<int>(std::floor(minX)), clipLeft);
    const int top = std::max(static_cast<int>(std::floor(minY)), clipTop);
    const int right = std::min(static_cast<int>(std::ceil(maxX)), clipRight);
    const int bottom = std::min(static_cast<int>(std::ceil(maxY)), clipBottom);
    if (right <= left || bottom <= top)
        return true; // nothing of it is visible
    const int w = right - left, h = bottom - top;
    if (w > kQuadScratchSide || h > kQuadScratchSide)
        return false;
    if (quadScratch == nullptr)
    {
        quadScratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kQuadScratchSide, kQuadScratchSide);
        if (quadScratch == nullptr)
            return false;
        SDL_SetTextureBlendMode(quadScratch, SDL_BLENDMODE_BLEND);
    }

    // Texels picked at pixel centres: (s, t) are the place in the quad along its top
    // and left edges (0..1), linear in the pixel position.
    const double sx = by / det, sy = -bx / det, tx = -ay / det, ty = ax / det;
    const double texW = texture->Width, texH = texture->Height;
    const double u0 = v[0].tex_coord.x * texW, du1 = (v[1].tex_coord.x - v[0].tex_coord.x) * texW,
                 du2 = (v[2].tex_coord.x - v[0].tex_coord.x) * texW;
    const double v0 = v[0].tex_coord.y * texH, dv1 = (v[1].tex_coord.y - v[0].tex_coord.y) * texH,
                 dv2 = (v[2].tex_coord.y - v[0].tex_coord.y) * texH;
    // Texels within the quad's texture rectangle only.
    auto texelRange = [](float lo, float hi, int size, int& first, int& last)
    {
        first = std::clamp(static_cast<int>(std::floor(static_cast<double>(lo) * size + 1e-4)), 0, size - 1);
        last = std::clamp(static_cast<int>(std::ceil(static_cast<double>(hi) * size - 1e-4)) - 1, first,
                          size - 1);
    };
    int firstU, lastU, firstV, lastV;
    texelRange(minU, maxU, texture->Width, firstU, lastU);
    texelRange(minV, maxV, texture->Height, firstV, lastV);
    constexpr double kFixed = 65536.0;
    // Places in 16.16 stay inside 32 bits: texture coordinates within the texture (sides
    // of at most 16384 texels) and at most 32 texels a pixel; anything else is left to SDL.
    auto fixed = [](double value) { return static_cast<int32_t>(value + (value < 0.0 ? -0.5 : 0.5)); };
    const double perPixelU = (sx * du1 + tx * du2) * kFixed, perPixelV = (sx * dv1 + tx * dv2) * kFixed;
    if (!(minU >= -0.01f && maxU <= 1.01f && minV >= -0.01f && maxV <= 1.01f) ||
        !(std::fabs(perPixelU) <= 32.0 * kFixed && std::fabs(perPixelV) <= 32.0 * kFixed))
        return false;
    const int32_t stepU = fixed(perPixelU);
    const int32_t stepV = fixed(perPixelV);

    void* memory = nullptr;
    int pitch = 0;
    const SDL_Rect area{0, 0, w, h};
    if (SDL_LockTexture(quadScratch, &area, &memory, &pitch) != 0)
        return false;
    const bool white = colour.r == 0xFF && colour.g == 0xFF && colour.b == 0xFF && colour.a == 0xFF;
    const int32_t start[4] = {colour.b << 16, colour.g << 16, colour.r << 16, colour.a << 16};
    const int32_t still[4] = {0, 0, 0, 0};
    litTexels.resize(static_cast<size_t>(w));
    const uint32_t* pixels = texture->Pixels.data();
    const size_t textureWidth = static_cast<size_t>(texture->Width);
    for (int j = 0; j < h; ++j)
    {
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + static_cast<size_t>(j) * pitch);
        // s and t along this row as a + b * x, x the pixel centre relative to `left`.
        const double py = top + j + 0.5 - y0, px = left - x0;
        const double sa = sx * px + sy * py, ta = tx * px + ty * py;
        int lo = 0, hi = w - 1;
        NarrowSpan(sa, sx, lo, hi);
        NarrowSpan(ta, tx, lo, hi);
        if (hi < lo)
        {
            std::memset(out, 0, static_cast<size_t>(w) * 4);
            continue;
        }
        std::memset(out, 0, static_cast<size_t>(lo) * 4);
        std::memset(out + hi + 1, 0, static_cast<size_t>(w - 1 - hi) * 4);
        const double s = sa + sx * (lo + 0.5), t = ta + tx * (lo + 0.5);
        int32_t fu = fixed((u0 + s * du1 + t * du2) * kFixed);
        int32_t fv = fixed((v0 + s * dv1 + t * dv2) * kFixed);
        const int count = hi - lo + 1;
        uint32_t* texels = white ? out + lo : litTexels.data();
        // The place moves linearly: when both ends of the span lie on the quad's
        // texels, every pixel between does.
        const int32_t lastFu = fu + stepU * (count - 1), lastFv = fv + stepV * (count - 1);
        const bool inside = std::min(fu, lastFu) >> 16 >= firstU && std::max(fu, lastFu) >> 16 <= lastU &&
                            std::min(fv, lastFv) >> 16 >= firstV && std::max(fv, lastFv) >> 16 <= lastV;
        if (inside)
            for (int i = 0; i < count; ++i)
            {
                texels[i] =
                    pixels[static_cast<size_t>(fv >> 16) * textureWidth + static_cast<size_t>(fu >> 16)];
                fu += stepU;
                fv += stepV;
            }
        else
            for (int i = 0; i < count; ++i)
            {
                const int column = std::clamp(fu >> 16, firstU, lastU),
                          row = std::clamp(fv >> 16, firstV, lastV);
                texels[i] = pixels[static_cast<size_t>(row) * textureWidth + static_cast<size_t>(column)];
                fu += stepU;
                fv += stepV;
            }
        if (!white)
            ModulateRow(texels, out + lo, count, start, still);
    }
    SDL_UnlockTexture(quadScratch);
    const SDL_Rect dst{left, top, w, h};
    SDL_RenderCopy(renderer, quadScratch, &area, &dst);
    return true;
}

} // namespace GfxCore
