// The DDS reader and writer: what it reads, what it names and refuses, and files read
// alike from disk and from memory.
#include "HandMadeImages.h"
#include "StdImageTestUtil.h"
#include "common/LogCapture.h"
#include "graphics/FormatDDS.h"
#include "graphics/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace HandMadeImages;

namespace
{
Bytes DdsFile(uint32_t headerSize, uint32_t pfFlags, uint32_t fourCC, uint32_t bits, uint32_t redMask,
              uint32_t alphaMask, int width, int height, const Bytes& pixels)
{
    tDdsHeader h{};
    h.size = headerSize;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.pitchOrLinearSize = static_cast<uint32_t>(width) * 4;
    h.pixelFormat.size = 32;
    h.pixelFormat.flags = pfFlags;
    h.pixelFormat.fourCC = fourCC;
    h.pixelFormat.rgbBitCount = bits;
    h.pixelFormat.redMask = redMask;
    h.pixelFormat.alphaMask = alphaMask;
    ByteWriter w;
    w.Bytes("DDS ", 4);
    w.Bytes(&h, sizeof h);
    w.Bytes(pixels.data(), pixels.size());
    return w.bytes;
}
} // namespace

TEST(FormatDDS, ReadsA8R8G8B8AndNamesWhatItCannotRead)
{
    CFormatDDS dds;
    const Bytes argb = DdsFile(124, 0x41, 0, 32, 0xFF0000, 0xFF000000, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    auto held7 = dds.LoadFromMemory(argb.data(), argb.size());
    ImageData* image = First(held7);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, A8R8G8B8);
    EXPECT_EQ(Pixel(*image, 1, 0), 0x08070605u);

    LogCapture log;
    const Bytes dxt = DdsFile(124, 0x4, 0x31545844 /* "DXT1" */, 0, 0, 0, 4, 4, Bytes(8));
    EXPECT_FALSE(dds.LoadFromMemory(dxt.data(), dxt.size()));
    EXPECT_TRUE(log.Contains("Im Moment nicht unterst\xFCtztes DDS-Format FourCC (4) = (DXT1).\n"));

    const Bytes rgb24 = DdsFile(124, 0x40, 0, 24, 0xFF0000, 0, 1, 1, Bytes(3));
    EXPECT_FALSE(dds.LoadFromMemory(rgb24.data(), rgb24.size()));
    EXPECT_TRUE(log.Contains("rgb\n"));
    EXPECT_TRUE(log.Contains("Im Moment nicht unterst\xFCtztes DDS-Format.\n"));

    const Bytes badSize = DdsFile(100, 0x41, 0, 32, 0xFF0000, 0xFF000000, 1, 1, Bytes(4));
    EXPECT_FALSE(dds.LoadFromMemory(badSize.data(), badSize.size()));
}

TEST(FormatDDS, WritesOnlyWhatItReadsBack)
{
    StdImageTest::TempDir dir;
    CFormatDDS dds;
    auto image = Patterned(A8R8G8B8, 5, 3);
    const std::string path = dir.File("a.dds");
    ASSERT_TRUE(dds.Save(path, image.get(), 0));
    auto set = dds.LoadSet(path);
    ASSERT_TRUE(First(set));
    ExpectSamePixels(*image, *First(set));
    // Anything else is refused: no success without a file.
    for (ImageFormat other : {A1R5G5B5, R5G6B5, A8, A4R4G4B4, Palette8})
    {
        auto o = Patterned(other, 2, 2);
        EXPECT_FALSE(dds.CanSave(o.get()));
        const std::string p = dir.File("o" + std::to_string(other) + ".dds");
        EXPECT_FALSE(dds.Save(p, o.get(), 0));
        EXPECT_FALSE(std::filesystem::exists(p));
    }
}

TEST(FormatDDS, FileReadsAsTheSameBytesFromMemory)
{
    // Rows read from the file straight into the image: padded rows, a file cut in the
    // pixels and a head cut short must come out as from memory.
    StdImageTest::TempDir dir;
    CFormatDDS dds;
    Bytes pixels(3 * 5 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    Bytes padded = DdsFile(124, 0x41, 0, 32, 0xFF0000, 0xFF000000, 3, 4, pixels);
    padded[4 + 16] = 5 * 4; // pitch: 5 pixels a row, 3 of them drawn
    const Bytes plain = DdsFile(124, 0x41, 0, 32, 0xFF0000, 0xFF000000, 5, 3, pixels);
    const Bytes cut(plain.begin(), plain.end() - 4);
    const Bytes cutHead(plain.begin(), plain.begin() + 60);
    // Pitches of 2 GiB and of nearly 4 GiB: every row after the first lies past the
    // end of the file (a 32-bit file position would wrap back into it).
    Bytes pitch2G = padded, pitch4G = padded;
    const uint32_t far2G = 0x80000000u, far4G = 0xFFFFFFF0u;
    std::memcpy(pitch2G.data() + 4 + 16, &far2G, 4);
    std::memcpy(pitch4G.data() + 4 + 16, &far4G, 4);
    int index = 0;
    const Bytes* files[] = {&padded, &plain, &cut, &cutHead, &pitch2G, &pitch4G};
    for (const Bytes* file : files)
    {
        const std::string path = dir.File("f" + std::to_string(index++) + ".dds");
        StdImageTest::WriteFile(path, *file);
        LogCapture log;
        auto fromMemory = dds.LoadFromMemory(file->data(), file->size());
        auto fromFile = dds.LoadSet(path);
        ASSERT_EQ(First(fromMemory) != nullptr, First(fromFile) != nullptr) << path;
        if (First(fromMemory))
            ExpectSamePixels(*First(fromMemory), *First(fromFile));
        else
            EXPECT_TRUE(log.Contains("not a DDS file")) << path;
    }
    auto cutSet = dds.LoadSet(dir.path + "/f2.dds");
    ASSERT_TRUE(First(cutSet));
    EXPECT_EQ(Pixel(*First(cutSet), 4, 2), 0u); // the cut tail reads as zero
    EXPECT_NE(Pixel(*First(cutSet), 3, 2), 0u);
    EXPECT_FALSE(dds.LoadSet(dir.path + "/missing.dds"));
}
