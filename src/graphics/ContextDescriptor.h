// An image that can be drawn into: a colour depth, a clip rectangle (all four edges
// inclusive), a disabled flag and a table of drawing functions chosen for the depth.
#pragma once

#include "graphics/ImageData.h"

#include <cstdint>

namespace Brellik::Graphic
{
class ContextDescriptor;

// The drawing functions. Colours are 0xRRGGBB (0xAARRGGBB where a 32-bit context keeps
// alpha); a raw value is the pixel as stored. Entries without clipping expect the
// caller to keep the rectangles inside both images.
using PutPixelFn = void (*)(ContextDescriptor* ctx, int x, int y, uint32_t raw);
// Draws the pixels x1 ... x2 of row y in a colour.
using HLineFn = void (*)(ContextDescriptor* ctx, int x1, int x2, int y, uint32_t colour);
// The colour of a pixel.
using GetColorFn = uint32_t (*)(ContextDescriptor* ctx, int x, int y);
// Copies one pixel's bytes.
using CopyPixelFn = void (*)(uint8_t* destination, const uint8_t* source);
// Blends a source pixel over a destination pixel with alpha 0-255.
using BlendPixelFn = void (*)(ContextDescriptor* ctx, uint8_t* destination, const uint8_t* source, int alpha);
// Copies one pixel's bytes where the mask pixel is set.
using CopyPixelMaskedFn = void (*)(uint8_t* destination, const uint8_t* source, const uint8_t* mask);
// Copies a rectangle to (destX, destY) of the destination, blended with alpha.
using AlphaCopyAreaFn = void (*)(ContextDescriptor* ctx, int x, int y, int width, int height, int destX, int destY,
                                 int alpha, ContextDescriptor* destination);
// The same, only where the mask context's pixels are set.
using MaskedAlphaBlitFn = void (*)(ContextDescriptor* ctx, int x, int y, int width, int height, int destX,
                                   int destY, int alpha, ContextDescriptor* mask, ContextDescriptor* destination);
// Scales the source to the destination rectangle, masked and blended (the first two values are unused).
using ScaledMaskedBlitFn = void (*)(ContextDescriptor* ctx, int unused1, int unused2, int sourceWidth,
                                    int sourceHeight, int destX, int destY, int destWidth, int destHeight,
                                    int alpha, ContextDescriptor* mask, ContextDescriptor* destination);
// Copies a rectangle, leaving out pixels of the key colour, blended with alpha.
using KeyedAlphaBlitFn = void (*)(ContextDescriptor* ctx, int x, int y, int width, int height, int destX,
                                  int destY, int alpha, uint32_t keyColour, ContextDescriptor* destination);
// Fills a rectangle with a colour blended with alpha.
using AlphaFillRectFn = void (*)(ContextDescriptor* ctx, int x, int y, int width, int height, uint32_t colour,
                                 int alpha);
// Copies count pixels of row y to (destX, destY) of the destination.
using CopyRowFn = void (*)(ContextDescriptor* ctx, int x, int y, int count, int destX, int destY,
                           ContextDescriptor* destination);
// The same, leaving out pixels of the raw key value.
using CopyRowKeyedFn = void (*)(ContextDescriptor* ctx, int x, int y, int count, int destX, int destY,
                                uint32_t keyRaw, ContextDescriptor* destination);

// The table, in this order; null where the depth has no such function.
struct tDrawFunctions
{
    PutPixelFn putPixel = nullptr;                 // sets a pixel to a raw value
    HLineFn hLine = nullptr;                       // horizontal line
    GetColorFn getColor = nullptr;                 // colour of a pixel
    CopyPixelFn copyPixel = nullptr;               // copy of one pixel
    BlendPixelFn blendPixel = nullptr;             // blend of one pixel
    CopyPixelMaskedFn copyPixelMasked = nullptr;   // masked copy of one pixel
    AlphaCopyAreaFn alphaCopyArea = nullptr;       // blended rectangle copy
    MaskedAlphaBlitFn maskedAlphaBlit = nullptr;   // masked, blended rectangle copy
    ScaledMaskedBlitFn scaledMaskedBlit = nullptr; // scaled, masked, blended copy
    KeyedAlphaBlitFn keyedAlphaBlit = nullptr;     // keyed, blended rectangle copy
    AlphaFillRectFn alphaFillRect = nullptr;       // blended fill
    CopyRowFn copyRow = nullptr;                   // copy of part of a row
    CopyRowKeyedFn copyRowKeyed = nullptr;         // keyed copy of part of a row
};

// A surface handed in by whoever draws through a context.
struct tSurfaceDescription
{
    uint8_t depth = 0;        // bits per pixel
    uint32_t hasColorKey = 0; // non-zero: colorKey is valid
    void* pixels = nullptr;   // the first pixel; not owned
    uint16_t width = 0;       // in pixels
    uint16_t height = 0;      // in pixels
    uint32_t colorKey = 0;    // raw pixel value
};

// A window into a parent surface.
struct tViewDescription
{
    void* pixels = nullptr; // the parent's first pixel
    int32_t xOffset = 0;    // the view's left edge in the parent
    int32_t yOffset = 0;    // the view's top edge in the parent
    int32_t depth = 0;      // bits per pixel
    int32_t parentWidth = 0;  // in pixels
    int32_t parentHeight = 0; // in pixels
    int32_t pitch = 0;        // bytes from one row of the parent to the next
    int32_t clipLeft = 0;     // the view's clip rectangle, edges inclusive
    int32_t clipTop = 0;      // the view's clip rectangle, edges inclusive
    int32_t clipRight = 0;    // the view's clip rectangle, edges inclusive
    int32_t clipBottom = 0;   // the view's clip rectangle, edges inclusive
};

// An image that can be drawn into (see the top of this file).
class ContextDescriptor : public ImageData
{
public:
    // Empty and disabled until pixels are created or attached.
    ContextDescriptor();
    // Deep copy of an image (pixels, palette, key), ready to draw into.
    explicit ContextDescriptor(const ImageData& source);
    ContextDescriptor(const ContextDescriptor& source);
    ~ContextDescriptor() override;

    // As ImageData; on success the depth follows the new format and the functions are set up.
    bool ConvertSelfTo(ImageFormat newFormat, int newPitch = 0, bool useKey = false, uint32_t key = 0, int x = 0,
                       int y = 0, int newWidth = 0, int newHeight = 0) override;
    void Attach(int newWidth, int newHeight, int newPitch, ImageFormat newFormat, void* pixels) override;
    bool CreateData(int newWidth, int newHeight, ImageFormat newFormat, int newPitch = 0) override;
    // Wraps a surface (palette copied for depths up to 8). False for null.
    virtual bool AttachSurface(const tSurfaceDescription* surface, const Palette* surfacePalette);
    // Wraps a part of a parent surface. False for null.
    virtual bool AttachView(const tViewDescription* view, const Palette* viewPalette);

    // Chooses the function table for the depth and sets line size and pitch to the
    // natural ones for depths 1, 4, 8, 15, 16, 24, 32.
    void SetupFunctions();
    // Colour 0xRRGGBB to the raw value of this depth.
    uint32_t MapColor(uint32_t colour) const;
    // Clipped, with the colour mapped; nothing on a disabled or empty context.
    void PutPixel(int x, int y, uint32_t colour);
    uint32_t GetColor(int x, int y); // the colour 0xRRGGBB of a pixel inside the clip rectangle, else 0
    // Inside the image, clip rectangle not consulted; raw values.
    void PutDirectPixel(int x, int y, uint32_t raw);
    uint32_t GetDirectPixel(int x, int y) const; // the raw value of a pixel
    // Copies a clipped rectangle to (destX, destY) of destination (null: this context).
    // Converts this context to the destination's format first when they differ.
    void CopyArea(int x, int y, int areaWidth, int areaHeight, int destX, int destY,
                  ContextDescriptor* destination = nullptr);
    // The same, blended with alpha 0-255.
    void AlphaCopyArea(int x, int y, int areaWidth, int areaHeight, int destX, int destY, int alpha,
                       ContextDescriptor* destination = nullptr);
    // Horizontal line x1..x2 of row y (see HLineFn). Nothing when the depth has none.
    void HLine(int x1, int x2, int y, uint32_t colour);
    // Sets the clip rectangle (edges inclusive) to the whole image.
    void ResetClip();
    // Sets the clip rectangle, edges inclusive, as given.
    void SetClip(int left, int top, int right, int bottom);

    bool disabled = true;     // true while nothing may be drawn (no pixels)
    int32_t depth = 0;        // bits per pixel: 1, 4, 8, 15, 16, 24 or 32
    int32_t clipLeft = 0;     // the clip rectangle, edges inclusive
    int32_t clipTop = 0;      // the clip rectangle, edges inclusive
    int32_t clipRight = 0;    // the clip rectangle, edges inclusive
    int32_t clipBottom = 0;   // the clip rectangle, edges inclusive
    tDrawFunctions functions; // the drawing functions of the depth

private:
    // The common start of AttachSurface and AttachView: drop owned pixels, point at
    // the foreign ones and take the palette for depths up to 8.
    void AttachPixels(void* pixels, int32_t newWidth, int32_t newHeight, int32_t newDepth,
                      const Palette* newPalette);
};

} // namespace Brellik::Graphic
