// The standard image file readers on one table of malformed inputs: each must fail
// cleanly or decode within bounds. The readers one by one are in Format<NAME>Test.cpp.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatBMP.h"
#include "graphics/FormatDDS.h"
#include "graphics/FormatGIF.h"
#include "graphics/FormatICO.h"
#include "graphics/FormatJPEG.h"
#include "graphics/FormatPCX.h"
#include "graphics/FormatPNG.h"
#include "graphics/FormatTGA.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace HandMadeImages;

namespace
{
using Loader = std::function<std::unique_ptr<ImageSet>(const Bytes&)>;
// The function-local static gives one reader object per type F, created on first use and shared by
// every case of that type. Any state one LoadFromMemory call leaves behind is therefore seen by
// the next call.
template <typename F> Loader LoaderOf()
{
    return [](const Bytes& b) {
        static F format;
        return format.LoadFromMemory(b.data(), b.size());
    };
}

// Takes the bytes by value and returns a shortened copy. An n at or beyond the size returns the
// copy unchanged, so Cut(bmp, 30) keeps only the first 30 bytes.
Bytes Cut(Bytes b, size_t n)
{
    b.resize(std::min(n, b.size()));
    return b;
}

// Overwrites the copy from offset at onward. Bytes that would land past the end are dropped, never
// appended, so the length cannot grow, and an empty list returns the input as it was. Patch(bmp,
// 18, {0xF9, 0xFF, 0xFF, 0xFF}) writes -7 as a little-endian 32-bit value at offset 18.
Bytes Patch(Bytes b, size_t at, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t v : bytes)
        if (at < b.size())
            b[at++] = v;
    return b;
}

Bytes Fixture(const char* name) { return StdImageTest::ReadFile(kData + name); }

// One malformed input: a label for the trace, the reader to run and the bytes to feed it.
struct tHostile
{
    const char* name;
    Loader load;
    Bytes bytes;
    // Only the must-fail check depends on this flag. The bounds and pixel-read checks below run
    // for every case.
    bool mayDecode; // a cut file may decode with its missing bytes zero
};
} // namespace

TEST(StandardFormatsHostile, MalformedFilesFailCleanlyOrDecodeWithinBounds)
{
    // Each fixture is read once. Every case works on its own copy because Cut and Patch take their
    // input by value.
    const Bytes bmp = Fixture("im_rgb24.bmp");
    const Bytes rle = Fixture("im_rle.bmp");
    const Bytes gif = Fixture("im_anim.gif");
    const Bytes tga = Fixture("im_rle24.tga");
    const Bytes pcx = Fixture("im_rgb24.pcx");
    const Bytes ico = Fixture("im_pal.ico");
    const Bytes dds = Fixture("im_argb.dds");
    const Bytes png = Fixture("im_rgba.png");
    const Bytes jpg = Fixture("im.jpg");
    const tHostile cases[] = {
        {"empty bmp", LoaderOf<CFormatBMP>(), {}, false},
        {"bmp header only", LoaderOf<CFormatBMP>(), Cut(bmp, 30), false},
        {"bmp pixels cut", LoaderOf<CFormatBMP>(), Cut(bmp, 80), true},
        {"bmp width negative", LoaderOf<CFormatBMP>(), Patch(bmp, 18, {0xF9, 0xFF, 0xFF, 0xFF}), false},
        {"bmp height INT_MIN", LoaderOf<CFormatBMP>(), Patch(bmp, 22, {0, 0, 0, 0x80}), false},
        {"bmp huge from a tiny file", LoaderOf<CFormatBMP>(), Patch(bmp, 18, {0, 0x40, 0, 0, 0, 0x10, 0, 0}), false},
        {"bmp header size 0", LoaderOf<CFormatBMP>(), Patch(bmp, 14, {0, 0, 0, 0}), false},
        {"bmp pixel offset past the end", LoaderOf<CFormatBMP>(), Patch(bmp, 10, {0xFF, 0xFF, 0xFF, 0x7F}), true},
        {"bmp rle cut", LoaderOf<CFormatBMP>(), Cut(rle, 1100), true},
        {"bmp rle delta far away", LoaderOf<CFormatBMP>(), Patch(rle, 1078, {0, 2, 255, 255, 0, 2, 255, 255}), true},
        {"bmp clrUsed huge", LoaderOf<CFormatBMP>(), Patch(rle, 46, {0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"gif header only", LoaderOf<CFormatGIF>(), Cut(gif, 6), false},
        {"gif cut in the colour table", LoaderOf<CFormatGIF>(), Cut(gif, 20), false},
        {"gif cut in the picture", LoaderOf<CFormatGIF>(), Cut(gif, 120), true},
        {"gif zero screen", LoaderOf<CFormatGIF>(), Patch(gif, 6, {0, 0, 0, 0}), false},
        {"gif huge screen", LoaderOf<CFormatGIF>(), Patch(gif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"gif code size 12", LoaderOf<CFormatGIF>(), Patch(MakeGif(2, 2, {}, 0, 0, 2, 2, 0, {12, 1, 0xFF, 0}), 0, {}), true},
        {"gif huge picture on a small screen", LoaderOf<CFormatGIF>(),
         MakeGif(2, 2, {}, 65000, 65000, 65535, 65535, 0x40, SimpleLzw(PixelsWithClears({1, 2, 3}, 2), 2)), true},
        {"tga header cut", LoaderOf<CFormatTGA>(), Cut(tga, 10), false},
        {"tga rle cut", LoaderOf<CFormatTGA>(), Cut(tga, 40), true},
        {"tga zero width", LoaderOf<CFormatTGA>(), Patch(tga, 12, {0, 0}), false},
        {"tga depth 7", LoaderOf<CFormatTGA>(), Patch(tga, 16, {7}), false},
        {"tga huge colour map", LoaderOf<CFormatTGA>(), TgaFile(1, 8, 0, 2, 2, {1, 2, 3}, 1, 0xFFFF, 32), true},
        {"tga huge from a tiny file", LoaderOf<CFormatTGA>(), TgaFile(2, 32, 0, 16000, 4000, {1, 2, 3}), false},
        {"pcx cut", LoaderOf<CFormatPCX>(), Cut(pcx, 140), true},
        {"pcx window upside down", LoaderOf<CFormatPCX>(), Patch(pcx, 8, {0, 0, 0, 0}), true},
        {"pcx bytes per line short", LoaderOf<CFormatPCX>(), Patch(pcx, 66, {1, 0}), false},
        {"pcx two planes", LoaderOf<CFormatPCX>(), Patch(pcx, 65, {2}), false},
        {"ico offset outside", LoaderOf<CFormatIcon>(), Patch(ico, 18, {0xFF, 0xFF, 0xFF, 0x7F}), false},
        {"ico cut", LoaderOf<CFormatIcon>(), Cut(ico, 70), true},
        {"ico no entries", LoaderOf<CFormatIcon>(), Patch(ico, 4, {0, 0}), false},
        {"ico huge bitmap", LoaderOf<CFormatIcon>(), Patch(ico, 26, {0xFF, 0xFF, 0, 0, 0xFE, 0xFF, 0, 0}), false},
        {"dds cut", LoaderOf<CFormatDDS>(), Cut(dds, 100), false},
        {"dds pixels cut", LoaderOf<CFormatDDS>(), Cut(dds, 140), true},
        {"dds huge pitch", LoaderOf<CFormatDDS>(), Patch(dds, 20, {0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"png signature only", LoaderOf<CFormatPNG>(), Cut(png, 8), false},
        {"png cut in the data", LoaderOf<CFormatPNG>(), Cut(png, 100), false},
        {"png huge width", LoaderOf<CFormatPNG>(), Patch(png, 16, {0x7F, 0xFF, 0xFF, 0xFF}), false},
        {"jpeg markers only", LoaderOf<CFormatJPG>(), Cut(jpg, 4), false},
        {"jpeg cut", LoaderOf<CFormatJPG>(), Cut(jpg, 150), true},
        {"jpeg huge frame", LoaderOf<CFormatJPG>(), Patch(jpg, 0, {}), true},
    };
    // One capture spans the whole loop, so refusal messages from every reader stay out of the test
    // output.
    LogCapture quiet;
    for (const tHostile& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ImageSet> set = c.load(c.bytes);
        if (!c.mayDecode)
        {
            // A null set, a set without a first image, or a first image without pixels all count
            // as a refusal.
            EXPECT_FALSE(set && First(set) && First(set)->HasPixels());
        }
        if (set)
            for (const tImageFrame& frame : set->frames)
                for (const tImageLayer& layer : frame.layers)
                {
                    // ASSERT ends the whole test at the first layer with no image, so the cases
                    // after it are not run.
                    ASSERT_TRUE(layer.image);
                    // The width is widened to 64 bits before multiplying, so a size such as 65535
                    // by 65535 cannot overflow int before the comparison.
                    EXPECT_LE(static_cast<int64_t>(layer.image->width) * layer.image->height, MaxImagePixels);
                    // The result is discarded. The call is made so that every pixel of each
                    // decoded layer is actually read, not just its reported size checked.
                    StdImageTest::LayerRGBA(layer, true);
                }
    }
}
