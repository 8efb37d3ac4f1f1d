// GfxRenderer's textures: made blank or from an image, filled, released.
#include "GfxRenderer.h"

#include "GfxPixels.h"

#include "core/Log.h"
#include "graphics/ImageFormatManager.h"

#include <algorithm>
#include <cstring>

using namespace Brellik::Graphic;

namespace GfxCore
{
namespace
{
// NewTexture uses this only to choose between a transparent fill and an opaque black fill for a
// blank texture.
bool HasAlphaChannel(ImageFormat format)
{
    return format == A1R5G5B5 || format == A8R8G8B8 || format == A8 || format == A4R4G4B4;
}
} // namespace

// Makes a static ARGB8888 SDL texture of w x h and uploads pixels to it. pixels must hold w*h
// values when not empty; when empty, a blank fill replaces it and the alpha argument is ignored.
// The record is owned by textures, and the returned pointer lives until ReleaseTexture.
GfxTexture* GfxRenderer::NewTexture(int w, int h, ImageFormat format, std::vector<uint32_t> pixels,
                                    bool alpha)
{
    if (renderer == nullptr)
        return nullptr;
    // Larger pictures never get here from TextureFromImage, which hands them to XHugeTexture.
    if (w <= 0 || h <= 0 || w > maxTextureSide || h > maxTextureSide)
    {
        LogError("GfxRenderer::CreateTexture size %dx%d refused (largest %d)", w, h, maxTextureSide);
        return nullptr;
    }
    SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (sdl == nullptr)
    {
        LogError("GfxRenderer::CreateTexture %dx%d failed: %s", w, h, SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_unique<GfxTexture>();
    texture->Width = w;
    texture->Height = h;
    // FormatNone is recorded as A8R8G8B8, so a blank texture of unspecified format starts
    // transparent.
    texture->Format = format != FormatNone ? format : A8R8G8B8;
    // From accepts a pointer only when Native points back at the record itself.
    texture->Native = texture.get();
    texture->Sdl = sdl;
    if (pixels.empty())
    {
        // A blank texture: transparent where the format has alpha, opaque black otherwise.
        alpha = HasAlphaChannel(texture->Format);
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), alpha ? 0u : 0xFF000000u);
    }
    texture->HasAlpha = alpha;
    // The pitch is w*4 because each ARGB pixel takes four bytes.
    SDL_UpdateTexture(sdl, nullptr, pixels.data(), w * 4);
    // Only the software renderer keeps the copy. pixels is moved away here.
    if (software)
        texture->Pixels = std::move(pixels);
    textures.push_back(std::move(texture));
    return textures.back().get();
}

// The last two arguments are ignored, and the texture always starts blank.
XTexture* GfxRenderer::CreateTexture(int w, int h, ImageFormat format, int, int)
{
    return NewTexture(w, h, format, {}, false);
}

// A pointer not found in textures is ignored. A huge texture's record has no SDL texture, so only
// the record goes, and its XHugeTexture stays with its owner. current is cleared so no freed
// texture stays bound.
void GfxRenderer::ReleaseTexture(XTexture* texture)
{
    if (texture == nullptr)
        return;
    for (auto it = textures.begin(); it != textures.end(); ++it)
        if (it->get() == texture)
        {
            if ((*it)->Sdl != nullptr)
                SDL_DestroyTexture((*it)->Sdl);
            if (current == it->get())
                current = nullptr;
            textures.erase(it);
            return;
        }
}

// Only stage 0 is tracked. A pointer this renderer did not make binds null.
void GfxRenderer::SetTexture(int stage, XTexture* texture)
{
    if (stage == 0)
        current = GfxTexture::From(texture);
}

// Writes the converted image with its top-left at (x, y), clipped to the texture. Huge records are
// refused because their Sdl is null.
bool GfxRenderer::CopyToTexture(XTexture* texture, const ImageData& image, int x, int y)
{
    GfxTexture* target = GfxTexture::From(texture);
    if (target == nullptr || target->Sdl == nullptr)
    {
        LogError("GfxRenderer::CopyToTexture not a texture of this renderer");
        return false;
    }
    std::vector<uint32_t> pixels;
    bool alpha = false;
    if (!ConvertToArgb(image, pixels, alpha))
        return false;
    // Only the part that falls inside the texture is copied.
    const int left = std::max(x, 0), top = std::max(y, 0);
    // Example with a 100x100 texture and a 50x40 image at (80, -10): left is 80, top is 0, right
    // is min(130, 100) = 100, and bottom is 30. That gives a 20x30 rectangle whose first pixel is
    // image row 10, column 0. The int64 sums keep x + width from overflowing.
    const int right = std::min<int64_t>(static_cast<int64_t>(x) + image.width, target->Width);
    const int bottom = std::min<int64_t>(static_cast<int64_t>(y) + image.height, target->Height);
    if (right <= left || bottom <= top)
        return false;
    const SDL_Rect rect{left, top, right - left, bottom - top};
    const uint32_t* first = pixels.data() + static_cast<size_t>(top - y) * static_cast<size_t>(image.width) +
                            static_cast<size_t>(left - x);
    // The source pitch is the full converted image width, so rows stay aligned even when the left
    // edge was clipped.
    if (SDL_UpdateTexture(target->Sdl, &rect, first, image.width * 4) != 0)
    {
        LogError("GfxRenderer::CopyToTexture failed: %s", SDL_GetError());
        return false;
    }
    if (software)
    {
        // resize zero-fills only on first use and otherwise keeps the earlier content, so partial
        // writes accumulate.
        target->Pixels.resize(static_cast<size_t>(target->Width) * static_cast<size_t>(target->Height));
        for (int row = 0; row < rect.h; ++row)
            std::memcpy(&target->Pixels[static_cast<size_t>(rect.y + row) * static_cast<size_t>(target->Width) +
                                        static_cast<size_t>(rect.x)],
                        first + static_cast<size_t>(row) * static_cast<size_t>(image.width),
                        static_cast<size_t>(rect.w) * 4);
    }
    // A full overwrite decides HasAlpha anew. A partial write can only set it, since untouched
    // pixels may still be translucent.
    const bool whole = rect.x == 0 && rect.y == 0 && rect.w == target->Width && rect.h == target->Height;
    target->HasAlpha = whole ? alpha : (target->HasAlpha || alpha);
    return true;
}

// Images within maxTextureSide become one texture. Larger ones go to a new XHugeTexture returned
// through huge, represented here by a record with null Sdl and Huge set. If loading fails, huge is
// reset and null is returned.
XTexture* GfxRenderer::TextureFromImage(const ImageData& image, const std::string& fileName,
                                        std::unique_ptr<XHugeTexture>& huge)
{
    if (renderer == nullptr || !image.HasPixels())
        return nullptr;
    if (image.width <= maxTextureSide && image.height <= maxTextureSide)
    {
        // Converted once and uploaded once: no blank picture first.
        std::vector<uint32_t> pixels;
        bool alpha = false;
        if (!ConvertToArgb(image, pixels, alpha))
            return nullptr;
        GfxTexture* texture = NewTexture(image.width, image.height, image.format, std::move(pixels), alpha);
        if (texture == nullptr)
            return nullptr;
        texture->FileName = fileName;
        return texture;
    }
    huge = std::make_unique<XHugeTexture>(this);
    if (!huge->LoadImage(image))
    {
        huge.reset();
        return nullptr;
    }
    huge->FileName = fileName;
    auto record = std::make_unique<GfxTexture>();
    record->Width = image.width;
    record->Height = image.height;
    record->Format = image.format;
    record->FileName = fileName;
    record->Native = record.get();
    record->Huge = huge.get();
    textures.push_back(std::move(record));
    return textures.back().get();
}

} // namespace GfxCore
