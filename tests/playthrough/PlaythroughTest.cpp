// The three levels played from the start of level 1 to the end screen, through
// nothing but the input interface: the real states, level files and rules.
#include "playthrough/PlayDriver.h"

#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Playthrough;

namespace
{
const std::string kContent = std::string(VANTOR_TEST_DATA) + "/../../content";

class Play : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kContent + "/data/level1.dat"))
            GTEST_SKIP() << "no level files in " << kContent;
        SetAppDirectory(kContent);
        // The window's client area, as the program's main window gives it.
        driver.rig.app.GetRenderFrame().Width = 800;
        driver.rig.app.GetRenderFrame().Height = 600;
        driver.rig.app.StartGame();
        driver.Frames(2);
        ASSERT_EQ(driver.TopName(), "GSMenu");
        driver.Tap(0x19); // P starts the game
        driver.Frames(2);
        ASSERT_EQ(driver.TopName(), "GSGame");
        ASSERT_NE(driver.Game()->Player, nullptr);
        driver.DismissMessages();
    }
    void TearDown() override
    {
        for (const std::string& note : driver.log.Notes)
            std::printf("  note: %s\n", note.c_str());
    }
    std::string Report() const
    {
        std::string out;
        for (const std::string& note : driver.log.Notes)
            out += note + "\n";
        return out;
    }

    Driver driver;
};
} // namespace

TEST_F(Play, FromTheFirstLevelToTheEndScreen)
{
    tLog perLevel[4];
    for (int level = 1; level <= 3; ++level)
    {
        ASSERT_EQ(driver.Game()->LevelNumber, level);
        driver.log = tLog();
        ASSERT_TRUE(driver.SolveLevel(600.0)) << Report();
        perLevel[level] = driver.log;
        const tLog& l = perLevel[level];
        std::printf("level %d done after %ld frames: doors %d, torches lit %d, plates %d, shadows caught %d, walls "
                    "dissolved %d, deaths %d\n",
                    level, driver.frames, l.DoorsOpened, l.TorchesLit, l.SwitchesPressed, l.ShadowsCaught,
                    l.WallsDissolved, l.Deaths);
        if (level < 3) {
            ASSERT_TRUE(driver.Game()) << "left the game after level " << level;
        }
    }
    EXPECT_EQ(driver.TopName(), "GSDone");
    // Each level's mechanic was used on the way.
    EXPECT_GT(perLevel[1].KeysPicked, 0);
    EXPECT_GT(perLevel[1].DoorsOpened, 0);
    EXPECT_GT(perLevel[1].TorchesLit, 0);
    EXPECT_GT(perLevel[2].SwitchesPressed, 0);
    EXPECT_GT(perLevel[2].PortalsFilled, 0);
    EXPECT_GT(perLevel[3].WallsDissolved, 0);
}

// Death is not the end: the notice comes, Action starts the same level again.
TEST_F(Play, DarknessKillsWhenTheOilRunsOutAndTheLevelStartsAgain)
{
    CGSGame* game = driver.Game();
    const int startX = game->Player->X, startY = game->Player->Y;
    // Stand at the start until the lamp is dry and the dark takes him.
    for (int i = 0; i < 4000 && driver.Game()->Player; ++i)
        driver.Frame(0.05);
    game = driver.Game();
    ASSERT_EQ(game->Player, nullptr) << "still alive with fuel " << game->Fuel;
    EXPECT_EQ(game->Fuel, 0);
    EXPECT_EQ(game->DeathCause, CGSGame::DEATH_DARKNESS);
    driver.Wait(1.5); // the fade, then the notice is dismissed
    game = driver.Game();
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->LevelNumber, 1);
    EXPECT_EQ(game->Fuel, 100);
    EXPECT_EQ(game->Player->X, startX);
    EXPECT_EQ(game->Player->Y, startY);
}

TEST_F(Play, SpikesKillAndTheLevelStartsAgain)
{
    driver.Tap(0x31); // N: on to level 2, where the spikes are
    driver.Frames(3);
    driver.DismissMessages();
    CGSGame* game = driver.Game();
    ASSERT_EQ(game->LevelNumber, 2);
    const int startX = game->Player->X, startY = game->Player->Y;
    GameObject* spike = driver.FindObject(OBJECT_SPIKES);
    ASSERT_NE(spike, nullptr);
    // The plate opens the way to the spikes; then up to them and in while they are out.
    if (GameObject* plate = driver.FindObject(OBJECT_SWITCH))
        driver.Collect(plate, [&] { return !driver.Game()->UsedSwitches.empty(); });
    ASSERT_TRUE(driver.GoTo(driver.NextTo(spike))) << Report();
    for (int i = 0; i < 400 && spike->Extra != 0; ++i)
        driver.Frame();
    ASSERT_EQ(spike->Extra, 0);
    driver.WalkToPoint(spike->X, spike->Y, 300);
    game = driver.Game();
    ASSERT_EQ(game->Player, nullptr);
    EXPECT_EQ(game->DeathCause, CGSGame::DEATH_SPIKES);
    driver.Wait(1.5);
    game = driver.Game();
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->LevelNumber, 2);
    EXPECT_EQ(game->Player->X, startX);
    EXPECT_EQ(game->Player->Y, startY);
}
