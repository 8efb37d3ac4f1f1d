// The TGA reader and writer: run-length packets, origins, colour maps, the footer and
// written files read back.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatTGA.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

// Type 11 is run-length grey. A packet byte with the high bit set repeats the next value (count +
// 1) times, so 0x83 gives four 7s; 0x01 gives two raw pixels. The stream fills the bottom row with
// 7 7 7, and the fourth 7 spills into the top row before 1 2.
TEST(FormatTGA, RunLengthPacketsMayCrossRowsAndTheOriginBitsTurnTheImage)
{
    CFormatTGA tga;
    // 3 x 2, 8-bit grey: a run of four 7s, then two raw pixels 1 2; rows bottom to top.
    const Bytes body = {0x83, 7, 0x01, 1, 2};
    const Bytes bottomUp = TgaFile(11, 8, 0x00, 3, 2, body);
    auto held11 = tga.LoadFromMemory(bottomUp.data(), bottomUp.size());
    ImageData* image = First(held11);
    ASSERT_TRUE(image);
    const uint8_t top[3] = {7, 1, 2}, bottom[3] = {7, 7, 7};
    EXPECT_EQ(0, std::memcmp(image->Row(0), top, 3));
    EXPECT_EQ(0, std::memcmp(image->Row(1), bottom, 3));
    // 8-bit grey reads as a palette image with a grey ramp, so index 7 is 0x070707.
    EXPECT_EQ(image->palette.ColorAt(7), 0x070707u);

    // Descriptor bit 5 puts the origin at the top and bit 4 runs rows right to left. The first
    // stored row 7 7 7 is now row 0, and 7 1 2 becomes 2 1 7.
    const Bytes topDownMirrored = TgaFile(11, 8, 0x30, 3, 2, body);
    auto held12 = tga.LoadFromMemory(topDownMirrored.data(), topDownMirrored.size());
    image = First(held12);
    ASSERT_TRUE(image);
    const uint8_t row1[3] = {2, 1, 7};
    EXPECT_EQ(0, std::memcmp(image->Row(0), bottom, 3));
    EXPECT_EQ(0, std::memcmp(image->Row(1), row1, 3));
}

TEST(FormatTGA, ColourMapEntriesOfSixteenBitsAndSkippedMaps)
{
    CFormatTGA tga;
    // Two map entries of 16 bits (x1r5g5b5): pure red, pure blue; pixels 1 0.
    const Bytes mapped = TgaFile(1, 8, 0x20, 2, 1, {0x00, 0x7C, 0x1F, 0x00, 1, 0}, 1, 2, 16);
    auto held13 = tga.LoadFromMemory(mapped.data(), mapped.size());
    ImageData* image = First(held13);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->palette.ColorAt(0), 0xFF0000u);
    EXPECT_EQ(image->palette.ColorAt(1), 0x0000FFu);
    EXPECT_EQ(Pixel(*image, 0, 0), 1u);

    // A true-colour image with a map: the map is skipped, not read as pixels.
    const Bytes unused = TgaFile(2, 24, 0x20, 1, 1, {9, 9, 9, 1, 2, 3}, 1, 1, 24);
    auto held14 = tga.LoadFromMemory(unused.data(), unused.size());
    image = First(held14);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0), 0x030201u);

    // 16-bit grey with alpha.
    const Bytes greyAlpha = TgaFile(3, 16, 0x20, 1, 1, {0x40, 0x80});
    auto held15 = tga.LoadFromMemory(greyAlpha.data(), greyAlpha.size());
    image = First(held15);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, A8R8G8B8);
    EXPECT_EQ(Pixel(*image, 0, 0), 0x80404040u);
}

TEST(FormatTGA, FooterIdentifiesFilesWithoutTheExtension)
{
    StdImageTest::TempDir dir;
    CFormatTGA tga;
    Bytes file = TgaFile(2, 24, 0, 1, 1, {1, 2, 3});
    const std::string bare = dir.File("picture");
    StdImageTest::WriteFile(bare, file);
    // With no matching extension and no footer, the file is not recognised.
    EXPECT_FALSE(tga.IsFileOfType(bare));
    tTgaFooter footer{};
    // The 18 bytes cover the signature and its terminating NUL.
    std::memcpy(footer.signature, "TRUEVISION-XFILE.", 18);
    file.insert(file.end(), reinterpret_cast<uint8_t*>(&footer), reinterpret_cast<uint8_t*>(&footer) + sizeof footer);
    StdImageTest::WriteFile(bare, file);
    EXPECT_TRUE(tga.IsFileOfType(bare));
    // An extension of .TGA alone is enough, even for a file that does not exist.
    EXPECT_TRUE(tga.IsFileOfType(dir.path + "/x.TGA"));
    EXPECT_TRUE(First(tga.LoadSet(bare)));
}

TEST(FormatTGA, WrittenFilesReadBackAndTheFlagWidens24Bits)
{
    StdImageTest::TempDir dir;
    CFormatTGA tga;
    for (ImageFormat format : {Palette8, X1R5G5B5, R8G8B8, A8R8G8B8})
    {
        SCOPED_TRACE(format);
        auto image = Patterned(format, 9, 4);
        const std::string path = dir.File("rt" + std::to_string(format) + ".tga");
        ASSERT_TRUE(tga.Save(path, image.get(), 0));
        auto set = tga.LoadSet(path);
        ASSERT_TRUE(First(set));
        ExpectSamePixels(*image, *First(set));
    }
    auto rgb = Patterned(R8G8B8, 3, 2);
    Bytes out;
    // The flag widens 24-bit pixels to 32 bits with alpha 0xFF.
    ASSERT_TRUE(tga.Encode(rgb.get(), true, out));
    EXPECT_EQ(out[2], 2);   // true colour
    EXPECT_EQ(out[16], 32); // depth
    auto held16 = tga.LoadFromMemory(out.data(), out.size());
    ImageData* wide = First(held16);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->format, A8R8G8B8);
    EXPECT_EQ(Pixel(*wide, 2, 1), 0xFF000000u | Pixel(*rgb, 2, 1));

    auto pal = Patterned(Palette8, 2, 2);
    ASSERT_TRUE(tga.Encode(pal.get(), false, out));
    // Header bytes: 1 is the colour-map type, 2 the image type, 5 to 6 the map length and 7 the
    // entry size. The size is the 18-byte header, plus 256 three-byte entries, plus 2 x 2 one-byte
    // pixels, with no footer.
    EXPECT_EQ(out[1], 1);   // colour map present
    EXPECT_EQ(out[2], 1);   // colour-mapped
    EXPECT_EQ(out[5] | (out[6] << 8), 256);
    EXPECT_EQ(out[7], 24);
    EXPECT_EQ(out.size(), 18u + 768u + 4u);
}
