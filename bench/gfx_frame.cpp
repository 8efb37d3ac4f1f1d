// One typical game frame through GfxCore with SDL's software renderer at 800 x 600:
// 20 x 15 lit tiles (a colour per corner), 60 objects as turned, see-through quads
// and a line of text. The frames per second of CPU time are reported as "fps".
//
// GfxCore.so is taken from the program folder next to this program's (../game/).
#include "framework/PluginLoader.h"
#include "interfaces/XRenderer.h"
#include "graphics/ImageData.h"
#include "graphics/ImageFormatManager.h"
#include "io/AppPath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Holds what one run needs: the plugin library, the renderer it provides, and the textures and
// font made on that renderer.
struct tScene
{
    Platform::LibraryHandle Library = nullptr;
    XRenderer* Renderer = nullptr;
    XTexture* Tiles = nullptr;
    XTexture* Sprites = nullptr;
    XFont* Font = nullptr;

    // The renderer is released before its library is freed, since the renderer was obtained from
    // that library. This also runs when Setup fails, so a half-built scene is still torn down.
    ~tScene()
    {
        if (Renderer != nullptr)
            Renderer->Release();
        Brellik::Gamebase::FreePluginLibrary(Library);
    }
};

// The game's own pictures when the program folder has them, else made up: opaque
// tiles, sprites round and see-through at the corners.
XTexture* LoadOrMake(XRenderer& renderer, const std::string& file, int w, int h, bool seeThrough)
{
    // The path is resolved relative to the program folder, in the same place as GfxCore.so.
    std::unique_ptr<Brellik::Graphic::ImageData> image =
        Brellik::Graphic::ImageFormatManager::Instance().LoadImage(MakeAppPath("../game/%s", file.c_str()));
    if (!image)
    {
        image = std::make_unique<Brellik::Graphic::ImageData>();
        image->CreateData(w, h, Brellik::Graphic::A8R8G8B8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Each 40 x 40 cell is centred on its middle, so cx and cy run from -20 to 19.
                // With seeThrough, pixels where cx²+cy² > 380 are clear: the cell corner (-20,
                // -20) gives 800 and is clear, while the centre (0, 0) is opaque.
                const int cx = x % 40 - 20, cy = y % 40 - 20;
                const uint32_t alpha = seeThrough && cx * cx + cy * cy > 380 ? 0 : 255;
                // Red follows x*7 and green y*5 in their low bytes, blue is fixed, and alpha sits
                // in the top byte.
                const uint32_t c = (alpha << 24) | (static_cast<uint32_t>(x * 7) & 0xFF) << 16 |
                                   (static_cast<uint32_t>(y * 5) & 0xFF) << 8 | 0x40;
                std::memcpy(image->PixelAddress(x, y), &c, 4);
            }
    }
    // The texture takes the image's own size and format. Pixels are copied only when the texture
    // was made, and a null return makes Setup skip the run.
    XTexture* texture = renderer.CreateTexture(image->width, image->height, image->format, 0, 0);
    if (texture != nullptr)
        renderer.CopyToTexture(texture, *image, 0, 0);
    return texture;
}

bool Setup(tScene& scene, benchmark::State& state)
{
    const std::string plugin = MakeAppPath("../game/GfxCore.so");
    scene.Renderer = static_cast<XRenderer*>(
        Brellik::Gamebase::LoadPluginInterface("bench_gfx_frame", plugin.c_str(), scene.Library));
    // Returning here leaves the cleanup to the tScene destructor.
    if (scene.Renderer == nullptr || !scene.Renderer->Initialize(800, 600, 32, nullptr, false, nullptr))
    {
        state.SkipWithError(("cannot start " + plugin).c_str());
        return false;
    }
    scene.Tiles = LoadOrMake(*scene.Renderer, "gfx/tiles.png", 320, 160, false);
    scene.Sprites = LoadOrMake(*scene.Renderer, "gfx/units.png", 400, 80, true);
    // The font may be null; DrawFrame then leaves out the text.
    scene.Font = scene.Renderer->CreateDefaultFont();
    if (scene.Tiles == nullptr || scene.Sprites == nullptr)
    {
        state.SkipWithError("no textures");
        return false;
    }
    return true;
}

uint32_t Grey(float level)
{
    // Clamps level to 0 ... 1 and scales it to 0 ... 255, repeated in the three low bytes under an
    // opaque top byte. For example, 0.5 gives 127, which is 0xFF7F7F7F.
    const uint32_t v = static_cast<uint32_t>(std::fmin(std::fmax(level, 0.0f), 1.0f) * 255.0f);
    return 0xFF000000u | v << 16 | v << 8 | v;
}

// Light falling off from a lamp at (400, 300), as the light pass gives it per corner.
uint32_t LightAt(int x, int y, int frame)
{
    // The lamp slides 0 ... 39 pixels right with frame % 40, so the light changes from frame to
    // frame. Full light reaches about 45 pixels out (1.1 - d/450 ≥ 1); at 450 pixels the level is
    // 0.1, and from 495 pixels on it is 0.
    const float dx = static_cast<float>(x - 400 - frame % 40), dy = static_cast<float>(y - 300);
    return Grey(1.1f - std::sqrt(dx * dx + dy * dy) / 450.0f);
}

void DrawFrame(tScene& scene, int frame, bool lit, bool objects, bool text)
{
    XRenderer& r = *scene.Renderer;
    r.BeginScene();
    r.SetupFrame(1, 1);
    r.SetDrawMode(1);
    tImageSection tile;
    tile.Texture = scene.Tiles;
    tile.Width = tile.Height = 40;
    // 20 x 15 tiles of 40 pixels cover 800 x 600.
    for (int ty = 0; ty < 15; ++ty)
        for (int tx = 0; tx < 20; ++tx)
        {
            // kind picks one of 8 cells along the top 40 rows of the tile texture, and U and V are
            // that cell's edges as fractions of the texture size. With the made-up 320 x 160
            // texture, kind 7 spans U 0.875 ... 1 and V 0 ... 0.25.
            const int kind = (tx * 7 + ty * 3) % 8;
            tile.X = kind * 40;
            tile.Y = 0;
            tile.U0 = static_cast<float>(tile.X) / static_cast<float>(scene.Tiles->Width);
            tile.U1 = static_cast<float>(tile.X + 40) / static_cast<float>(scene.Tiles->Width);
            tile.V0 = 0.0f;
            tile.V1 = 40.0f / static_cast<float>(scene.Tiles->Height);
            const int x = tx * 40, y = ty * 40;
            // Unlit tiles keep white corners. Lit tiles take four LightAt results each, 1200 per
            // frame.
            uint32_t colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
            if (lit)
            {
                // Corner order is top-left, top-right, bottom-left, bottom-right.
                colors[0] = LightAt(x, y, frame);
                colors[1] = LightAt(x + 40, y, frame);
                colors[2] = LightAt(x, y + 40, frame);
                colors[3] = LightAt(x + 40, y + 40, frame);
            }
            r.DrawTile(x, y, tile, colors);
        }
    if (objects)
    {
        r.SetDrawMode(3);
        r.SetTexture(0, scene.Sprites);
        const float su = 40.0f / static_cast<float>(scene.Sprites->Width);
        const float sv = 40.0f / static_cast<float>(scene.Sprites->Height);
        for (int i = 0; i < 60; ++i)
        {
            // Centres spread over 40 ... 759 by 40 ... 559, so every sprite stays inside the view.
            const float cx = static_cast<float>(40 + (i * 97) % 720), cy = static_cast<float>(40 + (i * 61) % 520);
            // Converts degrees to radians; each object turns one degree per frame.
            const float angle = static_cast<float>(i * 17 + frame) * 0.0174533f;
            const float c = std::cos(angle) * 20.0f, s = std::sin(angle) * 20.0f;
            // This is the 40 x 40 square around the centre, turned by angle. At angle 0 (c = 20, s
            // = 0) the corners are top-left, top-right, bottom-left, bottom-right, the same order
            // as uv.
            const tQuadPosition corners[4] = {
                {cx - c + s, cy - s - c}, {cx + c + s, cy + s - c}, {cx - c - s, cy - s + c}, {cx + c - s, cy + s + c}};
            // Picks one of the first five 40-pixel cells across the sprite texture; with the
            // made-up 400 x 80 texture, su is 0.1 and sv is 0.5.
            const float u0 = static_cast<float>(i % 5) * su;
            const tQuadTexCoord uv[4] = {{u0, 0}, {u0 + su, 0}, {u0, sv}, {u0 + su, sv}};
            // Each quad is lit once, at its centre, with all corners alike.
            const uint32_t light = LightAt(static_cast<int>(cx), static_cast<int>(cy), frame);
            const uint32_t colors[4] = {light, light, light, light};
            r.DrawQuad(corners, uv, colors, 0);
        }
        // Unbinding the sprite texture keeps it from carrying over into later drawing.
        r.SetTexture(0, nullptr);
    }
    if (text && scene.Font != nullptr)
    {
        r.SetDrawMode(6);
        r.DrawText(scene.Font, 10, 570, "Oil 73%  Keys 2  Shadows caught 4 of 6  Level 2", 0xFFFFE0A0, 0);
    }
    r.EndScene();
    // Ending and presenting every frame makes each iteration a whole frame.
    r.Present(nullptr, nullptr);
}

void RunFrames(benchmark::State& state, bool lit, bool objects, bool text)
{
    tScene scene;
    // Setup runs outside the timed loop; on failure the run has already been skipped.
    if (!Setup(scene, state))
        return;
    int frame = 0;
    for (auto _ : state)
        DrawFrame(scene, frame++, lit, objects, text);
    // kIsRate makes the library divide the iteration count by the measured time, which gives
    // frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TypicalFrame(benchmark::State& state)
{
    RunFrames(state, true, true, true);
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond);

// Parts of the frame alone, to see where the time goes.
void BM_LitTilesOnly(benchmark::State& state)
{
    RunFrames(state, true, false, false);
}
BENCHMARK(BM_LitTilesOnly)->Unit(benchmark::kMillisecond);

void BM_UnlitTilesOnly(benchmark::State& state)
{
    // Compared with BM_LitTilesOnly, this isolates the 1200 LightAt calls per frame.
    RunFrames(state, false, false, false);
}
BENCHMARK(BM_UnlitTilesOnly)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
