/*
 * Checks ImageData, Palette and the free colour helpers against fixed expectations: buffer sizes
 * from CreateData, the limit CheckImageSize applies, FormatFromDepth, per-pixel results of
 * ConvertSelfTo for each supported format pair with and without a colour key, cropping,
 * addressing, deep copies and borrowed buffers, palette bounds, nearest-colour search, palette
 * loading and blending. The OnePixel helper builds the 1 x 1 sources for the conversion table and
 * seeds the palette entries that table expects. Failure paths are checked through the text
 * LogCapture collects, so changing a log message breaks these tests.
 */
#include "common/LogCapture.h"
#include "graphics/ImageData.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Brellik::Graphic;

namespace
{
// A 1 x 1 image holding one raw pixel (palette formats: the index at x = 0).
ImageData OnePixel(ImageFormat format, uint32_t raw)
{
    ImageData image;
    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions only compile inside
    // functions that return void.
    EXPECT_TRUE(image.CreateData(1, 1, format, 0));
    switch (format)
    {
    case Palette4:
        // Packed formats hold the pixel at x = 0 in the highest bits of the first byte, so raw 2
        // in Palette4 becomes 0x20 and raw 1 in Palette1 becomes 0x80.
        image.data[0] = uint8_t(raw << 4);
        break;
    case Palette1:
        image.data[0] = uint8_t(raw << 7);
        break;
    case Palette2:
        image.data[0] = uint8_t(raw << 6);
        break;
    default:
        // Other formats are written low byte first, e.g. raw 0x7C00 as X1R5G5B5 gives the bytes
        // 0x00, 0x7C, which GetPixel reads back as 0x7C00.
        for (int i = 0; i < BytesPerPixel(format); ++i)
            image.data[i] = uint8_t(raw >> (8 * i));
    }
    // Only palette formats get entries from CreateData (see the creation table), so direct-colour
    // sources skip this block.
    if (!image.palette.Empty())
    {
        image.palette.SetColor(1, 0xFF, 0x00, 0xFF);
        // Palette1 has two entries and only gets index 1; Palette2 with four entries and the
        // larger palettes also get 2 and 3, and only palettes of 16 or more get 15.
        if (image.palette.Count() > 3)
        {
            image.palette.SetColor(2, 0x10, 0x20, 0x30);
            image.palette.SetColor(3, 0xFF, 0x00, 0xFF); // the key colour again, after index 1
        }
        if (image.palette.Count() > 15)
            image.palette.SetColor(15, 0xFF, 0x00, 0x00);
    }
    return image;
}
} // namespace

TEST(ImageDataTest, CreateDataSetsLineSizePitchAndPalette)
{
    struct Case
    {
        ImageFormat format;
        int width;
        int lineSize;
        int bits;
        uint32_t paletteEntries;
    };
    // lineSize is the row length in whole bytes, width times bits rounded up: Palette4 at width 3
    // is 12 bits, so 2 bytes, and Palette1 at width 9 is 9 bits, also 2. X1R5G5B5 reports 15 bits
    // yet still takes two bytes a pixel. Pitch 0 makes the pitch equal lineSize.
    const Case cases[] = {
        {Palette8, 5, 5, 8, 256},  {A1R5G5B5, 5, 10, 16, 0}, {X1R5G5B5, 5, 10, 15, 0}, {R5G6B5, 5, 10, 16, 0},
        {R8G8B8, 5, 15, 24, 0},    {X8R8G8B8, 5, 20, 32, 0}, {A8R8G8B8, 5, 20, 32, 0}, {A8, 5, 5, 8, 0},
        {A4R4G4B4, 5, 10, 16, 0},  {Palette4, 3, 2, 4, 16},  {Palette1, 9, 2, 1, 2},   {Palette2, 5, 2, 2, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        ImageData image;
        ASSERT_TRUE(image.CreateData(c.width, 2, c.format, 0));
        EXPECT_EQ(image.lineSize, c.lineSize);
        EXPECT_EQ(image.pitch, c.lineSize);
        EXPECT_EQ(image.LineSize(), c.lineSize);
        EXPECT_EQ(BitsPerPixel(c.format), c.bits);
        EXPECT_EQ(image.palette.Count(), c.paletteEntries);
        for (uint32_t i = 0; i < image.palette.Count(); ++i)
            EXPECT_EQ(image.palette.ColorAt(i), 0u);
        // A fresh image must own its buffer, and both its pixels and its palette start at zero.
        ASSERT_TRUE(image.ownsData);
        for (size_t i = 0; i < image.DataSize(); ++i)
            ASSERT_EQ(image.data[i], 0);
    }

    // An explicit pitch longer than the row is kept as padding: 3 pixels of 3 bytes give lineSize
    // 9, and DataSize counts pitch times height, 12 * 2 = 24.
    ImageData padded;
    ASSERT_TRUE(padded.CreateData(3, 2, R8G8B8, 12));
    EXPECT_EQ(padded.pitch, 12);
    EXPECT_EQ(padded.lineSize, 9);
    EXPECT_EQ(padded.DataSize(), 24u);
}

TEST(ImageDataTest, CreateDataRefusesImpossibleSizes)
{
    LogCapture log;
    // Every refused call must leave this image as it was, checked at the end: no buffer and format
    // FormatNone.
    ImageData image;
    EXPECT_FALSE(image.CreateData(3, 2, R8G8B8, 4)); // pitch shorter than a row
    EXPECT_FALSE(image.CreateData(-1, 2, R8G8B8, 0));
    EXPECT_FALSE(image.CreateData(MaxImageSide + 1, 1, Palette8, 0));
    EXPECT_FALSE(image.CreateData(4, 4, FormatNone, 0));
    // 16384 rows at this pitch cannot be allocated; the call returns false and the failure shows
    // up only in the log.
    EXPECT_FALSE(image.CreateData(4, 16384, Palette8, 0x7FFFFFFF)); // absurd pitch
    EXPECT_TRUE(log.Contains("ImageData::CreateData new failed to alloc"));
    ImageData small;
    ASSERT_TRUE(small.CreateData(2, 2, R8G8B8, 0));
    // ConvertSelfTo takes the target format, the pitch, the key flag, the key and a source
    // rectangle x, y, width, height; an impossible pitch for the 2 x 4096 target fails the
    // allocation and keeps the source format.
    EXPECT_FALSE(small.ConvertSelfTo(A8R8G8B8, 0x7FFFFFFF, false, 0, 0, 0, 2, 4096));
    EXPECT_TRUE(log.Contains("ImageData::ConvertSelfTo new failed to alloc"));
    EXPECT_EQ(small.format, R8G8B8);
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(image.format, FormatNone);
}

TEST(ImageDataTest, SizeLimitIsSharedByEveryReader)
{
    struct Case
    {
        int64_t width, height;
        bool allowEmpty, accepted;
    };
    // The limit is 16384 per side and 16384 * 4096 = 67,108,864 pixels in total; zero sides pass
    // only with allowEmpty, negative ones never, and each refusal logs the reader name followed by
    // "image size".
    const Case cases[] = {
        {16384, 4096, false, true}, // exactly 64 million pixels
        {16384, 4097, false, false}, {16385, 1, false, false}, {1, 16385, false, false},
        {-1, 5, false, false},       {0, 5, false, false},     {0, 5, true, true},
        {1, 1, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        LogCapture log;
        EXPECT_EQ(CheckImageSize("Reader", c.width, c.height, c.allowEmpty), c.accepted);
        EXPECT_EQ(log.Contains("Reader image size"), !c.accepted);
    }
}

TEST(ImageDataTest, DepthMapsToFormat)
{
    // Depth 15 and 16 map to the formats without alpha, 32 to X8R8G8B8, and an unknown depth such
    // as 12 to FormatNone.
    const std::pair<int, ImageFormat> cases[] = {{1, Palette1}, {2, Palette2},  {4, Palette4},
                                                 {8, Palette8}, {15, X1R5G5B5}, {16, R5G6B5},
                                                 {24, R8G8B8},  {32, X8R8G8B8}, {12, FormatNone}};
    for (auto [depth, format] : cases)
        EXPECT_EQ(FormatFromDepth(depth), format) << depth;
}

TEST(ImageDataTest, ConvertsSinglePixelsByTheRules)
{
    // Narrowing to 5 bits drops the low 3 bits: 0x10, 0x20, 0x30 give 2, 4, 6, so A1R5G5B5 is
    // 0x8000 | 2 << 10 | 4 << 5 | 6 = 0x8886, while R5G6B5 keeps 6 green bits, 0x20 >> 2 = 8,
    // giving 0x1106. Widening scales by 255 / 31 and truncates: 16 becomes 131 = 0x83, which is
    // why 0x4210 turns into 0x838383 and, keeping the top nibbles, 0xF888 in A4R4G4B4.
    struct Case
    {
        ImageFormat from;
        uint32_t raw;
        ImageFormat to;
        bool useKey;
        uint32_t key;
        uint32_t expected;
    };
    // Palette sources: 1 = FF00FF, 2 = 102030, 3 = FF00FF again, 15 = FF0000.
    const Case cases[] = {
        {Palette8, 2, A1R5G5B5, false, 0, 0x8886},
        {Palette8, 1, A1R5G5B5, true, 0xFF00FF, 0x7C1F}, // key colour: no alpha bit
        {Palette8, 2, X1R5G5B5, false, 0, 0x0886},
        {Palette8, 2, R5G6B5, false, 0, 0x1106},
        {Palette8, 2, R8G8B8, false, 0, 0x102030},
        {Palette8, 2, X8R8G8B8, false, 0, 0x00102030},
        {Palette8, 2, A8R8G8B8, false, 0, 0xFF102030},
        {Palette8, 1, A8R8G8B8, true, 0xFF00FF, 0x00FF00FF}, // the first index with the key colour
        {Palette8, 3, A8R8G8B8, true, 0xFF00FF, 0xFFFF00FF}, // a later one stays opaque
        {A1R5G5B5, 0x7C00, A1R5G5B5, true, 0xFF0000, 0},
        {A1R5G5B5, 0x001F, A1R5G5B5, true, 0xFF0000, 0x801F},
        {A1R5G5B5, 0x8000, X1R5G5B5, false, 0, 0},         // equals key 0 even without the flag
        {A1R5G5B5, 0x801F, X1R5G5B5, false, 0, 0x801F},
        {A1R5G5B5, 0x7FFF, R5G6B5, false, 0, 0},           // no alpha bit
        {A1R5G5B5, 0x83E0, R5G6B5, false, 0, 0x07E0},
        {A1R5G5B5, 0xFC1F, R5G6B5, false, 0, 0xF81F},
        {A1R5G5B5, 0xFC00, A8R8G8B8, false, 0, 0xFFFF0000},
        {A1R5G5B5, 0x7C00, A8R8G8B8, false, 0, 0x00FF0000},
        {A1R5G5B5, 0xFC00, A8R8G8B8, true, 0xFF0000, 0x00FF0000},
        {X1R5G5B5, 0x7C00, A1R5G5B5, true, 0xFF0000, 0x7C00},
        {X1R5G5B5, 0x001F, A1R5G5B5, true, 0xFF0000, 0x801F},
        {X1R5G5B5, 0x7C00, A1R5G5B5, false, 0, 0xFC00},
        {X1R5G5B5, 0x0020, R5G6B5, false, 0, 0x0040},
        {X1R5G5B5, 0x7FFF, R5G6B5, false, 0, 0xFFFF},
        {X1R5G5B5, 0x4210, R8G8B8, false, 0, 0x838383},
        {X1R5G5B5, 0x7C00, X8R8G8B8, false, 0, 0x00FF0000},
        {X1R5G5B5, 0x7C00, X8R8G8B8, true, 0xFF0000, 0},
        {X1R5G5B5, 0x001F, X8R8G8B8, true, 0xFF0000, 0xFF0000FF},
        {X1R5G5B5, 0x001F, A8R8G8B8, false, 0, 0xFF0000FF},
        {X1R5G5B5, 0x001F, A8R8G8B8, true, 0x0000FF, 0},
        {X1R5G5B5, 0x4210, A4R4G4B4, false, 0, 0xF888},
        {X1R5G5B5, 0x7FFF, A4R4G4B4, false, 0, 0xFFFF},
        {R5G6B5, 0x07E0, A1R5G5B5, false, 0, 0x83E0},
        {R5G6B5, 0xFFFF, A1R5G5B5, true, 0xFFFFFF, 0},
        {R5G6B5, 0xF800, X1R5G5B5, false, 0, 0x7C00},
        {R5G6B5, 0x07E0, X1R5G5B5, false, 0, 0x03E0},
        {R8G8B8, 0x000000, A1R5G5B5, false, 0, 0x0000}, // key 0 honoured without the flag
        {R8G8B8, 0xFF0000, A1R5G5B5, false, 0, 0xFC00},
        {R8G8B8, 0x80FF08, X1R5G5B5, false, 0, 0x43E1},
        {R8G8B8, 0x80FF08, R5G6B5, false, 0, 0x87E1},
        {R8G8B8, 0x123456, X8R8G8B8, false, 0, 0xFF123456},
        {R8G8B8, 0x123456, A8R8G8B8, false, 0, 0xFF123456},
        {R8G8B8, 0x123456, A8R8G8B8, true, 0x123456, 0x00123456},
        {X8R8G8B8, 0xAA00FF00, A1R5G5B5, true, 0x00FF00, 0x03E0},
        {X8R8G8B8, 0xAA00FF00, A1R5G5B5, false, 0, 0x83E0},
        {X8R8G8B8, 0xAAFF0000, X1R5G5B5, false, 0, 0x7C00},
        {X8R8G8B8, 0xAA00FF00, R5G6B5, false, 0, 0x07E0},
        {X8R8G8B8, 0xAA123456, R8G8B8, false, 0, 0x123456},
        {X8R8G8B8, 0x00123456, A8R8G8B8, false, 0, 0xFF123456},
        {X8R8G8B8, 0x00123456, A8R8G8B8, true, 0x123456, 0x00123456},
        {X8R8G8B8, 0x00123456, A8, false, 0, 0xFF},
        {X8R8G8B8, 0x00123456, A8, true, 0x123456, 0},
        {X8R8G8B8, 0x00FF8040, A4R4G4B4, false, 0, 0xFF84},
        {X8R8G8B8, 0x00FF8040, A4R4G4B4, true, 0xFF8040, 0x0F84},
        {A8R8G8B8, 0x0000FF00, A1R5G5B5, true, 0x00FF00, 0x03E0},
        {A8R8G8B8, 0x0000FF00, A1R5G5B5, false, 0, 0x83E0}, // source alpha not used
        {A8R8G8B8, 0x11223344, R8G8B8, false, 0, 0x223344},
        {A8R8G8B8, 0xFF00FF00, A8R8G8B8, true, 0x00FF00, 0x0000FF00},
        {A8R8G8B8, 0x80123456, A8R8G8B8, true, 0x00FF00, 0x80123456},
        {A8R8G8B8, 0x80123456, A8, false, 0, 0x80},
        {A8R8G8B8, 0x80123456, A8, true, 0x123456, 0},
        {A8R8G8B8, 0x80FF8040, A4R4G4B4, false, 0, 0x8F84},
        {A8, 0x42, A8, true, 0x42, 0x42},
        {A8, 5, X1R5G5B5, false, 0, 0x7FFF},
        {A8, 0, X1R5G5B5, false, 0, 0},
        {A8, 1, R5G6B5, false, 0, 0xF81F},
        {A8, 0x40, A8R8G8B8, false, 0, 0x40FFFFFF},
        {Palette4, 15, X1R5G5B5, false, 0, 0x7C00},
        {Palette4, 2, R5G6B5, false, 0, 0x1106},
        {Palette4, 2, R8G8B8, false, 0, 0x102030},
        {Palette4, 2, X8R8G8B8, false, 0, 0xFF102030},
        {Palette1, 1, R8G8B8, false, 0, 0xFF00FF},
        {Palette1, 0, X8R8G8B8, false, 0, 0xFF000000},
    };
    // A matched key clears the alpha of formats that have one. The rows also pin format-specific
    // results: key 0 applies to A1R5G5B5 and R8G8B8 sources with the flag off, X1R5G5B5 to
    // X8R8G8B8 gains 0xFF alpha only when a key is in use, Palette4 to X8R8G8B8 gets 0xFF alpha
    // where Palette8 gets 0x00, and A8 sources become white, or magenta in R5G6B5, with zero
    // staying zero.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " raw 0x" << std::hex << c.raw << " key "
                                        << c.useKey << " 0x" << c.key);
        ImageData image = OnePixel(c.from, c.raw);
        // Pitch 0 lets the converted image take its natural row length, which the last check
        // confirms for one pixel.
        ASSERT_TRUE(image.ConvertSelfTo(c.to, 0, c.useKey, c.key));
        EXPECT_EQ(image.format, c.to);
        EXPECT_EQ(image.GetPixel(0, 0), c.expected);
        // colorKey takes the passed key even when the flag is off, so the unkeyed rows leave it 0.
        EXPECT_EQ(image.colorKey, c.key);
        EXPECT_EQ(image.lineSize, BytesPerPixel(c.to));
    }
}

TEST(ImageDataTest, PaletteToArgbStoresBlueFirst)
{
    // ARGB pixels are stored low byte first in memory, so blue leads and alpha comes last.
    ImageData image = OnePixel(Palette8, 2); // 0x10, 0x20, 0x30
    ASSERT_TRUE(image.ConvertSelfTo(A8R8G8B8));
    EXPECT_EQ(image.data[0], 0x30);
    EXPECT_EQ(image.data[1], 0x20);
    EXPECT_EQ(image.data[2], 0x10);
    EXPECT_EQ(image.data[3], 0xFF);
}

TEST(ImageDataTest, RgbToArgbKeysOnlyTheKeyColour)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 1, R8G8B8, 0));
    const uint8_t pixels[] = {0xFF, 0x00, 0xFF, 0x01, 0x02, 0x03}; // magenta, then 0x030201
    std::memcpy(image.data, pixels, sizeof pixels);

    // The copy is taken before converting so both paths start from the same two RGB pixels;
    // without a key even magenta stays opaque.
    ImageData keyed(image);
    ASSERT_TRUE(image.ConvertSelfTo(A8R8G8B8));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF030201u);

    ASSERT_TRUE(keyed.ConvertSelfTo(A8R8G8B8, 0, true, 0xFF00FF));
    EXPECT_EQ(keyed.GetPixel(0, 0), 0x00FF00FFu);
    EXPECT_EQ(keyed.GetPixel(1, 0), 0xFF030201u);
}

TEST(ImageDataTest, PackedPalettesWidenToPalette8KeepingColours)
{
    ImageData nibbles;
    ASSERT_TRUE(nibbles.CreateData(3, 1, Palette4, 0));
    // In Palette4 the high nibble is the left pixel, so 0x2F holds 2 then 15, and the low nibble
    // of the second byte is padding.
    nibbles.data[0] = 0x2F; // pixels 2, 15
    nibbles.data[1] = 0x70; // pixel 7
    nibbles.palette.SetColor(2, 1, 2, 3);
    nibbles.palette.SetColor(7, 4, 5, 6);
    nibbles.palette.SetColor(15, 7, 8, 9);
    ASSERT_TRUE(nibbles.ConvertSelfTo(Palette8));
    EXPECT_EQ(nibbles.format, Palette8);
    // Widening grows the palette to 256 entries, copying the 16 old ones and leaving the rest 0.
    EXPECT_EQ(nibbles.palette.Count(), 256u);
    ASSERT_EQ(nibbles.lineSize, 3);
    EXPECT_EQ(nibbles.data[0], 2);
    EXPECT_EQ(nibbles.data[1], 15);
    EXPECT_EQ(nibbles.data[2], 7);
    EXPECT_EQ(nibbles.palette.ColorAt(2), 0x010203u);
    EXPECT_EQ(nibbles.palette.ColorAt(7), 0x040506u);
    EXPECT_EQ(nibbles.palette.ColorAt(15), 0x070809u);
    EXPECT_EQ(nibbles.palette.ColorAt(16), 0u);

    ImageData bits;
    ASSERT_TRUE(bits.CreateData(9, 1, Palette1, 0));
    // Palette1 is most significant bit first: 0x81 sets pixels 0 and 7, and bit 7 of the second
    // byte is pixel 8.
    bits.data[0] = 0x81; // pixels 0 and 7 set
    bits.data[1] = 0x80; // pixel 8 set
    bits.palette.SetColor(1, 0xAA, 0xBB, 0xCC);
    ASSERT_TRUE(bits.ConvertSelfTo(Palette8));
    const uint8_t expected[] = {1, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(0, std::memcmp(bits.data, expected, sizeof expected));
    EXPECT_EQ(bits.palette.ColorAt(1), 0xAABBCCu);
}

TEST(ImageDataTest, SameFormatWithoutKeyDoesNotCrop)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(4, 4, R8G8B8, 0));
    image.data[0] = 7;
    // Same format and no key: the call succeeds without touching the buffer and ignores the
    // rectangle.
    EXPECT_TRUE(image.ConvertSelfTo(R8G8B8, 0, false, 0, 1, 1, 2, 2));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.data[0], 7);
    // With a key only formats 2, 7, 8 and 9 go on; a 24-bit image stays as it is.
    EXPECT_TRUE(image.ConvertSelfTo(R8G8B8, 0, true, 0, 1, 1, 2, 2));
    EXPECT_EQ(image.width, 4);
    ImageData fifteen = OnePixel(X1R5G5B5, 0x7C00);
    // A keyed same-format call on X1R5G5B5 also returns true with the pixel unchanged, and
    // colorKey is not updated, unlike a real conversion.
    EXPECT_TRUE(fifteen.ConvertSelfTo(X1R5G5B5, 0, true, 0xFF0000));
    EXPECT_EQ(fifteen.GetPixel(0, 0), 0x7C00u);
    EXPECT_EQ(fifteen.colorKey, 0u);
}

TEST(ImageDataTest, ConversionCropsAndLeavesPixelsOutsideTheSourceZero)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(4, 3, R8G8B8, 0));
    // Each pixel stores x, y and 0x80 in its three bytes, so GetPixel reads 0x80yyxx and each
    // expected value names its source pixel.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* p = image.PixelAddress(x, y);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 0x80;
        }
    ImageData beyond(image);

    // The rectangle (1, 1, 2, 2) becomes a 2 x 2 image whose (0, 0) is the source's (1, 1), read
    // as 0xFF800101 once opaque alpha is added.
    ASSERT_TRUE(image.ConvertSelfTo(A8R8G8B8, 0, false, 0, 1, 1, 2, 2));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF800101u);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF800202u);

    // A rectangle running over the right and bottom edges reads nothing outside.
    ASSERT_TRUE(beyond.ConvertSelfTo(A8R8G8B8, 0, false, 0, 2, 1, 5, 5));
    // The target keeps the requested 5 x 5 size; only source columns 2 and 3 and rows 1 and 2
    // exist, so (0, 0) and (1, 1) come from (2, 1) and (3, 2) and every other pixel stays 0.
    EXPECT_EQ(beyond.width, 5);
    EXPECT_GE(beyond.pitch, 20);
    EXPECT_EQ(beyond.GetPixel(0, 0), 0xFF800102u);
    EXPECT_EQ(beyond.GetPixel(1, 1), 0xFF800203u);
    EXPECT_EQ(beyond.GetPixel(2, 0), 0u);
    EXPECT_EQ(beyond.GetPixel(0, 2), 0u);
    EXPECT_EQ(beyond.GetPixel(4, 4), 0u);
}

TEST(ImageDataTest, UnsupportedConversionsLogAndLeaveTheImage)
{
    // Every pair here lacks conversion code, including A4R4G4B4 to itself with a key and R5G6B5 to
    // R8G8B8, although R8G8B8 to R5G6B5 works.
    const std::pair<ImageFormat, ImageFormat> pairs[] = {
        {A4R4G4B4, A8R8G8B8}, {A4R4G4B4, X1R5G5B5}, {Palette2, Palette8}, {Palette8, Palette4},
        {A8R8G8B8, Palette1}, {R8G8B8, Palette8},   {R5G6B5, R8G8B8},     {A4R4G4B4, A4R4G4B4},
    };
    for (auto [from, to] : pairs)
    {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        LogCapture log;
        ImageData image = OnePixel(from, 1);
        const uint8_t before = image.data[0];
        // On failure the format and pixel bytes stay as they were, and two log lines name the
        // formats by number, the second also the key flag and the key in hex.
        EXPECT_FALSE(image.ConvertSelfTo(to, 0, true, 0x123456));
        EXPECT_EQ(image.format, from);
        EXPECT_EQ(image.data[0], before);
        EXPECT_TRUE(log.Contains("ImageData::ConvertInto missing conversion code from " + std::to_string(from) +
                                 " to " + std::to_string(to)));
        EXPECT_TRUE(log.Contains("ImageData::ConvertSelfTo Unsupported Conversion " + std::to_string(from) + " to " +
                                 std::to_string(to) + " (1,123456)."));
    }
}

TEST(ImageDataTest, GetPixelAddressingAndOutsideReads)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 2, R8G8B8, 0));
    image.data[0] = 0x11;
    image.data[1] = 0x22;
    image.data[2] = 0x33;
    // Bytes 0x11, 0x22, 0x33 read as 0x332211. Coordinates outside the image, negative or past
    // either edge, return pixel (0, 0), and Row past the height returns the start of the buffer.
    EXPECT_EQ(image.GetPixel(0, 0), 0x332211u);
    EXPECT_EQ(image.GetPixel(-1, 0), 0x332211u);
    EXPECT_EQ(image.GetPixel(3, 0), 0x332211u);
    EXPECT_EQ(image.GetPixel(0, 2), 0x332211u);
    EXPECT_EQ(image.Row(5), image.data);
    // Row steps by the pitch, here 9, and PixelAddress adds x times the bytes per pixel: 9 + 2 *
    // 3.
    EXPECT_EQ(image.Row(1), image.data + 9);
    EXPECT_EQ(image.PixelAddress(2, 1), image.data + 9 + 6);

    ImageData bits;
    ASSERT_TRUE(bits.CreateData(16, 1, Palette1, 0));
    // Sub-byte formats address the byte holding the pixel: x 9 / 8 = 1 for Palette1, x 5 / 2 = 2
    // for Palette4.
    EXPECT_EQ(bits.PixelAddress(9, 0), bits.data + 1);
    ImageData nibbles;
    ASSERT_TRUE(nibbles.CreateData(16, 1, Palette4, 0));
    EXPECT_EQ(nibbles.PixelAddress(5, 0), nibbles.data + 2);

    LogCapture log;
    // GetPixel has no Palette4 path: it returns 0 and logs the format number.
    EXPECT_EQ(nibbles.GetPixel(0, 0), 0u);
    EXPECT_TRUE(log.Contains("ImageData::GetPixel unsupported format 11\n"));
}

TEST(ImageDataTest, CopiesAreDeepAndAttachDoesNotOwn)
{
    ImageData image = OnePixel(Palette8, 2);
    image.colorKey = 0x123456;
    // Copying duplicates the pixel buffer and the palette entries, so changing the original's
    // palette afterwards leaves the copy's entry 2 as it was.
    ImageData copy(image);
    ASSERT_NE(copy.data, image.data);
    EXPECT_EQ(copy.data[0], 2);
    EXPECT_EQ(copy.colorKey, 0x123456u);
    EXPECT_NE(copy.palette.Entries(), image.palette.Entries());
    EXPECT_EQ(copy.palette.ColorAt(2), 0x102030u);
    image.palette.SetColor(2, 0, 0, 0);
    EXPECT_EQ(copy.palette.ColorAt(2), 0x102030u);

    std::vector<uint8_t> outside(4 * 2 * 2, 0x5A);
    {
        ImageData wrapped;
        // Attach wraps a buffer it does not own, with the given pitch; both images are destroyed
        // at the end of this block, and the buffer must come through that untouched.
        wrapped.Attach(2, 2, 8, X8R8G8B8, outside.data());
        EXPECT_FALSE(wrapped.ownsData);
        EXPECT_EQ(wrapped.pitch, 8);
        EXPECT_EQ(wrapped.GetPixel(1, 1), 0x5A5A5A5Au);
        ImageData natural;
        // Pitch 0 becomes width times bytes per pixel, 2 * 2 = 4 for R5G6B5.
        natural.Attach(2, 2, 0, R5G6B5, outside.data());
        EXPECT_EQ(natural.pitch, 4);
    }
    EXPECT_EQ(outside[0], 0x5A); // still ours after the images are gone
}

TEST(ImageDataTest, PaletteAccessorsReportBadIndices)
{
    LogCapture log;
    // A palette that was never created has no entries: writes fail, reads give 0, and each call
    // logs.
    Palette empty;
    EXPECT_FALSE(empty.SetColor(0, 1, 2, 3));
    EXPECT_TRUE(log.Contains("Fehler: Palette.SetColor Keine Palette da."));
    EXPECT_EQ(empty.Red(0), 0);
    EXPECT_EQ(empty.Green(0), 0);
    EXPECT_EQ(empty.Blue(0), 0);
    EXPECT_TRUE(log.Contains("Fehler: Palette.GetRed Keine Palette da."));
    EXPECT_TRUE(log.Contains("Fehler: Palette.GetGreen Keine Palette da."));
    EXPECT_TRUE(log.Contains("Fehler: Palette.GetBlue Keine Palette da."));

    Palette four;
    four.Create(4);
    // Index 4 on a four-entry palette is one past the end and is refused.
    EXPECT_FALSE(four.SetColor(4, 1, 2, 3));
    EXPECT_TRUE(log.Contains("Palette::SetColor Index out of bounds (4>4)\n"));
    EXPECT_EQ(four.Red(9), 0);
    EXPECT_EQ(four.Green(9), 0);
    EXPECT_EQ(four.Blue(9), 0);
    EXPECT_TRUE(log.Contains("Palette::Red Index out of bounds (9 > 4)"));
    EXPECT_TRUE(log.Contains("Palette::Green Index out of bounds (9 > 4)"));
    EXPECT_TRUE(log.Contains("Palette::Blue Index out of bounds (9 > 4)"));

    EXPECT_TRUE(four.SetColor(3, 10, 20, 30));
    EXPECT_EQ(four.Red(3), 10);
    EXPECT_EQ(four.Green(3), 20);
    EXPECT_EQ(four.Blue(3), 30);

    Palette byDefault;
    // Create without a count makes 256 entries.
    byDefault.Create();
    EXPECT_EQ(byDefault.Count(), 256u);
}

TEST(ImageDataTest, FindColorExactNearestAndTooFar)
{
    Palette palette;
    // The search takes three times the summed channel differences: 0x0000C0 is 3 * 8 = 24 from
    // entry 2 and maps to it, while a colour beyond the limit, which lies between 942 and 945,
    // gives 0, also black's index here.
    palette.Create(4);
    palette.SetColor(0, 0, 0, 0);
    palette.SetColor(1, 255, 0, 0);
    palette.SetColor(2, 0, 0, 200);
    palette.SetColor(3, 0, 0, 200); // tie with 2: the first wins

    EXPECT_EQ(palette.FindColor(0xFF0000), 1u);
    EXPECT_EQ(palette.FindColor(0x0000C8), 2u);
    EXPECT_EQ(palette.FindColor(0x0000C0), 2u);
    EXPECT_EQ(palette.FindColor(0xFFFF3B), 1u); // distance 3 * (255 + 59) = 942
    EXPECT_EQ(palette.FindColor(0xFFFF3C), 0u); // distance 945 does not count
}

TEST(ImageDataTest, PaletteLoadsFromAStream)
{
    LogCapture log;
    Palette palette;
    MemoryStream closed;
    // A stream that was never opened makes LoadAt fail and log.
    EXPECT_FALSE(palette.LoadAt(closed));
    EXPECT_TRUE(log.Contains("Fehler: Palette.LoadAt Could'nt load Palette."));

    // 768 bytes are 256 RGB triples, so entry 255 is read from bytes 765 to 767.
    std::vector<uint8_t> bytes(768);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    MemoryStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), uint32_t(bytes.size()), IIOStream::OpenRead));
    ASSERT_TRUE(palette.LoadAt(stream));
    EXPECT_EQ(palette.Count(), 256u);
    EXPECT_EQ(palette.Red(255), bytes[765]);
    EXPECT_EQ(palette.Blue(255), bytes[767]);

    // A short stream leaves the missing entries black.
    MemoryStream shortStream;
    ASSERT_TRUE(shortStream.Open(bytes.data(), 5, IIOStream::OpenRead));
    // Loading again over the full palette clears it first: with 5 bytes, entry 1 gets red and
    // green from bytes 3 and 4, while its blue and every later entry end up 0.
    ASSERT_TRUE(palette.LoadAt(shortStream));
    EXPECT_EQ(palette.Green(1), bytes[4]);
    EXPECT_EQ(palette.Blue(1), 0);
    EXPECT_EQ(palette.ColorAt(255), 0u);
}

TEST(ImageDataTest, BlendAndModulateColours)
{
    struct Case
    {
        uint32_t a, b, alpha, expected;
    };
    // BlendColor weights a by alpha and b by 255 - alpha in each channel, divides by 255 and
    // truncates: 255 * 128 / 255 = 128 gives 0x80 in the first case, alpha 0 returns b and alpha
    // 255 returns a.
    const Case blends[] = {
        {0xFF0000FF, 0x000000FF, 128, 0x800000FF},
        {0x12345678, 0x12345678, 100, 0x12345678},
        {0xFFFFFFFF, 0x00000000, 0, 0x00000000},
        {0xFFFFFFFF, 0x00000000, 255, 0xFFFFFFFF},
        {0xFFFFFFFF, 0x00000000, 1, 0x01010101},
        {0x00000000, 0xFFFFFFFF, 254, 0x01010101}, // (255 * 1) / 255 per channel
    };
    for (const Case& c : blends)
        EXPECT_EQ(BlendColor(c.a, c.b, c.alpha), c.expected) << std::hex << c.a << " " << c.b << " " << c.alpha;

    // ModulateColor multiplies each channel, alpha included, and divides by 255, truncating, so
    // white leaves the other colour unchanged; the alpha field of these cases is unused.
    const Case modulates[] = {
        {0x80FF8000, 0xFFFFFFFF, 0, 0x80FF8000},
        {0xFFFFFFFF, 0x12345678, 0, 0x12345678},
        {0x80808080, 0x80808080, 0, 0x40404040}, // 128 * 128 / 255 = 64
        {0xFF00FF00, 0x7F7F7F7F, 0, 0x7F007F00},
        {0xFEFEFEFE, 0xFEFEFEFE, 0, 0xFDFDFDFD},  // 254 * 254 / 255 = 253
    };
    for (const Case& c : modulates)
        EXPECT_EQ(ModulateColor(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}
