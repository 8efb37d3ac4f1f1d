/*
 * Tests for the BTN and IGF readers and writers: small files are built byte by byte, written into
 * the fixture's folder with WriteFile, loaded through CFormatBTN or CFormatIGF, and their pixels,
 * palettes and exact written bytes are checked. A BTN file is a little-endian 16-bit width and
 * height followed by one palette index per pixel, shown with a built-in palette. An IGF file
 * starts with a 14-byte header whose first byte is a version and second a depth in bits, and the
 * version decides what follows the pixels. Each hostile case must return nullptr and leave at
 * least one log line.
 */
#include "common/LogCapture.h"
#include "graphics/FormatBTN.h"
#include "graphics/FormatIGF.h"
#include "graphics/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Brellik::Graphic;

namespace
{
// Copies the float's bit pattern into a uint32 and writes it with PutU32, so expected animation
// bytes hold the same four-byte encoding the writer uses for frame times in seconds, e.g. 250 ms
// as 0.25f.
std::vector<uint8_t> FloatBytes(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    std::vector<uint8_t> out;
    PutU32(out, bits);
    return out;
}

// Fills every data byte with seed + i * 13, truncated to 8 bits, so neighbouring bytes differ and
// a shifted or dropped byte shows; seed 0x40 gives 0x40, 0x4D, 0x5A. The EXPECT_TRUE records a
// failure if CreateData refuses the format.
std::unique_ptr<ImageData> MakeImage(int width, int height, ImageFormat format, uint8_t seed)
{
    auto image = std::make_unique<ImageData>();
    EXPECT_TRUE(image->CreateData(width, height, format, 0));
    for (size_t i = 0; i < image->DataSize(); ++i)
        image->data[i] = uint8_t(seed + i * 13);
    return image;
}
} // namespace

using BTNTest = ImageFileTest;
using IGFTest = ImageFileTest;

// ---- BTN ----------------------------------------------------------------------

TEST_F(BTNTest, RecognisedByNameInAnyCase)
{
    // Only the extension counts, in any case: "btnfile.dat" has the letters in its stem and "bt"
    // is too short to carry the extension.
    CFormatBTN btn;
    EXPECT_TRUE(btn.IsFileOfType("x/pic.btn"));
    EXPECT_TRUE(btn.IsFileOfType("PIC.BTN"));
    EXPECT_TRUE(btn.IsFileOfType("pic.bTn"));
    EXPECT_FALSE(btn.IsFileOfType("btnfile.dat"));
    EXPECT_FALSE(btn.IsFileOfType("bt"));
    EXPECT_EQ(btn.GetName(), "BTN Image");
    EXPECT_EQ(btn.GetFileMask(), "*.btn");

    // The name decides: the same bytes under another name are not loaded.
    std::vector<uint8_t> bytes = {1, 0, 1, 0, 7};
    // The five bytes are width 1, height 1 and one pixel of index 7; the same content loads as
    // .BTN but not as .bmp, because the name is checked first.
    EXPECT_NE(btn.LoadSet(WriteFile("A.BTN", bytes)), nullptr);
    EXPECT_EQ(btn.LoadSet(WriteFile("a.bmp", bytes)), nullptr);
}

TEST_F(BTNTest, LoadsIndicesWithTheBuiltInPalette)
{
    std::vector<uint8_t> bytes;
    PutU16(bytes, 2);           // width
    PutU16(bytes, 1);           // height
    PutBytes(bytes, {15, 1});   // two palette indices
    CFormatBTN btn;
    std::unique_ptr<ImageSet> set = btn.LoadSet(WriteFile("two.btn", bytes));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->FrameCount(), 1u);
    ASSERT_EQ(set->frames[0].layers.size(), 1u);
    EXPECT_EQ(set->frames[0].layers[0].mask, nullptr);
    const ImageData* image = set->FirstImage();
    EXPECT_EQ(image->format, Palette8);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    // The loaded pitch equals the width, so BTN rows carry no padding.
    EXPECT_EQ(image->pitch, 2);
    // Components are stored times 4, so index 15 gives 63 * 4 = 252 in each of red, green and
    // blue; ColorAt packs them as 0xRRGGBB.
    EXPECT_EQ(image->palette.ColorAt(image->data[0]), 0xFCFCFCu); // (252, 252, 252)
    EXPECT_EQ(image->palette.ColorAt(image->data[1]), 0x0000A8u); // (0, 0, 168)

    // A few entries of the table, each component times 4.
    const std::pair<int, uint32_t> entries[] = {{0, 0x000000}, {9, 0x5454FC},   {100, 0x04C800},
                                                {115, 0x7CFCF8}, {248, 0xFC8C00}, {255, 0x000000}};
    for (auto [index, colour] : entries)
        EXPECT_EQ(image->palette.ColorAt(uint32_t(index)), colour) << index;
}

TEST_F(BTNTest, SaveWritesSizeAndRowsOnly)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(3, 2, Palette8, 0));
    const uint8_t indices[] = {1, 2, 3, 4, 5, 250};
    std::memcpy(image.data, indices, 6);
    // The file keeps no palette, so on reload entry 1 is the built-in 0x0000A8 and not 9, 9, 9.
    image.palette.SetColor(1, 9, 9, 9); // not stored

    CFormatBTN btn;
    const std::string path = PathOf("out.btn");
    ASSERT_TRUE(btn.Save(path, &image, 0));
    // Width 3 and height 2 as little-endian pairs, then the six indices row by row with nothing
    // after them.
    const std::vector<uint8_t> expected = {3, 0, 2, 0, 1, 2, 3, 4, 5, 250};
    EXPECT_EQ(ReadFile(path), expected);

    std::unique_ptr<ImageData> back = btn.LoadImage(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(0, std::memcmp(back->data, indices, 6));
    EXPECT_EQ(back->palette.ColorAt(1), 0x0000A8u); // the built-in palette, not ours
}

TEST_F(BTNTest, SaveDropsRowPaddingAndRefusesOtherFormats)
{
    ImageData padded;
    // Pitch 4 for width 2 leaves two padding bytes per row, set to 0xEE; Save writes only width
    // bytes per row, giving 4 + 2 * 2 = 8 bytes.
    ASSERT_TRUE(padded.CreateData(2, 2, Palette8, 4));
    padded.data[0] = 1, padded.data[1] = 2, padded.data[2] = 0xEE, padded.data[3] = 0xEE;
    padded.data[4] = 3, padded.data[5] = 4;
    CFormatBTN btn;
    const std::string path = PathOf("padded.btn");
    ASSERT_TRUE(btn.Save(path, &padded, 0));
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{2, 0, 2, 0, 1, 2, 3, 4}));

    std::unique_ptr<ImageData> rgb = MakeImage(2, 2, R8G8B8, 1);
    EXPECT_FALSE(btn.CanSave(rgb.get()));
    EXPECT_FALSE(btn.Save(PathOf("rgb.btn"), rgb.get(), 0));
    // A refused Save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(PathOf("rgb.btn")));
    EXPECT_FALSE(btn.CanSaveSet(nullptr));
}

TEST_F(BTNTest, TruncatedPixelsAreZero)
{
    std::vector<uint8_t> bytes;
    PutU16(bytes, 4);
    PutU16(bytes, 2);
    // Four by two needs 8 pixels but only 3 follow; the load still succeeds and the other 5 stay
    // zero.
    PutBytes(bytes, {9, 8, 7}); // 3 of 8 pixels
    CFormatBTN btn;
    std::unique_ptr<ImageData> image = btn.LoadImage(WriteFile("short.btn", bytes));
    ASSERT_NE(image, nullptr);
    const uint8_t expected[8] = {9, 8, 7, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(image->data, expected, 8));
}

TEST_F(BTNTest, HostileFilesFailCleanly)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last two cases differ in what they exceed: {0x01, 0x40} is width 16385, past the width
    // limit, while width 16384 with height 0x1001 = 4097 keeps the width allowed but gives too
    // many pixels in all.
    const Case cases[] = {
        {"empty file", {}},
        {"half a width", {5}},
        {"no height", {5, 0, 1}},
        {"65535 x 65535", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
        {"wider than the limit", {0x01, 0x40, 1, 0, 1}},   // 16385 x 1
        {"more pixels than the limit", {0x00, 0x40, 0x01, 0x10}}, // 16384 x 4097
    };
    CFormatBTN btn;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so each refusal must log its own line rather than rely on an
        // earlier one.
        LogCapture log;
        EXPECT_EQ(btn.LoadSet(WriteFile("bad.btn", c.bytes)), nullptr);
        EXPECT_FALSE(log.Lines().empty());
    }
    EXPECT_EQ(btn.LoadSet(PathOf("missing.btn")), nullptr);
}

// ---- IGF ----------------------------------------------------------------------

namespace
{
// The 14-byte IGF header.
std::vector<uint8_t> IgfHeader(uint8_t version, uint8_t depth, uint16_t width, uint16_t height)
{
    // Laid out as version, depth, four bytes, width at offset 6, height at offset 8, four bytes: 1
    // + 1 + 4 + 2 + 2 + 4 = 14.
    std::vector<uint8_t> out;
    out.push_back(version); // version
    out.push_back(depth);   // depth in bits
    PutU32(out, 1);         // written as 1, not read
    PutU16(out, width);     // width
    PutU16(out, height);    // height
    PutU32(out, 0);         // written as 0, not read
    return out;
}
} // namespace

TEST_F(IGFTest, RecognisedByTheFirstByte)
{
    // The type check reads the first byte, not the name: versions 1, 5, 6 and 7 pass even as
    // v.dat, others fail even as .igf, and an empty or missing file fails.
    CFormatIGF igf;
    for (int version : {1, 5, 6, 7})
        EXPECT_TRUE(igf.IsFileOfType(WriteFile("v.dat", {uint8_t(version), 8}))) << version;
    for (int version : {0, 2, 4, 8, 255})
        EXPECT_FALSE(igf.IsFileOfType(WriteFile("v.igf", {uint8_t(version), 8}))) << version;
    EXPECT_FALSE(igf.IsFileOfType(WriteFile("empty.igf", {})));
    EXPECT_FALSE(igf.IsFileOfType(PathOf("missing.igf")));
    EXPECT_EQ(igf.GetName(), "IGF Image");
    EXPECT_EQ(igf.GetFileMask(), "*.igf");
    // Loading wants the name as well.
    EXPECT_EQ(igf.LoadSet(WriteFile("pic.dat", IgfHeader(1, 8, 1, 1))), nullptr);
    EXPECT_NE(igf.LoadSet(WriteFile("pic.IGF", IgfHeader(1, 8, 1, 1))), nullptr);
}

TEST_F(IGFTest, Version6RestoresThePalette)
{
    // Version 6 layout: pixels, one byte that is skipped, then 256 red, green, blue entries.
    std::vector<uint8_t> bytes = IgfHeader(6, 8, 2, 1);
    PutBytes(bytes, {3, 255});                    // two pixels
    bytes.push_back(0);                           // one byte, skipped
    for (int i = 0; i < 256; ++i)                 // 256 entries red, green, blue
        PutBytes(bytes, {uint8_t(i), uint8_t(255 - i), 7});
    CFormatIGF igf;
    std::unique_ptr<ImageData> image = igf.LoadImage(WriteFile("pal.igf", bytes));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->format, Palette8);
    EXPECT_EQ(image->data[0], 3);
    EXPECT_EQ(image->data[1], 255);
    ASSERT_EQ(image->palette.Count(), 256u);
    // Entry 3 is (3, 255 - 3 = 252, 7), packed as 0x03FC07; entry 255 is (255, 0, 7).
    EXPECT_EQ(image->palette.ColorAt(3), 0x03FC07u);
    EXPECT_EQ(image->palette.ColorAt(255), 0xFF0007u);
}

TEST_F(IGFTest, Versions1And5GiveABlackPalette)
{
    std::vector<uint8_t> v1 = IgfHeader(1, 8, 2, 1);
    PutBytes(v1, {4, 5});
    std::vector<uint8_t> v5 = IgfHeader(5, 8, 2, 1);
    PutBytes(v5, {4, 5});
    // After its pixels version 5 has a 32-bit length and that many bytes, which are skipped;
    // neither version 1 nor 5 carries colours, so all 256 entries come out black.
    PutU32(v5, 3);            // extra block length
    PutBytes(v5, {9, 9, 9});  // extra block, skipped
    CFormatIGF igf;
    for (const auto& bytes : {v1, v5})
    {
        std::unique_ptr<ImageData> image = igf.LoadImage(WriteFile("black.igf", bytes));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->data[1], 5);
        ASSERT_EQ(image->palette.Count(), 256u);
        for (uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ(image->palette.ColorAt(i), 0u);
    }
}

TEST_F(IGFTest, DepthSelectsTheFormat)
{
    const std::pair<uint8_t, ImageFormat> cases[] = {
        {8, Palette8}, {15, X1R5G5B5}, {16, R5G6B5}, {24, R8G8B8}, {32, X8R8G8B8}};
    CFormatIGF igf;
    for (auto [depth, format] : cases)
    {
        SCOPED_TRACE(int(depth));
        std::vector<uint8_t> bytes = IgfHeader(7, depth, 3, 2);
        // The unpadded row size, e.g. 3 * 3 = 9 bytes for R8G8B8; values 1 to line * 2 fill both
        // rows, so the last byte equals line * 2 only if both rows are read whole with no padding.
        const int line = NaturalLineSize(format, 3);
        for (int i = 0; i < line * 2; ++i)
            bytes.push_back(uint8_t(i + 1));
        std::unique_ptr<ImageData> image = igf.LoadImage(WriteFile("d.igf", bytes));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format, format);
        EXPECT_EQ(image->pitch, line);
        EXPECT_EQ(image->data[line * 2 - 1], line * 2);
    }
}

TEST_F(IGFTest, UnknownVersionOrDepthGivesAnEmptyImage)
{
    CFormatIGF igf;
    // Version 2, version 9 and depth 12 are not errors: LoadSet returns a set with one frame whose
    // image has FormatNone and no data, unlike the hostile cases below, which return nullptr.
    for (const auto& bytes : {IgfHeader(2, 8, 4, 4), IgfHeader(9, 8, 4, 4), IgfHeader(1, 12, 4, 4)})
    {
        std::unique_ptr<ImageSet> set = igf.LoadSet(WriteFile("odd.igf", bytes));
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->FrameCount(), 1u);
        const ImageData* image = set->FirstImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format, FormatNone);
        EXPECT_EQ(image->data, nullptr);
    }
}

TEST_F(IGFTest, SaveArgbWritesDepth32AndLoadsAsXrgb)
{
    std::unique_ptr<ImageData> image = MakeImage(2, 1, A8R8G8B8, 0x40);
    CFormatIGF igf;
    const std::string path = PathOf("argb.igf");
    ASSERT_TRUE(igf.Save(path, image.get(), 0));

    // A8R8G8B8 is saved as version 1 with depth 32 and the raw 8 bytes, alpha bytes included;
    // reading back gives X8R8G8B8 with those bytes unchanged.
    std::vector<uint8_t> expected = IgfHeader(1, 32, 2, 1);
    expected.insert(expected.end(), image->data, image->data + 8);
    EXPECT_EQ(ReadFile(path), expected);

    std::unique_ptr<ImageData> back = igf.LoadImage(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format, X8R8G8B8);
    EXPECT_EQ(0, std::memcmp(back->data, image->data, 8));
}

TEST_F(IGFTest, SavePaletteImageWritesVersion6)
{
    std::unique_ptr<ImageData> image = MakeImage(3, 1, Palette8, 1);
    image->palette.SetColor(0, 10, 20, 30);
    image->palette.SetColor(255, 40, 50, 60);
    CFormatIGF igf;
    const std::string path = PathOf("pal.igf");
    ASSERT_TRUE(igf.Save(path, image.get(), 0));
    const std::vector<uint8_t> bytes = ReadFile(path);
    // 14 header bytes, 3 pixels, the one spacer byte that a version 6 reader skips, and 256 * 3
    // palette bytes.
    ASSERT_EQ(bytes.size(), 14u + 3 + 1 + 768);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[1], 8);
    // Offset 14 + 3 is the spacer; the palette starts at 18 in red, green, blue order, and the
    // last three bytes are entry 255.
    EXPECT_EQ(bytes[17], 0);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 21)), (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 3, bytes.end())), (std::vector<uint8_t>{40, 50, 60}));

    std::unique_ptr<ImageData> back = igf.LoadImage(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->palette.ColorAt(0), 0x0A141Eu);
    EXPECT_EQ(back->palette.ColorAt(255), 0x28323Cu);
}

TEST_F(IGFTest, RoundTripsEveryWritableFormat)
{
    const std::pair<ImageFormat, ImageFormat> cases[] = {{Palette8, Palette8}, {X1R5G5B5, X1R5G5B5},
                                                         {R5G6B5, R5G6B5},     {R8G8B8, R8G8B8},
                                                         {X8R8G8B8, X8R8G8B8}, {A8R8G8B8, X8R8G8B8}};
    CFormatIGF igf;
    for (auto [format, loaded] : cases)
    {
        SCOPED_TRACE(format);
        // Odd width and a padded pitch: the file keeps rows of the natural line size.
        auto image = std::make_unique<ImageData>();
        const int line = NaturalLineSize(format, 5);
        // A pitch 3 bytes past the natural line size checks that the writer drops the padding; a
        // palette image adds 1 spacer + 768 palette bytes = 769.
        ASSERT_TRUE(image->CreateData(5, 3, format, line + 3));
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < line; ++i)
                image->Row(y)[i] = uint8_t(y * 31 + i);
        const std::string path = PathOf("round.igf");
        ASSERT_TRUE(igf.CanSave(image.get()));
        ASSERT_TRUE(igf.Save(path, image.get(), 0));
        EXPECT_EQ(ReadFile(path).size(), 14u + size_t(line) * 3 + (format == Palette8 ? 769 : 0));
        std::unique_ptr<ImageData> back = igf.LoadImage(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->format, loaded);
        ASSERT_EQ(back->width, 5);
        ASSERT_EQ(back->height, 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(0, std::memcmp(back->Row(y), image->Row(y), size_t(line))) << y;
    }
}

TEST_F(IGFTest, CanSaveOnlyItsFormats)
{
    CFormatIGF igf;
    for (ImageFormat format : {Palette8, X1R5G5B5, R5G6B5, R8G8B8, X8R8G8B8, A8R8G8B8})
        EXPECT_TRUE(igf.CanSave(MakeImage(1, 1, format, 0).get())) << format;
    for (ImageFormat format : {A1R5G5B5, A4R4G4B4, A8, Palette4, Palette1, Palette2})
    {
        std::unique_ptr<ImageData> image = MakeImage(1, 1, format, 0);
        EXPECT_FALSE(igf.CanSave(image.get())) << format;
        EXPECT_FALSE(igf.Save(PathOf("no.igf"), image.get(), 0));
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("no.igf")));
    EXPECT_FALSE(igf.CanSave(nullptr));
    // A null set passes CanSaveSet while a null image fails CanSave; SaveSet with a null set still
    // returns false in the next test.
    EXPECT_TRUE(igf.CanSaveSet(nullptr));
}

TEST_F(IGFTest, SaveSetOfOneFrameIsASingleImage)
{
    ImageSet set;
    set.AddFrame(MakeImage(2, 2, R8G8B8, 3), nullptr, 100);
    CFormatIGF igf;
    const std::string viaSet = PathOf("set.igf");
    const std::string viaSave = PathOf("one.igf");
    ASSERT_TRUE(igf.SaveSet(viaSet, &set));
    ASSERT_TRUE(igf.Save(viaSave, set.FirstImage(), 0));
    // A set of one frame is saved byte for byte like Save of its first image.
    EXPECT_EQ(ReadFile(viaSet), ReadFile(viaSave));

    EXPECT_FALSE(igf.SaveSet("", &set));
    EXPECT_FALSE(igf.SaveSet(viaSet, nullptr));
    ImageSet emptyFrame;
    emptyFrame.frames.emplace_back();
    // A frame with no layers has no image to write, so SaveSet fails.
    EXPECT_FALSE(igf.SaveSet(PathOf("emptyframe.igf"), &emptyFrame));
}

TEST_F(IGFTest, SaveSetOfSeveralFramesWritesTheAnimationFile)
{
    ImageSet set;
    std::unique_ptr<ImageData> first = MakeImage(2, 1, X1R5G5B5, 5);
    std::unique_ptr<ImageData> second = MakeImage(1, 1, X1R5G5B5, 9);
    const std::vector<uint8_t> firstPixels(first->data, first->data + 4);
    const std::vector<uint8_t> secondPixels(second->data, second->data + 2);
    set.AddFrame(std::move(first), nullptr, 250);
    set.AddFrame(std::move(second), nullptr, 1000);

    CFormatIGF igf;
    const std::string path = PathOf("anim.igf");
    ASSERT_TRUE(igf.SaveSet(path, &set));

    // With several frames the file starts with version 8, the first picture's depth, the frame
    // count and mode 3; each frame then gives its time as a float in seconds, a zero word, its own
    // width and height, a colour key of 0 and its raw pixels.
    std::vector<uint8_t> expected;
    expected.push_back(8);   // animation version
    expected.push_back(15);  // depth of the first picture
    PutU32(expected, 2);     // frame count
    PutU32(expected, 3);     // animation mode
    for (uint8_t b : FloatBytes(0.25f)) // frame 1: seconds
        expected.push_back(b);
    PutU32(expected, 0);     // 0
    PutU16(expected, 2);     // width
    PutU16(expected, 1);     // height
    PutU32(expected, 0);     // colour key
    expected.insert(expected.end(), firstPixels.begin(), firstPixels.end());
    for (uint8_t b : FloatBytes(1.0f)) // frame 2
        expected.push_back(b);
    PutU32(expected, 0);
    PutU16(expected, 1);
    PutU16(expected, 1);
    PutU32(expected, 0);
    expected.insert(expected.end(), secondPixels.begin(), secondPixels.end());
    EXPECT_EQ(ReadFile(path), expected);

    // The reader does not take animations.
    EXPECT_FALSE(igf.IsFileOfType(path));
}

TEST_F(IGFTest, PicturesOfUnsupportedFormatsAreEmpty)
{
    LogCapture log;
    std::unique_ptr<ImageData> image = MakeImage(2, 2, A4R4G4B4, 1);
    // Building an Image from an A4R4G4B4 image yields an empty picture and a log line naming the
    // format by its number.
    Image picture(*image);
    EXPECT_TRUE(picture.Empty());
    EXPECT_TRUE(log.Contains("Cannot create image from ImageData Format 9\n"));

    Image nibbles(*MakeImage(3, 2, Palette4, 1));
    EXPECT_EQ(nibbles.depth, 4);
    // Four bits per pixel at width 3 round up to 2 bytes per line, so 2 rows take 4 bytes; at 15
    // bits each pixel takes 2 bytes, 6 per line.
    EXPECT_EQ(nibbles.LineSize(), 2);
    EXPECT_EQ(nibbles.pixels.size(), 4u);
    Image fifteen(*MakeImage(3, 1, X1R5G5B5, 1));
    EXPECT_EQ(fifteen.depth, 15);
    EXPECT_EQ(fifteen.LineSize(), 6);

    Animation animation;
    // Saving into a folder that does not exist fails and logs.
    EXPECT_FALSE(animation.Save(PathOf("no/such/folder/a.igf")));
    EXPECT_TRUE(log.Contains("Fehler: Animation.Save Could'nt save "));
}

TEST_F(IGFTest, TruncatedFilesLeaveMissingBytesZero)
{
    // Version 1, depth 24, 2 x 2 needs 12 pixel bytes and gets 4; the version 6 file has pixel 7,
    // the spacer 0, then only two palette bytes.
    std::vector<uint8_t> pixelsCut = IgfHeader(1, 24, 2, 2);
    PutBytes(pixelsCut, {1, 2, 3, 4});
    std::vector<uint8_t> paletteCut = IgfHeader(6, 8, 1, 1);
    PutBytes(paletteCut, {7, 0, 0xAA, 0xBB});

    CFormatIGF igf;
    std::unique_ptr<ImageData> image = igf.LoadImage(WriteFile("cut.igf", pixelsCut));
    ASSERT_NE(image, nullptr);
    const uint8_t expected[12] = {1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(image->data, expected, 12));

    std::unique_ptr<ImageData> paletted = igf.LoadImage(WriteFile("cutpal.igf", paletteCut));
    ASSERT_NE(paletted, nullptr);
    EXPECT_EQ(paletted->data[0], 7);
    ASSERT_EQ(paletted->palette.Count(), 256u);
    // The two palette bytes become red and green of entry 0; every other component stays zero
    // while the count remains 256.
    EXPECT_EQ(paletted->palette.ColorAt(0), 0xAABB00u);
    EXPECT_EQ(paletted->palette.ColorAt(1), 0u);
}

TEST_F(IGFTest, HostileFilesFailCleanly)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cutHeader = IgfHeader(6, 8, 4, 4);
    // Keeps only the first 9 of the 14 header bytes, so the header cannot be read whole.
    cutHeader.resize(9);
    const Case cases[] = {
        {"empty file", {}},
        {"version only", {6}},
        {"header cut in the width", cutHeader},
        {"65535 x 65535", IgfHeader(1, 32, 0xFFFF, 0xFFFF)},
        {"wider than the limit", IgfHeader(6, 8, 16385, 1)},
        {"more pixels than the limit", IgfHeader(5, 24, 16384, 4097)},
    };
    CFormatIGF igf;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(igf.LoadSet(WriteFile("bad.igf", c.bytes)), nullptr);
        EXPECT_FALSE(log.Lines().empty());
    }
    EXPECT_EQ(igf.LoadSet(PathOf("missing.igf")), nullptr);
}
