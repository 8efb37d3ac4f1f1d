// The options screen over the main menu: volumes through the settings registry into
// the sound and music interfaces, key rebinding, window mode, Escape and the way
// back to a new main menu.
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "game/GameStateRig.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brellik::Gamebase;

namespace
{
constexpr int kEscape = 1, kSpace = 57, kPad2 = 80, kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.app.StartGame();
        menu = rig.TopAs<CGSMenu>();
        rig.Tap(kDown);
        rig.Tap(kSpace); // "Options"
        options = rig.TopAs<GSOptions>();
        ASSERT_NE(options, nullptr);
    }
    std::string Label(int item) { return options->Menu.Items.at(item).Text; }
    // Numeric pad 2: the arrow keys may be rebound meanwhile.
    void Select(int item)
    {
        for (int i = 0; i < GSOptions::ITEM_COUNT && options->Menu.Selection != item; ++i)
            rig.Tap(kPad2);
        ASSERT_EQ(options->Menu.Selection, item);
    }

    GameStateRig rig;
    CGSMenu* menu = nullptr;
    GSOptions* options = nullptr;
};
} // namespace

TEST_F(OptionsTest, LabelsShowVolumesAndKeyNames)
{
    const char* expected[] = {"FX Volume 100%",     "Music Volume 80%",      "Toggle Window Mode",
                              "Key for Left: Left", "Key for Right: Right",  "Key for Up: Up",
                              "Key for Down: Down", "Key for Action: Space", "Back to Main Menu"};
    ASSERT_EQ(options->Menu.Items.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Label(i), expected[i]);
}

TEST_F(OptionsTest, VolumesStepByTenWithinTheirRange)
{
    // Right at 100 keeps 100; choosing steps down and stops at 0.
    rig.Tap(kRight);
    EXPECT_EQ(rig.app.sound.Volume, 100);
    EXPECT_EQ(rig.app.GetInt("FX.Volume"), 100);
    for (int i = 1; i <= 11; ++i)
    {
        rig.Tap(kSpace);
        int volume = i <= 10 ? 100 - 10 * i : 0;
        EXPECT_EQ(rig.app.sound.Volume, volume);
        EXPECT_EQ(rig.app.GetInt("FX.Volume"), volume);
        EXPECT_EQ(Label(0), "FX Volume " + std::to_string(volume) + "%");
    }
    EXPECT_EQ(options->Menu.Selection, 0);

    // Music: arrows on its item; the effects stay.
    Select(GSOptions::ITEM_MUSIC_VOLUME);
    rig.Tap(kRight);
    rig.Tap(kRight);
    rig.Tap(kRight);
    EXPECT_EQ(rig.app.music.Volume, 100);
    rig.Tap(kLeft);
    EXPECT_EQ(rig.app.music.Volume, 90);
    EXPECT_EQ(rig.app.GetInt("Music.Volume"), 90);
    EXPECT_EQ(Label(1), "Music Volume 90%");
    EXPECT_EQ(rig.app.sound.Volume, 0);

    // Left and Right elsewhere change nothing.
    for (int item = 2; item <= 8; ++item)
    {
        Select(item);
        rig.Tap(kLeft);
        rig.Tap(kRight);
    }
    EXPECT_EQ(rig.app.music.Volume, 90);
    EXPECT_EQ(rig.app.sound.Volume, 0);
    EXPECT_EQ(rig.TopName(), "GSOptions");
}

// Any number may reach the registry from outside ("[set]", the console): it acts as
// the nearest volume, and a step from it cannot overflow.
TEST_F(OptionsTest, VolumesFromOutsideTheRangeStepFromTheirLimit)
{
    rig.app.SetValue("FX.Volume", "-2147483648");
    EXPECT_EQ(rig.app.sound.Volume, 0);
    EXPECT_EQ(rig.app.Settings().FXVolume, 0);
    rig.Tap(kLeft);
    EXPECT_EQ(rig.app.GetInt("FX.Volume"), 0);
    rig.Tap(kRight);
    EXPECT_EQ(rig.app.GetInt("FX.Volume"), 10);
    EXPECT_EQ(rig.app.sound.Volume, 10);

    rig.app.SetValue("Music.Volume", "2147483647");
    EXPECT_EQ(rig.app.music.Volume, 100);
    Select(GSOptions::ITEM_MUSIC_VOLUME);
    rig.Tap(kRight);
    EXPECT_EQ(rig.app.GetInt("Music.Volume"), 100);
    rig.Tap(kLeft);
    EXPECT_EQ(rig.app.GetInt("Music.Volume"), 90);
}

// With no audio device the labels show the stored volumes, which the steps change.
TEST_F(OptionsTest, WithoutAudioTheLabelsShowTheStoredVolumes)
{
    rig.app.UnplugAudio();
    rig.app.SetValue("FX.Volume", "40");
    rig.Tap(kLeft);
    EXPECT_EQ(rig.app.GetInt("FX.Volume"), 30);
    EXPECT_EQ(Label(0), "FX Volume 30%");
    Select(GSOptions::ITEM_MUSIC_VOLUME);
    rig.Tap(kRight);
    EXPECT_EQ(Label(1), "Music Volume 90%");
}

TEST_F(OptionsTest, ANewKeyIsBoundWhateverItIs)
{
    KeyBindings& bindings = rig.app.Settings().Bindings;
    const tKeyObject oldUp = bindings.GetKeyBinding(BINDING_UP);
    Select(5); // "Key for Up"
    rig.Tap(kSpace);
    EXPECT_TRUE(options->WaitingForKey);
    EXPECT_EQ(Label(5), "Key for Up: Press Key");

    // Escape cancels: the old key and label are back, the screen stays.
    rig.Tap(kEscape);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(Label(5), "Key for Up: Up");
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_UP), oldUp);
    EXPECT_EQ(rig.TopName(), "GSOptions");

    // An arrow key is taken as the key, not as a move in the list.
    rig.Tap(kSpace);
    const int consumed = rig.app.input.ConsumeCalls;
    rig.Tap(kDown);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_UP), rig.app.input.KeyFromCode(kDown));
    EXPECT_EQ(Label(5), "Key for Up: Down");
    EXPECT_EQ(options->Menu.Selection, 5);
    EXPECT_EQ(rig.app.input.ConsumeCalls, consumed + 1);

    // Waiting for Action: Space becomes the key.
    Select(7);
    rig.Tap(kSpace);
    rig.app.input.SetKeyName(0x39, "Space");
    rig.Tap(kSpace);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_ACTION), rig.app.input.KeyFromCode(kSpace));
    EXPECT_FALSE(options->WaitingForKey);
}

// The pad alone: the D-pad moves through the list and the volumes, the south
// button chooses, a pad button becomes the Action key, and the east button
// cancels a rebinding and leaves the screen.
TEST_F(OptionsTest, ThePadAloneWorksTheScreen)
{
    KeyBindings& bindings = rig.app.Settings().Bindings;
    rig.Tap(INPUT_PAD_DOWN);
    EXPECT_EQ(options->Menu.Selection, GSOptions::ITEM_MUSIC_VOLUME);
    rig.Tap(INPUT_PAD_LEFT);
    EXPECT_EQ(rig.app.music.Volume, 70);
    rig.Tap(INPUT_PAD_UP);
    rig.Tap(INPUT_PAD_A);
    EXPECT_EQ(rig.app.sound.Volume, 90);

    Select(7); // "Key for Action"
    rig.Tap(INPUT_PAD_A);
    ASSERT_TRUE(options->WaitingForKey);
    rig.Tap(INPUT_PAD_B);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(rig.TopName(), "GSOptions");
    rig.Tap(INPUT_PAD_A);
    rig.app.input.SetKeyName(INPUT_PAD_X, "Pad X");
    rig.Tap(INPUT_PAD_X);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_ACTION), rig.app.input.KeyFromCode(INPUT_PAD_X));
    EXPECT_EQ(Label(7), "Key for Action: Pad X");

    // Bound elsewhere, the south button still chooses in the list.
    Select(GSOptions::ITEM_FX_VOLUME);
    rig.Tap(INPUT_PAD_A);
    EXPECT_EQ(rig.app.sound.Volume, 80);
    rig.Tap(INPUT_PAD_B);
    EXPECT_NE(rig.TopName(), "GSOptions");
}

TEST_F(OptionsTest, WindowModeSwitchesTheRenderer)
{
    Select(GSOptions::ITEM_WINDOW_MODE);
    rig.app.renderer.Clear();
    rig.Tap(kSpace);
    EXPECT_EQ(rig.app.renderer.Matching("SwitchMode").size(), 1u);
    EXPECT_TRUE(rig.app.renderer.fullscreen);
}

TEST_F(OptionsTest, EscapeReturnsToTheStateBelow)
{
    rig.Tap(kEscape);
    EXPECT_EQ(rig.Top(), menu);
    EXPECT_EQ(rig.Depth(), 1u);
    EXPECT_FALSE(rig.app.IsQuitting());
}

TEST_F(OptionsTest, BackToMainMenuReplacesTheMenuByANewOne)
{
    rig.Tap(kUp); // from the first item to the last
    ASSERT_EQ(options->Menu.Selection, GSOptions::ITEM_BACK);
    rig.Tap(kSpace);
    ASSERT_EQ(rig.Depth(), 1u);
    EXPECT_EQ(rig.TopName(), "GSMenu");
    EXPECT_NE(rig.Top(), static_cast<IGameState*>(menu));
}

TEST_F(OptionsTest, DrawsADimmedScreenThenTheList)
{
    std::vector<std::string> calls = rig.Draw();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "DrawMode 6");
    EXPECT_EQ(calls[1], "SetTexture 0 none");
    EXPECT_EQ(calls[2], "FillRect 0,0 800x600 B0000000");
    // Nine items centred on 300: the first at (600 - 360) / 2.
    EXPECT_EQ(calls[3], "DrawText 344,120 \"FX Volume 100%\" FF808080 0");
}

TEST(OptionsOverTheGame, EscapeOpensThemAndEscapeReturnsToTheSameGame)
{
    GameStateRig rig;
    rig.app.StartGame();
    rig.Tap(0x19); // P
    IGameState* game = rig.Top();
    ASSERT_EQ(rig.TopName(), "GSGame");
    rig.Tap(kEscape);
    ASSERT_EQ(rig.TopName(), "GSOptions");
    ASSERT_EQ(rig.Depth(), 2u);
    EXPECT_EQ(rig.app.StateManager().States()[0], game);
    // The Escape that closes them is not taken by the game as well.
    rig.Tap(kEscape);
    EXPECT_EQ(rig.Top(), game);
    EXPECT_EQ(rig.Depth(), 1u);
    rig.Frame();
    EXPECT_EQ(rig.Top(), game);
}
