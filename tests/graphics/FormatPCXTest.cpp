// The PCX writer and reader: images read back and the header as written.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatPCX.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

// Writes each image and reads it back. Width 131 is odd, which gives an odd count of bytes per
// line.
TEST(FormatPCX, WrittenImagesReadBack)
{
    StdImageTest::TempDir dir;
    CFormatPCX pcx;
    for (ImageFormat format : {R8G8B8, Palette8})
    {
        SCOPED_TRACE(format);
        auto image = Patterned(format, 131, 9);
        // Long runs and bytes above 191 need escaping.
        std::memset(image->Row(3), 0xC7, static_cast<size_t>(image->lineSize));
        const std::string path = dir.File("rt" + std::to_string(format) + ".pcx");
        ASSERT_TRUE(pcx.Save(path, image.get(), 0));
        auto set = pcx.LoadSet(path);
        ASSERT_TRUE(First(set));
        ExpectSamePixels(*image, *First(set));
    }
}

TEST(FormatPCX, HeaderAsWrittenAndOnlyEightBitFilesRead)
{
    CFormatPCX pcx;
    auto image = Patterned(R8G8B8, 5, 3);
    Bytes out;
    ASSERT_TRUE(pcx.Encode(image.get(), out));
    ASSERT_GE(out.size(), 128u);
    tPcxHeader h;
    std::memcpy(&h, out.data(), sizeof h);
    EXPECT_EQ(h.manufacturer, 10);
    EXPECT_EQ(h.version, 5);
    EXPECT_EQ(h.encoding, 1);
    EXPECT_EQ(h.bitsPerPlane, 8);
    // The maxima are inclusive: width 5 gives xMax 4, height 3 gives yMax 2.
    EXPECT_EQ(h.xMax, 4);
    EXPECT_EQ(h.yMax, 2);
    EXPECT_EQ(h.hDpi, 72);
    // True colour is written as three 8-bit planes of 5 bytes per line each.
    EXPECT_EQ(h.planes, 3);
    EXPECT_EQ(h.bytesPerLine, 5);
    EXPECT_EQ(h.paletteInfo, 1);

    // Byte 3 follows manufacturer, version and encoding, so it is bitsPerPlane.
    out[3] = 4; // 4 bits per plane
    EXPECT_FALSE(pcx.LoadFromMemory(out.data(), out.size()));
}
