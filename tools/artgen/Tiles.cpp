// The 31 tiles of the dungeon, 40 x 40 pixels each, seen from straight above.
// They are drawn at full brightness: the game's light darkens them. Patterns
// repeat every 40 pixels so that neighbouring tiles of one kind join without seams.
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace ArtGen
{
namespace
{
// Tile side in pixels; the canvases, the wrap offsets in Wrapped and LightableV, and the brick and
// noise periods are all tied to it.
constexpr int T = 40;
constexpr float Pi = 3.14159265f;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Scales r, g and b by k and clamps each to 0..1, leaving alpha alone; for example, k = 1.12 on a
// channel of 0.95 gives 1.064, which is clamped to 1.0.
Color Brighten(const Color& c, float k)
{
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

// Takes the colour by value, so the caller's colour keeps its alpha.
Color WithAlpha(Color c, float a)
{
    c.a = a;
    return c;
}

// Draws something at the offsets that make it wrap around the tile's edges.
template <typename F> void Wrapped(F draw)
{
    // Calls draw nine times, with dx and dy each in {-40, 0, 40}. A stone at x = 39 with radius 2
    // is also drawn at x = -1, which supplies the part that shows at the left edge.
    for (int dy = -T; dy <= T; dy += T)
        for (int dx = -T; dx <= T; dx += T)
            draw(static_cast<float>(dx), static_cast<float>(dy));
}

// Seed 11 here matches Gravel(11), so the floor around rounded wall corners and under the
// sandstone flags matches the gravel tile. The fine hash is keyed on the whole pixel, so it scales
// each pixel by 0.9 + 0.2 * fine.
Color GravelAt(float x, float y, int seed)
{
    const float n = TileNoise(x, y, T, 4, seed);
    const float fine = Hash(static_cast<int>(x), static_cast<int>(y), seed + 7);
    Color c = Mix(Rgb(70, 54, 42), Rgb(130, 102, 78), n);
    return Brighten(c, 0.9f + 0.2f * fine);
}

Canvas Gravel(int seed)
{
    Canvas c(T, T);
    c.Shade([&](float x, float y) { return GravelAt(x, y, seed); });
    // Each of the 22 stones is placed by hashes keyed on its index and a channel 1..4, so a seed
    // always gives the same layout.
    for (int k = 0; k < 22; ++k)
    {
        const float px = Hash(k, 1, seed) * T;
        const float py = Hash(k, 2, seed) * T;
        const float r = 0.8f + Hash(k, 3, seed) * 1.6f;
        const float tone = Hash(k, 4, seed);
        const Color stone = Mix(Rgb(78, 62, 50), Rgb(162, 134, 110), tone);
        Wrapped(
            [&](float dx, float dy)
            {
                // Drawn first and offset down-right by (0.6, 0.7), so the stone covers most of it
                // and leaves a shadow edge.
                c.Ellipse(px + dx + 0.6f, py + dy + 0.7f, r, r * 0.8f, Rgb(20, 18, 16, 0.3f));
                c.Ellipse(px + dx, py + dy, r, r * 0.8f, WithAlpha(stone, 0.7f));
                c.Circle(px + dx - r * 0.35f, py + dy - r * 0.3f, r * 0.35f, Brighten(stone, 1.12f));
            });
    }
    return c;
}

// Blocks of bricks 20 x 10, every second row shifted by half a brick.
Color BrickAt(float x, float y, int seed)
{
    // Example: x = 35, y = 12 gives row 1 and offset 10, so shifted = 45 % 40 = 5, brick 0 and lx
    // = 5. The % T keeps the pattern wrapping across the tile.
    const int row = static_cast<int>(y) / 10;
    const int offset = (row % 2) * 10;
    const int shifted = (static_cast<int>(x) + offset) % T;
    const int brick = shifted / 20;
    // Adds back the fraction of x so that lx varies smoothly within a pixel instead of in whole
    // steps.
    const float lx = static_cast<float>(shifted % 20) + (x - std::floor(x));
    const float ly = y - row * 10.0f;
    // The first 1.3 pixels at the top and left of each brick are mortar, with their own per-pixel
    // brightness.
    if (lx < 1.3f || ly < 1.3f)
        return Brighten(Rgb(36, 31, 32), 0.85f + 0.3f * Hash(static_cast<int>(x), static_cast<int>(y), seed));
    // Keyed on (brick, row), so each brick gets one base tone.
    const float tone = Hash(brick, row, seed);
    Color c = Mix(Rgb(98, 86, 84), Rgb(142, 124, 114), tone);
    const float n = TileNoise(x, y, T, 4, seed + 31);
    c = Brighten(c, 0.82f + 0.36f * n);
    // A light top and left band and a dark right and bottom band give each brick a bevel; a pixel
    // in a corner can take both.
    if (lx < 3.0f || ly < 3.0f)
        c = Brighten(c, 1.18f);
    if (lx > 18.0f || ly > 8.5f)
        c = Brighten(c, 0.72f);
    // Worn pits.
    if (Hash(static_cast<int>(x * 2), static_cast<int>(y * 2), seed + 5) > 0.96f)
        c = Brighten(c, 0.7f);
    return c;
}

// A brick wall shaped by its open sides (1 up, 2 left, 4 down, 8 right): a raised
// capstone rim runs along every open side, corners between two open sides are
// rounded, and what lies outside a rounded corner is gravel floor.
Canvas ShapedWall(int mask, int seed)
{
    Canvas c(T, T);
    const bool up = mask & 1, left = mask & 2, down = mask & 4, right = mask & 8;
    constexpr float R = 9.0f;
    c.Shade(
        [&](float x, float y)
        {
            // Closed sides get inf so they never win the min; e is the distance to the nearest
            // open side. With mask 5 (up and down) and y = 3, e = min(3, 37) = 3, which falls in
            // the capstone band.
            const float inf = 1e9f;
            float e = std::min({up ? y : inf, left ? x : inf, down ? T - y : inf, right ? T - x : inf});
            // Inside the R x R square of a corner whose two sides are both open, e becomes R minus
            // the distance to the arc centre. At (1, 1) with up and left open, hypot(8, 8) ≈ 11.3,
            // so e ≈ -2.3 and the pixel is floor.
            auto corner = [&](bool a, bool b, float cx, float cy, bool inX, bool inY)
            {
                if (a && b && inX && inY)
                    e = R - std::hypot(x - cx, y - cy);
            };
            corner(up, left, R, R, x < R, y < R);
            corner(up, right, T - R, R, x > T - R, y < R);
            corner(down, left, R, T - R, x<R, y> T - R);
            corner(down, right, T - R, T - R, x > T - R, y > T - R);
            // The shadow runs from 0.55 brightness at the arc to full at 5 pixels out; at e = -2.3
            // that gives 0.55 + 0.45 * 0.46 ≈ 0.76.
            if (e < 0)
            {
                // The floor around a rounded corner, with the wall's drop shadow.
                Color floor = GravelAt(x, y, 11);
                return Brighten(floor, 0.55f + 0.45f * Clamp01(-e / 5.0f));
            }
            // Bands by e: under 1.1 is the outline, 1.1 to 5 the capstone, 5 to 8 shaded brick,
            // and plain brick beyond. With mask 0, e stays inf everywhere, so the whole tile is
            // brick.
            if (e < 1.1f)
                return Rgb(20, 16, 16);
            if (e < 5.0f)
            {
                // t runs from 0 at the outline to 1 where the capstone meets the brick.
                const float t = (e - 1.1f) / 3.9f;
                Color cap = Mix(Rgb(178, 160, 142), Rgb(128, 112, 100), t);
                return Brighten(cap, 0.9f + 0.2f * TileNoise(x, y, T, 3, seed + 3));
            }
            Color brick = BrickAt(x, y, seed);
            if (e < 8.0f)
                brick = Brighten(brick, 0.55f + 0.45f * (e - 5.0f) / 3.0f);
            return brick;
        });
    return c;
}

// The same block layout as BrickAt, but with any block size and a fractional row shift through
// fmod. Blocks of 20 x 13.333 fit three rows into the 40 pixels.
Color SandAt(float x, float y, int seed, float blockW, float blockH, bool shiftRows)
{
    const int row = static_cast<int>(y / blockH);
    const float offset = shiftRows ? (row % 2) * blockW / 2 : 0.0f;
    const float sx = std::fmod(x + offset, static_cast<float>(T));
    const int block = static_cast<int>(sx / blockW);
    const float lx = sx - block * blockW;
    const float ly = y - row * blockH;
    if (lx < 1.2f || ly < 1.2f)
        return Rgb(78, 60, 40);
    Color c = Mix(Rgb(150, 120, 78), Rgb(190, 160, 108), Hash(block, row, seed));
    c = Brighten(c, 0.85f + 0.3f * TileNoise(x, y, T, 4, seed + 9));
    c = Brighten(c, 0.92f + 0.16f * Hash(static_cast<int>(x), static_cast<int>(y), seed + 2));
    if (lx < 3.0f || ly < 3.0f)
        c = Brighten(c, 1.12f);
    if (lx > blockW - 2.5f || ly > blockH - 2.5f)
        c = Brighten(c, 0.74f);
    return c;
}

void Crack(Canvas& c, float x, float y, float angle, int steps, int seed, const Color& color)
{
    for (int i = 0; i < steps; ++i)
    {
        const float turn = (Hash(i, 9, seed) - 0.5f) * 1.2f;
        angle += turn;
        const float length = 2.5f + Hash(i, 10, seed) * 2.5f;
        const float nx = x + std::cos(angle) * length;
        const float ny = y + std::sin(angle) * length;
        c.Line(x, y, nx, ny, 1.1f, color);
        // A branch turns 0.9 rad and takes steps / 2 with a new seed. Integer halving (7, 3, 1, 0)
        // always ends the recursion.
        if (Hash(i, 11, seed) > 0.75f)
            Crack(c, nx, ny, angle + 0.9f, steps / 2, seed + i + 17, color);
        x = nx;
        y = ny;
    }
}

Canvas SandstoneWall(int seed, bool broken)
{
    Canvas c(T, T);
    c.Shade([&](float x, float y) { return SandAt(x, y, seed, 20, 13.333f, true); });
    if (broken)
    {
        // A chunk has fallen out of the top right: a dark hollow with rubble.
        c.Polygon({{22, 0}, {40, 0}, {40, 17}, {33, 15}, {29, 9}, {24, 6}}, Rgb(40, 30, 20));
        c.Polygon({{25, 0}, {40, 0}, {40, 13}, {34, 11}, {30, 6}}, Rgb(22, 16, 10));
        for (int k = 0; k < 7; ++k)
        {
            const float px = 26 + Hash(k, 1, seed) * 13;
            const float py = 1 + Hash(k, 2, seed) * 10;
            c.Circle(px, py, 0.8f + Hash(k, 3, seed) * 1.2f, Rgb(120, 96, 64));
        }
        Crack(c, 24, 7, 2.3f, 7, seed, Rgb(60, 44, 28));
        Crack(c, 30, 12, 1.6f, 6, seed + 3, Rgb(60, 44, 28));
        Crack(c, 6, 30, -0.4f, 5, seed + 5, Rgb(70, 52, 34));
    }
    return c;
}

Canvas SandstoneFloor(int seed)
{
    Canvas c(T, T);
    // Unshifted 20 x 20 flags with 35% gravel mixed in, then dimmed to 0.85.
    c.Shade([&](float x, float y)
            { return Brighten(Mix(SandAt(x, y, seed, 20, 20, false), GravelAt(x, y, 11), 0.35f), 0.85f); });
    // A few dark chips where flags have broken.
    c.Polygon({{22, 22}, {29, 21}, {27, 27}, {23, 26}}, Rgb(60, 46, 30, 0.8f));
    c.Polygon({{4, 24}, {9, 23}, {7, 28}}, Rgb(60, 46, 30, 0.7f));
    Crack(c, 3, 8, 0.5f, 6, seed + 4, Rgb(64, 48, 30));
    Crack(c, 30, 3, 1.9f, 5, seed + 8, Rgb(64, 48, 30));
    Crack(c, 8, 33, -0.3f, 4, seed + 12, Rgb(64, 48, 30));
    return c;
}

// A door made of vertical planks with two iron bands; the horizontal door is
// this one turned.
Canvas DoorV(int seed)
{
    Canvas c(T, T);
    c.Shade(
        [&](float x, float y)
        {
            // Five planks 8 pixels wide; the first pixel of each is the dark gap between planks.
            const int plank = static_cast<int>(x / 8);
            const float lx = x - plank * 8.0f;
            if (lx < 1.0f)
                return Rgb(34, 20, 10);
            // The sine across x, bent by noise, makes streaks; brightness ranges over 0.86 ± 0.12.
            const float grain = std::sin((x * 1.7f + TileNoise(x, y, T, 3, seed) * 9.0f) * 1.3f);
            Color wood = Mix(Rgb(104, 64, 32), Rgb(140, 92, 50), Hash(plank, 0, seed));
            wood = Brighten(wood, 0.86f + 0.12f * grain);
            if (lx < 2.2f)
                wood = Brighten(wood, 1.15f);
            if (lx > 6.6f)
                wood = Brighten(wood, 0.78f);
            return wood;
        });
    // Each band is 7 pixels tall, with a 1.2-pixel highlight on top and a dark bottom strip. One
    // rivet sits at x = plank * 8 + 4.5, centring it on the plank's wood past its gap.
    for (float band : {5.0f, 28.0f})
    {
        c.Rect(0, band, T, band + 7, Rgb(62, 62, 70));
        c.Rect(0, band, T, band + 1.2f, Rgb(112, 112, 124));
        c.Rect(0, band + 5.8f, T, band + 7, Rgb(30, 30, 36));
        for (int plank = 0; plank < 5; ++plank)
        {
            c.Circle(plank * 8 + 4.5f, band + 3.5f, 1.5f, Rgb(40, 40, 46));
            c.Circle(plank * 8 + 4.1f, band + 3.1f, 0.8f, Rgb(150, 150, 162));
        }
    }
    return c;
}

// Stairs going down towards the east: five steps, each darker than the last.
Canvas StairsE(int seed)
{
    Canvas c(T, T);
    c.Shade(
        [&](float x, float y)
        {
            // Each 8-pixel step is 0.16 darker, so step 4 is at 0.36. The leading edge is lit and
            // the trailing 1.4 pixels are shadowed.
            const int step = static_cast<int>(x / 8);
            const float lx = x - step * 8.0f;
            Color stone =
                Mix(Rgb(118, 112, 104), Rgb(140, 134, 124), Hash(step, static_cast<int>(y / 10), seed));
            stone = Brighten(stone, 0.85f + 0.3f * TileNoise(x, y, T, 3, seed));
            stone = Brighten(stone, 1.0f - step * 0.16f);
            if (lx < 1.6f)
                stone = Brighten(stone, 1.3f);
            if (lx > 6.6f)
                stone = Brighten(stone, 0.45f);
            return stone;
        });
    return c;
}

Canvas Black(int seed)
{
    Canvas c(T, T);
    c.Shade(
        [&](float x, float y)
        {
            // Not flat black: noise picks between two very dark tones. MakeTiles leaves this tile
            // unlifted.
            const float n = TileNoise(x, y, T, 3, seed);
            return Mix(Rgb(4, 4, 6), Rgb(14, 13, 17), n);
        });
    return c;
}

Canvas Water(int seed)
{
    Canvas c(T, T);
    c.Shade(
        [&](float x, float y)
        {
            // Integer frequencies in u and v make the sine terms repeat whole periods across the
            // tile. w lies in -2..2; above 1.55 it blends toward foam, fully at 1.95.
            const float u = x / T, v = y / T;
            const float n = TileNoise(x, y, T, 3, seed);
            const float w =
                std::sin(2 * Pi * (2 * u + v) + n * 4.0f) + std::sin(2 * Pi * (3 * v - u) + n * 3.0f);
            Color water = Mix(Rgb(18, 44, 76), Rgb(44, 92, 132), Clamp01(0.5f + 0.3f * w));
            if (w > 1.55f)
                water = Mix(water, Rgb(150, 196, 226), Clamp01((w - 1.55f) * 2.5f));
            return water;
        });
    return c;
}

// A barrier of violet crystal that the sceptre's light dissolves; facets are
// stretched along the run of the wall. The horizontal one is this one turned.
Canvas LightableV(int seed)
{
    // A cell pattern around 9 hashed points, each tried at the nine wrap offsets so that cells
    // join across edges.
    constexpr int points = 9;
    float px[points], py[points];
    for (int i = 0; i < points; ++i)
    {
        px[i] = Hash(i, 1, seed) * T;
        py[i] = Hash(i, 2, seed) * T;
    }
    Canvas c(T, T);
    c.Shade(
        [&](float x, float y)
        {
            float best = 1e9f, second = 1e9f;
            int nearest = 0;
            for (int i = 0; i < points; ++i)
                for (int dy = -T; dy <= T; dy += T)
                    for (int dx = -T; dx <= T; dx += T)
                    {
                        const float ex = (x - px[i] - dx);
                        // Scaling dy by 0.45 counts a point 10 pixels above as 4.5 away, which
                        // stretches the cells vertically.
                        const float ey = (y - py[i] - dy) * 0.45f;
                        const float d = std::sqrt(ex * ex + ey * ey);
                        // When a new nearest point arrives, the old best becomes the second
                        // nearest.
                        if (d < best)
                        {
                            second = best;
                            best = d;
                            nearest = i;
                        }
                        else if (d < second)
                            second = d;
                    }
            Color facet = Mix(Rgb(60, 30, 86), Rgb(130, 70, 170), Hash(nearest, 5, seed));
            facet = Brighten(facet, 0.8f + 0.4f * Clamp01(best / 10.0f));
            // second - best shrinks to 0 on the border between two cells, so edges blend to bright
            // violet fully at the border.
            const float edge = second - best;
            if (edge < 1.6f)
                facet = Mix(facet, Rgb(214, 150, 255), 1.0f - edge / 1.6f);
            // A glowing seam down the middle.
            const float seam = std::fabs(x - 20.0f);
            if (seam < 3.0f)
                facet = Mix(facet, Rgb(236, 196, 255), 0.45f * (1.0f - seam / 3.0f));
            return facet;
        });
    return c;
}
// The game multiplies tiles by the light, which is 1 only right at a source:
// lift the mid-tones so that a lit floor reads clearly while the darks stay dark.
Canvas Lifted(Canvas c)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
        {
            Color& p = c.At(x, y);
            // The curve 1 - (1 - v)^1.9 keeps 0 and 1 fixed but raises mid-tones: 0.5 becomes
            // about 0.73. Alpha is unchanged.
            p.r = 1.0f - std::pow(1.0f - p.r, 1.9f);
            p.g = 1.0f - std::pow(1.0f - p.g, 1.9f);
            p.b = 1.0f - std::pow(1.0f - p.b, 1.9f);
        }
    return c;
}
} // namespace

// The push order sets each tile's index, and main.cpp relies on it: TileSections names indices
// 0..30, LevelPicture maps characters to indices, and Preview uses 12 + mask.
std::vector<Canvas> MakeTiles()
{
    std::vector<Canvas> tiles;
    tiles.push_back(Gravel(11));        // 0 Tile.Floor.Gravel
    tiles.push_back(ShapedWall(0, 21)); // 1 Tile.Wall.Brick
    tiles.push_back(SandstoneWall(31, false));
    tiles.push_back(SandstoneWall(31, true));
    tiles.push_back(SandstoneFloor(41));
    tiles.push_back(DoorV(51));            // 5 Tile.Door.V
    tiles.push_back(DoorV(51).Rotated(1)); // 6 Tile.Door.H
    tiles.push_back(Black(61));            // 7 Tile.Black
    const Canvas stairs = StairsE(71);
    tiles.push_back(stairs);              // 8 Tile.Stairs.E
    tiles.push_back(stairs.Rotated(2));   // 9 W
    tiles.push_back(stairs.Rotated(3));   // 10 N
    tiles.push_back(stairs.Rotated(1));   // 11 S
    // Mask m lands at index 12 + m, the same sum of open-side bits that Preview computes from a
    // wall's neighbours.
    for (int mask = 0; mask < 16; ++mask) // 12..27 Tile.Wall.1 .. 16
        tiles.push_back(ShapedWall(mask, 21));
    tiles.push_back(LightableV(81));            // 28 Tile.Wall.Lightable.V
    tiles.push_back(LightableV(81).Rotated(1)); // 29 Tile.Wall.Lightable.H
    tiles.push_back(Water(91));                 // 30 Tile.Water
    // Lifted runs after every tile is built, so rotated tiles are lifted too; indices 7 and 30
    // depend on the push order above.
    for (size_t i = 0; i < tiles.size(); ++i)
        if (i != 7 && i != 30) // black stays black; water stays deep
            tiles[i] = Lifted(tiles[i]);
    return tiles;
}
} // namespace ArtGen
