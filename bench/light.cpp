// The light pass of one frame: an 800 x 600 view with the player's lamp, the
// sceptre and 12 burning torches in view, on an open floor (rays run to their full
// reach) and in a dungeon of rooms and pillars (rays stop at walls).
#include "game/GameObject.h"
#include "game/Level.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void AddObject(Level& level, int32_t type, int32_t x, int32_t y, float angle = 0.0f, float radius = 0.0f)
{
    std::unique_ptr<GameObject> object = CreateObject(type, x, y);
    object->Angle = angle;
    if (radius > 0.0f)
        object->LightRadius = radius;
    level.Objects.push_back(object.release());
}

// A 64 x 64 level, camera at (800, 800); the view covers tiles 20 ... 41, 20 ... 36.
void BuildScene(Level& level, bool dungeon)
{
    level.Create(64, 64);
    for (int32_t x = 0; x < 64; ++x)
        for (int32_t y = 0; y < 64; ++y)
        {
            bool wall = x == 0 || y == 0 || x == 63 || y == 63;
            if (dungeon)
                wall = wall || (x % 8 == 0 && y % 6 != 3) || (y % 8 == 0 && x % 5 == 2) || (x % 4 == 2 && y % 4 == 2);
            level.SetTileFromCatalogue(x, y, wall ? 1 : 0);
        }
    for (int32_t x = 0; x < 64; ++x)
        for (int32_t y = 0; y < 64; ++y)
            level.ComputeShade(x, y);
    level.FullBright = false;
    level.CameraX = 800.0f;
    level.CameraY = 800.0f;

    AddObject(level, OBJECT_LAMP, 1200, 1100, 0.0f, 150.0f);
    AddObject(level, OBJECT_SCEPTRE, 1218, 1100, 30.0f);
    for (int i = 0; i < 12; ++i)
    {
        // Torches spread over the view, in floor cells.
        int32_t x = 864 + (i % 4) * 200;
        const int32_t y = 864 + (i / 4) * 180;
        while (level.IsSolid(x / Level::TileSize, y / Level::TileSize))
            x += Level::TileSize;
        AddObject(level, OBJECT_TORCH, x, y, 0.0f);
    }
    AddObject(level, OBJECT_PLAYER, 1200, 1100);
}

void BM_ComputeLight(benchmark::State& state)
{
    Level level;
    BuildScene(level, state.range(0) != 0);
    for (auto _ : state)
    {
        level.ComputeLight();
        benchmark::DoNotOptimize(level.Tile(30, 27).Color[0]);
    }
}
BENCHMARK(BM_ComputeLight)->Arg(0)->ArgName("dungeon")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeLight)->Arg(1)->ArgName("dungeon")->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
