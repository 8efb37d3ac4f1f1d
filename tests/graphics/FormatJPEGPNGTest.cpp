// The readers built on libjpeg and libpng: names recognised, alpha and grey depths,
// and errors inside the libraries failing the load cleanly.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatJPEG.h"
#include "graphics/FormatPNG.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace HandMadeImages;

TEST(FormatJPEG, RecognisesNamesAndFailsCleanlyOnBadData)
{
    CFormatJPG jpg;
    EXPECT_TRUE(jpg.IsFileOfType("a.jpg"));
    EXPECT_TRUE(jpg.IsFileOfType("dir/A.JPEG"));
    EXPECT_FALSE(jpg.IsFileOfType("jpg"));
    EXPECT_FALSE(jpg.IsFileOfType("a.png"));

    LogCapture log;
    const Bytes garbage = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x13, 0x37, 0xFF, 0xD9};
    EXPECT_FALSE(jpg.LoadFromMemory(garbage.data(), garbage.size()));
    EXPECT_TRUE(log.Contains("CFormatJPG::Load"));

    // A file cut short decodes what is there (the rest grey) or fails; it never crashes.
    Bytes cut = StdImageTest::ReadFile(kData + "im.jpg");
    ASSERT_GT(cut.size(), 200u);
    cut.resize(200);
    jpg.LoadFromMemory(cut.data(), cut.size());

    auto rgb = Patterned(R8G8B8, 2, 2);
    EXPECT_TRUE(jpg.CanSave(rgb.get()));
    EXPECT_FALSE(jpg.Save("/tmp/never-written.jpg", rgb.get(), 0));
}

// ---- PNG -------------------------------------------------------------------

TEST(FormatPNG, AlphaComesAsA8R8G8B8AndAsTheMask)
{
    CFormatPNG png;
    auto set = png.LoadSet(kData + "im_rgba.png");
    ASSERT_TRUE(First(set));
    const tImageLayer& layer = set->frames[0].layers[0];
    EXPECT_EQ(layer.image->format, A8R8G8B8);
    ASSERT_TRUE(layer.mask);
    for (int y = 0; y < layer.image->height; ++y)
        for (int x = 0; x < layer.image->width; ++x)
            ASSERT_EQ(Pixel(*layer.mask, x, y), Pixel(*layer.image, x, y) >> 24);
    EXPECT_FALSE(png.CanSave(layer.image.get()));
}

TEST(FormatPNG, LowDepthGreyBecomesAPaletteFormatWithARamp)
{
    CFormatPNG png;
    auto set = png.LoadSet(kData + "basn0g02.png"); // PngSuite: 2-bit grey
    ASSERT_TRUE(First(set));
    EXPECT_EQ(First(set)->format, Palette2);
    ASSERT_EQ(First(set)->palette.Count(), 4u);
    EXPECT_EQ(First(set)->palette.ColorAt(1), 0x555555u);
    EXPECT_EQ(First(set)->palette.ColorAt(3), 0xFFFFFFu);
}

TEST(FormatPNG, ErrorsInsideLibpngFailTheLoad)
{
    LogCapture log;
    CFormatPNG png;
    Bytes file = StdImageTest::ReadFile(kData + "im_grey.png");
    ASSERT_GT(file.size(), 60u);
    for (size_t i = 45; i < file.size() - 12; ++i)
        file[i] ^= 0x5A; // the compressed data and its checksum no longer agree
    EXPECT_FALSE(png.LoadFromMemory(file.data(), file.size()));
    EXPECT_TRUE(log.Contains("CFormatPNG::Load"));
}
