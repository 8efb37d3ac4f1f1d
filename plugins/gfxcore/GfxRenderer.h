// GfxCore: the renderer plug-in on SDL2's renderer. A hardware renderer is used when
// the window offers one, SDL's software renderer otherwise; without a window (tests,
// benchmarks) it draws into a memory surface with the software renderer.
//
// The game always draws an 800 x 600 (or whatever Initialize asked for) picture into
// a canvas texture; Present scales that canvas to the window keeping its aspect ratio,
// so in full screen and in a resized window the picture is letterboxed while Width
// and Height stay the game's size. Screenshots read the canvas, which is what is on screen.
//
// Drawing modes (SetDrawMode): 2 opaque fills (colour alpha ignored), 4 translucent
// fills, and 1, 3, 6 (tiles, images and text, sections and edges) blend by alpha when
// the texture or the colour has any; other values behave like 3.
//
// Image section orientation (tImageSection::Flags): 1, 2, 3 turn the picture by that
// many quarter turns clockwise; 4 then mirrors the drawn picture left-right, 8
// top-bottom. DrawSection's flags, when not -1, are combined with the section's
// (turns added, mirrors toggled).
#pragma once

#include "GfxAssets.h"
#include "GfxDevice.h"
#include "GfxFont.h"
#include "GfxTexture.h"

#include "core/Service.h"
#include "interfaces/XRenderer.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace GfxCore
{
class GfxRenderer final : public XRenderer, public Brellik::Service::Service
{
public:
    GfxRenderer();
    ~GfxRenderer() override;

    void ReleaseTexture(XTexture* texture) override;
    bool Initialize(int width, int height, int depth, void* window, bool fullscreen,
                    Brellik::IEnvironment* environment) override;
    void Release() override;
    void ReleaseResources() override;
    void Reset() override;
    bool BeginScene() override;
    void EndScene() override;
    void Present(const tRect* source, const tRect* destination) override;
    bool SwitchMode(const tDisplayMode& mode) override;
    bool IsFullscreen() override { return fullscreen; }
    void SetRenderState(int state, int value, int extra) override;
    void SetViewport(const tRect& rect) override;
    void GetViewport(tRect& rect) override { rect = viewport; }
    int Width() override { return width; }
    int Height() override { return height; }
    Brellik::Graphic::ImageFormat PixelFormat() override { return Brellik::Graphic::A8R8G8B8; }
    void SetupFrame(int first, int second) override;
    XTexture* CreateTexture(int width, int height, Brellik::Graphic::ImageFormat format, int first,
                            int second) override;
    void SetTexture(int stage, XTexture* texture) override;
    bool CopyToTexture(XTexture* texture, const Brellik::Graphic::ImageData& image, int x, int y) override;
    void SetColorRecord(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth, uint32_t fifth) override;
    XFont* CreateDefaultFont() override;
    void DrawText(XFont* font, int x, int y, const char* text, uint32_t color, int flags) override;
    void DrawTextScaled(XFont* font, int x, int y, const char* text, float scaleX, float scaleY, uint32_t color,
                        int first, int second, int third, int fourth) override;
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t color) override;
    void DrawRect(int x, int y, int width, int height, uint32_t color) override;
    void FillRect(int x, int y, int width, int height, uint32_t color, uint32_t topLeft, uint32_t topRight,
                  uint32_t bottomLeft, uint32_t bottomRight) override;
    void DrawQuad(const tQuadPosition positions[4], const tQuadTexCoord texCoords[4], const uint32_t colors[4],
                  int flags) override;
    void DrawTile(int x, int y, const tImageSection& section, const uint32_t colors[4]) override;
    void DrawSection(int x, int y, const tImageSection& section, uint32_t color, int width, int height, int extra,
                     int flags) override;
    void SetDrawMode(int mode) override { drawMode = mode; }
    bool SaveScreenshot(const char* fileName) override;

    // The game picture as 0xAARRGGBB rows (Width x Height), alpha forced to 255;
    // false before Initialize. Screenshots and tests read it.
    bool ReadPixels(std::vector<uint32_t>& pixels);
    // Name of the SDL renderer in use ("software", "opengl", ...), empty before Initialize.
    const char* DeviceName() const;
    // The font made from a file for an asset (owned by the caller); null when SDL2_ttf
    // cannot open it.
    std::unique_ptr<GfxFont> OpenFont(const std::string& path, int size);
    // A texture holding the image (an XHugeTexture, stored in `huge`, when it is larger
    // than one texture may be); null, logged, when it cannot be made.
    XTexture* TextureFromImage(const Brellik::Graphic::ImageData& image, const std::string& fileName,
                               std::unique_ptr<XHugeTexture>& huge);
    // Largest side of one texture; larger pictures become an XHugeTexture.
    int MaxTextureSide() const { return maxTextureSide; }

    // The one renderer of the library, created by GetInterface.
    static GfxRenderer*& Instance();

private:
    bool CreateDevice(void* window);
    bool CreateCanvas();
    void DestroyDevice();
    void ApplyClip();
    // Blending for a draw with a texture (null: a fill) and the smallest colour alpha.
    void ApplyBlend(GfxTexture* texture, uint32_t alphaAnd);
    void Geometry(GfxTexture* texture, const SDL_Vertex vertices[4]);
    // A texture of w x h holding `pixels` (ARGB, w * h of them; none: blank), whose
    // alpha the caller knows; null, with the reason logged, when it cannot be made.
    GfxTexture* NewTexture(int w, int h, Brellik::Graphic::ImageFormat format, std::vector<uint32_t> pixels,
                           bool alpha);
    // The software renderer's way to light a picture: the modulated pixels are worked
    // out here into a scratch texture and copied (SDL's software triangles are slow and
    // sample a texel off). False when it does not apply, or with `opaqueOnly` when the
    // result is see-through (and blending is on).
    bool DrawLitPixels(GfxTexture* texture, const tImageSection& section, uint32_t orientation, float x,
                       float y, float w, float h, const uint32_t colors[4], bool opaqueOnly = false);
    SDL_Texture* ScratchTexture(int w, int h);
    // The software renderer's way to draw a blended textured quad of one colour whose
    // corners make a parallelogram (a turned or scaled sprite): texels are picked per
    // pixel here into a scratch texture, transparent outside the quad, and blended in
    // with one copy. False when it does not apply.
    bool DrawQuadPixels(GfxTexture* texture, const SDL_Vertex vertices[4]);
    // A picture (not a huge one) into the rectangle, turned and mirrored, with corner colours.
    void DrawTextured(GfxTexture* texture, const tImageSection& section, uint32_t orientation, float x, float y,
                      float w, float h, const uint32_t colors[4]);

    SDL_Window* window = nullptr;  // not owned: the frame's main window
    void* platformWindow = nullptr; // its platform handle
    SDL_Surface* memory = nullptr; // owned: the target without a window
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* canvas = nullptr; // the game picture when there is a window
    int width = 0;
    int height = 0;
    int maxTextureSide = 0;
    bool software = false; // SDL's software renderer draws (no device)
    std::map<std::pair<int, int>, SDL_Texture*> scratch; // by size, for DrawLitPixels
    // DrawLitPixels' texel columns and rows, and one row of texels, kept between draws.
    std::vector<int> litColumns, litRows;
    std::vector<uint32_t> litTexels;
    SDL_Texture* quadScratch = nullptr; // DrawQuadPixels' target, kept between draws
    bool fullscreen = false;
    ScreenFill screenFill; // how full screen was entered, to leave it alike
    bool ttfStarted = false;
    tRect viewport;
    bool nothingVisible = false;
    int drawMode = 3;
    GfxTexture* current = nullptr;
    uint32_t colorRecord[5] = {};
    std::vector<std::unique_ptr<GfxTexture>> textures;
    std::unique_ptr<GfxFont> defaultFont;
    GfxAssets assets;
    Brellik::IEnvironment* environment = nullptr;
};
} // namespace GfxCore
