// IGF: the engine's own image file for palette, 16-, 24- and 32-bit images, and the
// animation file written from an image set of several frames.
//
// Single image (little-endian):
//   0  u8   version: 1 no palette, 5 extra block after the pixels, 6/7 palette after the pixels
//   1  u8   depth: 8, 15, 16, 24 or 32
//   2  u32  written as 1, not read
//   6  u16  width
//   8  u16  height
//   10 u32  written as 0, not read
//   14      line size * height bytes of rows, top to bottom
//   then version 5: u32 n and n bytes (skipped); versions 6/7: one byte, 256 * (r, g, b)
//
// Animation (version 8, which the reader does not accept):
//   0 u8 8, 1 u8 depth of the first picture, 2 u32 frame count, 6 u32 mode (3), then per
//   frame: f32 seconds, u32 0, u16 width, u16 height, u32 colour key, line size * height bytes.
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
// One picture of an animation file.
class Image
{
public:
    Image() = default;
    // Copies the rows of an image of formats 1-8 and 11-13; other formats log
    // "Cannot create image from ImageData Format %d\n" and give an empty picture.
    explicit Image(const ImageData& source);

    // Bytes of one row: width * 2 for depth 15, else width * depth / 8 rounded up.
    int LineSize() const;
    bool Empty() const { return pixels.empty(); } // true when the picture holds no pixels

    int depth = 0; // 15 for X1R5G5B5, else the format's bits per pixel
    uint16_t width = 0;          // in pixels
    uint16_t height = 0;         // in pixels
    uint32_t colorKey = 0;       // the transparent colour
    std::vector<uint8_t> pixels; // LineSize() * height bytes
};

// An ordered list of pictures with display times in seconds.
class Animation
{
public:
    // One picture and its display time.
    struct tFrame
    {
        Image picture;        // the picture
        float seconds = 0.0f; // display time in seconds
    };

    // Appends a picture shown for that many seconds.
    void AddFrame(Image picture, float seconds) { frames.push_back(tFrame{std::move(picture), seconds}); }
    // Writes the animation file; false (with "Fehler: Animation.Save Could'nt save %s.")
    // when the file cannot be created.
    bool Save(const std::string& path) const;

    std::vector<tFrame> frames; // in display order
    uint32_t mode = 3;          // written into the file's header; 3
};

// The IGF image file format: single pictures of versions 1, 5, 6 and 7 (see the top of this file).
class CFormatIGF : public AbstractImageFileFormat
{
public:
    // The first byte of the file is 1, 5, 6 or 7.
    bool IsFileOfType(const std::string& path) override;
    // Any set.
    bool CanSaveSet(const ImageSet* set) override;
    // Formats 1, 3, 4, 5, 6, 7.
    bool CanSave(const ImageData* image) override;
    std::string GetName() override;
    std::string GetFileMask() override;
    // One image; an unknown version (or depth) gives one empty image (format 0).
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    // One frame: Save of its first image. More: the animation file.
    bool SaveSet(const std::string& path, const ImageSet* set) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;
};
} // namespace Brellik::Graphic
