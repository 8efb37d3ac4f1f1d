// The main menu and its menu list, driven through the state manager with scripted
// input; and the application's start-up (default bindings, catalogue, first state).
#include "game/CGSGame.h"
#include "game/CGSMenu.h"
#include "game/GameStateRig.h"
#include "game/TileCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brellik::Gamebase;

namespace
{
constexpr int kEscape = 1, kReturn = 28, kSpace = 57, kUp = 200, kDown = 208, kPad8 = 72, kPad2 = 80;
constexpr int kKeyE = 0x12, kKeyP = 0x19, kKeyW = 0x11;

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.app.StartGame();
        ASSERT_EQ(rig.TopName(), "GSMenu");
        menu = rig.TopAs<CGSMenu>();
        ASSERT_NE(menu, nullptr);
    }

    GameStateRig rig;
    CGSMenu* menu = nullptr;
};
} // namespace

TEST_F(MenuTest, StartUpSetsRendererMusicAndMenu)
{
    EXPECT_EQ(rig.app.renderer.Matching("RenderState"),
              (std::vector<std::string>{"RenderState 22 26 0", "RenderState 23 26 0"}));
    EXPECT_EQ(rig.app.renderer.Matching("ColorRecord"),
              (std::vector<std::string>{"ColorRecord 00000000 FF808080 00000000 00000000 00000000"}));
    ASSERT_EQ(rig.app.music.Calls.size(), 2u);
    EXPECT_NE(rig.app.music.Calls[0].find("sounds/Murkvale.ogg"), std::string::npos);
    EXPECT_EQ(rig.app.music.Calls[1], "Play 1");

    const auto& catalogue = Gloamrun::TileCatalogue();
    ASSERT_EQ(catalogue.size(), 31u);
    EXPECT_EQ(catalogue[22].Name, "Tile.Wall.11");
    EXPECT_FALSE(catalogue[22].Section.IsEmpty());

    EXPECT_EQ(rig.app.StateManager().States().size(), 1u);
    std::vector<std::string> items;
    for (const tMenuItem& item : menu->Menu.Items)
        items.push_back(item.Text);
    EXPECT_EQ(items, (std::vector<std::string>{"Start Game", "Options", "Credits", "Quit"}));
}

TEST_F(MenuTest, DefaultBindingsOnlyFillEmptyOnes)
{
    KeyBindings& bindings = rig.app.Settings().Bindings;
    bindings.Clear();
    bindings.SetKeyBinding(BINDING_UP, rig.app.input.KeyFromCode(kKeyW)); // as if from the settings file
    rig.app.SetDefaultKeyBindings();
    const int expected[5] = {203, 205, kKeyW, 208, 57};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bindings.GetKeyBinding(i), rig.app.input.KeyFromCode(expected[i])) << i;

    bindings.Clear();
    rig.app.input.AlternativeKeys = true;
    rig.app.SetDefaultKeyBindings();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bindings.GetKeyBinding(i), rig.app.input.KeyFromCode(219 + i)) << i;
}

TEST_F(MenuTest, KeysMoveTheSelectionAndWrap)
{
    // Rebinding Up to W makes W move the selection too.
    rig.app.Settings().Bindings.SetKeyBinding(BINDING_UP, rig.app.input.KeyFromCode(kKeyW));
    struct
    {
        std::vector<int> keys; // pressed together in one frame
        int selection;         // afterwards
    } steps[] = {
        {{kUp}, 3},        // Up on the first entry selects the last
        {{kDown}, 0},      // Down on the last selects the first
        {{kPad2}, 1},      // numeric pad 2
        {{222}, 2},        // the alternative layout's Down
        {{kPad8}, 1},      // numeric pad 8
        {{221}, 0},        // the alternative layout's Up
        {{kKeyW}, 3},      // the key bound to Up
        {{kUp, kDown}, 3}, // both in one frame: no change
        {{}, 3},           // nothing pressed
    };
    for (const auto& step : steps)
    {
        for (int key : step.keys)
            rig.app.input.Press(key);
        rig.Frame();
        rig.app.input.ReleaseAll();
        EXPECT_EQ(menu->Menu.Selection, step.selection) << "after step to " << step.selection;
        EXPECT_EQ(rig.TopName(), "GSMenu");
    }
}

TEST_F(MenuTest, ItemsStandCentredAndFadeTheirHighlight)
{
    // Highlight 0 at start: grey; 600 pixels high, four items: 400, 440, 480, 520.
    std::vector<std::string> texts = rig.Texts();
    std::vector<std::string> items(texts.end() - 4, texts.end());
    EXPECT_EQ(items, (std::vector<std::string>{"DrawText 360,400 \"Start Game\" FF808080 0",
                                               "DrawText 372,440 \"Options\" FF808080 0",
                                               "DrawText 372,480 \"Credits\" FF808080 0",
                                               "DrawText 384,520 \"Quit\" FF808080 0"}));
    // The title in four times size with its shadow first.
    EXPECT_EQ(rig.app.renderer.Matching("DrawTextScaled"),
              (std::vector<std::string>{"DrawTextScaled 192,72 \"Lightless\" 4.00 4.00 FFA0A0A0",
                                        "DrawTextScaled 190,70 \"Lightless\" 4.00 4.00 FFFFFFFF",
                                        "DrawTextScaled 322,212 \"Keld\" 4.00 4.00 FFA0A0A0",
                                        "DrawTextScaled 320,210 \"Keld\" 4.00 4.00 FFFFFFFF"}));

    // 0.2 seconds bring the selected item fully up; half way is half grey.
    rig.Frame(0.1f);
    EXPECT_FLOAT_EQ(menu->Menu.Items[0].Highlight, 0.5f);
    EXPECT_EQ(MenuList::ItemColor(0.5f), 0xFFBFBFBFu);
    rig.Frame(0.1f);
    EXPECT_FLOAT_EQ(menu->Menu.Items[0].Highlight, 1.0f);
    rig.Frame(0.1f);
    EXPECT_FLOAT_EQ(menu->Menu.Items[0].Highlight, 1.0f);
    EXPECT_NE(rig.Texts().at(texts.size() - 4).find("FFFFFFFF"), std::string::npos);

    // Moving on fades the old item out as fast.
    rig.Tap(kDown); // the fade of that frame still went to the first item
    rig.Frame(0.2f);
    EXPECT_FLOAT_EQ(menu->Menu.Items[0].Highlight, 0.0f);
    EXPECT_FLOAT_EQ(menu->Menu.Items[1].Highlight, 1.0f);
}

// One application at a time: each case builds its own after the last one went.
TEST(MainMenu, HiddenKeysAndStartGameChangeTheState)
{
    struct
    {
        std::vector<int> keys;
        const char* state;
    } cases[] = {
        {{kKeyP}, "GSGame"},
        {{kKeyE}, "GSEdit"},
        {{kReturn}, "GSGame"},                    // "Start Game" is highlighted at first
        {{kDown, kDown, 0, kSpace}, "GSCredits"}, // 0: a frame without keys
    };
    for (const auto& c : cases)
    {
        GameStateRig local;
        local.app.StartGame();
        for (int key : c.keys)
        {
            if (key)
                local.Tap(key);
            else
                local.Frame();
        }
        EXPECT_EQ(local.TopName(), c.state);
        EXPECT_EQ(local.Depth(), 1u) << c.state;
        if (auto* game = local.TopAs<CGSGame>())
        {
            EXPECT_EQ(game->LevelNumber, 1);
        }
        EXPECT_FALSE(local.app.IsQuitting());
    }
}

TEST_F(MenuTest, OptionsOpenOverTheMenuWhichThenIgnoresKeys)
{
    rig.Tap(kDown);
    rig.Tap(kReturn);
    ASSERT_EQ(rig.TopName(), "GSOptions");
    ASSERT_EQ(rig.Depth(), 2u);
    EXPECT_EQ(rig.app.StateManager().States()[0], menu);

    rig.Tap(kDown); // moves the options' list only
    EXPECT_EQ(menu->Menu.Selection, 1);
    rig.Tap(kEscape); // closes the options, not the program
    EXPECT_FALSE(rig.app.IsQuitting());
    EXPECT_EQ(rig.Top(), menu);
    EXPECT_EQ(rig.Depth(), 1u);
}

TEST_F(MenuTest, EscapeEndsTheProgram)
{
    rig.Tap(kEscape);
    EXPECT_TRUE(rig.app.IsQuitting());
    EXPECT_EQ(rig.app.ExitCode(), 0);
}

TEST_F(MenuTest, QuitEndsTheProgram)
{
    rig.Tap(kUp); // "Quit"
    EXPECT_FALSE(rig.app.IsQuitting());
    rig.Tap(kSpace);
    EXPECT_TRUE(rig.app.IsQuitting());
}

TEST(MainMenu, ShowcaseSwitchOpensTheWidgetShowcaseOverTheMenu)
{
    GameStateRig rig;
    rig.app.SetCommandLine("gloamrun /showcase");
    rig.app.ParseCommandLine();
    rig.app.StartGame();
    const auto& states = rig.app.StateManager().States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]->Name, "GSMenu");
    EXPECT_EQ(states[1]->Name, "GSShowcase");
}
