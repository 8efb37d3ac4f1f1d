/*
 * Checks ContextDescriptor, a pixel buffer that is drawn into and copied between by routines
 * chosen per depth: how each format packs raw pixels into bytes, how colours map to raw values and
 * back, and which entries of its function table each depth fills in. CreateData, Attach,
 * AttachView, AttachSurface and the ImageData constructor each give a context whose width, height,
 * pitch, clip rectangle and data pointer the drawing calls then read. A disabled context is
 * skipped both as source and as target. CopyArea clips against both images and the destination's
 * clip rectangle, and converts the source to the target's format first, which changes the source
 * for good.
 */
#include "common/LogCapture.h"
#include "graphics/ContextDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Brellik::Graphic;

namespace
{
// A context of the format with every raw pixel set to value(x, y).
template <class F>
void Fill(ContextDescriptor& ctx, F value)
{
    // Rows outer, columns inner, over width x height; PutDirectPixel writes the raw value, so at
    // palette depths the value is an index and no colour mapping happens.
    for (int y = 0; y < ctx.height; ++y)
        for (int x = 0; x < ctx.width; ++x)
            ctx.PutDirectPixel(x, y, value(x, y));
}

std::vector<uint8_t> Bytes(const ContextDescriptor& ctx)
{
    // DataSize bytes from data; for the 4 x 4 Palette8 contexts here that is 16, one byte per
    // pixel, compared against zero-filled vectors.
    return std::vector<uint8_t>(ctx.data, ctx.data + ctx.DataSize());
}
} // namespace

TEST(ContextDescriptorTest, NewContextIsDisabledAndDrawsNothing)
{
    // A default context is disabled with depth 0; PutPixel on it writes nothing and GetColor reads
    // 0.
    ContextDescriptor fresh;
    EXPECT_TRUE(fresh.disabled);
    EXPECT_EQ(fresh.depth, 0);
    fresh.PutPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(fresh.GetColor(0, 0), 0u);

    ContextDescriptor target;
    // CreateData succeeding clears disabled; the new buffer starts zeroed, which is what the no-op
    // copies below must leave.
    ASSERT_TRUE(target.CreateData(4, 4, Palette8, 0));
    EXPECT_FALSE(target.disabled);
    fresh.CopyArea(0, 0, 4, 4, 0, 0, &target); // fresh has no pixels: nothing happens
    EXPECT_EQ(Bytes(target), std::vector<uint8_t>(16, 0));

    // Disabled with pixels: neither drawn into nor copied out of.
    ContextDescriptor source;
    ASSERT_TRUE(source.CreateData(4, 4, Palette8, 0));
    // Value 9 in every source pixel makes any copy show up as non-zero bytes in target.
    Fill(source, [](int, int) { return 9u; });
    // Each side is disabled in turn with the other enabled, and target must stay all zero both
    // times.
    source.disabled = true;
    source.CopyArea(0, 0, 4, 4, 0, 0, &target);
    EXPECT_EQ(Bytes(target), std::vector<uint8_t>(16, 0));
    source.disabled = false;
    target.disabled = true;
    source.CopyArea(0, 0, 4, 4, 0, 0, &target);
    EXPECT_EQ(Bytes(target), std::vector<uint8_t>(16, 0));
}

TEST(ContextDescriptorTest, PixelStorageByDepth)
{
    // row holds lineSize bytes for 8 pixels: 1 at depth 1, 4 at depth 4, 8 at depth 8 and 16 at
    // depths 15 and 16.
    struct Case
    {
        ImageFormat format;
        int depth;
        int x;
        uint32_t raw;
        std::vector<uint8_t> row; // the first row after the write, 8 pixels wide
    };
    // Pixels pack from the high bits: at depth 1, x = 2 is bit 7 - 2 = 5, giving 0x20, and x = 7
    // gives 0x01; at depth 4, even x takes the high nibble (0xA0) and x = 3 the low nibble of byte
    // 1 (0x05). Depths 15 and 16 store two bytes low first, so 0x7C1F at x = 1 becomes bytes 2 and
    // 3 = 0x1F, 0x7C.
    const Case cases[] = {
        {Palette1, 1, 2, 1, {0x20}},
        {Palette1, 1, 7, 1, {0x01}},
        {Palette4, 4, 0, 0xA, {0xA0, 0, 0, 0}},
        {Palette4, 4, 3, 0x5, {0, 0x05, 0, 0}},
        {Palette8, 8, 1, 0x7F, {0, 0x7F, 0, 0, 0, 0, 0, 0}},
        {X1R5G5B5, 15, 1, 0x7C1F, {0, 0, 0x1F, 0x7C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {R5G6B5, 16, 0, 0xF800, {0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        ContextDescriptor ctx;
        ASSERT_TRUE(ctx.CreateData(8, 2, c.format, 0));
        EXPECT_EQ(ctx.depth, c.depth);
        ctx.PutDirectPixel(c.x, 0, c.raw);
        EXPECT_EQ(std::vector<uint8_t>(ctx.data, ctx.data + ctx.lineSize), c.row);
        EXPECT_EQ(ctx.GetDirectPixel(c.x, 0), c.raw);
        // Writes at x = width and at y = -1 must leave the row as it was, and reading x = -1 gives
        // 0.
        ctx.PutDirectPixel(8, 0, c.raw); // outside: ignored
        ctx.PutDirectPixel(0, -1, c.raw);
        EXPECT_EQ(std::vector<uint8_t>(ctx.data, ctx.data + ctx.lineSize), c.row);
        EXPECT_EQ(ctx.GetDirectPixel(-1, 0), 0u);
    }

    ContextDescriptor rgb;
    ASSERT_TRUE(rgb.CreateData(2, 1, R8G8B8, 0));
    // R8G8B8 stores three bytes blue first: pixel 1 starts at byte 3, so 0x112233 lands as 33 22
    // 11; A8R8G8B8 adds the alpha as the fourth byte.
    rgb.PutDirectPixel(1, 0, 0x112233);
    EXPECT_EQ(Bytes(rgb), (std::vector<uint8_t>{0, 0, 0, 0x33, 0x22, 0x11}));
    ContextDescriptor argb;
    ASSERT_TRUE(argb.CreateData(1, 1, A8R8G8B8, 0));
    argb.PutDirectPixel(0, 0, 0x80112233);
    EXPECT_EQ(Bytes(argb), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
}

TEST(ContextDescriptorTest, PutPixelHonoursTheInclusiveClipRectangle)
{
    ContextDescriptor ctx;
    ASSERT_TRUE(ctx.CreateData(6, 6, X8R8G8B8, 0));
    // SetClip takes left, top, right, bottom, all inclusive: (3, 4) is inside, while x = 4, y = 5,
    // x = 0 and y = 0 each fall just outside one edge.
    ctx.SetClip(1, 1, 3, 4);
    const struct
    {
        int x, y;
        bool drawn;
    } cases[] = {{1, 1, true}, {3, 4, true}, {4, 4, false}, {3, 5, false}, {0, 2, false}, {2, 0, false}};
    for (auto c : cases)
    {
        ctx.PutPixel(c.x, c.y, 0x123456);
        // Both the raw value and GetColor are checked, so for X8R8G8B8 the colour must pass
        // through unchanged.
        EXPECT_EQ(ctx.GetDirectPixel(c.x, c.y) == 0x123456u, c.drawn) << c.x << "," << c.y;
        EXPECT_EQ(ctx.GetColor(c.x, c.y) == 0x123456u, c.drawn) << c.x << "," << c.y;
    }
}

TEST(ContextDescriptorTest, MapColorAndGetColorByDepth)
{
    ContextDescriptor c15, c16, c24, c32, c8;
    ASSERT_TRUE(c15.CreateData(1, 1, X1R5G5B5, 0));
    ASSERT_TRUE(c16.CreateData(1, 1, R5G6B5, 0));
    ASSERT_TRUE(c24.CreateData(1, 1, R8G8B8, 0));
    ASSERT_TRUE(c32.CreateData(1, 1, A8R8G8B8, 0));
    ASSERT_TRUE(c8.CreateData(1, 1, Palette8, 0));
    // 0xFF8040 has red 255, green 128, blue 64; X1R5G5B5 keeps the top 5 bits of each, 31 << 10 |
    // 16 << 5 | 8 = 0x7E08, and R5G6B5 keeps 6 bits of green, 31 << 11 | 32 << 5 | 8 = 0xFC08.
    EXPECT_EQ(c15.MapColor(0xFF8040), 0x7E08u);
    EXPECT_EQ(c16.MapColor(0xFF8040), 0xFC08u);
    // The 24-bit mapping drops the top byte; the 32-bit one keeps it as given.
    EXPECT_EQ(c24.MapColor(0xAA123456), 0x123456u);
    EXPECT_EQ(c32.MapColor(0xAA123456), 0xAA123456u);
    // With index 7 set to exactly this colour, MapColor on Palette8 returns that index.
    c8.palette.SetColor(7, 0xFF, 0x80, 0x40);
    EXPECT_EQ(c8.MapColor(0xFF8040), 7u);

    c32.PutDirectPixel(0, 0, 0x80102030);
    EXPECT_EQ(c32.GetColor(0, 0), 0x80102030u); // the stored alpha too
    c24.PutPixel(0, 0, 0xFF102030);
    EXPECT_EQ(c24.GetColor(0, 0), 0x102030u);   // no top byte
    c15.PutDirectPixel(0, 0, 0x7C10);             // red 31, green 0, blue 16
    EXPECT_EQ(c15.GetColor(0, 0), 0xFF0083u);     // 16 * 255 / 31 = 131
    c16.PutDirectPixel(0, 0, 0x07E0);
    // Green 63 of 63 scales up to 255 in the same way.
    EXPECT_EQ(c16.GetColor(0, 0), 0x00FF00u);
    c8.PutPixel(0, 0, 0xFF8040);
    // PutPixel on Palette8 stores the mapped index 7, and GetColor reads the colour back through
    // the palette.
    EXPECT_EQ(c8.data[0], 7);
    EXPECT_EQ(c8.GetColor(0, 0), 0xFF8040u);
}

TEST(ContextDescriptorTest, TwoBitContextHasOnlyTheGeneralCopy)
{
    LogCapture log;
    ContextDescriptor ctx;
    ASSERT_TRUE(ctx.CreateData(8, 1, Palette2, 0));
    EXPECT_EQ(ctx.depth, 2);
    // Palette2 gets no putPixel entry but does get alphaCopyArea; direct pixel access logs
    // "unsupported depth 2" and stores nothing, so byte 0 stays 0 and the read returns 0.
    EXPECT_EQ(ctx.functions.putPixel, nullptr);
    EXPECT_NE(ctx.functions.alphaCopyArea, nullptr);
    ctx.PutDirectPixel(0, 0, 3);
    EXPECT_TRUE(log.Contains("ContextDescriptor::PutDirectPixel unsupported depth 2\n"));
    EXPECT_EQ(ctx.GetDirectPixel(0, 0), 0u);
    EXPECT_TRUE(log.Contains("ContextDescriptor::GetDirectPixel unsupported depth 2\n"));
    EXPECT_EQ(ctx.data[0], 0);
}

TEST(ContextDescriptorTest, FunctionTablesFollowTheDepth)
{
    struct Case
    {
        ImageFormat format;
        bool blend, scaled, keyed, fill, copyPixel, rowKeyed;
    };
    // Palette1 has none of the optional entries; keyed row copies start at depth 4, single-pixel
    // copies at depth 8 and blending at 15. Only X1R5G5B5 and R5G6B5 have alphaFillRect, and
    // R5G6B5 alone among the blending formats lacks scaledMaskedBlit.
    const Case cases[] = {
        {Palette1, false, false, false, false, false, false},
        {Palette4, false, false, false, false, false, true},
        {Palette8, false, false, false, false, true, true},
        {X1R5G5B5, true, true, true, true, true, true},
        {R5G6B5, true, false, true, true, true, true},
        {R8G8B8, true, true, true, false, true, true},
        {X8R8G8B8, true, true, true, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        ContextDescriptor ctx;
        ASSERT_TRUE(ctx.CreateData(4, 4, c.format, 0));
        const tDrawFunctions& f = ctx.functions;
        // These five entries must exist for every listed format.
        EXPECT_NE(f.putPixel, nullptr);
        EXPECT_NE(f.hLine, nullptr);
        EXPECT_NE(f.getColor, nullptr);
        EXPECT_NE(f.alphaCopyArea, nullptr);
        EXPECT_NE(f.copyRow, nullptr);
        EXPECT_EQ(f.blendPixel != nullptr, c.blend);
        EXPECT_EQ(f.scaledMaskedBlit != nullptr, c.scaled);
        EXPECT_EQ(f.keyedAlphaBlit != nullptr, c.keyed);
        EXPECT_EQ(f.alphaFillRect != nullptr, c.fill);
        // copyPixel, copyPixelMasked and maskedAlphaBlit are present or absent together.
        EXPECT_EQ(f.copyPixel != nullptr, c.copyPixel);
        EXPECT_EQ(f.copyPixelMasked != nullptr, c.copyPixel);
        EXPECT_EQ(f.maskedAlphaBlit != nullptr, c.copyPixel);
        EXPECT_EQ(f.copyRowKeyed != nullptr, c.rowKeyed);
    }
}

TEST(ContextDescriptorTest, CopyAreaClipsBothRectangles)
{
    ContextDescriptor source, target;
    ASSERT_TRUE(source.CreateData(8, 8, Palette8, 0));
    ASSERT_TRUE(target.CreateData(12, 12, Palette8, 0));
    // Each source pixel holds 1 + x + 8y, unique and non-zero, so a misplaced or missing pixel
    // shows.
    Fill(source, [](int x, int y) { return uint32_t(1 + x + 8 * y); });

    // (-5, -5) of size 10 x 10: the 5 x 5 pixels from (0, 0) land at destination + (5, 5).
    source.CopyArea(-5, -5, 10, 10, 1, 2, &target);
    // Clipping the source start (-5, -5) to (0, 0) moves the destination (1, 2) on by (5, 5) to
    // (6, 7); the 5 x 5 pixels fill x 6..10 and y 7..11 with source (x - 6, y - 7), and everything
    // else stays 0.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const bool inside = x >= 6 && x < 11 && y >= 7 && y < 12;
            const uint32_t expected = inside ? uint32_t(1 + (x - 6) + 8 * (y - 7)) : 0u;
            ASSERT_EQ(target.GetDirectPixel(x, y), expected) << x << "," << y;
        }

    // The destination's clip rectangle cuts too, moving the source position along.
    ContextDescriptor clipped;
    ASSERT_TRUE(clipped.CreateData(8, 8, Palette8, 0));
    clipped.SetClip(2, 2, 4, 3);
    // With the whole 8 x 8 source copied to (0, 0), only the inclusive clip box x 2..4, y 2..3
    // receives source (x, y), so the source offset advances as far as the left and top edges cut.
    source.CopyArea(0, 0, 8, 8, 0, 0, &clipped);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 3;
            ASSERT_EQ(clipped.GetDirectPixel(x, y), inside ? uint32_t(1 + x + 8 * y) : 0u) << x << "," << y;
        }

    // Wholly outside: nothing, and far-off numbers do not overflow.
    ContextDescriptor untouched;
    ASSERT_TRUE(untouched.CreateData(4, 4, Palette8, 0));
    // Source x 8 lies past the 8-wide source, so nothing is copied.
    source.CopyArea(8, 0, 4, 4, 0, 0, &untouched);
    // Destination x -0x7FFFFFFF plus width 0x7FFFFFFF ends at 0, so nothing reaches the 4 x 4
    // target.
    source.CopyArea(0, 0, 0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, 0, &untouched);
    EXPECT_EQ(Bytes(untouched), std::vector<uint8_t>(16, 0));
}

TEST(ContextDescriptorTest, CopyAreaWithinOneContextOverlaps)
{
    ContextDescriptor ctx;
    ASSERT_TRUE(ctx.CreateData(4, 4, Palette8, 0));
    Fill(ctx, [](int x, int y) { return uint32_t(1 + x + 4 * y); });
    // Copying 3 x 3 from (0, 0) to (1, 1) overlaps itself; every destination must hold the
    // original value from (x - 1, y - 1), so no pixel may be read after it has been overwritten.
    ctx.CopyArea(0, 0, 3, 3, 1, 1); // null destination: the context itself
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(ctx.GetDirectPixel(x, y), uint32_t(1 + (x - 1) + 4 * (y - 1))) << x << "," << y;
}

TEST(ContextDescriptorTest, CopyAreaOfPackedDepths)
{
    ContextDescriptor source, target;
    ASSERT_TRUE(source.CreateData(16, 2, Palette1, 0));
    ASSERT_TRUE(target.CreateData(16, 2, Palette1, 0));
    // 0xA5 and 0x3C are bits 1010 0101 0011 1100; copying 9 pixels from x = 2 to x = 5 of row 1
    // crosses byte edges on both sides, since neither 2 nor 5 is a multiple of 8.
    source.data[0] = 0xA5;
    source.data[1] = 0x3C;
    source.CopyArea(2, 0, 9, 1, 5, 1, &target);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(target.GetDirectPixel(5 + i, 1), source.GetDirectPixel(2 + i, 0)) << i;
    // Pixels 4 and 14, just before and after the copied 5..13, must stay 0.
    EXPECT_EQ(target.GetDirectPixel(4, 1), 0u);
    EXPECT_EQ(target.GetDirectPixel(14, 1), 0u);
}

TEST(ContextDescriptorTest, CopyAreaConvertsTheSourceFirst)
{
    ContextDescriptor source, target;
    ASSERT_TRUE(source.CreateData(2, 1, Palette8, 0));
    source.palette.SetColor(3, 0x11, 0x22, 0x33);
    source.data[0] = 3;
    ASSERT_TRUE(target.CreateData(2, 1, X8R8G8B8, 0));
    // The Palette8 source is converted to X8R8G8B8 before copying and keeps that format and depth
    // 32 afterwards; index 3 becomes 0x112233 with a zero top byte.
    source.CopyArea(0, 0, 2, 1, 0, 0, &target);
    EXPECT_EQ(source.format, X8R8G8B8); // stays converted
    EXPECT_EQ(source.depth, 32);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0x00112233u);

    LogCapture log;
    ContextDescriptor nibbles;
    ASSERT_TRUE(nibbles.CreateData(2, 1, A4R4G4B4, 0));
    nibbles.PutDirectPixel(0, 0, 0xFFFF);
    // A4R4G4B4 is not converted here: CopyArea logs the failure and copies nothing, the source
    // keeps its format, and target still holds the pixel from the first copy.
    nibbles.CopyArea(0, 0, 2, 1, 0, 0, &target);
    EXPECT_TRUE(log.Contains("CopyArea: ConvertSelfTo failed"));
    EXPECT_TRUE(log.Contains("Format not matching  (9 != 6)"));
    EXPECT_EQ(nibbles.format, A4R4G4B4);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0x00112233u);
}

TEST(ContextDescriptorTest, AlphaCopyArea)
{
    // Alpha 0 changes nothing; in an 8-bit context alpha 255 is a plain copy.
    ContextDescriptor source, target;
    ASSERT_TRUE(source.CreateData(2, 2, Palette8, 0));
    ASSERT_TRUE(target.CreateData(2, 2, Palette8, 0));
    Fill(source, [](int x, int y) { return uint32_t(10 + x + 2 * y); });
    // Alpha 0 leaves the zeroed target; alpha 255 copies the raw indices 10 to 13 in row order.
    source.AlphaCopyArea(0, 0, 2, 2, 0, 0, 0, &target);
    EXPECT_EQ(Bytes(target), std::vector<uint8_t>(4, 0));
    source.AlphaCopyArea(0, 0, 2, 2, 0, 0, 255, &target);
    EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{10, 11, 12, 13}));

    // In between, the general form blends colours through the palette.
    ContextDescriptor grey, dark;
    ASSERT_TRUE(grey.CreateData(1, 1, Palette8, 0));
    ASSERT_TRUE(dark.CreateData(1, 1, Palette8, 0));
    // A greyscale palette makes each index equal its grey level, so the blend can be worked by
    // hand: 200 * 128 / 255 = 100.
    for (ContextDescriptor* c : {&grey, &dark})
        for (int i = 0; i < 256; ++i)
            c->palette.SetColor(uint32_t(i), uint8_t(i), uint8_t(i), uint8_t(i));
    grey.PutDirectPixel(0, 0, 200);
    dark.PutDirectPixel(0, 0, 0);
    grey.AlphaCopyArea(0, 0, 1, 1, 0, 0, 128, &dark);
    EXPECT_EQ(dark.GetDirectPixel(0, 0), 200u * 128 / 255);

    // 32-bit: the colour bytes mix, the fourth byte of the destination stays.
    ContextDescriptor s32, d32;
    ASSERT_TRUE(s32.CreateData(1, 1, X8R8G8B8, 0));
    ASSERT_TRUE(d32.CreateData(1, 1, X8R8G8B8, 0));
    s32.PutDirectPixel(0, 0, 0x11FF8000);
    d32.PutDirectPixel(0, 0, 0x77000080);
    // With alpha 51 and 255 - 51 = 204: red (0 * 204 + 255 * 51) / 255 = 51 = 0x33, green 128 * 51
    // / 255 = 25 = 0x19, blue 128 * 204 / 255 = 102 = 0x66, while the top byte keeps 0x77 from the
    // destination.
    s32.AlphaCopyArea(0, 0, 1, 1, 0, 0, 51, &d32);
    EXPECT_EQ(d32.GetDirectPixel(0, 0), 0x77331966u); // (d*204 + s*51)/255 per byte

    // 16-bit 5-6-5 channels.
    ContextDescriptor s16, d16;
    ASSERT_TRUE(s16.CreateData(1, 1, R5G6B5, 0));
    ASSERT_TRUE(d16.CreateData(1, 1, R5G6B5, 0));
    s16.PutDirectPixel(0, 0, 0xFFFF);
    // Full source channels (31, 63, 31) over zero at alpha 128 give 31 * 128 / 255 = 15 for red
    // and blue and 63 * 128 / 255 = 31 for green.
    s16.AlphaCopyArea(0, 0, 1, 1, 0, 0, 128, &d16);
    EXPECT_EQ(d16.GetDirectPixel(0, 0), uint32_t((15 << 11) | (31 << 5) | 15));

    // Without a conversion step, a context of another depth is left alone.
    ContextDescriptor d24;
    ASSERT_TRUE(d24.CreateData(1, 1, R8G8B8, 0));
    // s32 is X8R8G8B8 and d24 is R8G8B8; AlphaCopyArea does not convert as CopyArea does, so d24
    // stays 0.
    s32.AlphaCopyArea(0, 0, 1, 1, 0, 0, 128, &d24);
    EXPECT_EQ(d24.GetDirectPixel(0, 0), 0u);
}

TEST(ContextDescriptorTest, HorizontalLines)
{
    ContextDescriptor bits;
    ASSERT_TRUE(bits.CreateData(32, 1, Palette1, 0));
    bits.palette.SetColor(1, 255, 255, 255);
    // The clip is x 0..20 on row 0 only.
    bits.SetClip(0, 0, 20, 0);
    bits.HLine(3, 25, 0, 0xFFFFFF);
    // Partial bytes go pixel by pixel through the clip rectangle (pixels 24, 25 are
    // outside it); the whole bytes 1 and 2 are filled directly.
    EXPECT_EQ(Bytes(bits), (std::vector<uint8_t>{0x1F, 0xFF, 0xFF, 0x00}));

    ContextDescriptor rgb;
    ASSERT_TRUE(rgb.CreateData(4, 2, X8R8G8B8, 0));
    rgb.HLine(-3, 2, 1, 0x123456); // not clipped to the clip rectangle, but kept inside the image
    // The line from -3 to 2 inclusive is cut to x 0..2 of the 4-wide row 1; x 3 and all of row 0
    // stay 0.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(rgb.GetDirectPixel(x, 1), x <= 2 ? 0x123456u : 0u) << x;
    EXPECT_EQ(rgb.GetDirectPixel(0, 0), 0u);
}

TEST(ContextDescriptorTest, AttachViewWrapsPartOfAParent)
{
    // Each parent byte holds its own index mod 256, so the byte a view reads tells its position.
    std::vector<uint8_t> parent(64 * 32);
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = uint8_t(i);
    tViewDescription view;
    view.pixels = parent.data();
    view.xOffset = 16;
    view.yOffset = 8;
    view.depth = 8;
    view.parentWidth = 64;
    view.parentHeight = 32;
    view.pitch = 64;
    view.clipLeft = 0;
    view.clipTop = 0;
    view.clipRight = 63;
    view.clipBottom = 31;
    ContextDescriptor ctx;
    // An offset of (16, 8) in a 64 x 32 parent gives a 48 x 24 view that keeps the parent's pitch
    // of 64 and starts at byte 8 * 64 + 16 = 528; the parent clip 0..63, 0..31 becomes 0..47,
    // 0..23 in view coordinates.
    ASSERT_TRUE(ctx.AttachView(&view, nullptr));
    EXPECT_FALSE(ctx.disabled);
    EXPECT_EQ(ctx.width, 48);
    EXPECT_EQ(ctx.height, 24);
    EXPECT_EQ(ctx.pitch, 64);
    EXPECT_EQ(ctx.data, parent.data() + 8 * 64 + 16);
    EXPECT_EQ(ctx.GetDirectPixel(0, 0), parent[8 * 64 + 16]);
    EXPECT_EQ(ctx.clipLeft, 0);
    EXPECT_EQ(ctx.clipRight, 47);
    EXPECT_EQ(ctx.clipBottom, 23);
    // View pixel (47, 23) is parent (63, 31), whose byte held 2047 mod 256 = 255 before the write.
    ctx.PutPixel(47, 23, 0); // palette-less: colour maps to index 0
    EXPECT_EQ(parent[31 * 64 + 63], 0);

    tViewDescription whole = view;
    whole.xOffset = whole.yOffset = 0;
    ContextDescriptor all;
    ASSERT_TRUE(all.AttachView(&whole, nullptr));
    EXPECT_EQ(all.width, 64);
    EXPECT_EQ(all.data, parent.data());

    tViewDescription outside = view;
    // xOffset 64 is at the parent's right edge, leaving no width: AttachView still returns true
    // but the context is disabled; only a null description returns false.
    outside.xOffset = 64;
    ContextDescriptor none;
    ASSERT_TRUE(none.AttachView(&outside, nullptr));
    EXPECT_TRUE(none.disabled);
    EXPECT_FALSE(none.AttachView(nullptr, nullptr));
}

TEST(ContextDescriptorTest, AttachSurfaceTakesKeyAndPalette)
{
    std::vector<uint8_t> pixels(4 * 2 * 2);
    tSurfaceDescription surface;
    surface.depth = 16;
    surface.hasColorKey = 1;
    surface.pixels = pixels.data();
    surface.width = 4;
    surface.height = 2;
    surface.colorKey = 0xF81F; // magenta in 5-6-5
    ContextDescriptor ctx;
    // Depth 16 gives R5G6B5 and a pitch of 4 * 2 = 8 bytes, and the 5-6-5 key 0xF81F becomes the
    // colour 0xFF00FF; pixel (3, 1) is bytes 1 * 8 + 3 * 2 = 14 and 15.
    ASSERT_TRUE(ctx.AttachSurface(&surface, nullptr));
    EXPECT_EQ(ctx.format, R5G6B5);
    EXPECT_EQ(ctx.pitch, 8);
    EXPECT_EQ(ctx.colorKey, 0xFF00FFu);
    ctx.PutPixel(3, 1, 0xFFFFFF);
    EXPECT_EQ(pixels[14], 0xFF);
    EXPECT_EQ(pixels[15], 0xFF);

    Palette palette;
    palette.Create(256);
    palette.SetColor(5, 1, 2, 3);
    surface.depth = 8;
    surface.hasColorKey = 0;
    ContextDescriptor indexed;
    // Depth 8 with a palette gives Palette8, and the context's own palette then reads 0x010203 at
    // index 5.
    ASSERT_TRUE(indexed.AttachSurface(&surface, &palette));
    EXPECT_EQ(indexed.format, Palette8);
    EXPECT_EQ(indexed.palette.ColorAt(5), 0x010203u);
    surface.depth = 40;
    ContextDescriptor deep;
    // An unknown depth of 40 still attaches, but with FormatNone.
    ASSERT_TRUE(deep.AttachSurface(&surface, nullptr));
    EXPECT_EQ(deep.format, FormatNone);
    EXPECT_FALSE(deep.AttachSurface(nullptr, nullptr));
}

TEST(ContextDescriptorTest, AttachKeepsAGivenPitch)
{
    std::vector<uint8_t> pixels(3 * 10);
    ContextDescriptor ctx;
    // Pitch 10 is larger than 2 * 3 bytes and is kept; pixel (1, 2) starts at byte 2 * 10 + 1 * 3
    // = 23, which holds the blue byte 0xEF.
    ctx.Attach(2, 3, 10, R8G8B8, pixels.data());
    EXPECT_FALSE(ctx.disabled);
    EXPECT_EQ(ctx.pitch, 10);
    EXPECT_EQ(ctx.clipRight, 1);
    EXPECT_EQ(ctx.clipBottom, 2);
    ctx.PutPixel(1, 2, 0xABCDEF);
    EXPECT_EQ(pixels[20 + 3], 0xEF);
}

TEST(ContextDescriptorTest, KeyedMaskedAndFillBlits)
{
    // Keyed: pixels of the key colour are skipped; 24-bit alpha 255 copies.
    ContextDescriptor source, target;
    ASSERT_TRUE(source.CreateData(2, 1, R8G8B8, 0));
    ASSERT_TRUE(target.CreateData(2, 1, R8G8B8, 0));
    source.PutDirectPixel(0, 0, 0xFF00FF);
    source.PutDirectPixel(1, 0, 0x102030);
    target.PutDirectPixel(0, 0, 0x010101);
    // Source pixel 0 equals the key 0xFF00FF, so target pixel 0 keeps 0x010101; pixel 1 is copied
    // whole.
    source.functions.keyedAlphaBlit(&source, 0, 0, 2, 1, 0, 0, 255, 0xFF00FF, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0x010101u);
    EXPECT_EQ(target.GetDirectPixel(1, 0), 0x102030u);

    // 32-bit keyed blends in 32nds.
    ContextDescriptor s32, d32;
    ASSERT_TRUE(s32.CreateData(1, 1, X8R8G8B8, 0));
    ASSERT_TRUE(d32.CreateData(1, 1, X8R8G8B8, 0));
    s32.PutDirectPixel(0, 0, 0x00404040);
    // Alpha 16 of 32 halves each channel over a zero destination: 0x40 * 16 / 32 = 0x20.
    s32.functions.keyedAlphaBlit(&s32, 0, 0, 1, 1, 0, 0, 16, 0xFF00FF, &d32);
    EXPECT_EQ(d32.GetDirectPixel(0, 0), 0x00202020u);

    // Masked: the mask byte scales alpha; 0 leaves, 255 copies.
    ContextDescriptor mask;
    ASSERT_TRUE(mask.CreateData(2, 1, Palette8, 0));
    mask.PutDirectPixel(0, 0, 0);
    mask.PutDirectPixel(1, 0, 255);
    ContextDescriptor t2;
    ASSERT_TRUE(t2.CreateData(2, 1, R8G8B8, 0));
    // Mask 0 leaves t2's pixel 0 at its initial 0 although the source there is 0xFF00FF; mask 255
    // copies pixel 1.
    source.functions.maskedAlphaBlit(&source, 0, 0, 2, 1, 0, 0, 255, &mask, &t2);
    EXPECT_EQ(t2.GetDirectPixel(0, 0), 0u);
    EXPECT_EQ(t2.GetDirectPixel(1, 0), 0x102030u);

    // Fill (15 and 16 bits): the colour mixed into every pixel of the rectangle.
    ContextDescriptor c16;
    ASSERT_TRUE(c16.CreateData(3, 1, R5G6B5, 0));
    // From x 1 with width 5, only x 1 and 2 exist in the 3-wide row; white at alpha 255 gives
    // 0xFFFF, and x 0 lies outside the rectangle.
    c16.functions.alphaFillRect(&c16, 1, 0, 5, 1, 0xFFFFFF, 255); // kept inside the image
    EXPECT_EQ(c16.GetDirectPixel(0, 0), 0u);
    EXPECT_EQ(c16.GetDirectPixel(1, 0), 0xFFFFu);
    EXPECT_EQ(c16.GetDirectPixel(2, 0), 0xFFFFu);

    // Row copies with a key value.
    ContextDescriptor rowTarget;
    ASSERT_TRUE(rowTarget.CreateData(2, 1, R8G8B8, 0));
    rowTarget.PutDirectPixel(0, 0, 0x777777);
    // Source pixel 0 matches the key, so rowTarget keeps 0x777777 there.
    source.functions.copyRowKeyed(&source, 0, 0, 2, 0, 0, 0xFF00FF, &rowTarget);
    EXPECT_EQ(rowTarget.GetDirectPixel(0, 0), 0x777777u);
    EXPECT_EQ(rowTarget.GetDirectPixel(1, 0), 0x102030u);
}

TEST(ContextDescriptorTest, ScaledMaskedBlitStretchesTheSource)
{
    ContextDescriptor source, mask, target;
    ASSERT_TRUE(source.CreateData(2, 1, X8R8G8B8, 0));
    ASSERT_TRUE(mask.CreateData(2, 1, Palette8, 0));
    ASSERT_TRUE(target.CreateData(4, 2, X8R8G8B8, 0));
    source.PutDirectPixel(0, 0, 0x00200000);
    source.PutDirectPixel(1, 0, 0x00000020);
    mask.PutDirectPixel(0, 0, 255);
    mask.PutDirectPixel(1, 0, 255);
    // With both mask values 255 and alpha 32, the 2 x 1 source stretched over 4 x 2 puts each
    // source pixel unchanged into a 2 x 2 block: x 0..1 get red 0x20, x 2..3 get blue 0x20.
    source.functions.scaledMaskedBlit(&source, 0, 0, 2, 1, 0, 0, 4, 2, 32, &mask, &target);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetDirectPixel(x, y), x < 2 ? 0x00200000u : 0x00000020u) << x << "," << y;

    // Shrinking works too (no zero step), and a mask of another size does nothing.
    ContextDescriptor small;
    ASSERT_TRUE(small.CreateData(1, 1, X8R8G8B8, 0));
    // Going from 2 pixels to 1 keeps source pixel 0.
    source.functions.scaledMaskedBlit(&source, 0, 0, 2, 1, 0, 0, 1, 1, 32, &mask, &small);
    EXPECT_EQ(small.GetDirectPixel(0, 0), 0x00200000u);
    ContextDescriptor wrongMask;
    ASSERT_TRUE(wrongMask.CreateData(1, 1, Palette8, 0));
    ContextDescriptor untouched;
    ASSERT_TRUE(untouched.CreateData(4, 2, X8R8G8B8, 0));
    // wrongMask is 1 x 1 against the 2 x 1 source, so untouched keeps all 32 zero bytes (4 x 2
    // pixels of 4 bytes).
    source.functions.scaledMaskedBlit(&source, 0, 0, 2, 1, 0, 0, 4, 2, 32, &wrongMask, &untouched);
    EXPECT_EQ(Bytes(untouched), std::vector<uint8_t>(32, 0));
}

TEST(ContextDescriptorTest, ConvertSelfToUpdatesDepthAndTable)
{
    ContextDescriptor ctx;
    ASSERT_TRUE(ctx.CreateData(3, 2, R8G8B8, 0));
    ctx.PutDirectPixel(2, 1, 0x123456);
    // Each channel loses its low 3 bits: 0x12 >> 3 = 2, 0x34 >> 3 = 6, 0x56 >> 3 = 10; the pitch
    // becomes 3 pixels * 2 bytes = 6, and the table gains alphaFillRect as X1R5G5B5 has it.
    ASSERT_TRUE(ctx.ConvertSelfTo(X1R5G5B5));
    EXPECT_EQ(ctx.depth, 15);
    EXPECT_EQ(ctx.pitch, 6);
    EXPECT_NE(ctx.functions.alphaFillRect, nullptr);
    EXPECT_EQ(ctx.GetDirectPixel(2, 1), uint32_t(((0x12 >> 3) << 10) | ((0x34 >> 3) << 5) | (0x56 >> 3)));

    // Cropping keeps the pitch the rows were converted with.
    ContextDescriptor wide;
    ASSERT_TRUE(wide.CreateData(4, 2, R8G8B8, 0));
    wide.PutDirectPixel(3, 1, 0xABCDEF);
    // The result is 2 x 1 with source pixel (3, 1) at (1, 0), so the kept area starts at (2, 1);
    // the clip becomes 0..1 by 0..0, and converted pixels get a top byte of 0xFF.
    ASSERT_TRUE(wide.ConvertSelfTo(X8R8G8B8, 0, false, 0, 2, 1, 2, 1));
    EXPECT_EQ(wide.width, 2);
    EXPECT_EQ(wide.GetDirectPixel(1, 0), 0xFFABCDEFu);
    EXPECT_EQ(wide.GetDirectPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(wide.clipRight, 1);
    EXPECT_EQ(wide.clipBottom, 0);
}

TEST(ContextDescriptorTest, CopiesAnImageToDrawInto)
{
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 2, Palette8, 0));
    image.data[3] = 9;
    image.palette.SetColor(9, 1, 2, 3);
    image.colorKey = 0x0A0B0C;
    // Building from an ImageData gives the context a buffer of its own (a different data pointer)
    // along with the palette and colour key; ImageData(ctx) carries the pixels back.
    ContextDescriptor ctx(image);
    EXPECT_FALSE(ctx.disabled);
    EXPECT_EQ(ctx.depth, 8);
    EXPECT_NE(ctx.data, image.data);
    EXPECT_EQ(ctx.GetColor(1, 1), 0x010203u);
    EXPECT_EQ(ctx.colorKey, 0x0A0B0Cu);
    ImageData back(ctx);
    EXPECT_EQ(back.data[3], 9);
}
