// The level editor, reached from the main menu with E and driven through the input
// interface: keys by the character they type on a US and a German layout, grid size
// limits, painting strokes and wall pieces, objects placed and dragged, undo and
// redo, the unsaved-changes question, the level check, test-play and back, saving
// where it belongs, and a designer's whole session.
// Level files go to a program folder of their own, the per-user folder to another.
#include "game/CGSEdit.h"
#include "game/CGSGame.h"
#include "game/GameObject.h"
#include "game/GameStateRig.h"
#include "game/LevelCheck.h"
#include "game/LevelText.h"
#include "game/PlayTestSupport.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include "common/DataHome.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
constexpr int kEscape = 1, kDigit1 = 2, kDigit2 = 3, kDigit4 = 5, kF1 = 0x3B, kF2 = 0x3C, kF4 = 0x3E,
              kF5 = 0x3F, kF8 = 0x42, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0, kDelete = 0xD3,
              kKeyE = 0x12, kPageUp = 0xC9, kReturn = 0x1C;

// How a keyboard layout types a symbol: the key pressed, Shift, and the character
// the system sends with it (0: none, as with Ctrl on some systems).
struct tLayout
{
    const char* Name;
    int Plus;       // the key that types "+"
    bool PlusShift; // with Shift
    int Minus;      // the key that types "-"
    int KeyZ;       // where Z is (Y and Z swap places on German keyboards)
    int KeyY;
};
constexpr tLayout kUS{"US", 0x0D, true, 0x0C, 0x2C, 0x15};
constexpr tLayout kGerman{"German", 0x1B, false, 0x35, 0x15, 0x2C};

// Sets an environment variable (or removes it, for nullptr) and restores it.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had)
            previous = old;
        Set(value);
    }
    ~EnvironmentValue() { Set(had ? previous.c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::string previous;
    bool had = false;
};

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("gloamrun-editor-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "program" / "data");
        SetAppDirectory((folder / "program").string() + "/");
        dataHome = std::make_unique<EnvironmentValue>(kDataHomeVariable, (folder / "home").string().c_str());
        rig = std::make_unique<GameStateRig>();
        rig->app.StartGame();
        rig->Tap(kKeyE);
        editor = rig->TopAs<CGSEdit>();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        rig.reset();
        dataHome.reset();
        SetAppDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    ScriptedInput& Input() { return rig->app.input; }
    // One frame with the buttons down at a screen point.
    void ClickAt(int x, int y, int buttons = 1)
    {
        Input().MouseXPos = x;
        Input().MouseYPos = y;
        Input().Buttons = buttons;
        rig->Frame();
        Input().Buttons = 0;
        rig->Frame();
    }
    // The centre of a cell (camera at 0).
    void ClickCell(int cx, int cy, int buttons = 1) { ClickAt(cx * 40 + 20, cy * 40 + 20, buttons); }
    // A key pressed for one frame with the character it types (0: none).
    void Key(int code, uint16_t character = 0, bool shift = false, bool ctrl = false)
    {
        Input().Shift = shift;
        Input().Ctrl = ctrl;
        Input().Press(code);
        if (character != 0)
            Input().SendEvent(tInputEvent::Char(character));
        rig->Frame();
        Input().Release(code);
        Input().Shift = Input().Ctrl = false;
    }
    // A letter key (the layout decides where it is; the character says which).
    void Letter(char c) { Key(0x1E, static_cast<uint16_t>(c)); }
    void Plus(const tLayout& layout) { Key(layout.Plus, '+', layout.PlusShift); }
    void Minus(const tLayout& layout) { Key(layout.Minus, '-'); }
    void Undo(const tLayout& layout) { Key(layout.KeyZ, 0x1A, false, true); }
    void Redo(const tLayout& layout) { Key(layout.KeyY, 0x19, false, true); }
    void Text(const std::string& text)
    {
        for (char c : text)
            Input().SendEvent(tInputEvent::Char(static_cast<uint16_t>(c)));
        rig->Frame();
    }
    int32_t TypeAt(int x, int y) { return editor->World.Tile(x, y).Type; }
    // The palette cell of a tile or object type (its centre).
    void PickTile(int32_t id)
    {
        const int left = 800 - CGSEdit::PaletteWidth + 4;
        ClickAt(left + id % CGSEdit::PaletteColumns * CGSEdit::PaletteCell + 16,
                CGSEdit::TopBarHeight + 20 + id / CGSEdit::PaletteColumns * CGSEdit::PaletteCell + 16);
    }
    void PickObject(int32_t type)
    {
        const int left = 800 - CGSEdit::PaletteWidth + 4;
        const int tileRows =
            (Gloamrun::TileKindCount + CGSEdit::PaletteColumns - 1) / CGSEdit::PaletteColumns;
        const int objectsTop = CGSEdit::TopBarHeight + 20 + tileRows * CGSEdit::PaletteCell + 20;
        ClickAt(left + type % CGSEdit::PaletteColumns * CGSEdit::PaletteCell + 16,
                objectsTop + type / CGSEdit::PaletteColumns * CGSEdit::PaletteCell + 16);
    }
    bool DrawsText(const std::string& part)
    {
        for (const std::string& text : rig->Texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string UserCopy(const std::string& name) { return Level::UserLevelPath(name); }

    std::filesystem::path folder;
    std::unique_ptr<EnvironmentValue> dataHome;
    std::unique_ptr<GameStateRig> rig;
    CGSEdit* editor = nullptr;
};
} // namespace

TEST_F(EditorTest, MissingLevelIsBlankAndSizeKeysKeepTheirLimits)
{
    EXPECT_EQ(editor->EditedName, "level1");
    ASSERT_EQ(editor->World.Width, 20);
    ASSERT_EQ(editor->World.Height, 15);
    EXPECT_EQ(TypeAt(19, 14), Gloamrun::TileBlack);

    for (int i = 0; i < 6; ++i)
        rig->Tap(kDigit1); // narrower down to 16 only
    EXPECT_EQ(editor->World.Width, 16);
    rig->Tap(kDigit4);
    EXPECT_EQ(editor->World.Height, 16);
    for (int i = 0; i < 245; ++i)
        rig->Tap(kDigit2); // wider up to 256 only
    EXPECT_EQ(editor->World.Width, 256);
    EXPECT_TRUE(editor->Dirty);

    // Every size change is a step of its own (the oldest go past the limit).
    EXPECT_EQ(editor->UndoSteps.size(), CGSEdit::MaxUndo);
    Undo(kUS);
    EXPECT_EQ(editor->World.Width, 255);
    Redo(kUS);
    EXPECT_EQ(editor->World.Width, 256);

    // A loaded 10-wide level cannot shrink but can grow.
    Level small;
    small.Create(10, 10);
    ASSERT_TRUE(small.Save("level2"));
    editor->Dirty = false;
    rig->Tap(kPageUp);
    ASSERT_EQ(editor->EditedName, "level2");
    ASSERT_EQ(editor->World.Width, 10);
    rig->Tap(kDigit1);
    EXPECT_EQ(editor->World.Width, 10);
    rig->Tap(kDigit2);
    EXPECT_EQ(editor->World.Width, 11);
}

// "+" is Shift and the "=" key on a US keyboard, its own key on a German one, and
// the keypad's on both; "-" sits elsewhere too. The editor goes by the character.
TEST_F(EditorTest, SymbolKeysWorkOnUsAndGermanLayoutsAndTheKeypad)
{
    for (const tLayout& layout : {kUS, kGerman})
    {
        SCOPED_TRACE(layout.Name);
        editor->Mode = CGSEdit::MODE_TILE;
        editor->CurrentTile = 0;
        editor->CurrentObject = 0;
        Minus(layout);
        EXPECT_EQ(editor->CurrentTile, 30);
        Plus(layout);
        EXPECT_EQ(editor->CurrentTile, 0);
        Plus(layout);
        EXPECT_EQ(editor->CurrentTile, 1);
        Key(0x4E, '+'); // keypad
        EXPECT_EQ(editor->CurrentTile, 2);
        Key(0x4A, '-');
        EXPECT_EQ(editor->CurrentTile, 1);
        Letter('m');
        EXPECT_EQ(editor->Mode, CGSEdit::MODE_OBJECT);
        Minus(layout);
        EXPECT_EQ(editor->CurrentObject, 11);
        Plus(layout);
        EXPECT_EQ(editor->CurrentObject, 0);
        // A key that types nothing does nothing: the old German "+" position on a US
        // keyboard is "]".
        Key(0x1B, ']');
        EXPECT_EQ(editor->CurrentObject, 0);

        // With Ctrl the system may type no symbol: the keys count on either layout.
        ClickAt(100, 100); // places a player start, selected
        ASSERT_NE(editor->Selected, nullptr);
        const GameObject* placed = editor->Selected;
        Key(layout.Plus, 0, layout.PlusShift, true);
        Key(0x4E, 0, false, true);
        Key(layout.Minus, 0, false, true);
        EXPECT_EQ(placed->Extra, 1);
        // Undo by the letter the layout has (its control character), redo likewise.
        Undo(layout);
        ASSERT_NE(editor->Selected, nullptr);
        EXPECT_EQ(editor->Selected->Extra, 2);
        Redo(layout);
        ASSERT_NE(editor->Selected, nullptr);
        EXPECT_EQ(editor->Selected->Extra, 1);
        Key(layout.KeyZ, 0x1A, true, true); // Ctrl+Shift+Z redoes too
        Undo(layout);
        Key(layout.KeyZ, 0x1A, true, true);
        ASSERT_NE(editor->Selected, nullptr);
        EXPECT_EQ(editor->Selected->Extra, 1);
        Key(kDelete);
        EXPECT_TRUE(editor->World.Objects.empty());
    }
}

TEST_F(EditorTest, HelpListsEveryKeyAndBarsKeepTextOffTheMap)
{
    Key(kF1);
    ASSERT_TRUE(editor->ShowHelp);
    const std::vector<std::string> texts = rig->Texts();
    for (const std::string& line : CGSEdit::HelpLines())
        EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                               [&](const std::string& t) { return t.find(line) != std::string::npos; }),
                  texts.end())
            << line;
    // Any key closes it, and is not taken as an edit.
    Letter('m');
    EXPECT_FALSE(editor->ShowHelp);
    EXPECT_EQ(editor->Mode, CGSEdit::MODE_TILE);

    // "1" makes the level narrower, as the help says.
    bool narrower = false;
    for (const std::string& line : CGSEdit::HelpLines())
        narrower = narrower || line.find("1 / 2  level narrower / wider") != std::string::npos;
    EXPECT_TRUE(narrower);

    // The map is not painted under the bars or the palette.
    ClickAt(100, 5);
    ClickAt(100, 595);
    EXPECT_FALSE(editor->Dirty);
    auto fills = rig->app.renderer.Matching("FillRect 0,0 800x18");
    EXPECT_FALSE(fills.empty());
}

TEST_F(EditorTest, PaintStrokeIsOneUndoStepAndWallsChooseTheirPieces)
{
    PickTile(Gloamrun::TileWallBrick); // the automatic wall
    ASSERT_EQ(editor->CurrentTile, Gloamrun::TileWallBrick);
    // One stroke along row 2 from column 2 to 6, then down column 6 to row 5.
    Input().Buttons = 1;
    for (int x = 2; x <= 6; ++x)
    {
        Input().MouseXPos = x * 40 + 20;
        Input().MouseYPos = 2 * 40 + 20;
        rig->Frame();
    }
    for (int y = 3; y <= 5; ++y)
    {
        Input().MouseYPos = y * 40 + 20;
        rig->Frame();
    }
    Input().Buttons = 0;
    rig->Frame();
    EXPECT_EQ(editor->UndoSteps.size(), 1u);
    EXPECT_TRUE(editor->Dirty);

    // Pieces as the shipped levels have them: the character is the open-side mask.
    struct
    {
        int x, y;
        char piece;
    } expected[] = {{2, 2, '7'}, {3, 2, '5'}, {5, 2, '5'}, {6, 2, '9'}, {6, 3, 'a'}, {6, 5, 'e'}};
    for (const auto& e : expected)
        EXPECT_EQ(Gloamrun::TileChar(TypeAt(e.x, e.y)), e.piece) << e.x << "," << e.y;

    // Erasing a wall re-chooses its neighbours; a hand-picked piece stays as placed.
    PickTile(Gloamrun::TileFloorGravel);
    ClickCell(6, 4);
    EXPECT_EQ(Gloamrun::TileChar(TypeAt(6, 3)), 'e');
    EXPECT_EQ(Gloamrun::TileChar(TypeAt(6, 5)), 'f');
    PickTile(Gloamrun::TileWallShaped1 + 5);
    ClickCell(9, 9);
    EXPECT_EQ(TypeAt(9, 9), Gloamrun::TileWallShaped1 + 5);

    // Undo takes back the strokes one by one; redo brings them back.
    Undo(kUS);
    Undo(kUS);
    EXPECT_EQ(Gloamrun::TileChar(TypeAt(6, 4)), 'a');
    Undo(kUS);
    EXPECT_EQ(TypeAt(2, 2), Gloamrun::TileBlack);
    EXPECT_EQ(TypeAt(6, 5), Gloamrun::TileBlack);
    Redo(kGerman);
    EXPECT_EQ(Gloamrun::TileChar(TypeAt(6, 5)), 'e');

    // A stroke faster than a cell per frame leaves no gaps.
    PickTile(Gloamrun::TileWater);
    Input().Buttons = 1;
    for (auto [x, y] : {std::pair{1, 10}, {8, 12}, {8, 10}})
    {
        Input().MouseXPos = x * 40 + 20;
        Input().MouseYPos = y * 40 + 20;
        rig->Frame();
    }
    Input().Buttons = 0;
    rig->Frame();
    for (auto [x, y] : {std::pair{1, 10}, {2, 10}, {4, 11}, {5, 11}, {7, 12}, {8, 12}, {8, 11}, {8, 10}})
        EXPECT_EQ(TypeAt(x, y), Gloamrun::TileWater) << x << "," << y;
    EXPECT_EQ(TypeAt(3, 12), Gloamrun::TileBlack);
    Undo(kUS);
    EXPECT_EQ(TypeAt(4, 11), Gloamrun::TileBlack);

    // A right click picks the cell's tile up.
    ClickCell(3, 2, 2);
    EXPECT_EQ(editor->CurrentTile, Gloamrun::TileWallShaped1 + 5);
}

// The rule of the automatic wall is the one the shipped levels are drawn by: every
// shaped wall of theirs is the piece its neighbours give.
TEST(EditorWalls, ShippedLevelsFollowTheWallRule)
{
    for (const char* name : {"level1", "level2", "level3"})
    {
        std::ifstream file(std::string(VANTOR_TEST_DATA) + "/../../content/data/" + name + ".txt");
        std::stringstream text;
        text << file.rdbuf();
        Level level;
        std::string error;
        ASSERT_TRUE(Gloamrun::LevelFromText(text.str(), level, error)) << name << ": " << error;
        int shaped = 0;
        for (int32_t x = 0; x < level.Width; ++x)
            for (int32_t y = 0; y < level.Height; ++y)
            {
                const int32_t type = level.Tile(x, y).Type;
                if (type < Gloamrun::TileWallShaped1 || type > Gloamrun::TileWallShaped16)
                    continue;
                ++shaped;
                CGSEdit::ShapeWallAt(level, x, y);
                EXPECT_EQ(level.Tile(x, y).Type, type) << name << " " << x << "," << y;
            }
        EXPECT_GT(shaped, 50) << name;
    }
}

TEST_F(EditorTest, AClickPlacesOneObjectAndADragMovesIt)
{
    PickObject(OBJECT_KEY);
    ASSERT_EQ(editor->Mode, CGSEdit::MODE_OBJECT);
    ASSERT_EQ(editor->CurrentObject, OBJECT_KEY);

    // Held over five frames while moving: one key, dragged along.
    Input().MouseXPos = 100;
    Input().MouseYPos = 100;
    Input().Buttons = 1;
    for (int step = 0; step < 5; ++step)
    {
        rig->Frame();
        Input().MouseXPos += 10;
    }
    Input().Buttons = 0;
    rig->Frame();
    ASSERT_EQ(editor->World.Objects.size(), 1u);
    GameObject* key = editor->World.Objects.front();
    EXPECT_EQ(key->Type, OBJECT_KEY);
    EXPECT_EQ(editor->Selected, key);
    EXPECT_EQ(key->X, 140);
    EXPECT_EQ(key->Y, 100);
    EXPECT_EQ(editor->UndoSteps.size(), 1u) << "placing and dragging in one go is one step";

    // A drag of the placed key moves it; the move is a step of its own.
    Input().MouseXPos = 142;
    Input().MouseYPos = 101;
    Input().Buttons = 1;
    rig->Frame();
    Input().MouseXPos = 202;
    Input().MouseYPos = 161;
    rig->Frame();
    Input().Buttons = 0;
    rig->Frame();
    ASSERT_EQ(editor->World.Objects.size(), 1u);
    EXPECT_EQ(key->X, 200);
    EXPECT_EQ(key->Y, 160);

    // Turn, nudge, property, delete: each undone in turn.
    Letter('a');
    Key(kRight);
    Key(kDown, 0, true);
    Key(kDigit1, 0, false, true);
    EXPECT_FLOAT_EQ(key->Angle, 15.0f);
    EXPECT_EQ(key->X, 201);
    EXPECT_EQ(key->Y, 180);
    EXPECT_EQ(key->ExtraX, 1);
    Key(kDelete);
    EXPECT_TRUE(editor->World.Objects.empty());
    EXPECT_EQ(editor->UndoSteps.size(), 7u);
    const int32_t expected[][3] = {{201, 180, 1}, {201, 180, 0}, {201, 160, 0}, {200, 160, 0}};
    for (const auto& e : expected)
    {
        Undo(kGerman);
        ASSERT_EQ(editor->World.Objects.size(), 1u);
        const GameObject* back = editor->World.Objects.front();
        EXPECT_EQ(back->X, e[0]);
        EXPECT_EQ(back->Y, e[1]);
        EXPECT_EQ(back->ExtraX, e[2]);
    }
    Undo(kUS);
    EXPECT_FLOAT_EQ(editor->World.Objects.front()->Angle, 0.0f);
    Undo(kUS);
    EXPECT_EQ(editor->World.Objects.front()->X, 140);
    Undo(kUS);
    EXPECT_TRUE(editor->World.Objects.empty());
    EXPECT_FALSE(editor->Selected);

    // Right button: no selection; a held arrow then scrolls.
    Redo(kUS);
    ClickAt(300, 300, 2);
    EXPECT_EQ(editor->Selected, nullptr);
    Input().Hold(kUp);
    rig->Frame(0.5f);
    Input().Release(kUp);
    EXPECT_FLOAT_EQ(editor->World.CameraY, -150.0f);
}

// Under load a click can go down and up between two frames: the input events still
// tell the editor, which paints (or picks from the palette) where it happened.
TEST_F(EditorTest, AClickShorterThanAFrameCounts)
{
    auto quickClick = [&](int x, int y)
    {
        Input().SendEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, x, y, 1));
        Input().SendEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, x, y, 0));
        Input().MouseXPos = 500;
        Input().MouseYPos = 500;
        rig->Frame();
    };
    quickClick(3 * 40 + 20, 4 * 40 + 20);
    EXPECT_EQ(TypeAt(3, 4), Gloamrun::TileWallShaped16);
    EXPECT_EQ(TypeAt(12, 12), Gloamrun::TileBlack) << "not where the mouse is now";
    EXPECT_EQ(editor->UndoSteps.size(), 1u);
    // On the palette: the key becomes the object to place.
    const int tileRows = (Gloamrun::TileKindCount + CGSEdit::PaletteColumns - 1) / CGSEdit::PaletteColumns;
    quickClick(800 - CGSEdit::PaletteWidth + 4 + 3 * CGSEdit::PaletteCell + 16,
               CGSEdit::TopBarHeight + 20 + tileRows * CGSEdit::PaletteCell + 20 + 16);
    EXPECT_EQ(editor->Mode, CGSEdit::MODE_OBJECT);
    EXPECT_EQ(editor->CurrentObject, OBJECT_KEY);
}

TEST_F(EditorTest, HeldArrowsNeitherWalkThePlayerNorStartFootsteps)
{
    RecordingSound sound(&rig->assets.assets);
    PlayTest::ScopedService soundService("Sound", &sound);

    Level level;
    level.Create(20, 15);
    level.Objects.push_back(CreateObject(OBJECT_PLAYER, 100, 100).release());
    ASSERT_TRUE(level.Save("level1"));
    rig->Tap(kF4);
    ASSERT_EQ(editor->World.Objects.size(), 1u);
    GameObject* player = editor->World.Objects.front();

    Letter('m');
    ASSERT_EQ(editor->CurrentObject, OBJECT_PLAYER);
    Input().Hold(kUp);
    Input().Hold(kLeft);
    for (int frame = 0; frame < 20; ++frame)
    {
        rig->Frame();
        rig->Draw();
    }
    Input().ReleaseAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{});
    EXPECT_EQ(player->X, 100);
    EXPECT_EQ(player->Y, 100);
    EXPECT_EQ(player->AnimationName, "Player.Stand");
    EXPECT_FLOAT_EQ(editor->World.CameraY, -300.0f) << "the arrows scroll instead";
}

TEST_F(EditorTest, UnsavedChangesAskSaveDiscardOrCancel)
{
    ClickCell(3, 3);
    ASSERT_TRUE(editor->Dirty);
    EXPECT_TRUE(DrawsText("level1*"));

    rig->Tap(kEscape);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    EXPECT_TRUE(DrawsText("Save (S)"));
    Letter('c'); // Cancel: still here, edits kept
    EXPECT_EQ(rig->TopName(), "GSEdit");
    EXPECT_EQ(TypeAt(3, 3), Gloamrun::TileWallShaped16);

    // Switching levels asks too; Save writes the level first.
    rig->Tap(kPageUp);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    Letter('s');
    EXPECT_EQ(editor->EditedName, "level2");
    EXPECT_TRUE(std::filesystem::exists(folder / "program" / "data" / "level1.dat"));
    EXPECT_FALSE(editor->Dirty);

    // Discard drops them.
    ClickCell(4, 4);
    rig->Tap(kEscape);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    Letter('d');
    EXPECT_EQ(rig->TopName(), "GSMenu");
    EXPECT_FALSE(std::filesystem::exists(folder / "program" / "data" / "level2.dat"));
}

int g_ClosesPassedOn = 0;

// Closing the window asks about unsaved edits as leaving does, also from a
// test-play over the editor; Cancel keeps the game, Discard ends it. Without
// edits the close goes on at once.
TEST_F(EditorTest, ClosingTheWindowOverUnsavedEditsAsksFirst)
{
    auto& chain = rig->app.MainWindow().m_SubclassManager;
    g_ClosesPassedOn = 0;
    chain.SetDefaultProc([](Platform::WindowHandle, uint32_t message, Platform::WPARAM,
                            Platform::LPARAM) -> Platform::LRESULT
                         {
                             g_ClosesPassedOn += message == WM_CLOSE;
                             return 0;
                         });
    chain.Dispatch(nullptr, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_ClosesPassedOn, 1);
    EXPECT_EQ(editor->Question, CGSEdit::ASK_NONE);

    ClickCell(3, 3);
    ASSERT_TRUE(editor->Dirty);
    chain.Dispatch(nullptr, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_ClosesPassedOn, 1);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    Letter('c');
    rig->Frame();
    EXPECT_EQ(rig->TopName(), "GSEdit");
    EXPECT_FALSE(rig->app.IsQuitting());
    EXPECT_TRUE(editor->Dirty);

    Key(kF5);
    if (editor->Question == CGSEdit::ASK_PLAY_ANYWAY)
        Letter('y');
    rig->Frame();
    ASSERT_EQ(rig->TopName(), "GSGame");
    chain.Dispatch(nullptr, WM_CLOSE, 0, 0);
    rig->Frame();
    EXPECT_EQ(rig->TopName(), "GSEdit");
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    Letter('d');
    rig->Frame();
    EXPECT_TRUE(rig->app.IsQuitting());
    EXPECT_EQ(g_ClosesPassedOn, 1);
    chain.SetDefaultProc(nullptr);
}

TEST_F(EditorTest, SaveChecksFirstAndNamesTheFileWritten)
{
    ClickCell(4, 4);
    rig->Tap(kF2);
    // No player start, no stairs: the check asks first.
    ASSERT_EQ(editor->Question, CGSEdit::ASK_SAVE_ANYWAY);
    EXPECT_TRUE(DrawsText("No player start"));
    Letter('n');
    const std::filesystem::path file = folder / "program" / "data" / "level1.dat";
    EXPECT_FALSE(std::filesystem::exists(file));
    rig->Tap(kF2);
    Letter('y');
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(DrawsText("Saved " + (folder / "program").string() + "/data/level1.dat"));

    // What the game loads is what was saved; F4 drops later changes, asking first.
    ClickCell(6, 6);
    rig->Tap(kF4);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_UNSAVED);
    Letter('d');
    EXPECT_EQ(TypeAt(6, 6), Gloamrun::TileBlack);
    EXPECT_TRUE(DrawsText("Loaded level1 again"));
    Level played;
    ASSERT_TRUE(played.Load("level1"));
    EXPECT_EQ(played.Tile(4, 4).Type, Gloamrun::TileWallShaped16);

    // A level file that cannot be replaced: the author is told and the file stays.
    ClickCell(6, 6);
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    rig->Tap(kF2);
    Letter('y');
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(DrawsText("Could not save level1!"));
    EXPECT_TRUE(editor->Dirty);
    rig->Frame(CGSEdit::StatusSeconds);
    EXPECT_FALSE(DrawsText("save level1"));
}

// A program folder a package installed is never written: the editor saves into the
// per-user folder, and "Revert" removes that copy again after asking.
TEST_F(EditorTest, PackagedProgramFolderIsNeverWrittenAndRevertRemovesTheCopy)
{
    Level shipped;
    shipped.Create(18, 18);
    ASSERT_TRUE(shipped.Save("level1"));
    const std::filesystem::path programFile = folder / "program" / "data" / "level1.dat";
    const auto shippedSize = std::filesystem::file_size(programFile);
    std::ofstream(folder / "program" / Level::PackageMarker) << "package\n";
    ASSERT_TRUE(Level::ProgramFolderIsPackaged());
    rig->Tap(kF4);
    ASSERT_EQ(editor->World.Width, 18);

    rig->Tap(kDigit2);
    rig->Tap(kF2);
    Letter('y');
    ASSERT_TRUE(std::filesystem::exists(UserCopy("level1")));
    EXPECT_EQ(std::filesystem::file_size(programFile), shippedSize);
    EXPECT_TRUE(DrawsText("Saved " + UserCopy("level1")));

    rig->Tap(kF8);
    ASSERT_EQ(editor->Question, CGSEdit::ASK_REVERT);
    Letter('n');
    EXPECT_TRUE(std::filesystem::exists(UserCopy("level1")));
    rig->Tap(kF8);
    Letter('y');
    EXPECT_FALSE(std::filesystem::exists(UserCopy("level1")));
    EXPECT_EQ(editor->World.Width, 18);
    EXPECT_EQ(std::filesystem::file_size(programFile), shippedSize);
}

TEST_F(EditorTest, NewAndOpenAndSaveAs)
{
    Level other;
    other.Create(17, 17);
    ASSERT_TRUE(other.Save("crypt"));

    // Sides outside the limits are refused with a message; the prompt stays.
    Key(0x31, 0x0E, false, true); // Ctrl+N
    ASSERT_EQ(editor->Prompt, CGSEdit::PROMPT_NEW);
    editor->PromptText.clear();
    Text("vault 300 20\r");
    EXPECT_EQ(editor->Prompt, CGSEdit::PROMPT_NEW);
    for (int i = 0; i < 6; ++i)
        Text("\b");
    Text("30 16\r");
    ASSERT_EQ(editor->Prompt, CGSEdit::PROMPT_NONE);
    EXPECT_EQ(editor->EditedName, "vault");
    EXPECT_EQ(editor->World.Width, 30);
    EXPECT_EQ(editor->World.Height, 16);

    // Save under a new name.
    Key(kF2, 0, true);
    ASSERT_EQ(editor->Prompt, CGSEdit::PROMPT_SAVE_AS);
    editor->PromptText.clear();
    Text("vault2\r");
    Letter('y'); // the check's problems
    EXPECT_TRUE(std::filesystem::exists(folder / "program" / "data" / "vault2.dat"));

    // The open list has every level of the data folders.
    Key(0x18, 0x0F, false, true); // Ctrl+O
    ASSERT_TRUE(editor->ShowOpenList);
    EXPECT_EQ(editor->OpenList, (std::vector<std::string>{"crypt", "vault2"}));
    Key(kUp);
    Key(kUp);
    Key(kUp);
    EXPECT_EQ(editor->OpenList[editor->OpenSelection], "crypt");
    Key(kReturn);
    EXPECT_EQ(editor->EditedName, "crypt");
    EXPECT_EQ(editor->World.Width, 17);
}

// The designer's first hour, on both layouts: a new level 30 x 20, walls with
// automatic pieces, a player, torch, key, door and stairs from the palette, undo
// and redo, the check that names a door without a key, test-play and back with the
// edits intact, saved, then played by name.
TEST_F(EditorTest, DesignersSession)
{
    for (const tLayout& layout : {kUS, kGerman})
    {
        SCOPED_TRACE(layout.Name);
        const std::string name = std::string("hall") + layout.Name;
        Key(0x31, 0x0E, false, true);
        editor->PromptText.clear();
        Text(name + " 30 20\r");
        ASSERT_EQ(editor->EditedName, name);
        ASSERT_EQ(editor->World.Width, 30);

        // A room: walls round 2..10 x 2..8, floor inside.
        PickTile(Gloamrun::TileWallBrick);
        for (int x = 2; x <= 10; ++x)
        {
            ClickCell(x, 2);
            ClickCell(x, 8);
        }
        for (int y = 3; y <= 7; ++y)
        {
            ClickCell(2, y);
            ClickCell(10, y);
        }
        PickTile(Gloamrun::TileFloorGravel);
        for (int x = 3; x <= 9; ++x)
            for (int y = 3; y <= 7; ++y)
                ClickCell(x, y);
        EXPECT_EQ(Gloamrun::TileChar(TypeAt(2, 2)), '3');
        EXPECT_EQ(Gloamrun::TileChar(TypeAt(10, 8)), 'c');
        EXPECT_EQ(Gloamrun::TileChar(TypeAt(5, 2)), '5');
        // A door in the east wall, stairs behind it.
        PickTile(Gloamrun::TileDoorV);
        ClickCell(10, 5);
        PickTile(Gloamrun::TileStairsE);
        ClickCell(11, 5);
        EXPECT_EQ(Gloamrun::TileChar(TypeAt(10, 4)), 'e');

        // Objects from the palette, one click each.
        PickObject(OBJECT_PLAYER);
        ClickCell(4, 5);
        PickObject(OBJECT_TORCH);
        ClickCell(6, 3);
        ASSERT_EQ(editor->World.Objects.size(), 2u);

        // The check names the door nothing opens; F5 asks first.
        Key(kF5);
        ASSERT_EQ(editor->Question, CGSEdit::ASK_PLAY_ANYWAY);
        EXPECT_TRUE(DrawsText("Door at tile 10,5 cannot be opened"));
        Letter('n');

        PickObject(OBJECT_KEY);
        ClickCell(8, 6);
        EXPECT_EQ(editor->World.Objects.size(), 3u);
        Undo(layout);
        EXPECT_EQ(editor->World.Objects.size(), 2u);
        Redo(layout);
        ASSERT_EQ(editor->World.Objects.size(), 3u);
        EXPECT_TRUE(Gloamrun::CheckLevel(editor->World).empty());

        // F5 plays the level as it is, from its player start; Escape comes back.
        const size_t undoSteps = editor->UndoSteps.size();
        Key(kF5);
        ASSERT_EQ(rig->TopName(), "GSGame");
        auto* game = rig->TopAs<CGSGame>();
        ASSERT_NE(game->Player, nullptr);
        EXPECT_EQ(game->Player->X, 4 * 40 + 20);
        EXPECT_EQ(game->World.Width, 30);
        rig->Tap(kEscape);
        ASSERT_EQ(rig->TopName(), "GSEdit");
        EXPECT_EQ(rig->TopAs<CGSEdit>(), editor);
        EXPECT_EQ(editor->World.Objects.size(), 3u);
        EXPECT_EQ(editor->UndoSteps.size(), undoSteps);
        EXPECT_TRUE(editor->Dirty);

        // Saved without a question (the check is clean), then played by name.
        Key(0x1F, 0x13, false, true); // Ctrl+S
        EXPECT_EQ(editor->Question, CGSEdit::ASK_NONE);
        EXPECT_FALSE(editor->Dirty);
        ASSERT_TRUE(std::filesystem::exists(folder / "program" / "data" / (name + ".dat")));
    }

    // "/level:NAME" plays it directly.
    rig->app.SetCommandLine("gloamrun /level:hallGerman");
    rig->app.ParseCommandLine();
    std::unique_ptr<IGameState> named(rig->app.NamedLevelState());
    ASSERT_NE(named, nullptr);
    auto* game = dynamic_cast<CGSGame*>(named.get());
    ASSERT_NE(game, nullptr);
    game->Init();
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->World.Width, 30);
    EXPECT_EQ(game->NamedLevel, "hallGerman");
}

TEST_F(EditorTest, EscapeReturnsToTheMainMenu)
{
    rig->Tap(kEscape);
    EXPECT_EQ(rig->TopName(), "GSMenu");
    EXPECT_EQ(rig->Depth(), 1u);
    EXPECT_FALSE(rig->app.IsQuitting());
}

// The text database's "Editor" table says in English what the editor has built in,
// entry for entry, and has a German text for each.
TEST(EditorTexts, TheTextTableMatchesTheBuiltInEnglishAndHasGerman)
{
    std::ifstream file(std::string(VANTOR_TEST_DATA) + "/../../content-src/Vesk.texts.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string data = text.str();
    Brellik::Strings::XML xml;
    ASSERT_TRUE(xml.LoadFromMemory(data.data(), data.size()));
    Brellik::Strings::XMLElement* database = xml.FindElement("Database");
    ASSERT_NE(database, nullptr);
    std::map<std::string, std::vector<std::string>> sets;
    for (const auto& table : database->Children())
        if (table->GetName() == "Table" && table->GetAttribute("Name") == "Editor")
            for (const auto& set : table->Children())
                for (const auto& entry : set->Children())
                    sets[set->GetAttribute("Id")].push_back(entry->GetAttribute("Text"));
    ASSERT_EQ(sets["0"].size(), static_cast<size_t>(CGSEdit::TEXT_COUNT));
    ASSERT_EQ(sets["1"].size(), static_cast<size_t>(CGSEdit::TEXT_COUNT));
    for (int32_t id = 0; id < CGSEdit::TEXT_COUNT; ++id)
    {
        EXPECT_EQ(sets["0"][id], CGSEdit::Text(id)) << id;
        EXPECT_FALSE(sets["1"][id].empty()) << id;
    }
}
