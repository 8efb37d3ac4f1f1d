// TrueType fonts through SDL2_ttf. Glyphs are rendered into small textures, one per
// character and pixel size, and kept; scaled text is rendered at the scaled size
// instead of stretching the unscaled glyphs, so large titles stay sharp.
#pragma once

#include "interfaces/RenderTypes.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>

namespace GfxCore
{
class GfxFont : public XFont
{
public:
    // Opens the file at the size (pixels); IsOpen tells whether that worked (the
    // reason is logged). The SDL renderer is not owned and must outlive the font.
    GfxFont(SDL_Renderer* renderer, const std::string& path, int size);
    ~GfxFont() override;
    GfxFont(const GfxFont&) = delete;
    GfxFont& operator=(const GfxFont&) = delete;

    bool IsOpen() const { return base != nullptr; }
    int Size() const { return baseSize; }
    const std::string& Path() const { return path; }

    int TextWidth(const char* text) const override;
    int LineHeight() const override;

    // Draws UTF-8 text with its top-left at (x, y); "\n" starts a new line. The
    // colour's alpha is kept; blending is always on for glyphs.
    void Draw(int x, int y, const char* text, uint32_t color, float scaleX = 1.0f, float scaleY = 1.0f);

    // Drops every cached glyph texture and scaled size (the device is going away).
    void ReleaseGlyphs();

    // Sizes a scaled text may use; larger or smaller scales are clamped.
    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 400;
    // Scaled sizes kept open at once; more empties the cache.
    static constexpr size_t MaxCachedSizes = 8;

private:
    struct tGlyph
    {
        SDL_Texture* Texture = nullptr; // null for glyphs without pixels (space)
        int Width = 0;
        int Height = 0;
        int Advance = 0;
    };
    TTF_Font* FontForSize(int size);
    const tGlyph* Glyph(int size, uint32_t codepoint);
    // Advance in pixels of a codepoint at the base size.
    int BaseAdvance(uint32_t codepoint) const;

    SDL_Renderer* renderer;
    std::string path;
    int baseSize;
    TTF_Font* base = nullptr;
    std::map<int, TTF_Font*> scaled; // other sizes, opened when first drawn
    std::map<uint64_t, tGlyph> glyphs; // key: size << 32 | codepoint
};

// Decodes the next UTF-8 character at text[pos] and moves pos past it. Malformed
// bytes decode as U+FFFD one byte at a time, so decoding always advances.
uint32_t NextCodepoint(const char* text, size_t& pos);
} // namespace GfxCore
