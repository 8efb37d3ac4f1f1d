// The player's progress: the file "progress.dat" (round trip, damaged and cut files
// kept aside, atomic writes) and what the game does with it: "Continue" in the main
// menu after quitting in a later level, every level to choose after the end screen,
// levels 2 and 3 announced by name, and leaving a running level asking first.
#include "common/LogCapture.h"
#include "game/CGSGame.h"
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "game/GameStateRig.h"
#include "game/PlayTestSupport.h"
#include "game/Progress.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using Gloamrun::tProgress;

namespace
{
constexpr int kEscape = 1, kSpace = 57, kKeyN = 0x31, kKeyP = 0x19, kUp = 200;

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string U32(uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// A chunk header: id and stated length.
std::string Header(uint16_t id, uint32_t length)
{
    return std::string{char(id & 0xFF), char(id >> 8)} + U32(length);
}

class ProgressFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::string(VANTOR_BINARY_DIR) + "/test-game-progress-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/data");
        path = folder + "/" + Gloamrun::ProgressFileName;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string path;
};
} // namespace

TEST_F(ProgressFolder, WrittenAtomicallyAndReadBack)
{
    tProgress progress;
    EXPECT_FALSE(Gloamrun::LoadProgressFile(path, progress)); // none yet: nothing reached
    EXPECT_EQ(progress, tProgress{});
    EXPECT_EQ(progress.ContinueLevel(), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));

    for (const tProgress& saved : {tProgress{2, false}, tProgress{3, true}, tProgress{1, false}})
    {
        ASSERT_TRUE(Gloamrun::SaveProgressFile(path, saved));
        EXPECT_EQ(ReadWholeFile(path), Gloamrun::ProgressToBytes(saved));
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        tProgress loaded{3, true};
        ASSERT_TRUE(Gloamrun::LoadProgressFile(path, loaded));
        EXPECT_EQ(loaded, saved);
    }
    EXPECT_EQ(Gloamrun::ProgressToBytes({2, true}), Header(0xF200, 8) + U32(2) + U32(1));
    EXPECT_EQ((tProgress{2, false}).ContinueLevel(), 2);
    EXPECT_EQ((tProgress{3, true}).ContinueLevel(), 0); // finished: the levels are chosen instead

    // A folder in the way of the temporary file: the old progress stays.
    LogCapture log;
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(Gloamrun::SaveProgressFile(path, {3, false}));
    EXPECT_TRUE(log.Contains("[Error]"));
    EXPECT_EQ(ReadWholeFile(path), Gloamrun::ProgressToBytes({1, false}));
}

// Damaged and cut files count as nothing reached, are kept aside as ".bad" with a
// warning, and the next write makes a good file again.
TEST_F(ProgressFolder, DamagedFilesCountAsNothingAndAreKeptAside)
{
    const std::string good = Gloamrun::ProgressToBytes({3, true});
    struct tCase
    {
        const char* What;
        std::string Bytes;
    };
    const tCase cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 4)},
        {"cut in the payload", good.substr(0, 11)},
        {"stated longer than the file", Header(0xF200, 12) + U32(2) + U32(0)},
        {"chunk too short for its fields", Header(0xF200, 4) + U32(2)},
        {"another chunk id", Header(0xF100, 8) + U32(2) + U32(0)},
        {"level 0", Header(0xF200, 8) + U32(0) + U32(0)},
        {"level 4", Header(0xF200, 8) + U32(4) + U32(0)},
        {"negative level", Header(0xF200, 8) + U32(0xFFFFFFFF) + U32(0)},
        {"finished flag 2", Header(0xF200, 8) + U32(2) + U32(2)},
        {"text instead", "level=3\n"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        std::filesystem::remove(path + ".bad");
        WriteWholeFile(path, c.Bytes);
        LogCapture log;
        tProgress progress{3, true};
        EXPECT_FALSE(Gloamrun::LoadProgressFile(path, progress));
        EXPECT_EQ(progress, tProgress{});
        EXPECT_TRUE(log.Contains("[Warning]"));
        EXPECT_TRUE(log.Contains("progress.dat is damaged"));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadWholeFile(path + ".bad"), c.Bytes);
    }

    // Bytes after the fields are room for later ones, not damage.
    WriteWholeFile(path, Header(0xF200, 12) + U32(2) + U32(0) + U32(77));
    tProgress progress;
    EXPECT_TRUE(Gloamrun::LoadProgressFile(path, progress));
    EXPECT_EQ(progress, (tProgress{2, false}));
}

namespace
{
// The game application over three small levels in a program folder of its own, its
// progress kept in that folder.
class ProgressGame : public ProgressFolder
{
protected:
    void SetUp() override
    {
        ProgressFolder::SetUp();
        SetAppDirectory(folder + "/");
        Gloamrun::BuildTileCatalogue();
        for (int level = 1; level <= 3; ++level)
        {
            PlayTest::MapBuilder map(12, 8);
            map.Put(OBJECT_PLAYER, 60 + 40 * level, 100);
            map.Save("level" + std::to_string(level));
        }
    }
    void TearDown() override
    {
        rig.reset();
        SetAppDirectory("");
        ProgressFolder::TearDown();
    }
    // A new run of the program: the progress read, the main menu up.
    CGSMenu* Restart()
    {
        rig.reset();
        rig = std::make_unique<GameStateRig>();
        rig->app.ProgressPath = path;
        rig->app.StartGame();
        return rig->TopAs<CGSMenu>();
    }
    std::vector<std::string> MenuTexts()
    {
        std::vector<std::string> texts;
        if (auto* menu = rig->TopAs<CGSMenu>())
            for (const tMenuItem& item : menu->Menu.Items)
                texts.push_back(item.Text);
        return texts;
    }
    void Choose(int item)
    {
        auto* menu = rig->TopAs<CGSMenu>();
        ASSERT_NE(menu, nullptr);
        for (int guard = 0; guard < 10 && menu->Menu.Selection != item; ++guard)
            rig->Tap(208);
        ASSERT_EQ(menu->Menu.Selection, item);
        rig->Tap(kSpace);
    }
    std::vector<std::string> FirstMessage()
    {
        auto* game = rig->TopAs<CGSGame>();
        if (!game || game->Messages.empty())
            return {};
        return game->Messages.front().Lines;
    }

    std::unique_ptr<GameStateRig> rig;
};
} // namespace

TEST_F(ProgressGame, ContinueStartsTheFurthestLevelAfterARestart)
{
    ASSERT_NE(Restart(), nullptr);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Start Game", "Options", "Credits", "Quit"}));
    rig->Tap(kKeyP);
    auto* game = rig->TopAs<CGSGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LevelNumber, 1);
    // The story, the keys, then the lamp's lesson: torches refill it.
    ASSERT_EQ(game->Messages.size(), 4u);
    std::string hint;
    for (const std::string& line : game->Messages.back().Lines)
        hint += line + " ";
    EXPECT_NE(hint.find("Burning torches refill it"), std::string::npos) << hint;
    EXPECT_FALSE(std::filesystem::exists(path)); // level 1 is no progress

    rig->Tap(kKeyN);
    ASSERT_EQ(game->LevelNumber, 2);
    EXPECT_EQ(FirstMessage(), (std::vector<std::string>{"Level 2: The Sunken Halls"}));
    EXPECT_EQ(ReadWholeFile(path), Gloamrun::ProgressToBytes({2, false}));

    // Quit in level 2, start again: "Continue" leads there, "Start Game" to level 1.
    ASSERT_NE(Restart(), nullptr);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Continue (Level 2: The Sunken Halls)", "Start Game",
                                                      "Options", "Credits", "Quit"}));
    Choose(0);
    game = rig->TopAs<CGSGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LevelNumber, 2);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->Player->X, 140);
    EXPECT_EQ(FirstMessage(), (std::vector<std::string>{"Level 2: The Sunken Halls"}));

    ASSERT_NE(Restart(), nullptr);
    Choose(1);
    game = rig->TopAs<CGSGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LevelNumber, 1);
    EXPECT_EQ(game->Messages.size(), 4u);
    EXPECT_EQ(ReadWholeFile(path), Gloamrun::ProgressToBytes({2, false})); // the furthest stays
}

TEST_F(ProgressGame, AfterTheEndScreenEveryLevelCanBeChosen)
{
    ASSERT_NE(Restart(), nullptr);
    rig->Tap(kKeyP);
    for (int i = 0; i < 3; ++i)
        rig->Tap(kKeyN);
    ASSERT_EQ(rig->TopName(), "GSDone");
    EXPECT_EQ(ReadWholeFile(path), Gloamrun::ProgressToBytes({3, true}));

    ASSERT_NE(Restart(), nullptr);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Start Game", "Level 2: The Sunken Halls",
                                                      "Level 3: The Crystal Deep", "Options", "Credits", "Quit"}));
    Choose(2);
    auto* game = rig->TopAs<CGSGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->LevelNumber, 3);
    EXPECT_EQ(FirstMessage(), (std::vector<std::string>{"Level 3: The Crystal Deep"}));
}

// "Back to Main Menu" over a running level asks first: Escape stays in the options
// (the game below untouched), Action leaves.
TEST_F(ProgressGame, LeavingARunningLevelAsksFirst)
{
    ASSERT_NE(Restart(), nullptr);
    rig->Tap(kKeyP);
    IGameState* game = rig->Top();
    ASSERT_EQ(rig->TopName(), "GSGame");
    rig->Tap(kEscape);
    auto* options = rig->TopAs<GSOptions>();
    ASSERT_NE(options, nullptr);
    rig->Tap(kUp); // the last item
    ASSERT_EQ(options->Menu.Selection, GSOptions::ITEM_BACK);
    rig->Tap(kSpace);
    EXPECT_TRUE(options->ConfirmingLeave);
    EXPECT_EQ(rig->Depth(), 2u);
    std::vector<std::string> texts = rig->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"Leave this level for the main menu?\""), std::string::npos);
    EXPECT_NE(texts[1].find(": leave    Escape: stay\""), std::string::npos) << texts[1];

    rig->Tap(kEscape);
    EXPECT_FALSE(options->ConfirmingLeave);
    EXPECT_EQ(rig->Top(), options);
    EXPECT_EQ(rig->app.StateManager().States()[0], game);

    rig->Tap(kSpace);
    ASSERT_TRUE(options->ConfirmingLeave);
    rig->Tap(kSpace);
    EXPECT_EQ(rig->Depth(), 1u);
    EXPECT_EQ(rig->TopName(), "GSMenu");
}
