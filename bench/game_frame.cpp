// The whole per-frame work of the play state on the first level: the state's
// update (objects, camera, touches, stairs) plus its drawing (light pass, tiles,
// objects, status) into a recording renderer, with a fixed step every third frame
// as at 60 frames per second. The recording renderer formats every call as text,
// so the figure is an upper bound of the game's own share of a frame.
#include "core/EventQueue.h"
#include "game/CGSGame.h"
#include "game/GameStateRig.h"
#include "io/AppPath.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
void BM_PlayFrame(benchmark::State& state)
{
    const std::string content = std::string(VANTOR_SOURCE_DIR) + "/content";
    if (!std::filesystem::exists(content + "/data/level1.dat"))
    {
        state.SkipWithError("no level files");
        return;
    }
    SetAppDirectory(content);
    GameStateRig rig;
    rig.app.GetRenderFrame().Width = 800;
    rig.app.GetRenderFrame().Height = 600;
    rig.app.StartGame();
    rig.Frame();
    rig.Tap(0x19); // P: the first level
    rig.Frame();
    auto* game = rig.TopAs<CGSGame>();
    if (!game)
    {
        state.SkipWithError("the play state did not start");
        return;
    }
    game->Messages.clear();
    rig.app.input.Hold(0xC8); // walk forward and turn, so that objects and light move
    rig.app.input.Hold(0xCB);
    long frame = 0;
    for (auto _ : state)
    {
        if (++frame % 3 == 0)
            game->FixedUpdate();
        game->Update(1.0f / 60.0f);
        rig.app.renderer.Clear();
        game->Display(rig.app.renderer);
        benchmark::DoNotOptimize(rig.app.renderer.calls.size());
    }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
