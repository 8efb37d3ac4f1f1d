/*
 * Implements the plugin's XRenderer on SDL 2. With a window, the device draws into a canvas
 * texture of the game's size, and Present copies that canvas into the letterboxed window. Without
 * a window, the device renders into a memory surface with SDL's software renderer. Each draw call
 * first checks for a device and the nothingVisible flag that ApplyClip derives from the viewport,
 * and then chooses between plain copies, tinted copies and textured triangles. Textures, fonts and
 * assets are released before the device that created them. A single instance is shared through
 * Instance, which GetInterface fills in and the destructor clears.
 */
#include "GfxRenderer.h"

#include "GfxDevice.h"
#include "GfxPixels.h"

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/PluginExport.h"
#include "graphics/ImageFormatManager.h"
#include "io/AppPath.h"
#include "platform/Window.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

using namespace Brellik::Graphic;

namespace GfxCore
{
namespace
{
// Splits 0xAARRGGBB into SDL's byte order. For example, 0x80FF2000 gives r 255, g 32, b 0 and a
// 128.
SDL_Color ToSdl(uint32_t argb)
{
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

// Corners are stored as TL, TR, BL, BR, so these indices form the two triangles TL-TR-BL and
// TR-BR-BL, which share the TR–BL diagonal.
constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
// Pictures are never larger than the image library reads.
constexpr int kLargestSide = static_cast<int>(MaxImageSide);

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
    // Mirrors are applied after the turns, to the corners as they will be drawn. One turn followed
    // by MIRROR_X therefore swaps the turned picture's left and right.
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

// Negative flags mean the section's own orientation alone. Otherwise the turn counts add and wrap
// within SECTION_ROTATE_MASK, and the mirrors toggle, so mirroring twice cancels out.
uint32_t CombineFlags(uint32_t sectionFlags, int flags)
{
    if (flags < 0)
        return sectionFlags & 0xF;
    const uint32_t extra = static_cast<uint32_t>(flags);
    const uint32_t turns = ((sectionFlags & SECTION_ROTATE_MASK) + (extra & SECTION_ROTATE_MASK)) & SECTION_ROTATE_MASK;
    return turns | ((sectionFlags ^ extra) & (SECTION_MIRROR_X | SECTION_MIRROR_Y));
}

// Example: "SHOT.TGA" ends with ".tga". A text shorter than the ending is never a match.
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

// A function-local static, so GetInterface, the destructor and any other caller all share the same
// pointer.
GfxRenderer*& GfxRenderer::Instance()
{
    static GfxRenderer* instance = nullptr;
    return instance;
}

GfxRenderer::GfxRenderer() = default;

// Resources go before the device because their textures belong to its renderer.
GfxRenderer::~GfxRenderer()
{
    ReleaseResources();
    DestroyDevice();
    if (ttfStarted)
        TTF_Quit();
    // Clearing the pointer makes the next GetInterface build a new renderer instead of returning a
    // deleted one.
    if (Instance() == this)
        Instance() = nullptr;
}

// ---- device ------------------------------------------------------------------

bool GfxRenderer::Initialize(int w, int h, int /*depth*/, void* windowHandle, bool full,
                             Brellik::IEnvironment* env)
{
    // A second Initialize first tears down the previous device and everything created on it.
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
    // A new device starts in a window; SwitchMode below moves it to full screen and sets the flag
    // only when that succeeds.
    fullscreen = false;
    if (!CreateDevice(windowHandle))
    {
        // This frees whatever part was created, such as a renderer whose canvas failed.
        DestroyDevice();
        return false;
    }
    // SDL_ttf is started once and kept across re-initialisations. If it fails, only text is lost:
    // OpenFont then returns null.
    if (!ttfStarted)
    {
        if (TTF_Init() != 0)
            LogError("GfxRenderer::Initialize SDL_ttf: %s (no text)", TTF_GetError());
        else
            ttfStarted = true;
    }
    viewport = tRect{0, 0, width, height};
    // The clip must be set while the canvas, or the memory surface, is the current target.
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

    // Assets are built only once the device exists, since they create their textures through this
    // renderer.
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
    // A handle that carries no SDL window is an error. A null handle instead selects the memory
    // picture.
    window = windowHandle != nullptr ? static_cast<SDL_Window*>(Platform::GetNativeWindow(windowHandle)) : nullptr;
    if (windowHandle != nullptr && window == nullptr)
    {
        LogError("GfxRenderer::Initialize the window has no SDL window");
        return false;
    }
    if (window != nullptr)
    {
        std::string device;
        renderer = CreateWindowRenderer(window, device);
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
        // The memory path has no canvas: the surface itself is the target, and Present returns
        // early.
        memory = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = memory != nullptr ? SDL_CreateSoftwareRenderer(memory) : nullptr;
        if (renderer == nullptr)
        {
            LogError("GfxRenderer::Initialize no memory renderer: %s", SDL_GetError());
            return false;
        }
    }
    SDL_RendererInfo info;
    // maxTextureSide is the smallest of the library's image limit and the renderer's reported
    // limits. A reported 0 means no limit and is skipped.
    maxTextureSide = kLargestSide;
    software = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
    {
        // The software flag steers SetRenderState and the corner nudge in Geometry.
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
    // The window becomes the target before the old canvas is destroyed and the logical size is
    // set, so neither acts on the canvas.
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
    // The canvas is copied over the window without blending, so whatever alpha the drawing left on
    // it has no effect. Linear scaling smooths the letterboxed enlargement.
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas, SDL_ScaleModeLinear);
    // From here on, all drawing lands in the canvas until Present switches targets briefly.
    SDL_SetRenderTarget(renderer, canvas);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void GfxRenderer::DestroyDevice()
{
    // Textures are destroyed before the renderer that owns them. The memory surface is freed after
    // its software renderer.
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
    // The SDL window is only forgotten here: it belongs to the platform window and is not
    // destroyed.
    window = nullptr;
}

const char* GfxRenderer::DeviceName() const
{
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0)
        return "";
    return info.name;
}

// This is the same teardown as the destructor. It clears ttfStarted, so the destructor run by
// delete does not call TTF_Quit a second time. The object is gone on return.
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
    // The loader is looked up again and may be null. assets.Release receives it either way.
    auto* loader = environment != nullptr ? environment->GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader")
                                          : nullptr;
    assets.Release(*this, loader);
    defaultFont.reset();
    // `current` points into `textures`, so it is cleared before they are destroyed.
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
    // The size is handed to both SDL and the platform window, and the clip is set again for the
    // current target.
    Platform::SetPictureSize(platformWindow, width, height);
    ApplyClip();
}

bool GfxRenderer::SwitchMode(const tDisplayMode& mode)
{
    if (renderer == nullptr)
        return false;
    // With a memory picture, a request for a window succeeds and one for full screen fails.
    if (window == nullptr)
        return !mode.Fullscreen; // a memory picture has no screen to fill
    if (mode.Fullscreen != fullscreen)
    {
        // ScreenFill is only asked to act when the mode actually changes. fullscreen follows only
        // after success, so a failed switch leaves the old state.
        if (!(mode.Fullscreen ? screenFill.Enter(window) : screenFill.Leave(window)))
        {
            LogError("GfxRenderer::SwitchMode %s failed: %s", mode.Fullscreen ? "full screen" : "window",
                     SDL_GetError());
            return false;
        }
        fullscreen = mode.Fullscreen;
    }
    // A size that is out of range, or unchanged, keeps the current size, yet the canvas is still
    // rebuilt below.
    if (mode.Width > 0 && mode.Height > 0 && mode.Width <= kLargestSide && mode.Height <= kLargestSide &&
        (mode.Width != width || mode.Height != height))
    {
        width = mode.Width;
        height = mode.Height;
        viewport = tRect{0, 0, width, height};
    }
    // The rebuilt canvas starts black, so whatever was drawn before the switch is lost. Its result
    // is not checked.
    CreateCanvas();
    ApplyClip();
    return true;
}

// ---- frame -------------------------------------------------------------------

bool GfxRenderer::BeginScene()
{
    if (renderer == nullptr)
        return false;
    // Clears the current target: the canvas, or the memory surface.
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
    // The window is cleared black first, so the letterbox bars are black. A null source takes the
    // whole canvas, and a null destination fills the logical area.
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
    // After presenting, the canvas becomes the target again and its clip is set again, since the
    // target switch left the window's settings in force.
    SDL_SetRenderTarget(renderer, canvas);
    ApplyClip();
}

void GfxRenderer::SetRenderState(int state, int value, int)
{
    // Blending follows the drawing mode and the colours' alpha; the callers' fixed
    // state triples need nothing more here. SDL's software renderer has no vertical
    // sync of its own (SDL would only imitate it with a wait; the frame paces itself).
    if (state == kRenderStateVerticalSync && !software)
        SetVerticalSync(renderer, value != 0);
}

void GfxRenderer::SetupFrame(int, int) {}

void GfxRenderer::SetColorRecord(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth, uint32_t fifth)
{
    // The five colours are only stored; nothing in this file reads them back.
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
    // Example: on a 640x480 canvas, the viewport (-10, -10)–(50, 50) clips to (0, 0, 50, 50). A
    // viewport lying wholly outside sets nothingVisible instead.
    const int left = std::max(viewport.Left, 0), top = std::max(viewport.Top, 0);
    const int right = std::min(viewport.Right, width), bottom = std::min(viewport.Bottom, height);
    // SDL takes an empty clip rectangle as "no clipping": drawing is skipped instead.
    nothingVisible = right <= left || bottom <= top;
    if (nothingVisible)
        return;
    // A viewport covering the whole canvas removes the clip rather than setting an equal one.
    if (left == 0 && top == 0 && right == width && bottom == height)
        SDL_RenderSetClipRect(renderer, nullptr);
    else
    {
        const SDL_Rect clip{left, top, right - left, bottom - top};
        SDL_RenderSetClipRect(renderer, &clip);
    }
}

// ---- drawing -----------------------------------------------------------------

void GfxRenderer::ApplyBlend(GfxTexture* texture, uint32_t alphaAnd)
{
    // drawMode 2 never blends and 4 always blends. Any other mode blends only when some colour
    // alpha, or the texture's own alpha, is below opaque.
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
    // A texture's blend mode is set on the texture itself; untextured drawing sets the renderer's
    // draw blend mode instead.
    if (texture != nullptr && texture->Sdl != nullptr)
        SDL_SetTextureBlendMode(texture->Sdl, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer, mode);
}

void GfxRenderer::Geometry(GfxTexture* texture, const SDL_Vertex vertices[4])
{
    // The alphas of the four corners are ANDed, so one see-through corner turns blending on for
    // the whole quad.
    uint32_t alphaAnd = 0xFF;
    for (int i = 0; i < 4; ++i)
        alphaAnd &= vertices[i].color.a;
    ApplyBlend(texture, alphaAnd);
    SDL_Texture* sdl = texture != nullptr ? texture->Sdl : nullptr;
    SDL_Vertex corners[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
    if (sdl != nullptr)
    {
        // Earlier tinted copies and glyph draws leave colour and alpha mods on the texture, so
        // they are reset to neutral here and the vertex colours alone tint the quad.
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
    // When all four corner colours are 0, the rectangle is filled with `color` alone. Otherwise
    // the corner colours form a gradient, and `color` is not used.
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
    // Otherwise a null `current` draws an untextured quad in the vertex colours.
    if (current != nullptr && current->Sdl == nullptr)
        return; // a tiled picture cannot be mapped onto a free quad
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = SDL_FPoint{positions[i].X, positions[i].Y};
        vertices[i].color = ToSdl(colors[i]);
        // Without texture coordinates, every corner samples (0, 0).
        vertices[i].tex_coord =
            texCoords != nullptr ? SDL_FPoint{texCoords[i].U, texCoords[i].V} : SDL_FPoint{0.0f, 0.0f};
    }
    // When DrawQuadPixels reports that it drew the quad, the triangle path is skipped.
    if (current != nullptr && texCoords != nullptr && DrawQuadPixels(current, vertices))
        return;
    Geometry(current, vertices);
}

void GfxRenderer::DrawTextured(GfxTexture* texture, const tImageSection& section, uint32_t orientation, float x,
                               float y, float w, float h, const uint32_t colors[4])
{
    // alphaAnd is the alpha the four colours share, so it is 0xFF only when all four corners are
    // opaque.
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
    // An overlay is used for differing corner colours that are all opaque, on an opaque texture,
    // when drawMode is not 4. The picture is copied, and a modulating gradient is then multiplied
    // over it.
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
    // An overlay copies the picture untinted; the gradient is applied afterwards.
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
            // Example: w 100, h 40 at (0, 0) gives dst (30, -30, 40, 100). Turned 90° about its
            // centre (50, 20), that covers (0, 0)–(100, 40) again.
            dst = SDL_FRect{x + (w - h) / 2.0f, y + (h - w) / 2.0f, h, w};
            std::swap(mirrorX, mirrorY);
        }
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        // SDL measures the angle clockwise, so each turn adds 90°.
        SDL_RenderCopyExF(renderer, texture->Sdl, &src, &dst, 90.0 * turns, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (overlay)
    {
        // This leaves the draw blend mode at MOD. Untextured draws reset it through ApplyBlend
        // before they draw.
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
    // Only textures this renderer made are drawn; anything else is silently skipped.
    GfxTexture* texture = GfxTexture::From(section.Texture);
    if (texture == nullptr)
        return;
    const bool turned = section.IsQuarterTurned();
    // A quarter-turned section is drawn with its width and height swapped.
    const int w = turned ? section.Height : section.Width;
    const int h = turned ? section.Width : section.Height;
    // A texture held as `Huge` is drawn through DrawPart with the first colour only; it gets no
    // corner gradient and no orientation.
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
    // A negative size means the section's natural size, swapped after an odd number of turns. A
    // zero size draws nothing.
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
    // The font may still have failed to open; the caller checks IsOpen.
    if (renderer == nullptr || !ttfStarted)
        return nullptr;
    return std::make_unique<GfxFont>(renderer, path, size);
}

XFont* GfxRenderer::CreateDefaultFont()
{
    // The default font is made once and then shared until ReleaseResources resets it.
    if (defaultFont)
        return defaultFont.get();
    // The program folder's copy first, then the system's.
    const std::string candidates[] = {MakeAppPath("fonts/DejaVuSansMono.ttf"),
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
    for (const std::string& path : candidates)
    {
        // The file is probed first, so a missing candidate is skipped without GfxFont logging an
        // error. Size 14 is used for both candidates.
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
    // Fonts of any other class are silently ignored.
    if (auto* own = dynamic_cast<GfxFont*>(font))
        own->Draw(x, y, text, color, scaleX, scaleY);
}

// ---- screenshots ---------------------------------------------------------------

bool GfxRenderer::ReadPixels(std::vector<uint32_t>& pixels)
{
    if (renderer == nullptr)
        return false;
    // This reads the current target, which outside Present is the canvas or the memory surface, at
    // the game's size.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The canvas (or the memory surface) is the current target outside Present.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    {
        LogError("GfxRenderer::ReadPixels failed: %s", SDL_GetError());
        return false;
    }
    // Alpha is forced to 255 whatever the drawing left in the canvas, so every pixel of the copy
    // is opaque.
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
            // The bytes are written as B, G, R, the same 24-bit layout ConvertToArgb reads for
            // R8G8B8.
            row[3 * x] = static_cast<uint8_t>(src[x]);
            row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
        }
    }
    ImageFormatManager& manager = ImageFormatManager::Instance();
    IAbstractFormat* tga = manager.GetFormat("TGA Image");
    // A ".tga" name, in any case, goes straight to the format registered as "TGA Image" when it
    // exists. Every other name is left to the manager.
    const bool saved = EndsWithNoCase(fileName, ".tga") && tga != nullptr ? tga->Save(fileName, &image, 0)
                                                                          : manager.Save(fileName, &image);
    if (!saved)
        LogError("GfxRenderer::SaveScreenshot cannot write %s", fileName);
    return saved;
}
} // namespace GfxCore

// The renderer is created on the first call. Later calls return the same object until it is
// destroyed or released, after which a new one is made.
extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface()
{
    GfxCore::GfxRenderer*& instance = GfxCore::GfxRenderer::Instance();
    if (instance == nullptr)
        instance = new GfxCore::GfxRenderer();
    return static_cast<XRenderer*>(instance);
}
