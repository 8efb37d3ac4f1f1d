// The standard image file readers and writers on small hand-made files: the
// variants each reader takes, the exact bytes the writers produce, round trips,
// the logged messages, and one table of malformed inputs that must fail cleanly.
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

#include <cstring>
#include <filesystem>
#include <functional>

using namespace Brellik::Graphic;
using Bytes = std::vector<uint8_t>;
using FormatDetail::ByteWriter;

namespace
{
const std::string kData = std::string(VANTOR_TEST_DATA) + "/images/";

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

uint32_t Pixel(const ImageData& image, int x, int y) { return image.GetPixel(x, y); }

ImageData* First(const std::unique_ptr<ImageSet>& set) { return set ? set->FirstImage() : nullptr; }

// An image of the format with patterned pixels and, for palette formats, a palette.
std::unique_ptr<ImageData> Patterned(ImageFormat format, int width, int height)
{
    auto image = std::make_unique<ImageData>();
    image->CreateData(width, height, format);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = image->Row(y);
        for (int i = 0; i < image->lineSize; ++i)
            row[i] = static_cast<uint8_t>(i * 37 + y * 11 + 5);
        if (format == X1R5G5B5)
            for (int i = 1; i < image->lineSize; i += 2)
                row[i] &= 0x7F; // the spare bit is not kept by every writer
    }
    for (uint32_t i = 0; i < image->palette.Count(); ++i)
        image->palette.SetColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7));
    return image;
}

void ExpectSamePixels(const ImageData& a, const ImageData& b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.format, b.format);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ(0, std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.lineSize))) << "row " << y;
    for (uint32_t i = 0; i < a.palette.Count(); ++i)
        ASSERT_EQ(a.palette.ColorAt(i), b.palette.ColorAt(i)) << "palette entry " << i;
}

// GIF LZW for tests: a clear code before every pixel keeps the code width at
// minCodeSize + 1, so the stream can be written without a table.
Bytes SimpleLzw(const std::vector<int>& codes, int minCodeSize)
{
    const int width = minCodeSize + 1;
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes)
    {
        bits |= static_cast<uint32_t>(code) << count;
        count += width;
        while (count >= 8)
        {
            packed.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count)
        packed.push_back(static_cast<uint8_t>(bits));
    Bytes out;
    out.reserve(packed.size() + 3);
    out.push_back(static_cast<uint8_t>(minCodeSize));
    out.push_back(static_cast<uint8_t>(packed.size()));
    for (uint8_t b : packed)
        out.push_back(b);
    out.push_back(0); // block terminator
    return out;
}

std::vector<int> PixelsWithClears(const std::vector<int>& pixels, int minCodeSize)
{
    std::vector<int> codes;
    for (int p : pixels)
    {
        codes.push_back(1 << minCodeSize);
        codes.push_back(p);
    }
    codes.push_back((1 << minCodeSize) + 1);
    return codes;
}

// A GIF with a 4-entry global table (index i = i*60 grey), optional graphic control
// and one picture.
Bytes MakeGif(int screenW, int screenH, const Bytes& control, int left, int top, int w, int h, uint8_t flags,
              const Bytes& lzw)
{
    ByteWriter g;
    g.Bytes("GIF89a", 6);
    g.U16(static_cast<uint16_t>(screenW));
    g.U16(static_cast<uint16_t>(screenH));
    g.U8(0x81); // global table of 4 entries
    g.U8(0);
    g.U8(0);
    for (int i = 0; i < 4; ++i)
    {
        g.U8(static_cast<uint8_t>(i * 60));
        g.U8(static_cast<uint8_t>(i * 60));
        g.U8(static_cast<uint8_t>(i * 60));
    }
    g.Bytes(control.data(), control.size());
    g.U8(',');
    g.U16(static_cast<uint16_t>(left));
    g.U16(static_cast<uint16_t>(top));
    g.U16(static_cast<uint16_t>(w));
    g.U16(static_cast<uint16_t>(h));
    g.U8(flags);
    g.Bytes(lzw.data(), lzw.size());
    g.U8(';');
    return g.bytes;
}

Bytes GraphicControl(uint8_t flags, uint16_t delay, uint8_t index)
{
    return {'!', 0xF9, 4, flags, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8), index, 0};
}
} // namespace

// ---- BMP -------------------------------------------------------------------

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

// ---- DDS -------------------------------------------------------------------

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
    int index = 0;
    const Bytes* files[] = {&padded, &plain, &cut, &cutHead};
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

// ---- GIF -------------------------------------------------------------------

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
    EXPECT_EQ(frame.timeMs, 70);
    EXPECT_EQ(frame.left, 1);
    EXPECT_EQ(frame.top, 1);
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
    EXPECT_EQ(First(set)->Row(0)[0], 2);
    EXPECT_EQ(First(set)->Row(0)[1], 255);
    EXPECT_EQ(set->frames[0].timeMs, 30);

    // Without any control extension the frame starts as 0 and has no display time.
    const Bytes plain = MakeGif(2, 1, {}, 0, 0, 1, 1, 0, SimpleLzw(PixelsWithClears({2}, 2), 2));
    auto set2 = format.LoadFromMemory(plain.data(), plain.size());
    ASSERT_TRUE(First(set2));
    EXPECT_EQ(First(set2)->Row(0)[1], 0);
    EXPECT_EQ(set2->frames[0].timeMs, 0);
}

TEST(FormatGIF, InterlacedRowsArePutInPlace)
{
    // Height 5 is stored in the order 0, 4, 2, 1, 3.
    const Bytes gif = MakeGif(1, 5, {}, 0, 0, 1, 5, 0x40, SimpleLzw(PixelsWithClears({10, 11, 12, 13, 14}, 4), 4));
    CFormatGIF format;
    auto held8 = format.LoadFromMemory(gif.data(), gif.size());
    ImageData* image = First(held8);
    ASSERT_TRUE(image);
    const uint8_t expected[5] = {10, 13, 12, 14, 11};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(image->Row(y)[0], expected[y]) << "row " << y;
}

TEST(FormatGIF, CorruptDataKeepsTheFrameAsFarAsItGot)
{
    // A code beyond the table after the first pixel.
    LogCapture log;
    const Bytes gif = MakeGif(3, 1, {}, 0, 0, 3, 1, 0, SimpleLzw({4, 1, 7, 5}, 2));
    CFormatGIF format;
    auto held9 = format.LoadFromMemory(gif.data(), gif.size());
    ImageData* image = First(held9);
    ASSERT_TRUE(image);
    EXPECT_TRUE(log.Contains("GIF File Corrupt\n"));
    EXPECT_EQ(image->Row(0)[0], 1);
    EXPECT_EQ(image->Row(0)[1], 0);
}

TEST(FormatGIF, PicturesReachingPastTheScreenAreClipped)
{
    std::vector<int> pixels(16, 3);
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
        frame->Row(5)[5] = 9;
        frame->transparent = f == 1;
        frame->colorKey = 3;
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
    EXPECT_EQ(First(read)->colorKey, 0u);
    EXPECT_EQ(read->frames[1].layers[0].image->colorKey, 3u);

    ImageSet truecolour;
    truecolour.AddFrame(Patterned(R8G8B8, 2, 2));
    EXPECT_FALSE(gif.CanSaveSet(&truecolour));
}

// ---- ICO -------------------------------------------------------------------

namespace
{
// A 16-colour 2 x 2 icon; the AND mask marks the top-right pixel transparent.
Bytes SixteenColourIcon(uint8_t directoryColours = 16, uint16_t bits = 4)
{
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
    w.Zeros(24);
    for (int i = 0; i < 16; ++i)
    {
        w.U8(static_cast<uint8_t>(i));       // blue
        w.U8(static_cast<uint8_t>(i * 2));   // green
        w.U8(static_cast<uint8_t>(i * 3));   // red
        w.U8(0);
    }
    w.Bytes("\x12\x00\x00\x00", 4);          // bottom row: 1 2
    w.Bytes("\x3F\x00\x00\x00", 4);          // top row: 3 15
    w.Bytes("\x00\x00\x00\x00", 4);          // mask, bottom row: opaque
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
    EXPECT_EQ(layer.image->palette.ColorAt(2), 0x060402u);
    EXPECT_EQ(layer.image->palette.ColorAt(255), 0xFFFFFFu);
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(layer.mask->format, Palette8);
    EXPECT_EQ(Pixel(*layer.mask, 0, 0), 255u);
    EXPECT_EQ(Pixel(*layer.mask, 1, 0), 0u);
    EXPECT_EQ(Pixel(*layer.mask, 1, 1), 255u);
}

TEST(FormatICO, UnsupportedIconsFailWithTheirMessages)
{
    LogCapture log;
    CFormatIcon ico;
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
    EXPECT_FALSE(ico.Save(dir.File("big.ico"), big.get(), 0));
}

// ---- JPEG ------------------------------------------------------------------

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

// ---- PCX -------------------------------------------------------------------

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
    EXPECT_EQ(h.xMax, 4);
    EXPECT_EQ(h.yMax, 2);
    EXPECT_EQ(h.hDpi, 72);
    EXPECT_EQ(h.planes, 3);
    EXPECT_EQ(h.bytesPerLine, 5);
    EXPECT_EQ(h.paletteInfo, 1);

    out[3] = 4; // 4 bits per plane
    EXPECT_FALSE(pcx.LoadFromMemory(out.data(), out.size()));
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

// ---- TGA -------------------------------------------------------------------

namespace
{
Bytes TgaFile(uint8_t type, uint8_t depth, uint8_t descriptor, int width, int height, const Bytes& body,
              uint8_t mapType = 0, uint16_t mapLength = 0, uint8_t mapBits = 0)
{
    tTgaHeader h{};
    h.colorMapType = mapType;
    h.imageType = type;
    h.colorMapLength = mapLength;
    h.colorMapEntrySize = mapBits;
    h.width = static_cast<uint16_t>(width);
    h.height = static_cast<uint16_t>(height);
    h.pixelDepth = depth;
    h.descriptor = descriptor;
    ByteWriter w;
    w.Bytes(&h, sizeof h);
    w.Bytes(body.data(), body.size());
    return w.bytes;
}
} // namespace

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
    EXPECT_EQ(image->palette.ColorAt(7), 0x070707u);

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
    EXPECT_FALSE(tga.IsFileOfType(bare));
    tTgaFooter footer{};
    std::memcpy(footer.signature, "TRUEVISION-XFILE.", 18);
    file.insert(file.end(), reinterpret_cast<uint8_t*>(&footer), reinterpret_cast<uint8_t*>(&footer) + sizeof footer);
    StdImageTest::WriteFile(bare, file);
    EXPECT_TRUE(tga.IsFileOfType(bare));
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
    EXPECT_EQ(out[1], 1);   // colour map present
    EXPECT_EQ(out[2], 1);   // colour-mapped
    EXPECT_EQ(out[5] | (out[6] << 8), 256);
    EXPECT_EQ(out[7], 24);
    EXPECT_EQ(out.size(), 18u + 768u + 4u);
}

// ---- Malformed input -------------------------------------------------------

namespace
{
using Loader = std::function<std::unique_ptr<ImageSet>(const Bytes&)>;
template <typename F> Loader LoaderOf()
{
    return [](const Bytes& b) {
        static F format;
        return format.LoadFromMemory(b.data(), b.size());
    };
}

Bytes Cut(Bytes b, size_t n)
{
    b.resize(std::min(n, b.size()));
    return b;
}

Bytes Patch(Bytes b, size_t at, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t v : bytes)
        if (at < b.size())
            b[at++] = v;
    return b;
}

Bytes Fixture(const char* name) { return StdImageTest::ReadFile(kData + name); }

struct tHostile
{
    const char* name;
    Loader load;
    Bytes bytes;
    bool mayDecode; // a cut file may decode with its missing bytes zero
};
} // namespace

TEST(StandardFormatsHostile, MalformedFilesFailCleanlyOrDecodeWithinBounds)
{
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
    LogCapture quiet;
    for (const tHostile& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ImageSet> set = c.load(c.bytes);
        if (!c.mayDecode)
        {
            EXPECT_FALSE(set && First(set) && First(set)->HasPixels());
        }
        if (set)
            for (const tImageFrame& frame : set->frames)
                for (const tImageLayer& layer : frame.layers)
                {
                    ASSERT_TRUE(layer.image);
                    EXPECT_LE(static_cast<int64_t>(layer.image->width) * layer.image->height, MaxImagePixels);
                    StdImageTest::LayerRGBA(layer, true);
                }
    }
}
