// Plays a level from arbitrary bytes: the play state starts on it as level 1 and
// runs a hundred frames of a few fixed steps each (a few hundred steps in all),
// each frame with the state's update and the light pass, with the keys of each
// frame taken from the input. Every tenth frame and the last are drawn in full
// (tiles, objects, status) into a recording renderer. Under the sanitizers the
// light pass is most of the time; fewer frames keep a run near a third of a second.
//
// Input: a 16-bit key count n (little-endian), n key bytes, then the level file.
// Frame i uses key byte i mod n (none when n is 0):
//   bits 0-4  Left, Right, Up, Down held; Action pressed
//   bits 5-6  1: L (the lamp runs dry), 2: a long frame, 3: N (next level)
//   bit 7     a short frame: one fixed step instead of three
#include "core/EventQueue.h"
#include "core/Log.h"
#include "interfaces/KeyBindings.h"
#include "game/CGSGame.h"
#include "game/GameStateRig.h"
#include "io/AppPath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kFrames = 100;
constexpr int kDrawEvery = 10;
constexpr float kStepSeconds = 0.05f;
constexpr int kKeyL = 0x26;
constexpr int kKeyN = 0x31;

std::string g_folder;
GameStateRig* g_rig = nullptr;

void DropLog(void*, const char*) {}

bool WriteLevel(const uint8_t* data, size_t size)
{
    const std::string path = g_folder + "/data/level1.dat";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// A fresh play state on top of the stack (it loads level 1 as it starts).
CGSGame* StartGame()
{
    if (auto* top = dynamic_cast<GUIGameState*>(g_rig->Top()))
        top->ChangeState("GSGame");
    GetEventQueue().ProcessEvents();
    return g_rig->TopAs<CGSGame>();
}

void SetKeys(ScriptedInput& input, uint8_t keys)
{
    using namespace Brellik::Gamebase;
    input.ReleaseAll();
    const int held[] = {BINDING_LEFT, BINDING_RIGHT, BINDING_UP, BINDING_DOWN};
    for (int bit = 0; bit < 4; ++bit)
        if (keys & (1u << bit))
            input.HoldBinding(held[bit]);
    if (keys & 0x10)
        input.PressBinding(BINDING_ACTION);
    const int extra = (keys >> 5) & 3;
    if (extra == 1)
        input.Press(kKeyL);
    else if (extra == 3)
        input.Press(kKeyN);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Brellik::Debug::SetLogCapture(&DropLog, nullptr);
    g_folder =
        (std::filesystem::temp_directory_path() / ("gloamrun-play-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_folder + "/data");
    SetAppDirectory(g_folder + "/");
    g_rig = new GameStateRig();
    g_rig->app.GetRenderFrame().Width = 800;
    g_rig->app.GetRenderFrame().Height = 600;
    g_rig->app.StartGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 20))
        return 0;
    size_t keyCount = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (keyCount > size)
        keyCount = size;
    const uint8_t* keys = data;
    if (!WriteLevel(data + keyCount, size - keyCount))
        return 0;

    // The game draws from rand; every input starts from the same sequence.
    std::srand(1);
    ScriptedInput& input = g_rig->app.input;
    input.ReleaseAll();
    if (StartGame() == nullptr)
        std::abort();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // The end screen or anything else ends the play.
        CGSGame* game = g_rig->TopAs<CGSGame>();
        if (game == nullptr)
            break;
        const uint8_t key = keyCount > 0 ? keys[static_cast<size_t>(frame) % keyCount] : 0;
        SetKeys(input, key);
        const int steps = ((key >> 5) & 3) == 2 ? 8 : (key & 0x80) != 0 ? 1 : 3;
        for (int step = 0; step < steps; ++step)
            g_rig->app.StateManager().FixedUpdateCurrent();
        g_rig->Frame(kStepSeconds * static_cast<float>(steps));
        CGSGame* shown = g_rig->TopAs<CGSGame>();
        if (shown == nullptr)
            break;
        if (frame % kDrawEvery == kDrawEvery - 1 || frame == kFrames - 1)
        {
            g_rig->app.renderer.Clear();
            shown->Display(g_rig->app.renderer);
        }
        else
            shown->World.ComputeLight();
    }
    input.ReleaseAll();
    return 0;
}
