// GfxCore drawing, read back through screenshots: lit tile quads, section
// orientation, drawing modes, clipping, text and texture upload of every pixel format.
#include "GfxTestSupport.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Brellik::Graphic;
using namespace GfxTest;

namespace
{
// Drives a renderer loaded from a plugin at 160 x 120 and checks what it draws by capturing
// screenshots and reading pixel colours back with Rgb, either exactly or within a Near tolerance.
// The fixture skips every test when the plugin is absent, begins a scene, and offers helpers that
// upload ARGB pixel arrays as textures, build sections spanning a whole texture and repaint the
// background opaquely. Each test draws, captures into the temporary folder and probes chosen
// pixels. Table-driven tests loop over orientation flags, quad cases, tints and pixel formats,
// repainting the background before every case so earlier drawing cannot reach a later capture.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                   kWhite = 0xFFFFFFFF;

// Each test gets its own renderer and temporary folder; SetUp stops at the first failed step, so a
// test body runs only with an initialised renderer and a scene already begun.
class GfxRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping rather than failing keeps the suite usable when the plugin was not built.
        if (!PluginPresent())
            GTEST_SKIP() << PluginPath() << " not built";
        renderer = std::make_unique<LoadedRenderer>();
        ASSERT_NE(renderer->Get(), nullptr);
        // Every probe coordinate in the tests assumes this 160 x 120 picture, such as (159, 119)
        // as the last pixel in the clipped case.
        ASSERT_TRUE((*renderer)->Initialize(160, 120, 32, nullptr, false, nullptr));
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
        // The scene is begun once here, and every draw call in the tests happens inside it.
        ASSERT_TRUE((*renderer)->BeginScene());
    }
    void TearDown() override
    {
        // The renderer is released first, and only then is the screenshot folder removed.
        renderer.reset();
        RemoveFolder(folder);
    }

    // Valid only after SetUp has created the renderer.
    XRenderer& R() { return *renderer->Get(); }

    // A texture holding the image, or null.
    XTexture* Upload(const ImageData& image)
    {
        // The texture takes the image's own size and format, and the whole image is copied to its
        // origin; null is returned if either the creation or the copy fails.
        XTexture* texture = R().CreateTexture(image.width, image.height, image.format, 0, 0);
        if (texture != nullptr && !R().CopyToTexture(texture, image, 0, 0))
            return nullptr;
        return texture;
    }

    // A 32-bit texture of w x h pixels given row by row.
    XTexture* UploadArgb(int w, int h, const std::vector<uint32_t>& pixels)
    {
        // CreateData can refuse, in which case no texture is made.
        ImageData image;
        if (!image.CreateData(w, h, A8R8G8B8))
            return nullptr;
        // Copies row by row because Row(y) follows the image's own line stride; pixels must hold
        // at least w * h entries.
        for (int y = 0; y < h; ++y)
            std::memcpy(image.Row(y), &pixels[static_cast<size_t>(y * w)], static_cast<size_t>(w) * 4);
        return Upload(image);
    }

    // Width, Height and the far coordinates U1 and V1 set to 1 make the section reach the
    // texture's right and bottom edges, so drawn at native size it maps texel to pixel.
    static tImageSection WholeSection(XTexture* texture, uint32_t flags = 0)
    {
        tImageSection section;
        section.Texture = texture;
        section.Width = texture->Width;
        section.Height = texture->Height;
        section.U1 = 1.0f;
        section.V1 = 1.0f;
        section.Flags = flags;
        return section;
    }

    void Background(uint32_t color)
    {
        // Mode 2 fills opaquely whatever the colour's alpha, and it stays selected afterwards,
        // which is why tests set their own drawing mode after calling Background.
        R().SetDrawMode(2);
        R().FillRect(0, 0, R().Width(), R().Height(), color, 0, 0, 0, 0);
    }

    std::unique_ptr<LoadedRenderer> renderer;
    std::string folder;
};

TEST_F(GfxRendererTest, ReportsTheSizeItWasGivenAndCapturesThatSize)
{
    EXPECT_EQ(R().Width(), 160);
    EXPECT_EQ(R().Height(), 120);
    tRect viewport;
    R().GetViewport(viewport);
    EXPECT_EQ(viewport, (tRect{0, 0, 160, 120}));
    Background(0xFF336699);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 160);
    EXPECT_EQ(shot->height, 120);
    // Rgb drops the alpha byte; the first and last pixels show the fill reaches both corners.
    EXPECT_EQ(Rgb(*shot, 0, 0), 0x336699u);
    EXPECT_EQ(Rgb(*shot, 159, 119), 0x336699u);
}

TEST_F(GfxRendererTest, TileQuadShadesSmoothlyBetweenItsFourCornerColours)
{
    // An all-white texture leaves only the corner colours visible.
    XTexture* white = UploadArgb(40, 40, std::vector<uint32_t>(1600, kWhite));
    ASSERT_NE(white, nullptr);
    Background(0xFF000000);
    R().SetDrawMode(1);
    const uint32_t corners[4] = {kRed, kGreen, kBlue, kWhite};
    // The 40 x 40 tile at (20, 30) covers columns 20 to 59 and rows 30 to 69, which the corner
    // probes sit on.
    R().DrawTile(20, 30, WholeSection(white), corners);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Corners carry their colours (a pixel's centre lies half a pixel inside).
    EXPECT_TRUE(Near(Rgb(*shot, 20, 30), 0xFF0000, 16)) << Hex(Rgb(*shot, 20, 30));
    EXPECT_TRUE(Near(Rgb(*shot, 59, 30), 0x00FF00, 16)) << Hex(Rgb(*shot, 59, 30));
    EXPECT_TRUE(Near(Rgb(*shot, 20, 69), 0x0000FF, 16)) << Hex(Rgb(*shot, 20, 69));
    EXPECT_TRUE(Near(Rgb(*shot, 59, 69), 0xFFFFFF, 16)) << Hex(Rgb(*shot, 59, 69));
    // Halfway along the top edge red and green mix; the shade changes a little per pixel.
    EXPECT_TRUE(Near(Rgb(*shot, 40, 30), 0x808000, 20)) << Hex(Rgb(*shot, 40, 30));
    // Red falls from 255 to 0 over 39 steps along the top row, about 6.5 per pixel, so it must
    // never rise and never drop by more than 16 at once.
    for (int x = 21; x < 59; ++x)
    {
        const int step = static_cast<int>((Rgb(*shot, x, 30) >> 16) & 0xFF) -
                         static_cast<int>((Rgb(*shot, x - 1, 30) >> 16) & 0xFF);
        EXPECT_LE(step, 0) << "red grows at x " << x;
        EXPECT_GE(step, -16) << "red jumps at x " << x;
    }
    // Nothing outside the tile.
    EXPECT_EQ(Rgb(*shot, 19, 30), 0u);
    EXPECT_EQ(Rgb(*shot, 60, 69), 0u);
    EXPECT_EQ(Rgb(*shot, 20, 70), 0u);
}

TEST_F(GfxRendererTest, LitTileKeepsEveryTexelInPlace)
{
    // One-pixel stripes show any texel dropped or doubled by the mapping.
    std::vector<uint32_t> stripes(1600);
    // The column index i % 40 makes even columns white and odd columns black in every row.
    for (int i = 0; i < 1600; ++i)
        stripes[static_cast<size_t>(i)] = (i % 40) % 2 == 0 ? kWhite : 0xFF000000;
    XTexture* texture = UploadArgb(40, 40, stripes);
    ASSERT_NE(texture, nullptr);
    Background(0xFF0000FF);
    R().SetDrawMode(1);
    // The darkest corner is 0xA0, so a white texel still has green above 0x90 wherever it lands.
    const uint32_t lit[4] = {0xFFFFFFFF, 0xFFE0E0E0, 0xFFC0C0C0, 0xFFA0A0A0};
    R().DrawTile(100, 40, WholeSection(texture), lit);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Top, middle and last row of the 40-row tile starting at y 40.
    for (int y : {40, 60, 79})
        for (int x = 0; x < 40; ++x)
        {
            const uint32_t green = (Rgb(*shot, 100 + x, y) >> 8) & 0xFF;
            if (x % 2 == 0)
                EXPECT_GT(green, 0x90u) << x << "," << y;
            else
                EXPECT_EQ(green, 0u) << x << "," << y;
        }
}

// A 4 x 4 picture of 2 x 2 blocks red, green / blue, yellow, drawn 20 x 20 with each orientation:
// the expected colours of the four quarters of the result (TL, TR, BL, BR).
struct tOrientationCase
{
    // Bits passed both as section flags and as DrawSection's last argument.
    uint32_t Flags;
    // Expected colours of the top-left, top-right, bottom-left and bottom-right quarters.
    uint32_t Quarters[4];
};

// In the 1 | 4 case red and yellow stay put while green and blue swap corners, so the picture
// comes out reflected about its top-left to bottom-right diagonal.
const tOrientationCase kOrientations[] = {
    {0, {kRed, kGreen, kBlue, kYellow}},
    {1, {kBlue, kRed, kYellow, kGreen}}, // a quarter turn clockwise
    {2, {kYellow, kBlue, kGreen, kRed}},
    {3, {kGreen, kYellow, kRed, kBlue}},
    {4, {kGreen, kRed, kYellow, kBlue}}, // mirrored left-right
    {8, {kBlue, kYellow, kRed, kGreen}}, // mirrored top-bottom
    {1 | 4, {kRed, kBlue, kGreen, kYellow}},
};

TEST_F(GfxRendererTest, SectionsAndTilesFollowTheOrientationFlags)
{
    // Rows are listed top to bottom: two rows of red then green, two of blue then yellow.
    XTexture* picture = UploadArgb(4, 4,
                                   {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, //
                                    kBlue, kBlue, kYellow, kYellow, kBlue, kBlue, kYellow, kYellow});
    ASSERT_NE(picture, nullptr);
    const uint32_t plain[4] = {kWhite, kWhite, kWhite, kWhite};
    for (const tOrientationCase& c : kOrientations)
    {
        Background(0xFF000000);
        R().SetDrawMode(6);
        // Drawn 20 x 20 at (10, 10), so each quarter is 10 x 10 with its centre at 15 or 25.
        R().DrawSection(10, 10, WholeSection(picture, c.Flags), kWhite, 20, 20, -1, -1);
        // The same through the section flags of DrawSection's last argument...
        R().DrawSection(40, 10, WholeSection(picture), kWhite, 20, 20, -1, static_cast<int>(c.Flags));
        // ...and as a tile, whose size comes from the section (4 x 4 here).
        R().SetDrawMode(1);
        // A tile takes the section's size, so the 4 x 4 picture lands at (70, 10) with each
        // quarter 2 x 2 pixels.
        R().DrawTile(70, 10, WholeSection(picture, c.Flags), plain);
        // Corner colours that differ take the lit path.
        const uint32_t almost[4] = {kWhite, 0xFFFEFEFE, kWhite, 0xFFFDFDFD};
        R().DrawTile(100, 10, WholeSection(picture, c.Flags), almost);
        auto shot = Capture(R(), folder);
        ASSERT_TRUE(shot);
        // Quarter q sits at column qx[q] and row qy[q], in the order of Quarters.
        const int qx[4] = {0, 1, 0, 1}, qy[4] = {0, 0, 1, 1};
        for (int q = 0; q < 4; ++q)
        {
            const uint32_t expected = c.Quarters[q] & 0xFFFFFF;
            // Section probes hit quarter centres; tile probes hit each 2 x 2 quarter's top-left
            // pixel at 70 or 72 and 10 or 12.
            EXPECT_EQ(Rgb(*shot, 15 + 10 * qx[q], 15 + 10 * qy[q]), expected) << "flags " << c.Flags << " q " << q;
            EXPECT_EQ(Rgb(*shot, 45 + 10 * qx[q], 15 + 10 * qy[q]), expected) << "flags " << c.Flags << " q " << q;
            EXPECT_EQ(Rgb(*shot, 70 + 2 * qx[q], 10 + 2 * qy[q]), expected) << "tile flags " << c.Flags << " q " << q;
            const uint32_t lit = Rgb(*shot, 100 + 2 * qx[q], 10 + 2 * qy[q]);
            // The lit tile's corners dim by up to 2 per channel, so an exact match is not
            // expected; 3 covers it.
            EXPECT_TRUE(Near(lit, expected, 3)) << "lit tile flags " << c.Flags << " q " << q << " " << Hex(lit);
        }
    }
}

TEST_F(GfxRendererTest, QuadsTakeTheSelectedTextureOrNone)
{
    XTexture* picture = UploadArgb(4, 4,
                                   {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, //
                                    kBlue, kBlue, kYellow, kYellow, kBlue, kBlue, kYellow, kYellow});
    ASSERT_NE(picture, nullptr);
    Background(0xFF000000);
    R().SetDrawMode(3);
    // Corners given turned a quarter clockwise: the picture's top-left lands top-right.
    const tQuadPosition turned[4] = {{50, 10}, {50, 30}, {30, 10}, {30, 30}};
    const tQuadTexCoord uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const uint32_t white[4] = {kWhite, kWhite, kWhite, kWhite};
    // The texture is bound in slot 0 before DrawQuad.
    R().SetTexture(0, picture);
    R().DrawQuad(turned, uv, white, 0);
    // Without a texture the corner colours fill the quad.
    R().SetTexture(0, nullptr);
    const tQuadPosition plain[4] = {{60, 10}, {80, 10}, {60, 30}, {80, 30}};
    const uint32_t colors[4] = {kRed, kRed, kBlue, kBlue};
    // With no texture and null coordinates the quad is coloured from its corners: red along the
    // top, blue along the bottom.
    R().DrawQuad(plain, nullptr, colors, 0);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Right-hand quarters hold the picture's top row, left-hand ones its bottom row.
    EXPECT_EQ(Rgb(*shot, 45, 15), 0xFF0000u);
    EXPECT_EQ(Rgb(*shot, 45, 25), 0x00FF00u);
    EXPECT_EQ(Rgb(*shot, 35, 15), 0x0000FFu);
    EXPECT_EQ(Rgb(*shot, 35, 25), 0xFFFF00u);
    // Rows 10 and 29 are the first and last rows of the 20-row untextured quad.
    EXPECT_TRUE(Near(Rgb(*shot, 70, 10), 0xFF0000, 16)) << Hex(Rgb(*shot, 70, 10));
    EXPECT_TRUE(Near(Rgb(*shot, 70, 29), 0x0000FF, 16)) << Hex(Rgb(*shot, 70, 29));
    // Just right of the untextured quad, which ends at x 79.
    EXPECT_EQ(Rgb(*shot, 81, 20), 0u);
}

TEST_F(GfxRendererTest, SeeThroughQuadsShowTheirTexelsTurnedTintedAndClipped)
{
    // Quarters red, green, blue and see-through.
    constexpr uint32_t kClear = 0x00FFFFFF, kNavy = 0xFF000080;
    XTexture* picture = UploadArgb(4, 4,
                                   {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, //
                                    kBlue, kBlue, kClear, kClear, kBlue, kBlue, kClear, kClear});
    ASSERT_NE(picture, nullptr);
    struct tProbe
    {
        int X, Y;
        uint32_t Rgb;
    };
    struct tCase
    {
        const char* Name;
        tQuadPosition Corners[4]; // top-left, top-right, bottom-left, bottom-right of the picture
        uint32_t Color;
        std::vector<tProbe> Probes;
    };
    // Worked numbers for "half see-through": red at half alpha over navy gives red about 0xFF / 2
    // = 0x80 and blue about 0x80 / 2 = 0x40, so 0x800040; blue over navy gives 0x80 + 0x40 = 0xC0.
    // The see-through quarter always shows navy, and probes one pixel past an edge expect navy
    // too.
    const tCase cases[] = {
        {"upright",
         {{10, 10}, {30, 10}, {10, 30}, {30, 30}},
         kWhite,
         {{15, 15, 0xFF0000},
          {25, 15, 0x00FF00},
          {15, 25, 0x0000FF},
          {25, 25, 0x000080},
          {9, 15, 0x000080},
          {30, 25, 0x000080},
          {15, 30, 0x000080}}},
        {"quarter turn",
         {{50, 10}, {50, 30}, {30, 10}, {30, 30}},
         kWhite,
         {{45, 15, 0xFF0000}, {45, 25, 0x00FF00}, {35, 15, 0x0000FF}, {35, 25, 0x000080}}},
        // Turned 45 degrees clockwise about (100, 60): corners at the top, right, left, bottom.
        {"eighth turn",
         {{100, 37.4f}, {122.6f, 60}, {77.4f, 60}, {100, 82.6f}},
         kWhite,
         {{100, 48, 0xFF0000},
          {111, 60, 0x00FF00},
          {88, 60, 0x0000FF},
          {100, 72, 0x000080},
          {81, 41, 0x000080},
          {119, 79, 0x000080}}},
        {"tinted",
         {{10, 40}, {30, 40}, {10, 60}, {30, 60}},
         0xFF808080,
         {{15, 45, 0x800000}, {25, 45, 0x008000}, {15, 55, 0x000080}, {25, 55, 0x000080}}},
        {"half see-through",
         {{40, 40}, {60, 40}, {40, 60}, {60, 60}},
         0x80FFFFFF,
         {{45, 45, 0x800040}, {45, 55, 0x0000C0}}},
        // Reaching past the right and bottom edges of the 160 x 120 picture.
        {"clipped",
         {{150, 110}, {170, 110}, {150, 130}, {170, 130}},
         kWhite,
         {{155, 115, 0xFF0000}, {159, 119, 0xFF0000}, {149, 115, 0x000080}}},
    };
    // The same texture coordinates are used in every case; only the corner positions and the
    // colour change.
    const tQuadTexCoord uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const tCase& c : cases)
    {
        Background(kNavy);
        R().SetDrawMode(3);
        R().SetTexture(0, picture);
        // All four corners carry the case's colour, so tint and alpha are uniform over the quad.
        const uint32_t colors[4] = {c.Color, c.Color, c.Color, c.Color};
        R().DrawQuad(c.Corners, uv, colors, 0);
        // Leaves no texture bound when the next case begins.
        R().SetTexture(0, nullptr);
        auto shot = Capture(R(), folder);
        ASSERT_TRUE(shot);
        // A tolerance of 2 allows for rounding in blending and tinting.
        for (const tProbe& p : c.Probes)
            EXPECT_TRUE(Near(Rgb(*shot, p.X, p.Y), p.Rgb, 2))
                << c.Name << " at " << p.X << "," << p.Y << ": " << Hex(Rgb(*shot, p.X, p.Y));
    }
}

TEST_F(GfxRendererTest, SeeThroughQuadAtItsOwnSizeKeepsEveryTexelInPlace)
{
    // Every texel its own colour; one corner see-through.
    std::vector<uint32_t> texels(64);
    // Texel (x, y) has red x * 32, green y * 32 and blue 0x40, so all 64 texels differ; texel (7,
    // 7) alone has alpha 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels[static_cast<size_t>(y * 8 + x)] = (x == 7 && y == 7 ? 0u : 0xFF000000u) |
                                                     static_cast<uint32_t>(x * 32 << 16 | y * 32 << 8 | 0x40);
    XTexture* picture = UploadArgb(8, 8, texels);
    ASSERT_NE(picture, nullptr);
    // An 8 x 8 quad at (20, 20) is the texture's own size, covering pixels 20 to 27.
    const tQuadPosition corners[4] = {{20, 20}, {28, 20}, {20, 28}, {28, 28}};
    for (const bool mirrored : {false, true})
    {
        Background(0xFF000000);
        R().SetDrawMode(3);
        R().SetTexture(0, picture);
        // Mirrored swaps the left and right u values, so screen column x shows texel column 7 - x.
        const float left = mirrored ? 1.0f : 0.0f, right = 1.0f - left;
        const tQuadTexCoord uv[4] = {{left, 0}, {right, 0}, {left, 1}, {right, 1}};
        const uint32_t white[4] = {kWhite, kWhite, kWhite, kWhite};
        R().DrawQuad(corners, uv, white, 0);
        R().SetTexture(0, nullptr);
        auto shot = Capture(R(), folder);
        ASSERT_TRUE(shot);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const int tx = mirrored ? 7 - x : x;
                const uint32_t texel = texels[static_cast<size_t>(y * 8 + tx)];
                // A texel with alpha 0 leaves the black background showing.
                const uint32_t expected = texel >> 24 == 0 ? 0u : texel & 0xFFFFFF;
                EXPECT_EQ(Rgb(*shot, 20 + x, 20 + y), expected)
                    << (mirrored ? "mirrored " : "") << "pixel " << x << "," << y;
            }
        // One pixel past the left, right and bottom edges.
        EXPECT_EQ(Rgb(*shot, 19, 20), 0u);
        EXPECT_EQ(Rgb(*shot, 28, 27), 0u);
        EXPECT_EQ(Rgb(*shot, 27, 28), 0u);
    }
}

TEST_F(GfxRendererTest, TintedCopiesTakeEveryChannelTimesTheTintOver255RoundedDown)
{
    // Every channel value against a few tints, through tiles and sections alike.
    std::vector<uint32_t> texels(64 * 64);
    // Red x * 4 + 3 runs 3 to 255, green y * 4 runs 0 to 252, and blue mixes x and y, so many
    // channel values meet each tint.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels[static_cast<size_t>(y * 64 + x)] = 0xFF000000u | static_cast<uint32_t>(x * 4 + 3) << 16 |
                                                      static_cast<uint32_t>(y * 4) << 8 |
                                                      static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
    XTexture* picture = UploadArgb(64, 64, texels);
    ASSERT_NE(picture, nullptr);
    // All tints are opaque, and 0xFF000000 must turn every channel to 0.
    for (const uint32_t tint : {0xFF808080u, 0xFF7F01C3u, 0xFF000000u, 0xFF102030u, 0xFFFEFDFCu})
    {
        Background(0xFF0000FF);
        R().SetDrawMode(1);
        const uint32_t corners[4] = {tint, tint, tint, tint};
        R().DrawTile(0, 0, WholeSection(picture), corners);
        // Tile at the left edge and section at x 70, both 64 x 64, checked against the same
        // expectation.
        R().DrawSection(70, 0, WholeSection(picture), tint, -1, -1, 0, -1);
        auto shot = Capture(R(), folder);
        ASSERT_TRUE(shot);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const uint32_t texel = texels[static_cast<size_t>(y * 64 + x)];
                uint32_t expected = 0;
                // Example: at x 10 red is 43, and with tint 0x80 it becomes 43 * 128 / 255 = 5504
                // / 255, rounded down to 21.
                for (int shift = 0; shift < 24; shift += 8)
                    expected |= ((texel >> shift & 0xFF) * (tint >> shift & 0xFF) / 255) << shift;
                // wrong counts every mismatch but only the first eight are reported, so a wholly
                // wrong copy does not flood the output.
                for (const int left : {0, 70})
                    if (Rgb(*shot, left + x, y) != expected && wrong++ < 8)
                        ADD_FAILURE() << "tint " << Hex(tint) << " at " << left + x << "," << y << ": "
                                      << Hex(Rgb(*shot, left + x, y)) << " not " << Hex(expected);
            }
        EXPECT_EQ(wrong, 0) << "tint " << Hex(tint);
        // Column 64 lies between the two copies and must still show the blue background.
        EXPECT_EQ(Rgb(*shot, 64, 10), 0x0000FFu);
    }
}

TEST_F(GfxRendererTest, QuarterTurnedSectionTakesItsSizeSwapped)
{
    // 4 x 2 pixels; turned a quarter it covers 2 x 4.
    XTexture* picture = UploadArgb(4, 2, std::vector<uint32_t>(8, kGreen));
    ASSERT_NE(picture, nullptr);
    Background(0xFF000000);
    R().SetDrawMode(6);
    // Flag 1 turns the 4 x 2 picture a quarter, so at native size it covers columns 10 to 11 and
    // rows 10 to 13.
    R().DrawSection(10, 10, WholeSection(picture, 1), kWhite, -1, -1, -1, -1);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Inside the turned area, then one pixel past its right edge and one past its bottom edge.
    EXPECT_EQ(Rgb(*shot, 11, 13), 0x00FF00u);
    EXPECT_EQ(Rgb(*shot, 12, 10), 0u);
    EXPECT_EQ(Rgb(*shot, 10, 14), 0u);
}

TEST_F(GfxRendererTest, DrawingModesDecideBlending)
{
    Background(0xFF0000FF);
    // Mode 2 fills opaquely whatever the colour's alpha; mode 4 blends it.
    R().SetDrawMode(2);
    // Half alpha here still fills solid red.
    R().FillRect(0, 0, 10, 10, 0x80FF0000, 0, 0, 0, 0);
    R().SetDrawMode(4);
    R().FillRect(10, 0, 10, 10, 0x80FF0000, 0, 0, 0, 0);
    // Mode 3: a texture's own alpha and the modulation colour's alpha both count.
    XTexture* half = UploadArgb(1, 1, {0x80FFFFFF});
    ASSERT_NE(half, nullptr);
    R().SetDrawMode(3);
    // 20, 30 and 40 mark three 10 x 10 squares to the right of the two fills.
    R().DrawSection(20, 0, WholeSection(half), kWhite, 10, 10, -1, -1);
    XTexture* opaque = UploadArgb(1, 1, {kWhite});
    R().DrawSection(30, 0, WholeSection(opaque), 0x80FFFFFF, 10, 10, -1, -1);
    R().DrawSection(40, 0, WholeSection(opaque), 0xFF00FF00, 10, 10, -1, -1);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Worked numbers: half-alpha red over blue gives red 0x80 and blue 0xFF * 127 / 255 = 0x7F;
    // half-alpha white over blue gives 0x80 in red and green and about 0xFF in blue, whether the
    // alpha comes from the texel or from the colour.
    EXPECT_EQ(Rgb(*shot, 5, 5), 0xFF0000u);
    EXPECT_TRUE(Near(Rgb(*shot, 15, 5), 0x80007F, 2)) << Hex(Rgb(*shot, 15, 5));
    EXPECT_TRUE(Near(Rgb(*shot, 25, 5), 0x8080FF, 2)) << Hex(Rgb(*shot, 25, 5));
    EXPECT_TRUE(Near(Rgb(*shot, 35, 5), 0x8080FF, 2)) << Hex(Rgb(*shot, 35, 5));
    EXPECT_EQ(Rgb(*shot, 45, 5), 0x00FF00u);
}

TEST_F(GfxRendererTest, FillRectGradientRunsFromLeftToRight)
{
    Background(0xFF000000);
    R().SetDrawMode(2);
    // Width 101 puts the first column at x 0, the last at x 100 and the exact middle at x 50.
    R().FillRect(0, 0, 101, 10, kWhite, kRed, kBlue, kRed, kBlue);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(Rgb(*shot, 0, 5), 0xFF0000, 6)) << Hex(Rgb(*shot, 0, 5));
    EXPECT_TRUE(Near(Rgb(*shot, 100, 5), 0x0000FF, 6)) << Hex(Rgb(*shot, 100, 5));
    // Halfway from red to blue gives about 0x80 in both red and blue.
    EXPECT_TRUE(Near(Rgb(*shot, 50, 2), 0x800080, 6)) << Hex(Rgb(*shot, 50, 2));
    EXPECT_EQ(Rgb(*shot, 50, 2), Rgb(*shot, 50, 8)); // horizontal: no change downwards
}

TEST_F(GfxRendererTest, LinesAndOutlines)
{
    Background(0xFF000000);
    R().SetDrawMode(6);
    // Both endpoints, x 5 and x 25, are drawn.
    R().DrawLine(5, 5, 25, 5, kRed);
    // A 10 x 6 outline at (40, 40) covers columns 40 to 49 and rows 40 to 45.
    R().DrawRect(40, 40, 10, 6, kGreen);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(*shot, 5, 5), 0xFF0000u);
    EXPECT_EQ(Rgb(*shot, 25, 5), 0xFF0000u);
    // A row below the line stays black.
    EXPECT_EQ(Rgb(*shot, 15, 6), 0u);
    EXPECT_EQ(Rgb(*shot, 40, 40), 0x00FF00u);
    EXPECT_EQ(Rgb(*shot, 49, 45), 0x00FF00u);
    EXPECT_EQ(Rgb(*shot, 45, 43), 0u); // the inside stays empty
    EXPECT_EQ(Rgb(*shot, 50, 45), 0u);
}

TEST_F(GfxRendererTest, ViewportClipsEveryKindOfDrawing)
{
    Background(0xFF000000);
    XTexture* white = UploadArgb(1, 1, {kWhite});
    ASSERT_NE(white, nullptr);
    // The probes read the viewport as left, top, right, bottom with the right and bottom edges
    // excluded: columns 10 to 29, rows 10 to 19.
    R().SetViewport(tRect{10, 10, 30, 20});
    tRect viewport;
    R().GetViewport(viewport);
    EXPECT_EQ(viewport, (tRect{10, 10, 30, 20}));
    R().SetDrawMode(2);
    // The full-size fill must land only inside the viewport.
    R().FillRect(0, 0, 160, 120, kRed, 0, 0, 0, 0);
    R().SetDrawMode(6);
    // Rows 30 to 39 lie wholly below the viewport's bottom edge at 20.
    R().DrawSection(0, 30, WholeSection(white), kWhite, 160, 10, -1, -1); // wholly outside
    const uint32_t lit[4] = {kWhite, kGreen, kWhite, kGreen};
    R().SetDrawMode(1);
    R().DrawTile(0, 0, WholeSection(white), lit); // a one-pixel tile, outside
    tImageSection stretched = WholeSection(white);
    stretched.Width = stretched.Height = 1;
    // Stretched to 20 x 20 at (25, 15) it would cover 25 to 44 and 15 to 34; only columns 25 to 29
    // and rows 15 to 19 fall inside the viewport.
    R().DrawSection(25, 15, stretched, kWhite, 20, 20, -1, 4); // partly inside: only the inside shows
    // An empty viewport shows nothing at all (SDL would take it as no clipping).
    R().SetViewport(tRect{50, 50, 50, 60});
    R().SetDrawMode(2);
    R().FillRect(0, 0, 160, 120, kGreen, 0, 0, 0, 0);
    R().SetViewport(tRect{0, 0, 160, 120});
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    // Red inside the viewport, white where the stretched section overlaps it, then black at each
    // point just outside.
    EXPECT_EQ(Rgb(*shot, 10, 10), 0xFF0000u);
    EXPECT_EQ(Rgb(*shot, 29, 19), 0xFFFFFFu);
    EXPECT_EQ(Rgb(*shot, 24, 19), 0xFF0000u);
    EXPECT_EQ(Rgb(*shot, 0, 0), 0u);
    EXPECT_EQ(Rgb(*shot, 30, 25), 0u);
    EXPECT_EQ(Rgb(*shot, 9, 10), 0u);
    EXPECT_EQ(Rgb(*shot, 30, 19), 0u);
    EXPECT_EQ(Rgb(*shot, 10, 20), 0u);
    EXPECT_EQ(Rgb(*shot, 5, 35), 0u);
    // A point inside the empty viewport stays black, so the green fill drew nothing.
    EXPECT_EQ(Rgb(*shot, 100, 100), 0u);
}

// The box of pixels brighter than the background, as (left, top, right, bottom), exclusive.
tRect LitBox(const ImageData& shot)
{
    // The box starts inverted, so the first lit pixel pulls every edge in; with no lit pixel it
    // stays inverted.
    tRect box{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((Rgb(shot, x, y) & 0xFF) > 64)
            {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST_F(GfxRendererTest, DefaultFontDrawsTextWhereItsMetricsSay)
{
    XFont* font = R().CreateDefaultFont();
    if (font == nullptr)
        GTEST_SKIP() << "no DejaVu font installed";
    // A second call hands back the same font.
    EXPECT_EQ(R().CreateDefaultFont(), font); // one default font
    EXPECT_GT(font->LineHeight(), 8);
    EXPECT_EQ(font->TextWidth(""), 0);
    EXPECT_EQ(font->TextWidth(nullptr), 0);
    const int width = font->TextWidth("Hello");
    EXPECT_GT(width, 20);
    EXPECT_EQ(font->TextWidth("HelloHello"), 2 * width); // a monospaced font
    EXPECT_EQ(font->TextWidth("ab\ncd"), font->TextWidth("ab")); // the widest line

    Background(0xFF000000);
    R().SetDrawMode(6);
    R().DrawText(font, 10, 20, "Hello", kWhite, 0);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    const tRect box = LitBox(*shot);
    ASSERT_FALSE(box.IsEmpty()) << "no text drawn";
    // The drawn pixels must stay within the text's advance width and line height from (10, 20) and
    // fill more than half of that width.
    EXPECT_GE(box.Left, 10);
    EXPECT_GE(box.Top, 20);
    EXPECT_LE(box.Right, 10 + width);
    EXPECT_LE(box.Bottom, 20 + font->LineHeight());
    EXPECT_GT(box.Width(), width / 2);
    // The text takes the colour it is given.
    Background(0xFF000000);
    R().DrawText(font, 10, 20, "Hello", kBlue, 0);
    auto blue = Capture(R(), folder);
    ASSERT_TRUE(blue);
    // Changing only the colour must not move or resize the glyphs.
    EXPECT_EQ(LitBox(*blue), box);
    // Blue text leaves red and green at 0.
    EXPECT_EQ(Rgb(*blue, box.Left, box.Top) & 0xFFFF00, 0u);
}

TEST_F(GfxRendererTest, ScaledTextIsRenderedLargeNotStretched)
{
    XFont* font = R().CreateDefaultFont();
    if (font == nullptr)
        GTEST_SKIP() << "no DejaVu font installed";
    Background(0xFF000000);
    R().SetDrawMode(6);
    R().DrawText(font, 0, 0, "H", kWhite, 0);
    auto small = Capture(R(), folder);
    Background(0xFF000000);
    R().DrawTextScaled(font, 0, 0, "H", 4.0f, 4.0f, kWhite, 0, 0, 0, 0);
    auto large = Capture(R(), folder);
    ASSERT_TRUE(small && large);
    const tRect a = LitBox(*small), b = LitBox(*large);
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(b.IsEmpty());
    // The ratio is checked with some slack because outlines rendered at a larger size need not
    // scale by exactly 4.
    EXPECT_NEAR(static_cast<double>(b.Height()) / a.Height(), 4.0, 0.6);
    EXPECT_NEAR(static_cast<double>(b.Width()) / a.Width(), 4.0, 0.8);
    // A stretched small bitmap would change colour only every 4 pixels: its vertical
    // stem edge would be a 4-pixel-wide ramp of repeated shades. Rendered at size the
    // stem is solid and its edge at most one pixel of mixed shade.
    const int row = b.Top + b.Height() / 2 + 3; // below the bar of the H
    // Counts pixels on the row that are neither background nor full glyph.
    int ramp = 0;
    for (int x = b.Left; x < b.Right; ++x)
    {
        const uint32_t v = Rgb(*large, x, row) & 0xFF;
        if (v > 16 && v < 240)
            ++ramp;
    }
    // Two stems have four edges in total, at most one mixed pixel each.
    EXPECT_LE(ramp, 4) << "edges of the two stems";
}

TEST_F(GfxRendererTest, NullFontOrTextDrawsNothing)
{
    Background(0xFF000000);
    // A null font, null text and a zero horizontal scale each give a picture with nothing lit.
    R().DrawText(nullptr, 0, 0, "x", kWhite, 0);
    XFont* font = R().CreateDefaultFont();
    R().DrawText(font, 0, 0, nullptr, kWhite, 0);
    R().DrawTextScaled(font, 0, 0, "x", 0.0f, 1.0f, kWhite, 0, 0, 0, 0);
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(LitBox(*shot).IsEmpty());
}

// One 2 x 1 image per pixel format, drawn 20 x 10 over dark grey: the colours
// expected under its two pixels (transparent pixels show the background).
constexpr uint32_t kBack = 0x202020;
struct tFormatCase
{
    // Name printed with every failure of the case.
    const char* Name;
    ImageFormat Format;
    // Raw bytes of the one line, which must be exactly lineSize long.
    std::vector<uint8_t> Row;
    // Whether the colour key in Key is applied.
    bool Keyed;
    uint32_t Key;
    // Expected screen colours under the left and right pixel.
    uint32_t Left, Right;
};

// Palette entries 0, 1 and 2 are set to green, red and blue in the test before upload, and these
// expectations rely on that.
const tFormatCase kFormats[] = {
    {"Palette8", Palette8, {1, 2}, false, 0, 0xFF0000, 0x0000FF},
    {"Palette8 keyed index", Palette8, {1, 2}, true, 2, 0xFF0000, kBack},
    {"Palette8 beyond the palette", Palette8, {1, 200}, false, 0, 0xFF0000, 0x000000},
    {"Palette4", Palette4, {0x12}, false, 0, 0xFF0000, 0x0000FF},
    {"Palette2", Palette2, {0x60}, false, 0, 0xFF0000, 0x0000FF},
    {"Palette1", Palette1, {0x80}, false, 0, 0xFF0000, 0x00FF00},
    {"A1R5G5B5", A1R5G5B5, {0x00, 0xFC, 0x1F, 0x00}, false, 0, 0xFF0000, kBack},
    {"X1R5G5B5", X1R5G5B5, {0x1F, 0x00, 0xE0, 0x03}, false, 0, 0x0000FF, 0x00FF00},
    {"R5G6B5", R5G6B5, {0x00, 0xF8, 0xE0, 0x07}, false, 0, 0xFF0000, 0x00FF00},
    {"R8G8B8", R8G8B8, {0, 0, 255, 255, 0, 0}, false, 0, 0xFF0000, 0x0000FF},
    {"R8G8B8 keyed", R8G8B8, {0, 0, 255, 255, 0, 0}, true, 0xFF0000, kBack, 0x0000FF},
    {"X8R8G8B8", X8R8G8B8, {0, 0, 255, 0, 255, 0, 0, 0}, false, 0, 0xFF0000, 0x0000FF},
    {"A8R8G8B8", A8R8G8B8, {0, 255, 0, 255, 255, 255, 255, 0}, false, 0, 0x00FF00, kBack},
    {"A8", A8, {255, 0}, false, 0, 0xFFFFFF, kBack},
    {"A4R4G4B4", A4R4G4B4, {0x0F, 0xF0, 0xFF, 0x0F}, false, 0, 0x0000FF, kBack},
};

TEST_F(GfxRendererTest, UploadsEveryPixelFormatWithPalettesAndColourKeys)
{
    for (const tFormatCase& c : kFormats)
    {
        ImageData image;
        ASSERT_TRUE(image.CreateData(2, 1, c.Format)) << c.Name;
        // Checking the size first ensures the memcpy below fills the line exactly.
        ASSERT_EQ(static_cast<size_t>(image.lineSize), c.Row.size()) << c.Name;
        std::memcpy(image.Row(0), c.Row.data(), c.Row.size());
        // Only formats with a palette get colours, and index 2 only when the palette has more than
        // two entries.
        if (!image.palette.Empty())
        {
            image.palette.SetColor(0, 0, 255, 0);
            image.palette.SetColor(1, 255, 0, 0);
            if (image.palette.Count() > 2)
                image.palette.SetColor(2, 0, 0, 255);
        }
        image.transparent = c.Keyed;
        image.colorKey = c.Key;
        // Upload takes the image's own format, which the texture must report back.
        XTexture* texture = Upload(image);
        ASSERT_NE(texture, nullptr) << c.Name;
        EXPECT_EQ(texture->Format, c.Format) << c.Name;
        EXPECT_EQ(texture->Width, 2);
        Background(0xFF000000 | kBack);
        R().SetDrawMode(3);
        // Drawn 20 x 10, so each source pixel covers a 10 x 10 square probed at its centre, x 5 or
        // x 15.
        R().DrawSection(0, 0, WholeSection(texture), kWhite, 20, 10, -1, -1);
        auto shot = Capture(R(), folder);
        ASSERT_TRUE(shot);
        EXPECT_EQ(Rgb(*shot, 5, 5), c.Left) << c.Name << " left " << Hex(Rgb(*shot, 5, 5));
        EXPECT_EQ(Rgb(*shot, 15, 5), c.Right) << c.Name << " right " << Hex(Rgb(*shot, 15, 5));
        // Released per case, so each format starts from a new texture.
        R().ReleaseTexture(texture);
    }
}

TEST_F(GfxRendererTest, CopyIntoPartOfATextureAndRefusals)
{
    XTexture* texture = R().CreateTexture(4, 4, A8R8G8B8, 0, 0);
    ASSERT_NE(texture, nullptr);
    ImageData patch;
    ASSERT_TRUE(patch.CreateData(2, 2, X8R8G8B8));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::memcpy(patch.PixelAddress(x, y), &kGreen, 4);
    // Placed at (3, 3) only the patch's top-left pixel fits, and the copy still succeeds.
    EXPECT_TRUE(R().CopyToTexture(texture, patch, 3, 3)); // only one pixel fits
    // At x 4 the patch starts past the right edge, so nothing fits and the copy is refused.
    EXPECT_FALSE(R().CopyToTexture(texture, patch, 4, 0)); // nothing fits

    // Collects log output from the refusals below, checked for a CreateTexture message.
    LogCapture log;
    EXPECT_EQ(R().CreateTexture(0, 4, A8R8G8B8, 0, 0), nullptr);
    // Zero width and a width of 100000 are both refused.
    EXPECT_EQ(R().CreateTexture(100000, 4, A8R8G8B8, 0, 0), nullptr);
    // A texture the renderer did not create is refused.
    XTexture foreign;
    EXPECT_FALSE(R().CopyToTexture(&foreign, patch, 0, 0));
    ImageData empty;
    EXPECT_FALSE(R().CopyToTexture(texture, empty, 0, 0));
    ImageData unusable; // no conversion exists for format 10
    ASSERT_TRUE(unusable.CreateData(2, 2, A8R8G8B8));
    unusable.format = FormatUnused10;
    EXPECT_FALSE(R().CopyToTexture(texture, unusable, 0, 0));
    EXPECT_TRUE(log.Contains("CreateTexture"));

    Background(0xFF000000);
    R().SetDrawMode(3);
    // Drawn 40 x 40, each texel covers 10 x 10, so texel (3, 3) fills pixels 30 to 39.
    R().DrawSection(0, 0, WholeSection(texture), kWhite, 40, 40, -1, -1);
    R().ReleaseTexture(nullptr);
    R().ReleaseTexture(&foreign); // not its own: ignored
    auto shot = Capture(R(), folder);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(*shot, 35, 35), 0x00FF00u);
    // Texel (2, 3) was never written.
    EXPECT_EQ(Rgb(*shot, 25, 35), 0u); // blank and transparent
}

TEST_F(GfxRendererTest, ScreenshotFailsCleanlyForAnUnwritablePath)
{
    LogCapture log;
    // A path inside a missing subfolder, an empty path and a null path all fail.
    EXPECT_FALSE(R().SaveScreenshot((folder + "/missing/shot.tga").c_str()));
    EXPECT_FALSE(R().SaveScreenshot(""));
    EXPECT_FALSE(R().SaveScreenshot(nullptr));
}

TEST_F(GfxRendererTest, MemoryPictureHasNoFullScreen)
{
    tDisplayMode mode;
    mode.Width = 160;
    mode.Height = 120;
    mode.Fullscreen = true;
    // Full screen is refused, and the size stays as initialised.
    EXPECT_FALSE(R().SwitchMode(mode));
    EXPECT_FALSE(R().IsFullscreen());
    EXPECT_EQ(R().Width(), 160);
}
} // namespace
