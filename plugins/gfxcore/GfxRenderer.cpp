#include "GfxRenderer.h"

#include "GfxPixels.h"

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "framework/interfaces/PluginExport.h"
#include "graphics/ImageFormatManager.h"
#include "io/AppPath.h"
#include "platform/Window.h"

#include <SDL_ttf.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

using namespace Brellik::Graphic;

namespace GfxCore
{
namespace
{
SDL_Color ToSdl(uint32_t argb)
{
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
// Pictures are never larger than the image library reads.
constexpr int kLargestSide = static_cast<int>(MaxImageSide);

bool HasAlphaChannel(ImageFormat format)
{
    return format == A1R5G5B5 || format == A8R8G8B8 || format == A8 || format == A4R4G4B4;
}

// Texture coordinates of the drawn corners (top-left, top-right, bottom-left,
// bottom-right) for a section turned and mirrored by the orientation bits.
void OrientedCorners(const tImageSection& section, uint32_t flags, SDL_FPoint corners[4])
{
    enum
    {
        TL,
        TR,
        BL,
        BR
    };
    SDL_FPoint c[4] = {{section.U0, section.V0}, {section.U1, section.V0}, {section.U0, section.V1},
                       {section.U1, section.V1}};
    // One clockwise quarter turn: the left edge of the picture becomes its top.
    for (uint32_t turn = 0; turn < (flags & SECTION_ROTATE_MASK); ++turn)
    {
        const SDL_FPoint old[4] = {c[0], c[1], c[2], c[3]};
        c[TL] = old[BL];
        c[TR] = old[TL];
        c[BR] = old[TR];
        c[BL] = old[BR];
    }
    if (flags & SECTION_MIRROR_X)
    {
        std::swap(c[TL], c[TR]);
        std::swap(c[BL], c[BR]);
    }
    if (flags & SECTION_MIRROR_Y)
    {
        std::swap(c[TL], c[BL]);
        std::swap(c[TR], c[BR]);
    }
    std::copy(c, c + 4, corners);
}

uint32_t CombineFlags(uint32_t sectionFlags, int flags)
{
    if (flags < 0)
        return sectionFlags & 0xF;
    const uint32_t extra = static_cast<uint32_t>(flags);
    const uint32_t turns = ((sectionFlags & SECTION_ROTATE_MASK) + (extra & SECTION_ROTATE_MASK)) & SECTION_ROTATE_MASK;
    return turns | ((sectionFlags ^ extra) & (SECTION_MIRROR_X | SECTION_MIRROR_Y));
}

// One row of a lit picture: each texel's channels times the colour at that pixel,
// (t * m + 255) / 256, where the colour starts at `start` and moves by `step` per
// pixel (16.16 fixed point per channel, in the order of a pixel's bytes: b g r a).
// With `exact` each channel is t * m / 255 rounded down instead, as SDL tints a copy.
// The colour stays within 0..255, so the products fit 16-bit lanes; four pixels go
// at a time where SSE2 is there. Returns the smallest alpha written.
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
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    return true;
}
} // namespace

GfxRenderer*& GfxRenderer::Instance()
{
    static GfxRenderer* instance = nullptr;
    return instance;
}

GfxRenderer::GfxRenderer() = default;

GfxRenderer::~GfxRenderer()
{
    ReleaseResources();
    DestroyDevice();
    if (ttfStarted)
        TTF_Quit();
    if (Instance() == this)
        Instance() = nullptr;
}

// ---- device ------------------------------------------------------------------

bool GfxRenderer::Initialize(int w, int h, int /*depth*/, void* windowHandle, bool full,
                             Brellik::IEnvironment* env)
{
    if (renderer != nullptr)
    {
        ReleaseResources();
        DestroyDevice();
    }
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide)
    {
        LogError("GfxRenderer::Initialize size %dx%d refused", w, h);
        return false;
    }
    width = w;
    height = h;
    environment = env;
    fullscreen = false;
    if (!CreateDevice(windowHandle))
    {
        DestroyDevice();
        return false;
    }
    if (!ttfStarted)
    {
        if (TTF_Init() != 0)
            LogError("GfxRenderer::Initialize SDL_ttf: %s (no text)", TTF_GetError());
        else
            ttfStarted = true;
    }
    viewport = tRect{0, 0, width, height};
    ApplyClip();
    if (full && window != nullptr)
    {
        tDisplayMode mode;
        mode.Width = width;
        mode.Height = height;
        mode.Fullscreen = true;
        SwitchMode(mode);
    }
    LogInfo("GfxRenderer uses the %s renderer at %dx%d", DeviceName(), width, height);

    if (environment != nullptr)
    {
        if (auto* loader = environment->GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader"))
            assets.Build(*this, *loader);
        else
            LogInfo("GfxRenderer::Initialize No AssetLoader found");
    }
    return true;
}

bool GfxRenderer::CreateDevice(void* windowHandle)
{
    platformWindow = windowHandle;
    window = windowHandle != nullptr ? static_cast<SDL_Window*>(Platform::GetNativeWindow(windowHandle)) : nullptr;
    if (windowHandle != nullptr && window == nullptr)
    {
        LogError("GfxRenderer::Initialize the window has no SDL window");
        return false;
    }
    if (window != nullptr)
    {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer == nullptr)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer == nullptr)
        {
            LogError("GfxRenderer::Initialize no renderer for the window: %s", SDL_GetError());
            return false;
        }
        if (!CreateCanvas())
            return false;
    }
    else
    {
        memory = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = memory != nullptr ? SDL_CreateSoftwareRenderer(memory) : nullptr;
        if (renderer == nullptr)
        {
            LogError("GfxRenderer::Initialize no memory renderer: %s", SDL_GetError());
            return false;
        }
    }
    SDL_RendererInfo info;
    maxTextureSide = kLargestSide;
    software = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
    {
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.max_texture_width > 0)
            maxTextureSide = std::min(maxTextureSide, info.max_texture_width);
        if (info.max_texture_height > 0)
            maxTextureSide = std::min(maxTextureSide, info.max_texture_height);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

bool GfxRenderer::CreateCanvas()
{
    SDL_SetRenderTarget(renderer, nullptr);
    if (canvas != nullptr)
        SDL_DestroyTexture(canvas);
    // The logical size makes SDL letterbox the canvas and map mouse positions back
    // to game pixels when the window is larger.
    SDL_RenderSetLogicalSize(renderer, width, height);
    Platform::SetPictureSize(platformWindow, width, height);
    canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (canvas == nullptr)
    {
        LogError("GfxRenderer no %dx%d canvas: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer, canvas);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void GfxRenderer::DestroyDevice()
{
    for (auto& [size, texture] : scratch)
        SDL_DestroyTexture(texture);
    scratch.clear();
    if (quadScratch != nullptr)
        SDL_DestroyTexture(quadScratch);
    quadScratch = nullptr;
    if (canvas != nullptr)
        SDL_DestroyTexture(canvas);
    canvas = nullptr;
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (memory != nullptr)
        SDL_FreeSurface(memory);
    memory = nullptr;
    window = nullptr;
}

const char* GfxRenderer::DeviceName() const
{
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0)
        return "";
    return info.name;
}

void GfxRenderer::Release()
{
    ReleaseResources();
    DestroyDevice();
    if (ttfStarted)
        TTF_Quit();
    ttfStarted = false;
    delete this;
}

void GfxRenderer::ReleaseResources()
{
    auto* loader = environment != nullptr ? environment->GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader")
                                          : nullptr;
    assets.Release(*this, loader);
    defaultFont.reset();
    current = nullptr;
    for (auto& texture : textures)
        if (texture->Sdl != nullptr)
            SDL_DestroyTexture(texture->Sdl);
    textures.clear();
}

void GfxRenderer::Reset()
{
    if (renderer == nullptr || window == nullptr)
        return;
    // The picture keeps the game's size in a window of any size, as in full screen:
    // the logical size letterboxes it at the largest scale that fits and maps the
    // mouse back into game pixels.
    SDL_RenderSetLogicalSize(renderer, width, height);
    Platform::SetPictureSize(platformWindow, width, height);
    ApplyClip();
}

bool GfxRenderer::SwitchMode(const tDisplayMode& mode)
{
    if (renderer == nullptr)
        return false;
    if (window == nullptr)
        return !mode.Fullscreen; // a memory picture has no screen to fill
    if (mode.Fullscreen != fullscreen)
    {
        if (SDL_SetWindowFullscreen(window, mode.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        {
            LogError("GfxRenderer::SwitchMode %s failed: %s", mode.Fullscreen ? "full screen" : "window",
                     SDL_GetError());
            return false;
        }
        fullscreen = mode.Fullscreen;
    }
    if (mode.Width > 0 && mode.Height > 0 && mode.Width <= kLargestSide && mode.Height <= kLargestSide &&
        (mode.Width != width || mode.Height != height))
    {
        width = mode.Width;
        height = mode.Height;
        viewport = tRect{0, 0, width, height};
    }
    CreateCanvas();
    ApplyClip();
    return true;
}

// ---- frame -------------------------------------------------------------------

bool GfxRenderer::BeginScene()
{
    if (renderer == nullptr)
        return false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ApplyClip();
    return true;
}

void GfxRenderer::EndScene() {}

void GfxRenderer::Present(const tRect* source, const tRect* destination)
{
    if (renderer == nullptr || canvas == nullptr)
        return;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect src, dst;
    if (source != nullptr)
        src = SDL_Rect{source->Left, source->Top, source->Width(), source->Height()};
    if (destination != nullptr)
        dst = SDL_Rect{destination->Left, destination->Top, destination->Width(), destination->Height()};
    SDL_RenderCopy(renderer, canvas, source != nullptr ? &src : nullptr, destination != nullptr ? &dst : nullptr);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, canvas);
    ApplyClip();
}

void GfxRenderer::SetRenderState(int, int, int)
{
    // Blending follows the drawing mode and the colours' alpha; the callers' fixed
    // state triples need nothing more here.
}

void GfxRenderer::SetupFrame(int, int) {}

void GfxRenderer::SetColorRecord(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth, uint32_t fifth)
{
    colorRecord[0] = first;
    colorRecord[1] = second;
    colorRecord[2] = third;
    colorRecord[3] = fourth;
    colorRecord[4] = fifth;
}

void GfxRenderer::SetViewport(const tRect& rect)
{
    viewport = rect;
    ApplyClip();
}

void GfxRenderer::ApplyClip()
{
    if (renderer == nullptr)
        return;
    const int left = std::max(viewport.Left, 0), top = std::max(viewport.Top, 0);
    const int right = std::min(viewport.Right, width), bottom = std::min(viewport.Bottom, height);
    // SDL takes an empty clip rectangle as "no clipping": drawing is skipped instead.
    nothingVisible = right <= left || bottom <= top;
    if (nothingVisible)
        return;
    if (left == 0 && top == 0 && right == width && bottom == height)
        SDL_RenderSetClipRect(renderer, nullptr);
    else
    {
        const SDL_Rect clip{left, top, right - left, bottom - top};
        SDL_RenderSetClipRect(renderer, &clip);
    }
}

// ---- textures ----------------------------------------------------------------

GfxTexture* GfxRenderer::NewTexture(int w, int h, ImageFormat format, std::vector<uint32_t> pixels,
                                    bool alpha)
{
    if (renderer == nullptr)
        return nullptr;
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
    texture->Format = format != FormatNone ? format : A8R8G8B8;
    texture->Native = texture.get();
    texture->Sdl = sdl;
    if (pixels.empty())
    {
        // A blank texture: transparent where the format has alpha, opaque black otherwise.
        alpha = HasAlphaChannel(texture->Format);
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), alpha ? 0u : 0xFF000000u);
    }
    texture->HasAlpha = alpha;
    SDL_UpdateTexture(sdl, nullptr, pixels.data(), w * 4);
    if (software)
        texture->Pixels = std::move(pixels);
    textures.push_back(std::move(texture));
    return textures.back().get();
}

XTexture* GfxRenderer::CreateTexture(int w, int h, ImageFormat format, int, int)
{
    return NewTexture(w, h, format, {}, false);
}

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

void GfxRenderer::SetTexture(int stage, XTexture* texture)
{
    if (stage == 0)
        current = GfxTexture::From(texture);
}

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
    const int right = std::min<int64_t>(static_cast<int64_t>(x) + image.width, target->Width);
    const int bottom = std::min<int64_t>(static_cast<int64_t>(y) + image.height, target->Height);
    if (right <= left || bottom <= top)
        return false;
    const SDL_Rect rect{left, top, right - left, bottom - top};
    const uint32_t* first = pixels.data() + static_cast<size_t>(top - y) * static_cast<size_t>(image.width) +
                            static_cast<size_t>(left - x);
    if (SDL_UpdateTexture(target->Sdl, &rect, first, image.width * 4) != 0)
    {
        LogError("GfxRenderer::CopyToTexture failed: %s", SDL_GetError());
        return false;
    }
    if (software)
    {
        target->Pixels.resize(static_cast<size_t>(target->Width) * static_cast<size_t>(target->Height));
        for (int row = 0; row < rect.h; ++row)
            std::memcpy(&target->Pixels[static_cast<size_t>(rect.y + row) * static_cast<size_t>(target->Width) +
                                        static_cast<size_t>(rect.x)],
                        first + static_cast<size_t>(row) * static_cast<size_t>(image.width),
                        static_cast<size_t>(rect.w) * 4);
    }
    const bool whole = rect.x == 0 && rect.y == 0 && rect.w == target->Width && rect.h == target->Height;
    target->HasAlpha = whole ? alpha : (target->HasAlpha || alpha);
    return true;
}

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

// ---- drawing -----------------------------------------------------------------

void GfxRenderer::ApplyBlend(GfxTexture* texture, uint32_t alphaAnd)
{
    bool blend = false;
    switch (drawMode)
    {
    case 2:
        blend = false;
        break;
    case 4:
        blend = true;
        break;
    default:
        blend = alphaAnd != 0xFF || (texture != nullptr && texture->HasAlpha);
        break;
    }
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (texture != nullptr && texture->Sdl != nullptr)
        SDL_SetTextureBlendMode(texture->Sdl, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
}

void GfxRenderer::Geometry(GfxTexture* texture, const SDL_Vertex vertices[4])
{
    uint32_t alphaAnd = 0xFF;
    for (int i = 0; i < 4; ++i)
        alphaAnd &= vertices[i].color.a;
    ApplyBlend(texture, alphaAnd);
    SDL_Texture* sdl = texture != nullptr ? texture->Sdl : nullptr;
    SDL_Vertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
    if (sdl != nullptr)
    {
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
        // SDL's software renderer copies an upright textured quad as a rectangle and
        // then maps quarter-turned texture coordinates the wrong way round; a corner
        // moved by a thousandth of a pixel keeps it on the triangle path.
        if (software)
            corners[3].position.x += 1.0f / 1024.0f;
    }
    SDL_RenderGeometry(renderer, sdl, corners, 4, kQuadIndices, 6);
}

void GfxRenderer::DrawLine(int x1, int y1, int x2, int y2, uint32_t color)
{
    if (renderer == nullptr || nothingVisible)
        return;
    const SDL_Color c = ToSdl(color);
    ApplyBlend(nullptr, c.a);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
}

void GfxRenderer::DrawRect(int x, int y, int w, int h, uint32_t color)
{
    if (renderer == nullptr || nothingVisible || w <= 0 || h <= 0)
        return;
    const SDL_Color c = ToSdl(color);
    ApplyBlend(nullptr, c.a);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderDrawRect(renderer, &rect);
}

void GfxRenderer::FillRect(int x, int y, int w, int h, uint32_t color, uint32_t topLeft, uint32_t topRight,
                           uint32_t bottomLeft, uint32_t bottomRight)
{
    if (renderer == nullptr || nothingVisible || w <= 0 || h <= 0)
        return;
    if (topLeft == 0 && topRight == 0 && bottomLeft == 0 && bottomRight == 0)
    {
        const SDL_Color c = ToSdl(color);
        ApplyBlend(nullptr, c.a);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(renderer, &rect);
        return;
    }
    const float l = static_cast<float>(x), t = static_cast<float>(y);
    const float r = l + static_cast<float>(w), b = t + static_cast<float>(h);
    const SDL_Vertex vertices[4] = {{{l, t}, ToSdl(topLeft), {0, 0}},
                                    {{r, t}, ToSdl(topRight), {0, 0}},
                                    {{l, b}, ToSdl(bottomLeft), {0, 0}},
                                    {{r, b}, ToSdl(bottomRight), {0, 0}}};
    Geometry(nullptr, vertices);
}

void GfxRenderer::DrawQuad(const tQuadPosition positions[4], const tQuadTexCoord texCoords[4],
                           const uint32_t colors[4], int)
{
    if (renderer == nullptr || nothingVisible || positions == nullptr || colors == nullptr)
        return;
    if (current != nullptr && current->Sdl == nullptr)
        return; // a tiled picture cannot be mapped onto a free quad
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = SDL_FPoint{positions[i].X, positions[i].Y};
        vertices[i].color = ToSdl(colors[i]);
        vertices[i].tex_coord =
            texCoords != nullptr ? SDL_FPoint{texCoords[i].U, texCoords[i].V} : SDL_FPoint{0.0f, 0.0f};
    }
    if (current != nullptr && texCoords != nullptr && DrawQuadPixels(current, vertices))
        return;
    Geometry(current, vertices);
}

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

void GfxRenderer::DrawTextured(GfxTexture* texture, const tImageSection& section, uint32_t orientation, float x,
                               float y, float w, float h, const uint32_t colors[4])
{
    const bool uniform = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
    const uint32_t alphaAnd = (colors[0] & colors[1] & colors[2] & colors[3]) >> 24;
    // Corner colours on an opaque picture: copy the picture, then multiply a colour
    // gradient over it. SDL's software triangles sample textures a texel off, so
    // textured triangles are kept for what this cannot express (see-through pictures).
    if (!uniform && DrawLitPixels(texture, section, orientation, x, y, w, h, colors))
        return;
    // An opaque tint on an opaque upright section at its own size: SDL's tinted copy
    // takes some 70 instructions a pixel, the same t * m / 255 here a few.
    const bool tinted = uniform && colors[0] != 0xFFFFFFFF && alphaAnd == 0xFF && drawMode != 4 &&
                        orientation == 0 && w == static_cast<float>(section.Width) &&
                        h == static_cast<float>(section.Height) && x == std::floor(x) && y == std::floor(y);
    if (tinted && DrawLitPixels(texture, section, orientation, x, y, w, h, colors, true))
        return;
    const bool overlay = !uniform && !texture->HasAlpha && alphaAnd == 0xFF && drawMode != 4;
    if (!uniform && !overlay)
    {
        SDL_FPoint uv[4];
        OrientedCorners(section, orientation, uv);
        const SDL_Vertex vertices[4] = {{{x, y}, ToSdl(colors[0]), uv[0]},
                                        {{x + w, y}, ToSdl(colors[1]), uv[1]},
                                        {{x, y + h}, ToSdl(colors[2]), uv[2]},
                                        {{x + w, y + h}, ToSdl(colors[3]), uv[3]}};
        Geometry(texture, vertices);
        return;
    }
    const SDL_Color tint = uniform ? ToSdl(colors[0]) : SDL_Color{255, 255, 255, 255};
    ApplyBlend(texture, tint.a);
    SDL_SetTextureColorMod(texture->Sdl, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture->Sdl, tint.a);
    const SDL_Rect src{section.X, section.Y, section.Width, section.Height};
    const uint32_t turns = orientation & SECTION_ROTATE_MASK;
    bool mirrorX = (orientation & SECTION_MIRROR_X) != 0;
    bool mirrorY = (orientation & SECTION_MIRROR_Y) != 0;
    if (turns == 0 && !mirrorX && !mirrorY)
    {
        const SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(renderer, texture->Sdl, &src, &dst);
    }
    else
    {
        // SDL mirrors the picture first and then turns it about the centre of the
        // unturned rectangle; a mirror after an odd turn is the other mirror before it.
        SDL_FRect dst{x, y, w, h};
        if (turns % 2 == 1)
        {
            dst = SDL_FRect{x + (w - h) / 2.0f, y + (h - w) / 2.0f, h, w};
            std::swap(mirrorX, mirrorY);
        }
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer, texture->Sdl, &src, &dst, 90.0 * turns, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (overlay)
    {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
        const SDL_Vertex vertices[4] = {{{x, y}, ToSdl(colors[0]), {0, 0}},
                                        {{x + w, y}, ToSdl(colors[1]), {0, 0}},
                                        {{x, y + h}, ToSdl(colors[2]), {0, 0}},
                                        {{x + w, y + h}, ToSdl(colors[3]), {0, 0}}};
        SDL_RenderGeometry(renderer, nullptr, vertices, 4, kQuadIndices, 6);
    }
}

void GfxRenderer::DrawTile(int x, int y, const tImageSection& section, const uint32_t colors[4])
{
    if (renderer == nullptr || nothingVisible || colors == nullptr)
        return;
    GfxTexture* texture = GfxTexture::From(section.Texture);
    if (texture == nullptr)
        return;
    const bool turned = section.IsQuarterTurned();
    const int w = turned ? section.Height : section.Width;
    const int h = turned ? section.Width : section.Height;
    if (texture->Huge != nullptr)
    {
        texture->Huge->DrawPart(section.X, section.Y, section.Width, section.Height, static_cast<float>(x),
                                static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), colors[0]);
        return;
    }
    DrawTextured(texture, section, section.Flags & 0xF, static_cast<float>(x), static_cast<float>(y),
                 static_cast<float>(w), static_cast<float>(h), colors);
}

void GfxRenderer::DrawSection(int x, int y, const tImageSection& section, uint32_t color, int w, int h, int,
                              int flags)
{
    if (renderer == nullptr || nothingVisible)
        return;
    GfxTexture* texture = GfxTexture::From(section.Texture);
    if (texture == nullptr)
        return;
    const uint32_t orientation = CombineFlags(section.Flags, flags);
    const bool turned = (orientation & SECTION_ROTATE_MASK) == 1 || (orientation & SECTION_ROTATE_MASK) == 3;
    if (w < 0)
        w = turned ? section.Height : section.Width;
    if (h < 0)
        h = turned ? section.Width : section.Height;
    if (w == 0 || h == 0)
        return;
    if (texture->Huge != nullptr)
    {
        texture->Huge->DrawPart(section.X, section.Y, section.Width, section.Height, static_cast<float>(x),
                                static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), color);
        return;
    }
    const uint32_t colors[4] = {color, color, color, color};
    DrawTextured(texture, section, orientation, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                 static_cast<float>(h), colors);
}

// ---- text --------------------------------------------------------------------

std::unique_ptr<GfxFont> GfxRenderer::OpenFont(const std::string& path, int size)
{
    if (renderer == nullptr || !ttfStarted)
        return nullptr;
    return std::make_unique<GfxFont>(renderer, path, size);
}

XFont* GfxRenderer::CreateDefaultFont()
{
    if (defaultFont)
        return defaultFont.get();
    // The program folder's copy first, then the system's.
    const std::string candidates[] = {MakeAppPath("fonts/DejaVuSansMono.ttf"),
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
    for (const std::string& path : candidates)
    {
        SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
        if (probe == nullptr)
            continue;
        SDL_RWclose(probe);
        std::unique_ptr<GfxFont> font = OpenFont(path, 14);
        if (font && font->IsOpen())
        {
            defaultFont = std::move(font);
            return defaultFont.get();
        }
    }
    LogError("GfxRenderer::CreateDefaultFont no usable font file (fonts/DejaVuSansMono.ttf)");
    return nullptr;
}

void GfxRenderer::DrawText(XFont* font, int x, int y, const char* text, uint32_t color, int)
{
    DrawTextScaled(font, x, y, text, 1.0f, 1.0f, color, 0, 0, 0, 0);
}

void GfxRenderer::DrawTextScaled(XFont* font, int x, int y, const char* text, float scaleX, float scaleY,
                                 uint32_t color, int, int, int, int)
{
    if (renderer == nullptr || nothingVisible || text == nullptr)
        return;
    if (auto* own = dynamic_cast<GfxFont*>(font))
        own->Draw(x, y, text, color, scaleX, scaleY);
}

// ---- screenshots ---------------------------------------------------------------

bool GfxRenderer::ReadPixels(std::vector<uint32_t>& pixels)
{
    if (renderer == nullptr)
        return false;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The canvas (or the memory surface) is the current target outside Present.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    {
        LogError("GfxRenderer::ReadPixels failed: %s", SDL_GetError());
        return false;
    }
    for (uint32_t& p : pixels)
        p |= 0xFF000000u;
    return true;
}

bool GfxRenderer::SaveScreenshot(const char* fileName)
{
    if (fileName == nullptr || *fileName == '\0')
        return false;
    std::vector<uint32_t> pixels;
    if (!ReadPixels(pixels))
        return false;
    ImageData image;
    if (!image.CreateData(width, height, R8G8B8))
        return false;
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = image.Row(y);
        const uint32_t* src = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
        {
            row[3 * x] = static_cast<uint8_t>(src[x]);
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
        }
    }
    ImageFormatManager& manager = ImageFormatManager::Instance();
    IAbstractFormat* tga = manager.GetFormat("TGA Image");
    const bool saved = EndsWithNoCase(fileName, ".tga") && tga != nullptr ? tga->Save(fileName, &image, 0)
                                                                          : manager.Save(fileName, &image);
    if (!saved)
        LogError("GfxRenderer::SaveScreenshot cannot write %s", fileName);
    return saved;
}
} // namespace GfxCore

extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface()
{
    GfxCore::GfxRenderer*& instance = GfxCore::GfxRenderer::Instance();
    if (instance == nullptr)
        instance = new GfxCore::GfxRenderer();
    return static_cast<XRenderer*>(instance);
}
