// The renderer plug-in interface. All drawing goes through one XRenderer, supplied
// by the renderer library (GfxCore) and registered as the service "Renderer".
//
// Ownership: the object belongs to its library. The library's exported
// `extern "C" void* GetInterface()` returns it as an XRenderer* (converted to void*
// from exactly that type). The frame calls Release before it frees the library and
// never uses the pointer afterwards. Textures and fonts it hands out are described
// in interfaces/RenderTypes.h.
//
// Colours are 32-bit ARGB (0xFFFFFFFF is the neutral tint). Coordinates are window
// pixels. The order of the operations is part of the contract with the plug-ins:
// add new ones at the end only.
#pragma once

#include "interfaces/Geometry.h"
#include "interfaces/RenderTypes.h"

#include <cstdint>

namespace Brellik
{
class IEnvironment;
}

namespace Brellik::Graphic
{
class ImageData;
}

// The renderer interface of the renderer plug-in, registered as the service "Renderer".
class XRenderer
{
public:
    virtual ~XRenderer() = default;

    // Frees a texture made by CreateTexture; null is ignored.
    virtual void ReleaseTexture(XTexture* texture) = 0;
    // Opens the device on the window. False aborts start-up. The environment is
    // not owned; the renderer may look services up in it (the asset loader).
    virtual bool Initialize(int width, int height, int depth, void* window, bool fullscreen,
                            Brellik::IEnvironment* environment) = 0;
    // Last call before the library is freed: the object may be gone afterwards.
    virtual void Release() = 0;
    // Frees textures, fonts and device objects at shut-down.
    virtual void ReleaseResources() = 0;
    // Rebuilds the device after a window resize; the default font may change.
    virtual void Reset() = 0;
    // False: nothing is drawn this frame (EndScene and Present are then skipped).
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0; // ends the frame's drawing; Present shows it
    // Null rectangles mean the whole surface.
    virtual void Present(const tRect* source, const tRect* destination) = 0;
    // True when the mode was applied.
    virtual bool SwitchMode(const tDisplayMode& mode) = 0;
    virtual bool IsFullscreen() = 0; // true while the display is in full-screen mode
    // Meaning of the numbers is the renderer's; callers pass fixed triples
    // (the frame (1, 0, 0) each frame, the GUI (3, 1, 0) etc.).
    virtual void SetRenderState(int state, int value, int extra) = 0;
    // Clip rectangle of all drawing, in window pixels.
    virtual void SetViewport(const tRect& rect) = 0;
    virtual void GetViewport(tRect& rect) = 0; // the clip rectangle now in force
    // Non-zero once initialised.
    virtual int Width() = 0;
    virtual int Height() = 0;                                // in pixels
    virtual Brellik::Graphic::ImageFormat PixelFormat() = 0; // the pixel format of the back buffer
    // Called with (1, 1) at the start of every frame.
    virtual void SetupFrame(int first, int second) = 0;
    // A blank texture; callers pass 0, 0 for the last two values. Null on failure.
    virtual XTexture* CreateTexture(int width, int height, Brellik::Graphic::ImageFormat format, int first,
                                    int second) = 0;
    // Texture used by the following drawing on a stage; (0, null) selects none.
    virtual void SetTexture(int stage, XTexture* texture) = 0;
    // Copies the image's pixels into the texture at (x, y) (callers pass 0, 0),
    // converting the format if needed. False when the texture or image is unusable.
    virtual bool CopyToTexture(XTexture* texture, const Brellik::Graphic::ImageData& image, int x, int y) = 0;
    // A record of five colours; the game passes all 0 but the second, 0xFF808080.
    virtual void SetColorRecord(uint32_t first, uint32_t second, uint32_t third, uint32_t fourth,
                                uint32_t fifth) = 0;
    // The renderer's built-in font (used by the console). Owned by the renderer.
    virtual XFont* CreateDefaultFont() = 0;
    // Null font or text: nothing drawn.
    virtual void DrawText(XFont* font, int x, int y, const char* text, uint32_t color, int flags) = 0;
    // Callers pass four zeros after the colour.
    virtual void DrawTextScaled(XFont* font, int x, int y, const char* text, float scaleX, float scaleY,
                                uint32_t color, int first, int second, int third, int fourth) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2), both ends included.
    virtual void DrawLine(int x1, int y1, int x2, int y2, uint32_t color) = 0;
    // One-pixel outline of the rectangle at (x, y) of the given size.
    virtual void DrawRect(int x, int y, int width, int height, uint32_t color) = 0;
    // Solid fill in colour when all four corner colours are 0; otherwise the corners
    // (top-left, top-right, bottom-left, bottom-right) give a gradient.
    virtual void FillRect(int x, int y, int width, int height, uint32_t color, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight) = 0;
    // A quad with the currently selected texture; corners in the order top-left,
    // top-right, bottom-left, bottom-right.
    virtual void DrawQuad(const tQuadPosition positions[4], const tQuadTexCoord texCoords[4],
                          const uint32_t colors[4], int flags) = 0;
    // A tile: the section drawn at (x, y) in its own size, one colour per corner
    // (top-left, top-right, bottom-left, bottom-right).
    virtual void DrawTile(int x, int y, const tImageSection& section, const uint32_t colors[4]) = 0;
    // A section modulated by colour. Width or height -1: the section's own size.
    // extra is the renderer's (callers pass -1); flags -1: none.
    virtual void DrawSection(int x, int y, const tImageSection& section, uint32_t color, int width,
                             int height, int extra, int flags) = 0;
    // Small integer choosing blending for what follows (3: images with alpha).
    virtual void SetDrawMode(int mode) = 0;
    // Writes the back buffer to an image file; false on failure.
    virtual bool SaveScreenshot(const char* fileName) = 0;
};
