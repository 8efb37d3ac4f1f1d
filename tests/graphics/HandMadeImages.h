// Small image files made by hand for the standard format tests, and the checks they share.
#pragma once

#include "graphics/FormatCommon.h"
#include "graphics/FormatTGA.h"
#include "graphics/ImageData.h"
#include "graphics/ImageSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace HandMadeImages
{
using namespace Brellik::Graphic;
using Bytes = std::vector<uint8_t>;
using FormatDetail::ByteWriter;

inline const std::string kData = std::string(VANTOR_TEST_DATA) + "/images/";

inline uint32_t Pixel(const ImageData& image, int x, int y)
{
    return image.GetPixel(x, y);
}

inline ImageData* First(const std::unique_ptr<ImageSet>& set)
{
    return set ? set->FirstImage() : nullptr;
}

// An image of the format with patterned pixels and, for palette formats, a palette.
inline std::unique_ptr<ImageData> Patterned(ImageFormat format, int width, int height)
{
    auto image = std::make_unique<ImageData>();
    image->CreateData(width, height, format);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = image->Row(y);
        for (int i = 0; i < image->lineSize; ++i)
            row[i] = static_cast<uint8_t>(i * 37 + y * 11 + 5);
        if (format == X1R5G5B5)
            for (int i = 1; i < image->lineSize; i += 2)
                row[i] &= 0x7F; // the spare bit is not kept by every writer
    }
    for (uint32_t i = 0; i < image->palette.Count(); ++i)
        image->palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 7));
    return image;
}

inline void ExpectSamePixels(const ImageData& a, const ImageData& b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.format, b.format);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ(0, std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.lineSize))) << "row " << y;
    for (uint32_t i = 0; i < a.palette.Count(); ++i)
        ASSERT_EQ(a.palette.ColorAt(i), b.palette.ColorAt(i)) << "palette entry " << i;
}

// GIF LZW for tests: a clear code before every pixel keeps the code width at
// minCodeSize + 1, so the stream can be written without a table.
inline Bytes SimpleLzw(const std::vector<int>& codes, int minCodeSize)
{
    const int width = minCodeSize + 1;
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes)
    {
        bits |= static_cast<uint32_t>(code) << count;
        count += width;
        while (count >= 8)
        {
            packed.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count)
        packed.push_back(static_cast<uint8_t>(bits));
    Bytes out;
    out.reserve(packed.size() + 3);
    out.push_back(static_cast<uint8_t>(minCodeSize));
    out.push_back(static_cast<uint8_t>(packed.size()));
    for (uint8_t b : packed)
        out.push_back(b);
    out.push_back(0); // block terminator
    return out;
}

inline std::vector<int> PixelsWithClears(const std::vector<int>& pixels, int minCodeSize)
{
    std::vector<int> codes;
    for (int p : pixels)
    {
        codes.push_back(1 << minCodeSize);
        codes.push_back(p);
    }
    codes.push_back((1 << minCodeSize) + 1);
    return codes;
}

// A GIF with a 4-entry global table (index i = i*60 grey), optional graphic control
// and one picture.
inline Bytes MakeGif(int screenW, int screenH, const Bytes& control, int left, int top, int w, int h,
                     uint8_t flags, const Bytes& lzw)
{
    ByteWriter g;
    g.Bytes("GIF89a", 6);
    g.U16(static_cast<uint16_t>(screenW));
    g.U16(static_cast<uint16_t>(screenH));
    g.U8(0x81); // global table of 4 entries
    g.U8(0);
    g.U8(0);
    for (int i = 0; i < 4; ++i)
    {
        g.U8(static_cast<uint8_t>(i * 60));
        g.U8(static_cast<uint8_t>(i * 60));
        g.U8(static_cast<uint8_t>(i * 60));
    }
    g.Bytes(control.data(), control.size());
    g.U8(',');
    g.U16(static_cast<uint16_t>(left));
    g.U16(static_cast<uint16_t>(top));
    g.U16(static_cast<uint16_t>(w));
    g.U16(static_cast<uint16_t>(h));
    g.U8(flags);
    g.Bytes(lzw.data(), lzw.size());
    g.U8(';');
    return g.bytes;
}

inline Bytes TgaFile(uint8_t type, uint8_t depth, uint8_t descriptor, int width, int height,
                     const Bytes& body, uint8_t mapType = 0, uint16_t mapLength = 0, uint8_t mapBits = 0)
{
    tTgaHeader h{};
    h.colorMapType = mapType;
    h.imageType = type;
    h.colorMapLength = mapLength;
    h.colorMapEntrySize = mapBits;
    h.width = static_cast<uint16_t>(width);
    h.height = static_cast<uint16_t>(height);
    h.pixelDepth = depth;
    h.descriptor = descriptor;
    ByteWriter w;
    w.Bytes(&h, sizeof h);
    w.Bytes(body.data(), body.size());
    return w.bytes;
}
} // namespace HandMadeImages
