// The GIF reader and writer on hand-made files: transparency, interlacing, damaged data,
// clipping, and written images and animations read back.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatGIF.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

namespace
{
// Builds a GIF graphic control extension: introducer '!', label 0xF9, block size 4, the flags byte
// (bit 0 turns the transparent index on), the delay in hundredths of a second, the transparent
// index and a zero block terminator.
Bytes GraphicControl(uint8_t flags, uint16_t delay, uint8_t index)
{
    // The delay goes out low byte first, so a delay of 7 becomes the bytes 7, 0.
    return {'!', 0xF9, 4, flags, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8), index, 0};
}
} // namespace

// The frame covers the whole 4 x 3 screen, and every cell the picture does not draw holds the
// transparent index 5. The picture's rows land at x = 1..2 of screen rows 1 and 2. The delay of 7
// hundredths reads back as 70 ms.
TEST(FormatGIF, TransparentIndexFillsTheFrameAndBecomesTheColourKey)
{
    // 4 x 3 screen; a 2 x 2 picture at (1, 1) holding 1 5 / 2 3; transparent index 5, delay 7.
    const Bytes gif = MakeGif(4, 3, GraphicControl(0x01, 7, 5), 1, 1, 2, 2, 0,
                              SimpleLzw(PixelsWithClears({1, 5, 2, 3}, 3), 3));
    CFormatGIF format;
    auto set = format.LoadFromMemory(gif.data(), gif.size());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->FrameCount(), 1u);
    const tImageFrame& frame = set->frames[0];
    const ImageData& image = *frame.layers[0].image;
    EXPECT_EQ(image.format, Palette8);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_TRUE(image.transparent);
    EXPECT_EQ(image.colorKey, 5u);
    // The display time is the control extension's delay times ten.
    EXPECT_EQ(frame.timeMs, 70);
    EXPECT_EQ(frame.left, 1);
    EXPECT_EQ(frame.top, 1);
    // Row 1 gets the picture's first row (1, 5) and row 2 its second (2, 3), both shifted one
    // column right; all else is the fill 5.
    const uint8_t expected[3][4] = {{5, 5, 5, 5}, {5, 1, 5, 5}, {5, 2, 3, 5}};
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(image.Row(y), expected[y], 4)) << "row " << y;
    EXPECT_EQ(image.palette.ColorAt(3), 0xB4B4B4u);
}

TEST(FormatGIF, ControlWithoutTransparencyMarksNothingTransparent)
{
    // Index 255 is an ordinary colour here: the frame starts as 255 but has no key.
    const Bytes gif = MakeGif(2, 1, GraphicControl(0x00, 3, 0), 0, 0, 1, 1, 0,
                              SimpleLzw(PixelsWithClears({2}, 2), 2));
    CFormatGIF format;
    auto set = format.LoadFromMemory(gif.data(), gif.size());
    ASSERT_TRUE(First(set));
    EXPECT_FALSE(First(set)->transparent);
    // The single picture pixel lands at (0, 0); pixel 1 is screen fill only.
    EXPECT_EQ(First(set)->Row(0)[0], 2);
    EXPECT_EQ(First(set)->Row(0)[1], 255);
    // A delay of 3 hundredths gives 30 ms.
    EXPECT_EQ(set->frames[0].timeMs, 30);

    // Without any control extension the frame starts as 0 and has no display time.
    const Bytes plain = MakeGif(2, 1, {}, 0, 0, 1, 1, 0, SimpleLzw(PixelsWithClears({2}, 2), 2));
    auto set2 = format.LoadFromMemory(plain.data(), plain.size());
    ASSERT_TRUE(First(set2));
    EXPECT_EQ(First(set2)->Row(0)[1], 0);
    EXPECT_EQ(set2->frames[0].timeMs, 0);
}

// Image descriptor flag 0x40 marks the picture as interlaced.
TEST(FormatGIF, InterlacedRowsArePutInPlace)
{
    // Height 5 is stored in the order 0, 4, 2, 1, 3.
    const Bytes gif = MakeGif(1, 5, {}, 0, 0, 1, 5, 0x40, SimpleLzw(PixelsWithClears({10, 11, 12, 13, 14}, 4), 4));
    CFormatGIF format;
    auto held8 = format.LoadFromMemory(gif.data(), gif.size());
    ImageData* image = First(held8);
    ASSERT_TRUE(image);
    // The rows arrive as 10, 11, 12, 13, 14 and go to rows 0, 4, 2, 1, 3. So row 1 holds 13, row 3
    // holds 14 and row 4 holds 11.
    const uint8_t expected[5] = {10, 13, 12, 14, 11};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(image->Row(y)[0], expected[y]) << "row " << y;
}

TEST(FormatGIF, CorruptDataKeepsTheFrameAsFarAsItGot)
{
    // A code beyond the table after the first pixel.
    LogCapture log;
    // With a minimum code size of 2, code 4 is the clear code and 5 the end code. After the clear
    // and pixel 1, code 7 has no table entry yet.
    const Bytes gif = MakeGif(3, 1, {}, 0, 0, 3, 1, 0, SimpleLzw({4, 1, 7, 5}, 2));
    CFormatGIF format;
    auto held9 = format.LoadFromMemory(gif.data(), gif.size());
    ImageData* image = First(held9);
    ASSERT_TRUE(image);
    EXPECT_TRUE(log.Contains("GIF File Corrupt\n"));
    // The pixel decoded before the bad code survives. The rest keep the fill, which is 0 without a
    // control extension.
    EXPECT_EQ(image->Row(0)[0], 1);
    EXPECT_EQ(image->Row(0)[1], 0);
}

TEST(FormatGIF, PicturesReachingPastTheScreenAreClipped)
{
    std::vector<int> pixels(16, 3);
    // A 4 x 4 picture at (3, 2) on a 4 x 3 screen overlaps only the cell (3, 2). Every other
    // screen cell keeps the fill 0.
    const Bytes gif = MakeGif(4, 3, {}, 3, 2, 4, 4, 0, SimpleLzw(PixelsWithClears(pixels, 2), 2));
    CFormatGIF format;
    auto held10 = format.LoadFromMemory(gif.data(), gif.size());
    ImageData* image = First(held10);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 3, 2), 3u);
    EXPECT_EQ(Pixel(*image, 2, 2), 0u);
    EXPECT_EQ(Pixel(*image, 3, 1), 0u);
}

TEST(FormatGIF, WrittenImagesAndAnimationsReadBack)
{
    StdImageTest::TempDir dir;
    CFormatGIF gif;
    // Noise defeats the string table, so the writer must clear it several times.
    auto noise = std::make_unique<ImageData>();
    noise->CreateData(300, 200, Palette8);
    // A linear congruential step per pixel. Bits 16 to 23 of the seed become the palette index, so
    // all 256 indices occur.
    uint32_t seed = 12345;
    for (int y = 0; y < noise->height; ++y)
        for (int x = 0; x < noise->width; ++x)
        {
            seed = seed * 1103515245 + 12345;
            noise->Row(y)[x] = static_cast<uint8_t>(seed >> 16);
        }
    for (uint32_t i = 0; i < 256; ++i)
        noise->palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x55), static_cast<uint8_t>(255 - i));
    const std::string single = dir.File("noise.gif");
    ASSERT_TRUE(gif.Save(single, noise.get(), 0));
    auto back = gif.LoadSet(single);
    ASSERT_TRUE(First(back));
    ExpectSamePixels(*noise, *First(back));
    EXPECT_FALSE(First(back)->transparent);

    // Runs (long strings) and a transparent key across two frames.
    ImageSet anim;
    for (int f = 0; f < 2; ++f)
    {
        auto frame = std::make_unique<ImageData>();
        frame->CreateData(40, 30, Palette8);
        for (int y = 0; y < 30; ++y)
            std::memset(frame->Row(y), (y / 7 + f) & 3, 40);
        // A lone index 9 breaks the runs inside one band.
        frame->Row(5)[5] = 9;
        frame->transparent = f == 1;
        frame->colorKey = 3;
        // Both times are whole multiples of 10 ms, so they survive the hundredths-of-a-second
        // delay field unchanged.
        anim.AddFrame(std::move(frame), nullptr, f == 0 ? 120 : 50);
    }
    ASSERT_TRUE(gif.CanSaveSet(&anim));
    const std::string animated = dir.File("anim.gif");
    ASSERT_TRUE(gif.SaveSet(animated, &anim));
    auto read = gif.LoadSet(animated);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->FrameCount(), 2u);
    for (int f = 0; f < 2; ++f)
    {
        const ImageData& original = *anim.frames[f].layers[0].image;
        const ImageData& got = *read->frames[f].layers[0].image;
        EXPECT_EQ(read->frames[f].timeMs, anim.frames[f].timeMs);
        EXPECT_EQ(got.transparent, original.transparent);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                // Transparent pixels are not written on reading: they keep the fill,
                // which is the key itself.
                ASSERT_EQ(got.Row(y)[x], original.Row(y)[x]) << f << " " << x << "," << y;
            }
    }
    // The first frame is not transparent and reads back with key 0. The second keeps its key 3.
    EXPECT_EQ(First(read)->colorKey, 0u);
    EXPECT_EQ(read->frames[1].layers[0].image->colorKey, 3u);

    ImageSet truecolour;
    truecolour.AddFrame(Patterned(R8G8B8, 2, 2));
    // A true-colour set has no palette to write, so it is refused.
    EXPECT_FALSE(gif.CanSaveSet(&truecolour));
}
