// Small files written by ImageMagick 6.9.11 decode to the pixels ImageMagick reports.
// The fixtures and their pixel listings (tests/data/images/im_*) were made once with:
//   convert -size 7x5 -seed 3 plasma:fractal -depth 8 src.png
//   convert src.png -type truecolor BMP3:im_rgb24.bmp
//   convert src.png -colors 16 -type palette BMP3:im_pal.bmp
//   convert src.png -colors 16 -type palette -compress RLE BMP3:im_rle.bmp
//   convert src.png -type truecolor im_rgb24.tga
//   convert src.png -type truecolor -compress RLE im_rle24.tga
//   convert src.png -colors 16 -type palette im_pal.tga
//   convert src.png -type truecolor im_rgb24.pcx
//   convert src.png -colors 16 -type palette im_pal.pcx
//   convert src.png -colors 16 im_pal.gif
//   convert -delay 20 src.png \( src.png -flop \) -colors 16 -loop 0 im_anim.gif
//   convert src.png -alpha set -channel A -fx 'i/w' +channel -depth 8 im_rgba.png
//   convert src.png -colorspace gray -depth 8 im_grey.png
//   convert src.png -quality 90 im.jpg
//   convert im_rgba.png -define dds:compression=none -define dds:mipmaps=0 im_argb.dds
//   convert src.png -colors 16 -type palette im_pal.ico
// and each listing with  convert FILE[frame] -depth 8 txt:FILE.txt  (GIF frames: .f0.txt, .f1.txt);
// for the TGA files with -auto-orient added, since ImageMagick keeps the file's bottom-up
// origin as an orientation tag instead of turning the rows.
#include "StdImageTestUtil.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Brellik::Graphic;

namespace
{
const std::string kDir = std::string(VANTOR_TEST_DATA) + "/images/";

// Reads an ImageMagick pixel enumeration: "x,y: (r,g,b[,a]) ...".
bool ReadListing(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "# ImageMagick pixel enumeration: %d,%d", &width, &height) != 2)
        return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    while (std::getline(in, line))
    {
        int x, y, v[4] = {0, 0, 0, 255};
        const int n = std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d,%d)", &x, &y, &v[0], &v[1], &v[2], &v[3]);
        if (n < 5 || x < 0 || y < 0 || x >= width || y >= height)
            return false;
        for (int c = 0; c < 4; ++c)
            rgba[(static_cast<size_t>(y) * width + x) * 4 + c] = static_cast<uint8_t>(v[c]);
    }
    return true;
}

struct tFixture
{
    const char* file;
    const char* format;      // registry name expected to read it
    ImageFormat pixelFormat; // what our reader makes of it
};

const tFixture kFixtures[] = {
    {"im_rgb24.bmp", "BMP Image", R8G8B8},  {"im_pal.bmp", "BMP Image", Palette4},
    {"im_rle.bmp", "BMP Image", Palette8},  {"im_rgb24.tga", "TGA Image", R8G8B8},
    {"im_rle24.tga", "TGA Image", R8G8B8},  {"im_pal.tga", "TGA Image", Palette8},
    {"im_rgb24.pcx", "PCX Image", R8G8B8},  {"im_pal.pcx", "PCX Image", Palette8},
    {"im_pal.gif", "GIF Image", Palette8},  {"im_anim.gif", "GIF Image", Palette8},
    {"im_rgba.png", "PNG Image", A8R8G8B8}, {"im_grey.png", "PNG Image", Palette8},
    {"im.jpg", "JPEG Image", R8G8B8},       {"im_argb.dds", "DDS Image", A8R8G8B8},
    {"im_pal.ico", "Icon Image", Palette8},
};
} // namespace

TEST(StandardFormatsFixtures, ImageMagickFilesDecodeToThePixelsItReports)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    for (const tFixture& fx : kFixtures)
    {
        SCOPED_TRACE(fx.file);
        const std::string path = kDir + fx.file;
        IAbstractFormat* format = nullptr;
        std::unique_ptr<ImageSet> set = manager.LoadSet(path, &format);
        ASSERT_TRUE(set);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetName(), fx.format);
        const bool animated = std::string(fx.file) == "im_anim.gif";
        ASSERT_EQ(set->FrameCount(), animated ? 2u : 1u);
        for (size_t f = 0; f < set->FrameCount(); ++f)
        {
            const tImageLayer& layer = set->frames[f].layers.front();
            EXPECT_EQ(layer.image->format, fx.pixelFormat);
            int w = 0, h = 0;
            std::vector<uint8_t> expected;
            const std::string listing = path + (animated ? ".f" + std::to_string(f) : std::string()) + ".txt";
            ASSERT_TRUE(ReadListing(listing, w, h, expected)) << listing;
            ASSERT_EQ(layer.image->width, w);
            ASSERT_EQ(layer.image->height, h);
            const std::vector<uint8_t> ours = StdImageTest::LayerRGBA(layer);
            EXPECT_EQ(ours, expected);
            if (animated)
            {
                EXPECT_EQ(set->frames[f].timeMs, 200);
            }
        }
    }
}

// Every reader opens its file through the same path handling: a backslash separates
// folders as a slash does.
TEST(StandardFormatsFixtures, EveryReaderTakesBackslashSeparatedPaths)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    std::string backslashed = kDir;
    backslashed.back() = '\\';
    for (const tFixture& fx : kFixtures)
    {
        SCOPED_TRACE(fx.file);
        IAbstractFormat* format = nullptr;
        std::unique_ptr<ImageSet> set = manager.LoadSet(backslashed + fx.file, &format);
        ASSERT_TRUE(set);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->GetName(), fx.format);
        EXPECT_EQ(set->frames.front().layers.front().image->format, fx.pixelFormat);
    }
}
