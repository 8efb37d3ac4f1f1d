// The options screen over the main menu: volumes through the settings registry into
// the sound and music interfaces, key rebinding, window mode, Escape and the way
// back to a new main menu.
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "game/GameStateRig.h"
#include "interfaces/XNullSound.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const char* expected[] = {"FX Volume 100%",       "Music Volume 80%",   "Toggle Window Mode",
                              "Language: English",    "Key for Left: Left", "Key for Right: Right",
                              "Key for Up: Up",       "Key for Down: Down", "Key for Action: Space",
                              "Back to Main Menu"};
    ASSERT_EQ(options->Menu.Items.size(), 10u);
    for (int i = 0; i < 10; ++i)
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

    // Left and Right elsewhere change no volume (on the language line they step
    // the language).
    for (int item = 2; item < GSOptions::ITEM_COUNT; ++item)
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

// With no audio device (no plug-in, or the silent stand-in that answers 0) the
// labels show the stored volumes, which the steps change, and a line says why
// nothing is heard.
TEST_F(OptionsTest, WithoutAudioTheLabelsShowTheStoredVolumes)
{
    auto noted = [&]
    {
        std::vector<std::string> texts = rig.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("\"No sound device\"") != std::string::npos; });
    };
    EXPECT_FALSE(noted());
    XNullSound& silent = XNullSound::Instance();
    for (bool plugIn : {false, true})
    {
        SCOPED_TRACE(plugIn ? "silent stand-in" : "no plug-in");
        rig.app.UnplugAudio();
        if (plugIn)
            rig.app.PlugSound(&silent);
        rig.app.SetValue("FX.Volume", "40");
        Select(GSOptions::ITEM_FX_VOLUME);
        rig.Tap(kLeft);
        EXPECT_EQ(rig.app.GetInt("FX.Volume"), 30);
        EXPECT_EQ(rig.app.Settings().FXVolume, 30);
        EXPECT_EQ(Label(0), "FX Volume 30%");
        rig.app.SetValue("Music.Volume", "80");
        Select(GSOptions::ITEM_MUSIC_VOLUME);
        rig.Tap(kRight);
        EXPECT_EQ(Label(1), "Music Volume 90%");
        EXPECT_EQ(rig.app.Settings().MusicVolume, 90);
        EXPECT_TRUE(noted());
    }
    rig.app.UnplugAudio();
}

TEST_F(OptionsTest, ANewKeyIsBoundWhateverItIs)
{
    KeyBindings& bindings = rig.app.Settings().Bindings;
    const tKeyObject oldUp = bindings.GetKeyBinding(BINDING_UP);
    const int up = GSOptions::ITEM_FIRST_KEY + BINDING_UP;
    Select(up);
    rig.Tap(kSpace);
    EXPECT_TRUE(options->WaitingForKey);
    EXPECT_EQ(Label(up), "Key for Up: Press Key");

    // Escape cancels: the old key and label are back, the screen stays.
    rig.Tap(kEscape);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(Label(up), "Key for Up: Up");
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_UP), oldUp);
    EXPECT_EQ(rig.TopName(), "GSOptions");

    // An arrow key is taken as the key, not as a move in the list.
    rig.Tap(kSpace);
    const int consumed = rig.app.input.ConsumeCalls;
    rig.Tap(kDown);
    EXPECT_FALSE(options->WaitingForKey);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_UP), rig.app.input.KeyFromCode(kDown));
    EXPECT_EQ(Label(up), "Key for Up: Down");
    EXPECT_EQ(options->Menu.Selection, up);
    EXPECT_EQ(rig.app.input.ConsumeCalls, consumed + 1);

    // Waiting for Action: Space becomes the key.
    Select(GSOptions::ITEM_FIRST_KEY + BINDING_ACTION);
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

    Select(GSOptions::ITEM_FIRST_KEY + BINDING_ACTION);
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
    EXPECT_EQ(Label(GSOptions::ITEM_FIRST_KEY + BINDING_ACTION), "Key for Action: Pad X");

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

TEST_F(OptionsTest, DrawsADarkenedScreenAnOpaquePanelThenTheList)
{
    std::vector<std::string> calls = rig.Draw();
    const Brellik::Gamebase::tOverlayRect panel = GSOptions::PanelRect(800, 600);
    // Ten items centred on 300: the first at (600 - 400) / 2, the panel around them.
    EXPECT_EQ(panel.Y, 80);
    EXPECT_LE(panel.Y + panel.Height, 600);
    const std::vector<std::string> start = {
        "DrawMode 6",
        "SetTexture 0 none",
        "FillRect 0,0 800x600 C0000000",
        "DrawMode 6",
        "SetTexture 0 none",
        "FillRect 100,80 600x500 FF15111B",
        "DrawRect 100,80 600x500 FF5E4A78",
        "DrawText 344,100 \"FX Volume 100%\" FF808080 0",
    };
    ASSERT_GE(calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + start.size()), start);
}

// A key another binding holds is swapped with the key the binding had: no two
// bindings ever share a key, and the screen says what moved.
TEST_F(OptionsTest, ADuplicateKeySwapsTheTwoBindings)
{
    KeyBindings& bindings = rig.app.Settings().Bindings;
    const tKeyObject leftKey = bindings.GetKeyBinding(BINDING_LEFT);
    const tKeyObject rightKey = bindings.GetKeyBinding(BINDING_RIGHT);
    Select(GSOptions::ITEM_FIRST_KEY + BINDING_RIGHT);
    rig.Tap(kSpace);
    rig.Tap(kLeft); // the key of "Left"
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_RIGHT), leftKey);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_LEFT), rightKey);
    EXPECT_EQ(Label(GSOptions::ITEM_FIRST_KEY + BINDING_LEFT), "Key for Left: Right");
    EXPECT_EQ(Label(GSOptions::ITEM_FIRST_KEY + BINDING_RIGHT), "Key for Right: Left");
    EXPECT_EQ(options->Note, "Keys swapped: Left is now on Right");
    const std::vector<std::string> texts = rig.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t)
                            { return t.find("\"Keys swapped: Left is now on Right\"") != std::string::npos; }));

    // Binding a key nobody holds clears the note.
    Select(GSOptions::ITEM_FIRST_KEY + BINDING_UP);
    rig.Tap(kSpace);
    rig.app.input.SetKeyName(0x1E, "A");
    rig.Tap(0x1E);
    EXPECT_EQ(options->Note, "");
}

// Every way of binding, tried in turn on five bindings: afterwards no key is held twice.
TEST(KeyBindingSwap, NoKeyIsEverHeldTwice)
{
    KeyBindings bindings;
    for (int32_t i = 0; i < 5; ++i)
        bindings.SetKeyBinding(i, 100 + i);
    struct tCase
    {
        int32_t Index;
        tKeyObject Key;
        int32_t Swapped;
    };
    const tCase cases[] = {
        {1, 100, 0},  // Right takes Left's key; Left gets 101
        {0, 100, 1},  // and back
        {4, 104, -1}, // its own key again
        {2, 999, -1}, // a free key
        {3, 999, 2},  // the key just given to Up; Up gets 103
        {5, 100, -1}, // no such binding: nothing changes
        {0, 0, -1},   // no key: nothing changes
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "bind " << c.Key << " to " << c.Index);
        EXPECT_EQ(Gloamrun::BindKeySwapping(bindings, c.Index, c.Key), c.Swapped);
        if (c.Index >= 0 && c.Index < 5 && c.Key != 0)
            EXPECT_EQ(bindings.GetKeyBinding(c.Index), c.Key);
        for (int32_t a = 0; a < 5; ++a)
        {
            EXPECT_NE(bindings.GetKeyBinding(a), 0u);
            for (int32_t b = a + 1; b < 5; ++b)
                EXPECT_NE(bindings.GetKeyBinding(a), bindings.GetKeyBinding(b)) << a << " and " << b;
        }
    }
    EXPECT_EQ(bindings.GetKeyBinding(2), 103u);
    EXPECT_EQ(bindings.GetKeyBinding(3), 999u);
}

// Keys held twice in an older settings file: the first binding keeps it, the later
// one gets its default (or a spare key when that is taken too).
TEST(KeyBindingSwap, DefaultsNeverBindAKeyTwice)
{
    GameStateRig rig;
    KeyBindings& bindings = rig.app.Settings().Bindings;
    const tKeyObject space = rig.app.input.KeyFromCode(57);
    bindings.SetKeyBinding(BINDING_LEFT, space); // Action's default
    bindings.SetKeyBinding(BINDING_UP, space);   // held twice
    rig.app.SetDefaultKeyBindings();
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_LEFT), space);
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_UP), rig.app.input.KeyFromCode(200));
    EXPECT_EQ(bindings.GetKeyBinding(BINDING_ACTION), rig.app.input.KeyFromCode(28)); // Return
    for (int32_t a = 0; a < 5; ++a)
        for (int32_t b = a + 1; b < 5; ++b)
            EXPECT_NE(bindings.GetKeyBinding(a), bindings.GetKeyBinding(b)) << a << " and " << b;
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
