/*
 * Decodes UTF-8 and draws it through SDL2_ttf. Text width and line height are measured with the
 * base font, at the size the font was opened with. Draw picks a pixel size from the vertical scale
 * and fetches each character from a cache of white glyph textures, keyed by size and codepoint,
 * which it tints as it draws. Sizes other than the base one are opened on first use and kept in
 * `scaled`. ReleaseGlyphs empties both caches, and FontForSize also calls it once too many sizes
 * are open.
 */
#include "GfxFont.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace GfxCore
{
// Example: "é" is the bytes C3 A9. C3 matches 110xxxxx, so extra = 1 and cp = 0x03. The loop then
// gives (0x03 << 6) | 0x29 = 0xE9, and pos advances by 2.
uint32_t NextCodepoint(const char* text, size_t& pos)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = s[pos];
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    // Each branch keeps the payload bits of the lead byte. The byte's high bits decide how many
    // continuation bytes must follow it.
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = lead & 0x07;
    }
    else
    {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i)
    {
        // A NUL ends the text: the check stops at it before reading past.
        if ((s[pos + i] & 0xC0) != 0x80)
        {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (s[pos + i] & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    // Codepoints above U+10FFFF and UTF-16 surrogate values are rejected only after pos has
    // already moved over all their bytes, so the whole sequence becomes a single U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

// An out-of-range size leaves `base` null. IsOpen then reports false, and TextWidth, LineHeight
// and Draw return 0 or draw nothing.
GfxFont::GfxFont(SDL_Renderer* renderer, const std::string& path, int size)
    : renderer(renderer), path(path), baseSize(size)
{
    if (size < MinPixelSize || size > MaxPixelSize)
    {
        LogError("GfxFont size %d of %s out of range (%d..%d)", size, path.c_str(), MinPixelSize, MaxPixelSize);
        return;
    }
    base = TTF_OpenFont(path.c_str(), size);
    if (base == nullptr)
        LogError("GfxFont cannot open %s: %s", path.c_str(), TTF_GetError());
}

GfxFont::~GfxFont()
{
    // Glyph textures and scaled fonts go first; the base font is closed after them.
    ReleaseGlyphs();
    if (base != nullptr)
        TTF_CloseFont(base);
}

// The base font stays open, so the font can still measure and draw. Glyphs are rendered again the
// next time they are drawn.
void GfxFont::ReleaseGlyphs()
{
    for (auto& [key, glyph] : glyphs)
        if (glyph.Texture != nullptr)
            SDL_DestroyTexture(glyph.Texture);
    glyphs.clear();
    for (auto& [size, font] : scaled)
        TTF_CloseFont(font);
    scaled.clear();
}

int GfxFont::LineHeight() const
{
    return base != nullptr ? TTF_FontLineSkip(base) : 0;
}

// A codepoint the font cannot measure counts as 0 pixels wide rather than failing the whole
// measurement.
int GfxFont::BaseAdvance(uint32_t codepoint) const
{
    int advance = 0;
    if (TTF_GlyphMetrics32(base, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        return 0;
    return advance;
}

// Measures each line at the base size, whatever scale it is later drawn at. Example: "ab\ncde"
// takes the larger of the widths of "ab" and "cde".
int GfxFont::TextWidth(const char* text) const
{
    if (base == nullptr || text == nullptr)
        return 0;
    int width = 0;
    int widest = 0;
    for (size_t pos = 0; text[pos] != '\0';)
    {
        const uint32_t cp = NextCodepoint(text, pos);
        if (cp == '\n')
        {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        width += BaseAdvance(cp);
    }
    return std::max(widest, width);
}

// The base size reuses `base` and never takes an entry in `scaled`.
TTF_Font* GfxFont::FontForSize(int size)
{
    if (size == baseSize)
        return base;
    auto it = scaled.find(size);
    if (it != scaled.end())
        return it->second;
    // When the limit is reached, every scaled font and every glyph texture is dropped, including
    // those of the base size.
    if (scaled.size() >= MaxCachedSizes)
        ReleaseGlyphs(); // a game uses a handful of sizes; this only guards against drift
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr)
    {
        LogError("GfxFont cannot open %s at %d: %s", path.c_str(), size, TTF_GetError());
        return nullptr;
    }
    scaled.emplace(size, font);
    return font;
}

// Example key: size 14 with 'A' (0x41) gives 0x0000000E00000041, so each size has its own entries
// for the same character.
const GfxFont::tGlyph* GfxFont::Glyph(int size, uint32_t codepoint)
{
    const uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
    auto it = glyphs.find(key);
    if (it != glyphs.end())
        return &it->second;
    TTF_Font* font = FontForSize(size);
    if (font == nullptr)
        return nullptr;
    tGlyph glyph;
    // Glyphs without a texture (space, or a failed render) are cached too, so their advance is
    // still used and the render is not attempted again.
    if (TTF_GlyphMetrics32(font, codepoint, nullptr, nullptr, nullptr, nullptr, &glyph.Advance) != 0)
        glyph.Advance = 0;
    // Rendered as a one-character line: the surface is a full line high with the
    // baseline at the font's ascent, so glyphs line up without further offsets.
    if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}))
    {
        glyph.Texture = SDL_CreateTextureFromSurface(renderer, surface);
        glyph.Width = surface->w;
        glyph.Height = surface->h;
        SDL_FreeSurface(surface);
        if (glyph.Texture != nullptr)
            SDL_SetTextureBlendMode(glyph.Texture, SDL_BLENDMODE_BLEND);
    }
    // The pointer stays valid until ReleaseGlyphs, because std::map does not move its nodes when
    // other entries are inserted.
    return &glyphs.emplace(key, glyph).first->second;
}

void GfxFont::Draw(int x, int y, const char* text, uint32_t color, float scaleX, float scaleY)
{
    if (base == nullptr || text == nullptr || renderer == nullptr)
        return;
    // The negated tests also reject NaN scales.
    if (!(scaleX > 0.0f) || !(scaleY > 0.0f))
        return;
    // Rendered at the vertical scale; a different horizontal scale stretches that.
    const float wanted = std::round(static_cast<float>(baseSize) * scaleY);
    const int size = static_cast<int>(std::clamp(wanted, static_cast<float>(MinPixelSize),
                                                 static_cast<float>(MaxPixelSize)));
    const float stretch = scaleX / scaleY;
    TTF_Font* font = FontForSize(size);
    if (font == nullptr)
        return;
    const int lineSkip = TTF_FontLineSkip(font);
    // The colour is 0xAARRGGBB. For example, 0x80FF0000 gives r 255, g 0, b 0 and a 128.
    const Uint8 r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF, a = color >> 24;
    float penX = static_cast<float>(x);
    int penY = y;
    for (size_t pos = 0; text[pos] != '\0';)
    {
        const uint32_t cp = NextCodepoint(text, pos);
        if (cp == '\n')
        {
            penX = static_cast<float>(x);
            penY += lineSkip;
            continue;
        }
        const tGlyph* glyph = Glyph(size, cp);
        if (glyph == nullptr)
            return; // the cache was emptied for a new size: the rest is not drawn this time
        if (glyph->Texture != nullptr)
        {
            SDL_SetTextureColorMod(glyph->Texture, r, g, b);
            SDL_SetTextureAlphaMod(glyph->Texture, a);
            // Only the width is stretched: the height already comes from the size rendered at
            // scaleY.
            const SDL_FRect dst{penX, static_cast<float>(penY), static_cast<float>(glyph->Width) * stretch,
                                static_cast<float>(glyph->Height)};
            SDL_RenderCopyF(renderer, glyph->Texture, nullptr, &dst);
        }
        penX += static_cast<float>(glyph->Advance) * stretch;
    }
}
} // namespace GfxCore
