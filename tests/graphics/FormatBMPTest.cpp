// The BMP reader and writer on small hand-made files: the header variants, bit fields,
// run-length escapes, the exact bytes written, round trips and refusals.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatBMP.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

namespace
{
// A bitmap file: file header, 40-byte info header, then what the caller appends.
ByteWriter BitmapHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t offBits,
                        uint32_t clrUsed = 0)
{
    ByteWriter w;
    w.U16(0x4D42);   // "BM"
    w.U32(0);        // file size (unused by the reader)
    w.U32(0);        // reserved
    w.U32(offBits);  // pixel offset
    w.U32(40);       // info header size
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height));
    w.U16(1);        // planes
    w.U16(bits);
    w.U32(compression);
    w.U32(0);        // image size
    w.U32(0);        // x pixels per metre
    w.U32(0);        // y pixels per metre
    w.U32(clrUsed);
    w.U32(0);        // important colours
    return w;
}

} // namespace

TEST(FormatBMP, RowOrderFollowsTheSignOfTheHeight)
{
    for (int32_t height : {2, -2})
    {
        ByteWriter w = BitmapHeader(1, height, 24, 0, 54);
        w.Bytes("\x01\x02\x03\x00", 4); // first row in the file: one pixel and padding
        w.Bytes("\x0A\x0B\x0C\x00", 4); // second row
        CFormatBMP bmp;
        auto set = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
        ImageData* image = First(set);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format, R8G8B8);
        EXPECT_EQ(Pixel(*image, 0, 0), height < 0 ? 0x030201u : 0x0C0B0Au) << "height " << height;
        EXPECT_EQ(Pixel(*image, 0, 1), height < 0 ? 0x0C0B0Au : 0x030201u) << "height " << height;
    }
}

TEST(FormatBMP, BitFieldsOf565AreHeldAsX1R5G5B5WithGreenNarrowed)
{
    ByteWriter w = BitmapHeader(1, 1, 16, 3, 54 + 12);
    w.U32(0xF800); // red mask
    w.U32(0x07E0); // green mask
    w.U32(0x001F); // blue mask
    w.U16(static_cast<uint16_t>((10 << 11) | (43 << 5) | 5));
    w.U16(0);
    CFormatBMP bmp;
    auto held1 = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
    ImageData* image = First(held1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, X1R5G5B5);
    EXPECT_EQ(Pixel(*image, 0, 0), static_cast<uint32_t>((10 << 10) | (21 << 5) | 5));
}

TEST(FormatBMP, OtherBitFieldsAreWidenedToX8R8G8B8)
{
    ByteWriter w = BitmapHeader(1, 1, 16, 3, 54 + 12);
    w.U32(0x0F00); // 4-bit red, green, blue (an A4R4G4B4 file)
    w.U32(0x00F0);
    w.U32(0x000F);
    w.U16(0xF8C4);
    w.U16(0);
    CFormatBMP bmp;
    auto held2 = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
    ImageData* image = First(held2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, X8R8G8B8);
    EXPECT_EQ(Pixel(*image, 0, 0) & 0xFFFFFF, 0x88CC44u);
}

TEST(FormatBMP, LaterHeadersAndThePixelOffsetAreHonoured)
{
    // A 108-byte header, two palette entries, and a gap of 6 bytes before the pixels.
    ByteWriter w;
    w.U16(0x4D42);
    w.U32(0);
    w.U32(0);
    w.U32(14 + 108 + 8 + 6); // pixel offset
    w.U32(108);
    w.U32(2);
    w.U32(1);
    w.U16(1);
    w.U16(8);
    w.U32(0);
    w.Zeros(12);
    w.U32(2);                // colours used
    w.Zeros(4 + 68);         // important colours, the rest of the V4 header
    w.Bytes("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
    w.Bytes("GAPGAP", 6);
    w.Bytes("\x01\x00\x00\x00", 4);
    CFormatBMP bmp;
    auto held3 = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
    ImageData* image = First(held3);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0), 1u);
    EXPECT_EQ(Pixel(*image, 1, 0), 0u);
    EXPECT_EQ(image->palette.ColorAt(0), 0x302010u);
    EXPECT_EQ(image->palette.ColorAt(1), 0x605040u);
}

TEST(FormatBMP, Os2CoreHeaderWithThreeBytePalette)
{
    ByteWriter w;
    w.U16(0x4D42);
    w.U32(0);
    w.U32(0);
    w.U32(14 + 12 + 6);
    w.U32(12);      // core header
    w.U16(3);       // width
    w.U16(1);       // height
    w.U16(1);       // planes
    w.U16(1);       // bits
    w.Bytes("\x00\x00\x00\xFF\xFF\xFF", 6);
    w.Bytes("\xA0\x00\x00\x00", 4); // 1 0 1
    CFormatBMP bmp;
    auto held4 = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
    ImageData* image = First(held4);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, Palette1);
    EXPECT_EQ(image->data[0] & 0xE0, 0xA0);
    EXPECT_EQ(image->palette.ColorAt(1), 0xFFFFFFu);
}

TEST(FormatBMP, RunLengthEscapesAndClipping)
{
    // RLE8, 4 x 2: bottom row "run 2 of 5, delta +1, run 1 of 6", then end of line,
    // then an absolute run 7 8 9 (padded), a run far past the row end, end of bitmap.
    ByteWriter w = BitmapHeader(4, 2, 8, 1, 54 + 1024);
    w.Zeros(1024);
    w.Bytes("\x02\x05\x00\x02\x01\x00\x01\x06\x00\x00", 10);
    w.Bytes("\x00\x03\x07\x08\x09\x00\xFF\x04\x00\x01", 10);
    CFormatBMP bmp;
    auto held5 = bmp.LoadFromMemory(w.bytes.data(), w.bytes.size());
    ImageData* image = First(held5);
    ASSERT_TRUE(image);
    const uint8_t top[4] = {7, 8, 9, 4};
    const uint8_t bottom[4] = {5, 5, 0, 6};
    EXPECT_EQ(0, std::memcmp(image->Row(0), top, 4));
    EXPECT_EQ(0, std::memcmp(image->Row(1), bottom, 4));

    // RLE4, 6 x 1: a run alternating 1 and 2, an absolute run of 3, 4, 5.
    ByteWriter w4 = BitmapHeader(6, 1, 4, 2, 54 + 64);
    w4.Zeros(64);
    w4.Bytes("\x03\x12\x00\x03\x34\x50\x00\x01", 8);
    auto held6 = bmp.LoadFromMemory(w4.bytes.data(), w4.bytes.size());
    ImageData* image4 = First(held6);
    ASSERT_TRUE(image4);
    EXPECT_EQ(image4->format, Palette4);
    const uint8_t packed[3] = {0x12, 0x13, 0x45};
    EXPECT_EQ(0, std::memcmp(image4->Row(0), packed, 3));
}

TEST(FormatBMP, WritesTheExactLayout)
{
    auto image = std::make_unique<ImageData>();
    image->CreateData(2, 2, Palette8);
    image->palette.SetColor(1, 0x11, 0x22, 0x33);
    image->Row(0)[0] = 1; // top row
    image->Row(1)[1] = 1;
    CFormatBMP bmp;
    Bytes out;
    ASSERT_TRUE(bmp.Encode(image.get(), out));
    ByteWriter expected = BitmapHeader(2, 2, 8, 0, 54 + 1024);
    expected.PatchU32(2, 54 + 1024 + 8);
    expected.Zeros(4);                       // entry 0
    expected.Bytes("\x33\x22\x11\x00", 4);   // entry 1: blue, green, red, 0
    expected.Zeros(254 * 4);
    expected.Bytes("\x00\x01\x00\x00", 4);   // bottom row first, padded to 4
    expected.Bytes("\x01\x00\x00\x00", 4);
    EXPECT_EQ(out, expected.bytes);

    // X1R5G5B5 is written with a bit count of 16 and no palette.
    auto x555 = Patterned(X1R5G5B5, 3, 1);
    ASSERT_TRUE(bmp.Encode(x555.get(), out));
    EXPECT_EQ(out[28], 16);
    EXPECT_EQ(out[10], 54);
    EXPECT_EQ(out.size(), 54u + 8u);
}

TEST(FormatBMP, EveryWritableFormatReadsBack)
{
    StdImageTest::TempDir dir;
    CFormatBMP bmp;
    for (ImageFormat format : {Palette8, X1R5G5B5, R8G8B8, X8R8G8B8, Palette4, Palette1})
    {
        SCOPED_TRACE(format);
        auto image = Patterned(format, 13, 5);
        ASSERT_TRUE(bmp.CanSave(image.get()));
        const std::string path = dir.File("rt" + std::to_string(format) + ".bmp");
        ASSERT_TRUE(bmp.Save(path, image.get(), 0));
        auto set = bmp.LoadSet(path);
        ASSERT_TRUE(First(set));
        ExpectSamePixels(*image, *First(set));
    }
    auto unsupported = Patterned(A8R8G8B8, 2, 2);
    EXPECT_FALSE(bmp.CanSave(unsupported.get()));
}

TEST(FormatBMP, UnsupportedAndOversizedFilesAreRefusedWithAMessage)
{
    LogCapture log;
    CFormatBMP bmp;
    ByteWriter two = BitmapHeader(4, 4, 2, 0, 54);
    two.Zeros(64);
    EXPECT_FALSE(bmp.LoadFromMemory(two.bytes.data(), two.bytes.size()));
    EXPECT_TRUE(log.Contains("CFormatBMP::Load  biBitCount 2 not supported yet.\n"));

    ByteWriter wide = BitmapHeader(20000, 1, 24, 0, 54);
    wide.Zeros(60000);
    EXPECT_FALSE(bmp.LoadFromMemory(wide.bytes.data(), wide.bytes.size()));
    EXPECT_TRUE(log.Contains("refused"));
}
