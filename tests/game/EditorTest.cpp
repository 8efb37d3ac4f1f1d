// The level editor, reached from the main menu with E and driven by scripted keys
// and mouse: grid size limits, tile and object type keys, painting and picking,
// wall shaping by open sides, objects, saving (also a failed save) and loading.
// Level files go to a folder of their own, set as the program folder.
#include "game/CGSEdit.h"
#include "game/GameObject.h"
#include "game/GameStateRig.h"
#include "game/PlayTestSupport.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
constexpr int kEscape = 1, kDigit1 = 2, kDigit2 = 3, kDigit4 = 5, kMinus = 0x0C, kPlus = 0x1B, kKeyA = 0x1E,
              kKeyB = 0x30, kKeyM = 0x32, kF2 = 0x3C, kF4 = 0x3E, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD,
              kDown = 0xD0, kDelete = 0xD3, kKeyE = 0x12;

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("gloamrun-editor-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "data");
        SetAppDirectory(folder.string() + "/");
        rig.app.StartGame();
        rig.Tap(kKeyE);
        editor = rig.TopAs<CGSEdit>();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        SetAppDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // One frame with the buttons down over the centre of a cell (camera at 0).
    void ClickCell(int cx, int cy, int buttons = 1)
    {
        rig.app.input.MouseXPos = cx * 40 + 20;
        rig.app.input.MouseYPos = cy * 40 + 20;
        rig.app.input.Buttons = buttons;
        rig.Frame();
        rig.app.input.Buttons = 0;
    }
    void TapWith(int code, bool shift, bool ctrl)
    {
        rig.app.input.Shift = shift;
        rig.app.input.Ctrl = ctrl;
        rig.Tap(code);
        rig.app.input.Shift = rig.app.input.Ctrl = false;
    }
    int32_t TypeAt(int x, int y) { return editor->World.Tile(x, y).Type; }

    std::filesystem::path folder;
    GameStateRig rig;
    CGSEdit* editor = nullptr;
};
} // namespace

TEST_F(EditorTest, MissingLevelIsBlankAndSizeKeysKeepTheirLimits)
{
    EXPECT_EQ(editor->LevelNumber, 1);
    ASSERT_EQ(editor->World.Width, 20);
    ASSERT_EQ(editor->World.Height, 15);
    EXPECT_EQ(TypeAt(0, 0), Gloamrun::TileBlack);
    EXPECT_EQ(TypeAt(19, 14), Gloamrun::TileBlack);

    for (int i = 0; i < 6; ++i)
        rig.Tap(kDigit1); // narrower down to 16 only
    EXPECT_EQ(editor->World.Width, 16);
    rig.Tap(kDigit4);
    EXPECT_EQ(editor->World.Height, 16);
    EXPECT_EQ(TypeAt(5, 15), Gloamrun::TileBlack);
    for (int i = 0; i < 245; ++i)
        rig.Tap(kDigit2); // wider up to 256 only
    EXPECT_EQ(editor->World.Width, 256);

    // A loaded 10-wide level cannot shrink but can grow.
    Level small;
    small.Create(10, 10);
    ASSERT_TRUE(small.Save("level2"));
    TapWith(kPlus, true, false);
    ASSERT_EQ(editor->LevelNumber, 2);
    ASSERT_EQ(editor->World.Width, 10);
    rig.Tap(kDigit1);
    EXPECT_EQ(editor->World.Width, 10);
    rig.Tap(kDigit2);
    EXPECT_EQ(editor->World.Width, 11);
}

TEST_F(EditorTest, TypeKeysWrapAndLevelOneIsTheFirst)
{
    struct
    {
        int key;
        int tile;
        int object;
    } steps[] = {{kMinus, 0, 0}, {kMinus, 30, 0}, {kPlus, 0, 0},
                 {kKeyM, 0, 0},  {kMinus, 0, 11}, {kPlus, 0, 0}};
    for (const auto& step : steps)
    {
        rig.Tap(step.key);
        EXPECT_EQ(editor->CurrentTile, step.tile);
        EXPECT_EQ(editor->CurrentObject, step.object);
    }
    EXPECT_EQ(editor->Mode, CGSEdit::MODE_OBJECT);

    // Shift with "-" on level 1: the level stays, unsaved changes too.
    editor->World.SetTileFromCatalogue(3, 3, Gloamrun::TileWater);
    TapWith(kMinus, true, false);
    EXPECT_EQ(editor->LevelNumber, 1);
    EXPECT_EQ(TypeAt(3, 3), Gloamrun::TileWater);
}

TEST_F(EditorTest, PaintingPickingAndWallsShapedByTheirOpenSides)
{
    // Brick (the first current tile): a column of three, a lone one, one in the corner.
    for (auto [x, y] : {std::pair{2, 1}, {2, 2}, {2, 3}, {5, 5}, {0, 0}})
        ClickCell(x, y);
    rig.Tap(kPlus); // sandstone
    ClickCell(3, 2);
    rig.Tap(kKeyB);

    struct
    {
        int x, y;
        const char* name;
    } expected[] = {
        {2, 1, "Tile.Wall.12"},        // open above (1), left (2), right (8)
        {2, 2, "Tile.Wall.11"},        // walls above and below only: 2 + 8; sandstone counts as open
        {2, 3, "Tile.Wall.15"},        // open left, below, right
        {5, 5, "Tile.Wall.16"},        // open all round
        {0, 0, "Tile.Wall.16"},        // outside the grid is open
        {3, 2, "Tile.Wall.SandStone"}, // not a wall to shape
        {1, 2, "Tile.Black"},          // neither
    };
    for (int pass = 0; pass < 2; ++pass) // shaping again changes nothing
    {
        for (const auto& e : expected)
        {
            EXPECT_STREQ(Gloamrun::TileName(TypeAt(e.x, e.y)), e.name) << e.x << "," << e.y;
            EXPECT_EQ(editor->World.Tile(e.x, e.y).Section.Texture,
                      Gloamrun::FindTileDef(TypeAt(e.x, e.y))->Section.Texture);
        }
        rig.Tap(kKeyB);
    }

    // A right click on a door picks it up.
    for (int i = 0; i < 3; ++i)
        rig.Tap(kPlus);
    ASSERT_EQ(editor->CurrentTile, Gloamrun::TileDoorV);
    ClickCell(7, 7);
    rig.Tap(kPlus);
    ClickCell(7, 7, 2);
    EXPECT_EQ(editor->CurrentTile, Gloamrun::TileDoorV);

    // Scrolled past the grid's right edge, clicks neither paint nor pick.
    rig.app.input.Hold(kRight);
    rig.Frame(1.0f);
    rig.app.input.Release(kRight);
    EXPECT_FLOAT_EQ(editor->World.CameraX, 300.0f);
    rig.Tap(kPlus);   // door H
    ClickCell(19, 3); // pixel 780 + 300: column 27
    ClickCell(19, 3, 2);
    EXPECT_EQ(editor->CurrentTile, Gloamrun::TileDoorH);
    for (int x = 0; x < editor->World.Width; ++x)
        EXPECT_NE(TypeAt(x, 3), Gloamrun::TileDoorH);
}

TEST_F(EditorTest, ObjectsArePlacedSelectedTurnedNudgedAndDeleted)
{
    rig.Tap(kKeyM);
    for (int i = 0; i < 3; ++i)
        rig.Tap(kPlus);
    ASSERT_EQ(editor->CurrentObject, OBJECT_KEY);

    // First frame with the button down creates, the next one selects.
    rig.app.input.MouseXPos = 100;
    rig.app.input.MouseYPos = 100;
    rig.app.input.Buttons = 1;
    rig.Frame();
    ASSERT_EQ(editor->World.Objects.size(), 1u);
    GameObject* key = editor->World.Objects.front();
    EXPECT_EQ(key->Type, OBJECT_KEY);
    EXPECT_EQ(editor->Selected, nullptr);
    rig.Frame();
    rig.app.input.Buttons = 0;
    EXPECT_EQ(editor->World.Objects.size(), 1u);
    ASSERT_EQ(editor->Selected, key);

    rig.Tap(kKeyA);
    EXPECT_FLOAT_EQ(key->Angle, 15.0f);
    for (int i = 0; i < 23; ++i)
        rig.Tap(kKeyA);
    EXPECT_FLOAT_EQ(key->Angle, 0.0f);
    rig.Tap(kKeyA);

    // A held arrow moves the selection once per press; the camera stays.
    rig.app.input.Press(kRight);
    rig.Frame();
    rig.Frame();
    rig.app.input.Release(kRight);
    TapWith(kDown, true, false);
    EXPECT_EQ(key->X, 101);
    EXPECT_EQ(key->Y, 120);
    EXPECT_FLOAT_EQ(editor->World.CameraX, 0.0f);

    TapWith(kPlus, false, true);
    TapWith(kDigit1, false, true);
    TapWith(kDigit4, false, true);
    EXPECT_EQ(key->Extra, 1);
    EXPECT_EQ(key->ExtraX, 1);
    EXPECT_EQ(key->ExtraY, -1);

    auto texts = rig.Texts();
    EXPECT_NE(
        std::find(texts.begin(), texts.end(),
                  "DrawText 2,580 \"+/- Obj, Pos 101,120 - Angle 15  A Angle  - Extra Value 1 1,-1 Ctrl "
                  "+/-/1/2/3/4\" FFFFFFFF 0"),
        texts.end());
    auto outline = rig.app.renderer.Matching("DrawRect");
    EXPECT_EQ(outline, (std::vector<std::string>{"DrawRect 93,116 16x8 FF00FF00"}));

    // Right button: no selection; a held arrow now scrolls.
    rig.app.input.Buttons = 2;
    rig.Frame();
    rig.app.input.Buttons = 0;
    EXPECT_EQ(editor->Selected, nullptr);
    rig.app.input.Hold(kUp);
    rig.Frame(0.5f);
    rig.app.input.Release(kUp);
    EXPECT_FLOAT_EQ(editor->World.CameraY, -150.0f);
    EXPECT_EQ(key->Y, 120);

    // Delete removes the selected object.
    rig.app.input.MouseXPos = 101;
    rig.app.input.MouseYPos = 120 + 150;
    rig.app.input.Buttons = 1;
    rig.Frame();
    rig.app.input.Buttons = 0;
    ASSERT_EQ(editor->Selected, key);
    rig.app.input.Hold(kDelete);
    rig.Frame();
    rig.app.input.Release(kDelete);
    EXPECT_EQ(editor->Selected, nullptr);
    EXPECT_TRUE(editor->World.Objects.empty());
}

TEST_F(EditorTest, HeldArrowsNeitherWalkThePlayerNorStartFootsteps)
{
    // The sounds the editor plays, by name.
    RecordingSound sound(&rig.assets.assets);
    PlayTest::ScopedService soundService("Sound", &sound);

    Level level;
    level.Create(20, 15);
    level.Objects.push_back(CreateObject(OBJECT_PLAYER, 100, 100).release());
    ASSERT_TRUE(level.Save("level1"));
    rig.Tap(kF4);
    ASSERT_EQ(editor->World.Objects.size(), 1u);
    GameObject* player = editor->World.Objects.front();

    // Object mode with the player as the object to place: the preview under the
    // mouse is a player too, drawn every frame.
    rig.Tap(kKeyM);
    ASSERT_EQ(editor->CurrentObject, OBJECT_PLAYER);
    rig.app.input.Hold(kUp);
    rig.app.input.Hold(kLeft);
    for (int frame = 0; frame < 20; ++frame)
    {
        rig.Frame();
        rig.Draw();
    }
    rig.app.input.ReleaseAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{});
    EXPECT_EQ(player->X, 100);
    EXPECT_EQ(player->Y, 100);
    EXPECT_EQ(player->Angle, 0.0f);
    EXPECT_EQ(player->AnimationName, "Player.Stand");
    EXPECT_FLOAT_EQ(editor->World.CameraY, -300.0f) << "the arrows scroll instead";
}

TEST_F(EditorTest, SavedLevelLoadsAgainAndAFailedSaveIsShown)
{
    ClickCell(4, 4); // brick
    rig.Tap(kKeyM);
    rig.Tap(kPlus); // torch
    rig.app.input.MouseXPos = 60;
    rig.app.input.MouseYPos = 300;
    rig.app.input.Buttons = 1;
    rig.Frame();
    rig.app.input.Buttons = 0;
    rig.Tap(kF2);
    const std::filesystem::path file = folder / "data" / "level1.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    auto texts = rig.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText 2,14 \"Saved level1\" FFFFFFFF 0"),
              texts.end());

    // F4 drops the changes made since.
    rig.Tap(kKeyM);
    ClickCell(6, 6);
    rig.Tap(kF4);
    EXPECT_EQ(TypeAt(6, 6), Gloamrun::TileBlack);
    EXPECT_EQ(TypeAt(4, 4), Gloamrun::TileWallBrick);
    ASSERT_EQ(editor->World.Objects.size(), 1u);

    // What the game loads is what was saved.
    Level played;
    ASSERT_TRUE(played.Load("level1"));
    EXPECT_EQ(played.Width, 20);
    EXPECT_EQ(played.Tile(4, 4).Type, Gloamrun::TileWallBrick);
    ASSERT_EQ(played.Objects.size(), 1u);
    EXPECT_EQ(played.Objects.front()->Type, OBJECT_TORCH);
    EXPECT_EQ(played.Objects.front()->X, 60);
    EXPECT_EQ(played.Objects.front()->Y, 300);

    // A level file that cannot be replaced: the author is told and the file stays.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    rig.Tap(kF2);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    texts = rig.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText 2,14 \"Could not save level1!\" FFFFFFFF 0"),
              texts.end());
    // The message goes after a few seconds.
    rig.Frame(CGSEdit::StatusSeconds);
    texts = rig.Texts();
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("save level1"), std::string::npos);
}

TEST_F(EditorTest, EscapeReturnsToTheMainMenu)
{
    rig.Tap(kEscape);
    EXPECT_EQ(rig.TopName(), "GSMenu");
    EXPECT_EQ(rig.Depth(), 1u);
    EXPECT_FALSE(rig.app.IsQuitting());
}
