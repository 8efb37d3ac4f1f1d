// The light pass: rays through the grid, corner light, smoothing and colours,
// corner shading, dissolving walls and the bounds of the pass.
#include "game/LevelTestSupport.h"
#include "game/TileCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
float CornerSum(const Level::tTile& tile)
{
    float sum = 0.0f;
    for (int corner = 0; corner < 4; ++corner)
        sum += tile.LightR[corner] + tile.LightG[corner] + tile.LightB[corner];
    return sum;
}

// An open floor of the given size, lit by the game's rules (not full bright).
void OpenFloor(Level& level, int32_t width, int32_t height)
{
    level.Create(width, height);
    level.FullBright = false;
}

TEST(LightTest, FullBrightPaintsTheVisibleCellsWhite)
{
    Level level;
    level.Create(40, 30);
    level.CameraX = 80.0f;
    level.ComputeLight();
    EXPECT_EQ(level.Tile(2, 0).Color[0], 0xFFFFFFFFu);
    EXPECT_EQ(level.Tile(23, 16).Color[3], 0xFFFFFFFFu);
    EXPECT_EQ(level.Tile(24, 0).Color[0], 0xFF202020u) << "beyond the view: untouched";
    EXPECT_EQ(level.Tile(1, 0).Color[0], 0xFF202020u);
    for (auto [x, y] : {std::pair{0, 0}, {5000, -300}, {123, 456}})
    {
        const Level::tLight light = level.LightAt(x, y);
        EXPECT_EQ(light.R, 1.0f);
        EXPECT_EQ(light.G, 1.0f);
        EXPECT_EQ(light.B, 1.0f);
    }
}

TEST(LightTest, CornerLightFallsWithDistanceAndSourcesAddUp)
{
    Level level;
    OpenFloor(level, 10, 10);
    // A white lamp of radius 150, 30 pixels right of the top-left corner (80, 80) of tile (2, 2).
    level.CastLight(-180.0f, 180.0f, 110.0f, 80.0f, 150.0f, false, 1.0f, 1.0f, 1.0f, true);
    const Level::tTile& tile = level.Tile(2, 2);
    EXPECT_FLOAT_EQ(tile.LightR[0], 0.8f);
    EXPECT_FLOAT_EQ(tile.LightG[0], 0.8f);
    EXPECT_FLOAT_EQ(tile.LightB[0], 0.8f);
    EXPECT_FLOAT_EQ(tile.LightR[1], 1.0f - 9.0f / 150.0f); // (119, 80)
    EXPECT_EQ(level.Tile(9, 9).LightR[3], 0.0f) << "beyond the radius nothing arrives";

    // Each source lights a cell once; two sources of different colours add up.
    level.Create(10, 10);
    level.CastLight(-180.0f, 180.0f, 110.0f, 80.0f, 150.0f, false, 1.0f, 0.9f, 0.0f, false);
    level.CastLight(-180.0f, 180.0f, 110.0f, 80.0f, 150.0f, false, 0.5f, 0.9f, 0.5f, false);
    EXPECT_FLOAT_EQ(level.Tile(2, 2).LightR[0], 0.8f * 1.5f);
    EXPECT_FLOAT_EQ(level.Tile(2, 2).LightG[0], 0.8f * 1.8f);
    EXPECT_FLOAT_EQ(level.Tile(2, 2).LightB[0], 0.8f * 0.5f);
}

TEST(LightTest, TorchesInWallsCastNothingWhileCarriedLightsDo)
{
    Level level;
    BuildGrid(level, {
                         ".....",
                         ".....",
                         "..#..",
                         ".....",
                         ".....",
                     });
    level.CastLight(-180.0f, 180.0f, 100.0f, 100.0f, 120.0f, false, 1.0f, 0.9f, 0.0f, false);
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 5; ++y)
            ASSERT_EQ(CornerSum(level.Tile(x, y)), 0.0f) << x << "," << y;

    level.CastLight(-180.0f, 180.0f, 100.0f, 100.0f, 150.0f, false, 1.0f, 1.0f, 1.0f, true);
    EXPECT_GT(CornerSum(level.Tile(2, 2)), 0.0f);
    EXPECT_GT(CornerSum(level.Tile(1, 2)), 0.0f);
    EXPECT_GT(CornerSum(level.Tile(2, 3)), 0.0f);
}

TEST(LightTest, WaterLetsLightPassWallsAndDoorsStopItButAreLit)
{
    const struct
    {
        const char* corridor;
        bool beyondLit; // the cells after the second cell
    } cases[] = {
        {"#.~..V...#", true},
        {"#.#..V...#", false},
        {"#.V..V...#", false},
    };
    for (const auto& c : cases)
    {
        Level level;
        BuildGrid(level, {"##########", c.corridor, "##########"});
        level.CastLight(-180.0f, 180.0f, 60.0f, 60.0f, 300.0f, false, 1.0f, 1.0f, 1.0f, true);
        EXPECT_GT(CornerSum(level.Tile(2, 1)), 0.0f) << c.corridor << ": the second cell is lit either way";
        EXPECT_EQ(CornerSum(level.Tile(3, 1)) > 0.0f, c.beyondLit) << c.corridor;
        EXPECT_EQ(CornerSum(level.Tile(5, 1)) > 0.0f, c.beyondLit) << c.corridor << ": the door";
        EXPECT_EQ(CornerSum(level.Tile(6, 1)), 0.0f) << c.corridor << ": nothing passes the door";
        EXPECT_GT(CornerSum(level.Tile(1, 0)), 0.0f) << "wall faces show light";
    }
}

// Rows of a 30 x 30 level whose edges are open: sparse walls, water, a door and
// lightable walls, no border.
std::vector<std::string> OpenEdgedRows()
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 30; ++y)
    {
        std::string row(30, '.');
        for (int32_t x = 0; x < 30; ++x)
            if ((x * 7 + y * 13) % 23 == 0)
                row[static_cast<size_t>(x)] = "#~LV"[(x + y) % 4];
        rows.push_back(row);
    }
    return rows;
}

TEST(LightTest, RaysGiveTheSameLightWhereverTheEdgesWrap)
{
    // A grid whose edges wrap walks its rays through the wrapping lookup. Where no
    // ray reaches an edge that wraps, the light, the shading and the dissolved
    // walls must be the same to the bit as without wrapping: far from every edge,
    // and near one edge when only the other axis wraps (rays that leave the grid
    // there are stopped either way).
    const std::vector<std::string> walled = {
        "##############################", "#............................#", "#..#...~~~...L......#.......##",
        "#..#...~~~...L..V...#.......##", "#......~~~...L......####..####", "#............................#",
        "#...HH.....#....LLLL.....~...#", "#..........#.............#...#", "#...###....#...#.#.#.#...#...#",
        "#...#..........#...#.........#", "#...#.....~~~~..#.#.#.#..#...#", "#.........~..~..........L....#",
        "#....L....~~~~....###...L....#", "#............................#", "##############################",
    };
    const std::vector<std::string> open = OpenEdgedRows();
    const struct
    {
        const std::vector<std::string>& rows;
        bool wrapX, wrapY; // how the compared grid wraps
        float x, y, from, to, radius;
        bool dissolve;
    } cases[] = {
        {walled, true, true, 600.0f, 300.0f, -180.0f, 180.0f, 150.0f, false},
        {walled, true, true, 441.5f, 287.25f, -142.7f, 217.3f, 180.0f, false},
        {walled, true, true, 300.0f, 260.0f, -180.0f, 180.0f, 129.8f, false},
        {walled, true, true, 600.0f, 300.0f, 265.0f, 315.0f, 320.0f, true},
        {walled, true, true, 560.0f, 300.0f, 8.0f, 58.0f, 320.0f, true},
        {walled, true, true, 700.0f, 220.0f, 335.0f, 385.0f, 200.0f, true},
        {open, false, true, 17.0f, 610.0f, -169.0f, 191.0f, 150.0f, false},
        {open, false, true, 217.0f, 590.0f, -180.0f, 180.0f, 150.0f, false},
        {open, false, true, 377.0f, 600.0f, -180.0f, 180.0f, 150.0f, false},
        {open, false, true, 1190.0f, 600.0f, -175.0f, 185.0f, 150.0f, false},
        {open, false, true, 950.0f, 580.0f, -180.0f, 180.0f, 150.0f, false},
        {open, true, false, 600.0f, 3.0f, -180.0f, 180.0f, 150.0f, false},
        {open, true, false, 610.0f, 190.0f, -173.0f, 187.0f, 150.0f, false},
        {open, true, false, 600.0f, 1170.0f, -180.0f, 180.0f, 150.0f, false},
        {open, true, false, 600.0f, 1100.0f, 65.0f, 115.0f, 320.0f, true},
        {open, false, true, 60.0f, 600.0f, 155.0f, 205.0f, 320.0f, true},
    };
    for (const auto& c : cases)
    {
        Level plain, wrapping;
        for (Level* level : {&plain, &wrapping})
        {
            BuildGrid(*level, c.rows);
            level->WrapX = level == &wrapping && c.wrapX;
            level->WrapY = level == &wrapping && c.wrapY;
            level->CastLight(c.from, c.to, c.x, c.y, c.radius, c.dissolve, 1.0f, 0.6f, 1.0f, true);
            // A second source between pixels adds to the first.
            level->CastLight(c.from, c.to, c.x + 0.375f, c.y - 0.625f, 150.0f, false, 0.5f, 0.9f, 0.5f,
                             false);
        }
        for (int32_t x = 0; x < plain.Width; ++x)
            for (int32_t y = 0; y < plain.Height; ++y)
            {
                const Level::tTile& a = plain.Tile(x, y);
                const Level::tTile& b = wrapping.Tile(x, y);
                ASSERT_EQ(a.Type, b.Type) << c.x << "," << c.y << " at " << x << "," << y;
                ASSERT_EQ(std::memcmp(a.LightR, b.LightR, sizeof a.LightR), 0)
                    << c.x << "," << c.y << " at " << x << "," << y;
                ASSERT_EQ(std::memcmp(a.LightG, b.LightG, sizeof a.LightG), 0) << c.x << "," << c.y;
                ASSERT_EQ(std::memcmp(a.LightB, b.LightB, sizeof a.LightB), 0) << c.x << "," << c.y;
                ASSERT_EQ(std::memcmp(a.ShadeR, b.ShadeR, sizeof a.ShadeR), 0) << c.x << "," << c.y;
            }
    }
}

TEST(LightTest, SceptreBeamDissolvesLightableWallsAndLightsBehindThem)
{
    Level level;
    BuildGrid(level, {
                         "#########",
                         "#.......#",
                         "#.......#",
                         "###LLL###",
                         "#.......#",
                         "#.......#",
                         "#.......#",
                         "#.......#",
                         "#.......#",
                         "#########",
                     });
    level.FullBright = false;
    GameObject* sceptre = AddObject(level, OBJECT_SCEPTRE, 180, 340);
    sceptre->Angle = 0.0f; // the beam points up
    ASSERT_EQ(level.Tile(4, 3).ShadeR[0], 1.0f);

    level.ComputeLight();
    EXPECT_EQ(level.Tile(4, 3).Type, Gloamrun::TileFloorGravel);
    EXPECT_GT(CornerSum(level.Tile(4, 2)), 0.0f) << "the cell behind the wall is lit in the same pass";
    EXPECT_EQ(level.Tile(2, 3).Type, 1) << "brick stays";
    // The dissolved cell got fresh shading: its bottom corners now see the brick
    // walls beside the run (or remaining lightable cells), its top ones likewise.
    const bool neighbourSolid = level.IsSolid(3, 3) || level.IsSolid(5, 3);
    EXPECT_EQ(level.Tile(4, 3).ShadeR[2] == 0.6f, neighbourSolid);

    // Pointing down, the walls above are left alone.
    Level other;
    BuildGrid(other, {"#L#", "#.#", "#.#", "#.#", "###"});
    other.FullBright = false;
    GameObject* down = AddObject(other, OBJECT_SCEPTRE, 60, 100);
    down->Angle = 180.0f;
    other.ComputeLight();
    EXPECT_EQ(other.Tile(1, 0).Type, Gloamrun::TileWallLightableV);
}

TEST(LightTest, ShadingDarkensCornersThatTouchSolidCells)
{
    Level level;
    BuildGrid(level, {
                         ".....",
                         ".#...",
                         ".....",
                     });
    const struct
    {
        int32_t x, y;
        float shade[4];
    } cases[] = {
        {2, 1, {0.6f, 1.0f, 0.6f, 1.0f}}, // wall on the left only
        {1, 1, {1.0f, 1.0f, 1.0f, 1.0f}}, // the wall itself
        {2, 2, {0.6f, 1.0f, 0.6f, 0.6f}}, // diagonal wall above-left; the bottom row touches the outside
        {4, 1, {1.0f, 0.6f, 1.0f, 0.6f}}, // the outside on the right
        {3, 1, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases)
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_EQ(level.Tile(c.x, c.y).ShadeR[corner], c.shade[corner])
                << c.x << "," << c.y << " " << corner;
            EXPECT_EQ(level.Tile(c.x, c.y).ShadeB[corner], c.shade[corner])
                << c.x << "," << c.y << " " << corner;
        }
    level.ComputeShade(-1, 0); // outside: nothing to do
}

TEST(LightTest, ColourStepClampsSummedLightAndAppliesShading)
{
    Level level;
    OpenFloor(level, 10, 10);
    // Two lamps right at the grid point (120, 120): every corner there sums to almost 2.
    for (int i = 0; i < 2; ++i)
    {
        GameObject* lamp = AddObject(level, OBJECT_LAMP, 120, 120);
        lamp->LightRadius = 150.0f;
    }
    level.ComputeLight();
    EXPECT_EQ(level.Tile(2, 2).LightR[3], 1.0f);
    EXPECT_EQ(level.Tile(3, 3).LightG[0], 1.0f);
    EXPECT_EQ(level.Tile(2, 2).Color[3], 0xFFFFFFFFu);

    // Beside a wall the same light is shaded to 0.6: 255 * 0.6 = 153.
    level.SetTileFromCatalogue(1, 2, 1);
    for (int32_t x = 0; x < 10; ++x)
        for (int32_t y = 0; y < 10; ++y)
            level.ComputeShade(x, y);
    level.ComputeLight();
    EXPECT_EQ(level.Tile(2, 2).Color[0] & 0xFF,
              0u + static_cast<int>(level.Tile(2, 2).LightB[0] * 255.0f * 0.6f));
    EXPECT_EQ(level.Tile(2, 2).Color[3], 0xFFFFFFFFu) << "corner 3 is away from the wall";
    const Level::tLight at = level.LightAt(119, 119);
    EXPECT_FLOAT_EQ(at.R, 0.25f * (level.Tile(2, 2).LightR[0] + level.Tile(2, 2).LightR[1] +
                                   level.Tile(2, 2).LightR[2] + level.Tile(2, 2).LightR[3]));
}

TEST(LightTest, TorchColoursByExtraValue)
{
    const struct
    {
        int32_t extra;
        bool red, green, blue;
    } cases[] = {
        {0, true, true, false}, {1, true, true, true}, {2, false, false, false}, {-1, false, false, false}};
    for (const auto& c : cases)
    {
        Level level;
        OpenFloor(level, 10, 10);
        GameObject* torch = AddObject(level, OBJECT_TORCH, 200, 200);
        torch->Extra = c.extra;
        level.ComputeLight();
        const Level::tLight light = level.LightAt(200, 200);
        EXPECT_EQ(light.R > 0.0f, c.red) << c.extra;
        EXPECT_EQ(light.G > 0.0f, c.green) << c.extra;
        EXPECT_EQ(light.B > 0.0f, c.blue) << c.extra;
        if (c.extra == 1)
        {
            EXPECT_GT(light.G, light.R);
        }
    }
}

TEST(LightTest, OnlySourcesNearTheViewCastAndOnlyCellsAroundItChange)
{
    const struct
    {
        float camera;
        int32_t x;
        int32_t column; // a cell inside the pass that the lamp would light
        bool casts;
    } cases[] = {
        {0.0f, 920, 22, true}, {0.0f, 921, 22, false}, {400.0f, 280, 8, true}, {400.0f, 279, 8, false}};
    for (const auto& c : cases)
    {
        Level level;
        OpenFloor(level, 100, 100);
        level.CameraX = c.camera;
        level.Tile(60, 60).LightR[0] = 0.5f; // far from the view: stays stale
        GameObject* lamp = AddObject(level, OBJECT_LAMP, c.x, 300);
        lamp->LightRadius = 150.0f;
        AddObject(level, OBJECT_LAMP, 2400, 2400)->LightRadius = 150.0f;
        level.ComputeLight();
        EXPECT_EQ(CornerSum(level.Tile(c.column, 7)) > 0.0f, c.casts) << c.x;
        EXPECT_EQ(level.Tile(60, 60).LightR[0], 0.5f);
    }
}

TEST(LightTest, HiddenSourcesAndImpossibleValuesCastNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float radius, angle;
        bool hidden;
    } cases[] = {
        {150.0f, 0.0f, true}, {nan, 0.0f, false},   {inf, 0.0f, false},   {0.0f, 0.0f, false},
        {-5.0f, 0.0f, false}, {150.0f, inf, false}, {150.0f, nan, false},
    };
    for (const auto& c : cases)
    {
        Level level;
        OpenFloor(level, 30, 20);
        GameObject* lamp = AddObject(level, OBJECT_LAMP, 300, 300);
        lamp->LightRadius = c.radius;
        lamp->Angle = c.angle;
        lamp->Hidden = c.hidden;
        level.ComputeLight();
        for (int32_t x = 0; x < 22; ++x)
            for (int32_t y = 0; y < 17; ++y)
                ASSERT_EQ(level.Tile(x, y).Color[0], 0xFF000000u)
                    << c.radius << " " << c.angle << " at " << x << "," << y;
    }

    // A huge but finite angle still lights its cell and the pass ends.
    Level level;
    OpenFloor(level, 30, 20);
    GameObject* lamp = AddObject(level, OBJECT_LAMP, 300, 300);
    lamp->LightRadius = 150.0f;
    lamp->Angle = 3.0e30f;
    level.ComputeLight();
    EXPECT_GT(level.LightAt(300, 300).R, 0.0f);
}
} // namespace
