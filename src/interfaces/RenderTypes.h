// The objects the renderer plug-in hands out and the records passed to it:
// textures, image sections, fonts and the display mode.
//
// Ownership: textures and fonts belong to the renderer that made them. A texture
// from XRenderer::CreateTexture stays valid until XRenderer::ReleaseTexture or
// XRenderer::Release; a font from XRenderer::CreateDefaultFont until the next
// XRenderer::Reset or XRenderer::Release. Textures and fonts of Image and Font
// assets belong to the plug-in that built the assets (GfxCore) and live until it
// is released. Sections are plain records copied by value; they never own their
// texture.
#pragma once

#include "graphics/ImageData.h"

#include <cstdint>
#include <string>

// A picture in the renderer's memory. The renderer fills every field; callers read
// Width, Height and Format and never touch Native.
struct XTexture
{
    int32_t Width = 0;                                                   // in pixels
    int32_t Height = 0;                                                  // in pixels
    Brellik::Graphic::ImageFormat Format = Brellik::Graphic::FormatNone; // the pixel format of its pixels
    // Image file the texture was loaded from: the "Texture" resource of an Image
    // asset carries it. Empty for textures made by CreateTexture.
    std::string FileName;
    // The renderer's own object behind the texture.
    void* Native = nullptr;
};

// Orientation bits of an image section (the "Flags" of an ImageSection asset).
enum : uint32_t
{
    SECTION_ROTATE_MASK = 0x3, // 1, 2, 3 quarter turns
    SECTION_MIRROR_X = 0x4,    // mirror left-right
    SECTION_MIRROR_Y = 0x8,    // mirror top-bottom
};

// A rectangle of a texture with its texture coordinates: what an ImageSection
// asset yields and what tiles, objects and GUI skins draw. A section without a
// texture is empty.
struct tImageSection
{
    XTexture* Texture = nullptr; // not owned
    // Source rectangle in the texture, in pixels; Width and Height are also the
    // size used for layout.
    int32_t X = 0;
    int32_t Y = 0;      // top of the source rectangle
    int32_t Width = 0;  // width of the source rectangle
    int32_t Height = 0; // height of the source rectangle
    // Texture coordinates of the source rectangle (0..1).
    float U0 = 0.0f;
    float V0 = 0.0f;    // top
    float U1 = 0.0f;    // right
    float V1 = 0.0f;    // bottom
    uint32_t Flags = 0; // SECTION_* orientation bits

    bool IsEmpty() const { return Texture == nullptr; } // true without a texture: nothing to draw
    // A quarter or three-quarter turn: the picture is drawn with width and height swapped.
    bool IsQuarterTurned() const
    {
        return (Flags & SECTION_ROTATE_MASK) == 1 || (Flags & SECTION_ROTATE_MASK) == 3;
    }
};

// A font the renderer can draw with. Implemented by the renderer plug-in.
class XFont
{
public:
    virtual ~XFont() = default;
    // Width in pixels of a UTF-8 text drawn unscaled; 0 for null or empty text.
    virtual int TextWidth(const char* text) const = 0;
    // Distance in pixels from one line of text to the next.
    virtual int LineHeight() const = 0;
};

// The mode handed to XRenderer::SwitchMode.
struct tDisplayMode
{
    int32_t Width = 0;  // in pixels
    int32_t Height = 0; // in pixels
    int32_t Format = 0; // pixel format number (ImageFormat)
    bool Fullscreen = false; // true for full screen, false for a window
};

// Corner records of a textured quad. Corners are always given in the order
// top-left, top-right, bottom-left, bottom-right.
struct tQuadPosition
{
    float X = 0.0f; // in window pixels
    float Y = 0.0f; // in window pixels
};

// A texture coordinate of a quad's corner (0..1 across the texture).
struct tQuadTexCoord
{
    float U = 0.0f; // horizontal, 0 at the left edge
    float V = 0.0f; // vertical, 0 at the top edge
};
