// A pad made with SDL's virtual joystick plays the real game through the real input
// plug-in, with no keyboard at all: the menu, the story messages, the first room of
// level 1, the options screen's rebinding, and a pad pulled out while the game runs.
#include "playthrough/PlayDriver.h"

#include "framework/SettingsFile.h"
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "io/AppPath.h"
#include "io/MemoryStream.h"
#include "plugins/SoundTestSupport.h"
#include "plugins/VirtualPad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Playthrough;

namespace
{
const std::string kContent = std::string(VANTOR_TEST_DATA) + "/../../content";
constexpr const char* kInputPlugin = "CtlCore.dll";

// Hands on the pad: the D-pad for Left, Right, Up and Down, the south button for
// Action, as a player holds them while the bindings hold keyboard keys.
class PadHands : public Hands
{
public:
    explicit PadHands(VirtualPad& virtualPad) : pad(virtualPad) {}
    void Hold(int binding) override { pad.Button(kButtons[binding], true); }
    void Press(int binding) override { Hold(binding); }
    void Release(int binding) override { pad.Button(kButtons[binding], false); }
    void ReleaseAll() override
    {
        for (SDL_GameControllerButton button : kButtons)
            pad.Button(button, false);
    }

private:
    static constexpr SDL_GameControllerButton kButtons[5] = {
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A};
    VirtualPad& pad;
};

// The game with CtlCore as its input and a virtual pad plugged in, at the main menu.
class PadPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kContent + "/data/level1.dat"))
            GTEST_SKIP() << "no level files in " << kContent;
        if (!SoundTest::PluginPresent("CtlCore.dll"))
            GTEST_SKIP() << "CtlCore not built";
        SetAppDirectory(kContent);
        Vesk& app = driver.rig.app;
        app.GetRenderFrame().Width = 800;
        app.GetRenderFrame().Height = 600;
        input = app.LoadInput(SoundTest::PluginPath(kInputPlugin).c_str());
        ASSERT_NE(input, nullptr);
        library = Platform::LoadLibrary(SoundTest::PluginPath(kInputPlugin).c_str());
        pad = std::make_unique<VirtualPad>(library);
        if (!pad->Plugged())
            GTEST_SKIP() << "no virtual joystick in this SDL";
        hands = std::make_unique<PadHands>(*pad);
        driver.hands = hands.get();
        // The default bindings as the plug-in makes them: keys, for which the pad stands in.
        app.Settings().Bindings.Clear();
        app.StartGame();
        driver.Frames(2);
        ASSERT_EQ(driver.TopName(), "GSMenu");
        ASSERT_EQ(Brellik::GetEnvironment().GetService("Input"), static_cast<Brellik::IService*>(input));
    }
    void TearDown() override
    {
        driver.hands = &driver.keys;
        hands.reset();
        pad.reset();
        driver.rig.app.LoadInput(nullptr); // releases the plug-in before the rig goes
        if (library)
            Platform::FreeLibrary(library);
        for (const std::string& note : driver.log.Notes)
            std::printf("  note: %s\n", note.c_str());
    }

    // The menu item, reached with the D-pad and chosen with the south button. A pad
    // button is seen up for a frame before it counts as pressed again.
    void Choose(MenuList& menu, int item)
    {
        for (int i = 0; i < 16 && menu.Selection != item; ++i)
        {
            driver.TapBinding(Brellik::Gamebase::BINDING_DOWN);
            driver.Frame();
        }
        ASSERT_EQ(menu.Selection, item);
        driver.TapBinding(Brellik::Gamebase::BINDING_ACTION);
        driver.Frames(2);
    }

    Driver driver;
    XInput* input = nullptr;
    Platform::LibraryHandle library = nullptr;
    std::unique_ptr<VirtualPad> pad;
    std::unique_ptr<PadHands> hands;
};
} // namespace

// From the menu into level 1 and out of its first room: the key lying beyond the
// room is taken and the door it opens walked through. On the way the pad is pulled
// out while the player walks: he stops, the game keeps everything, and the pad
// plugged in again plays on.
TEST_F(PadPlay, AVirtualPadPlaysTheFirstRoomOfLevelOne)
{
    auto* menu = dynamic_cast<CGSMenu*>(driver.rig.app.StateManager().TopState());
    ASSERT_NE(menu, nullptr);
    Choose(menu->Menu, 0); // "Start Game"
    CGSGame* game = driver.Game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->LevelNumber, 1);
    ASSERT_FALSE(game->Messages.empty());
    driver.DismissMessages();
    ASSERT_TRUE(game->Messages.empty());
    ASSERT_NE(game->Player, nullptr);

    // Walking: pulled out, the player stops where he is and nothing is lost.
    const int startX = game->Player->X, startY = game->Player->Y;
    const auto bindings = driver.rig.app.Settings().Bindings.All();
    hands->Hold(Brellik::Gamebase::BINDING_UP);
    driver.Frames(20);
    ASSERT_NE(std::make_pair(game->Player->X, game->Player->Y), std::make_pair(startX, startY))
        << "the pad's Up does not walk";
    pad->Unplug();
    driver.Frame();
    const int stoppedX = game->Player->X, stoppedY = game->Player->Y;
    driver.Frames(50);
    EXPECT_EQ(game->Player->X, stoppedX);
    EXPECT_EQ(game->Player->Y, stoppedY);
    EXPECT_EQ(driver.Game(), game);
    EXPECT_EQ(game->LevelNumber, 1);
    EXPECT_EQ(driver.rig.app.Settings().Bindings.All(), bindings);
    pad->Plug();
    ASSERT_TRUE(pad->Plugged());
    hands->ReleaseAll();
    driver.Frames(2);

    // The key beyond the first room, reached without a door.
    GameObject* key = driver.Nearest([](const GameObject* o) { return o->Type == OBJECT_KEY; }, {});
    ASSERT_NE(key, nullptr) << "no key in reach of the start";
    const tTile startTile{startX / 40, startY / 40};
    ASSERT_GT(driver.Path(game->World, startTile, Driver::TileOf(key)).size(), 6u)
        << "the key lies in the first room";
    ASSERT_TRUE(driver.Collect(key, [&] { return driver.Game()->Keys > 0; }));
    EXPECT_EQ(driver.log.KeysPicked, 1);

    // The first door on the way to the stairs, and the tile behind it.
    std::vector<tTile> way;
    for (tTile stairs : driver.StairsTiles())
    {
        way = driver.Path(game->World, Driver::TileOf(game->Player), stairs, tPassing{true, false});
        if (!way.empty())
            break;
    }
    size_t door = 0;
    while (door < way.size() && !Driver::IsDoor(game->World.Tile(way[door].X, way[door].Y).Type))
        ++door;
    ASSERT_LT(door + 1, way.size()) << "no door on the way to the stairs";
    ASSERT_TRUE(driver.GoTo(way[door + 1]));
    EXPECT_EQ(driver.log.DoorsOpened, 1);
    EXPECT_EQ(driver.log.Deaths, 0);
    EXPECT_EQ(driver.Game(), game);
}

// The options screen from the pad alone: Action bound to a pad button, written to
// the settings file and read back from it as that button.
TEST_F(PadPlay, APadButtonBoundToActionIsSavedAndReadBack)
{
    auto* menu = dynamic_cast<CGSMenu*>(driver.rig.app.StateManager().TopState());
    ASSERT_NE(menu, nullptr);
    Choose(menu->Menu, 1); // "Options"
    auto* options = dynamic_cast<GSOptions*>(driver.rig.app.StateManager().TopState());
    ASSERT_NE(options, nullptr);
    Choose(options->Menu, GSOptions::ITEM_FIRST_KEY + static_cast<int>(Brellik::Gamebase::BINDING_ACTION));
    ASSERT_TRUE(options->WaitingForKey);
    pad->Button(SDL_CONTROLLER_BUTTON_X, true);
    driver.Frame();
    pad->Button(SDL_CONTROLLER_BUTTON_X, false);
    driver.Frame();
    EXPECT_FALSE(options->WaitingForKey);
    const tKeyObject padX = input->KeyFromCode(INPUT_PAD_X);
    ASSERT_NE(padX, 0u);
    EXPECT_EQ(driver.rig.app.Settings().Bindings.GetKeyBinding(Brellik::Gamebase::BINDING_ACTION), padX);

    MemoryStream out;
    out.Open(nullptr, 0, IIOStream::OpenWrite);
    ASSERT_TRUE(driver.rig.app.SaveSettings(out));
    const ByteBuffer& written = out.OwnBuffer();
    MemoryStream in;
    in.Open(written.Data(), static_cast<uint32_t>(written.Size()), IIOStream::OpenRead);
    Brellik::Gamebase::tFrameSettings loaded;
    ASSERT_TRUE(Brellik::Gamebase::ReadSettings(in, loaded));
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(Brellik::Gamebase::BINDING_ACTION), padX);
    EXPECT_EQ(input->KeyName(loaded.Bindings.GetKeyBinding(Brellik::Gamebase::BINDING_ACTION)), "Pad X");
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(Brellik::Gamebase::BINDING_UP),
              driver.rig.app.Settings().Bindings.GetKeyBinding(Brellik::Gamebase::BINDING_UP));
}
