// GIF reader (every picture a frame) and writer (single images and animations).
#pragma once

#include "graphics/ImageFileFormat.h"

#include <cstdint>
#include <vector>

namespace Brellik::Graphic
{
namespace FormatDetail
{
class ByteReader;
}

#pragma pack(push, 1)
// The logical screen descriptor after the GIF signature, as stored (7 bytes).
struct tGifScreenDescriptor
{
    uint16_t width;     // screen width in pixels
    uint16_t height;    // screen height in pixels
    uint8_t flags;      // 0x80 global colour table, low 3 bits: table size 2^(n+1)
    uint8_t background; // colour table index of the background
    uint8_t aspect;     // pixel aspect ratio (not used)
};
static_assert(sizeof(tGifScreenDescriptor) == 7);

// The descriptor of one image of a GIF file, as stored after its 0x2C separator (9 bytes).
struct tGifImageDescriptor
{
    uint16_t left;      // position on the screen
    uint16_t top;       // position on the screen
    uint16_t width;     // in pixels
    uint16_t height;    // in pixels
    uint8_t flags;      // 0x80 local colour table, 0x40 interlaced, low 3 bits: table size
};
static_assert(sizeof(tGifImageDescriptor) == 9);
#pragma pack(pop)

// The decoder and encoder keep their tables in the format object, so one GIF is
// read or written at a time.
class CFormatGIF : public AbstractImageFileFormat
{
public:
    bool IsFileOfType(const std::string& path) override;
    // True when the first layer of the first frame is a Palette8 image.
    bool CanSaveSet(const ImageSet* set) override;
    bool CanSave(const ImageData* image) override;
    std::string GetName() override { return "GIF Image"; }
    std::string GetFileMask() override { return "*.gif"; }
    std::unique_ptr<ImageSet> LoadSet(const std::string& path) override;
    bool SaveSet(const std::string& path, const ImageSet* set) override;
    bool Save(const std::string& path, const ImageData* image, int reserved) override;

    // Reads a GIF file held in memory, every frame; null when it is not one or is damaged (logged).
    std::unique_ptr<ImageSet> LoadFromMemory(const uint8_t* data, size_t size);
    // Frames in order with their display times; every image must be Palette8.
    bool Encode(const std::vector<const ImageData*>& images, const std::vector<int32_t>& timesMs,
                std::vector<uint8_t>& out);

    // Total frame pixels one file may produce: the frames are whole logical screens.
    static constexpr int64_t kMaxSetPixels = 128ll * 1024 * 1024;

private:
    struct tPicture;
    // Decodes one picture's LZW stream into the frame image; false when the data is corrupt.
    bool DecodePicture(FormatDetail::ByteReader& in, int minCodeSize, tPicture& picture);

    static constexpr int kMaxCodes = 4096;
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    uint8_t firstByte[kMaxCodes];
    uint8_t stack[kMaxCodes + 1];
};
} // namespace Brellik::Graphic
