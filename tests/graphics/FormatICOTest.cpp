// The icon reader and writer: a 16-colour icon with its mask, refusals, recognition and
// a written icon read back.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatICO.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

namespace
{
// A 16-colour 2 x 2 icon; the AND mask marks the top-right pixel transparent.
Bytes SixteenColourIcon(uint8_t directoryColours = 16, uint16_t bits = 4)
{
    // Icon directory header (reserved 0, type 1, count 1), then one 16-byte entry: width, height,
    // colour count, reserved, planes, bit count, resource size and offset. The resource size is 40
    // header bytes plus 16 four-byte palette entries, plus 8 bytes of pixel rows and 8 bytes of
    // mask rows, each row padded to 4 bytes. The offset 22 is the 6-byte header plus the 16-byte
    // entry.
    ByteWriter w;
    w.U16(0);
    w.U16(1);  // icon
    w.U16(1);  // one image
    w.U8(2);
    w.U8(2);
    w.U8(directoryColours);
    w.U8(0);
    w.U16(1);
    w.U16(bits);
    w.U32(40 + 64 + 8 + 8);
    w.U32(22); // image offset
    w.U32(40);
    w.U32(2);
    w.U32(4);  // twice the icon height
    w.U16(1);
    w.U16(bits);
    // The 16 bytes written so far (size, width, height, planes, bits) are followed by 24 zero
    // bytes, completing the 40-byte bitmap header.
    w.Zeros(24);
    for (int i = 0; i < 16; ++i)
    {
        w.U8(static_cast<uint8_t>(i));       // blue
        w.U8(static_cast<uint8_t>(i * 2));   // green
        w.U8(static_cast<uint8_t>(i * 3));   // red
        w.U8(0);
    }
    // At 4 bits the high nibble is the left pixel, so 0x12 gives 1, 2 and 0x3F gives 3, 15. Rows
    // are stored bottom first.
    w.Bytes("\x12\x00\x00\x00", 4);          // bottom row: 1 2
    w.Bytes("\x3F\x00\x00\x00", 4);          // top row: 3 15
    w.Bytes("\x00\x00\x00\x00", 4);          // mask, bottom row: opaque
    // The mask holds one bit per pixel, most significant first, so 0x40 marks x = 1.
    w.Bytes("\x40\x00\x00\x00", 4);          // mask, top row: right pixel transparent
    return w.bytes;
}
} // namespace

TEST(FormatICO, SixteenColourIconWithItsMask)
{
    CFormatIcon ico;
    const Bytes file = SixteenColourIcon();
    auto set = ico.LoadFromMemory(file.data(), file.size());
    ASSERT_TRUE(First(set));
    const tImageLayer& layer = set->frames[0].layers[0];
    EXPECT_EQ(layer.image->format, Palette8);
    EXPECT_EQ(Pixel(*layer.image, 0, 0), 3u);
    EXPECT_EQ(Pixel(*layer.image, 1, 0), 15u);
    EXPECT_EQ(Pixel(*layer.image, 0, 1), 1u);
    // Palette entries are stored blue, green, red. Entry 2 gives blue 2, green 4 and red 6, which
    // is 0x060402.
    EXPECT_EQ(layer.image->palette.ColorAt(2), 0x060402u);
    EXPECT_EQ(layer.image->palette.ColorAt(255), 0xFFFFFFu);
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(layer.mask->format, Palette8);
    // A clear mask bit reads as 255 (opaque) and a set bit as 0.
    EXPECT_EQ(Pixel(*layer.mask, 0, 0), 255u);
    EXPECT_EQ(Pixel(*layer.mask, 1, 0), 0u);
    EXPECT_EQ(Pixel(*layer.mask, 1, 1), 255u);
}

TEST(FormatICO, UnsupportedIconsFailWithTheirMessages)
{
    LogCapture log;
    CFormatIcon ico;
    // A directory that claims 2 colours while the bitmap has 4 bits is refused.
    const Bytes twoColours = SixteenColourIcon(2, 4);
    EXPECT_FALSE(ico.LoadFromMemory(twoColours.data(), twoColours.size()));
    EXPECT_TRUE(log.Contains("Icon 2 unsupported\n"));
    const Bytes oneBit = SixteenColourIcon(0, 1);
    EXPECT_FALSE(ico.LoadFromMemory(oneBit.data(), oneBit.size()));
    EXPECT_TRUE(log.Contains("Header sagt 1 bpp\n"));
}

TEST(FormatICO, RecognisedByNameAndDirectoryType)
{
    StdImageTest::TempDir dir;
    CFormatIcon ico;
    const Bytes file = SixteenColourIcon();
    const std::string named = dir.File("a.ICO");
    const std::string other = dir.File("a.bin");
    StdImageTest::WriteFile(named, file);
    StdImageTest::WriteFile(other, file);
    EXPECT_TRUE(ico.IsFileOfType(named));
    EXPECT_FALSE(ico.IsFileOfType(other));
    Bytes cursor = file;
    // Byte 2 is the low byte of the directory type; 2 marks a cursor.
    cursor[2] = 2;
    const std::string cur = dir.File("b.ico");
    StdImageTest::WriteFile(cur, cursor);
    EXPECT_FALSE(ico.IsFileOfType(cur));
}

TEST(FormatICO, WrittenIconReadsBackWithTheKeyAsMask)
{
    StdImageTest::TempDir dir;
    CFormatIcon ico;
    auto image = Patterned(Palette8, 33, 7);
    image->transparent = true;
    // The key is taken from an actual pixel, so at least one mask cell must come out 0.
    image->colorKey = image->Row(2)[4];
    const std::string path = dir.File("w.ico");
    ASSERT_TRUE(ico.Save(path, image.get(), 0));
    auto set = ico.LoadSet(path);
    ASSERT_TRUE(First(set));
    ExpectSamePixels(*image, *First(set));
    const ImageData& mask = *set->frames[0].layers[0].mask;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(Pixel(mask, x, y), image->Row(y)[x] == image->colorKey ? 0u : 255u);
    auto big = Patterned(Palette8, 300, 2);
    // A width of 300 does not fit the one-byte width field of the directory, and the save fails.
    EXPECT_FALSE(ico.Save(dir.File("big.ico"), big.get(), 0));
}
