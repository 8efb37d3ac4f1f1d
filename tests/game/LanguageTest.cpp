// The game in the player's language: the options' Language line switches every
// screen between English and German at once (menu, options, play messages and
// status), from the built text database.
#include "game/CGSGame.h"
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "game/GameStateRig.h"
#include "io/AppPath.h"
#include "io/FileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
constexpr int kEscape = 1, kSpace = 57, kDown = 208, kRight = 205, kKeyP = 0x19;

bool Shows(const std::vector<std::string>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find("\"" + text + "\"") != std::string::npos; });
}
} // namespace

TEST(Language, TheOptionsLineSwitchesEveryScreenAtOnce)
{
    const std::string file = std::string(VANTOR_BINARY_DIR) + "/game/data/texts.db";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "text database not built";
    // The game's own levels and texts.
    SetAppDirectory(std::string(VANTOR_BINARY_DIR) + "/game/");
    GameStateRig rig;
    Brellik::IO::FileStream stream(file, IIOStream::OpenRead);
    ASSERT_TRUE(rig.app.TextDatabase().Load(stream));
    rig.app.StartGame();
    ASSERT_TRUE(Shows(rig.Texts(), "Start Game"));

    rig.Tap(kDown);
    rig.Tap(kSpace); // "Options"
    auto* options = rig.TopAs<GSOptions>();
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < GSOptions::ITEM_LANGUAGE; ++i)
        rig.Tap(kDown);
    EXPECT_EQ(options->Menu.Items[GSOptions::ITEM_LANGUAGE].Text, "Language: English");
    rig.Tap(kSpace);
    EXPECT_EQ(rig.app.GetInt("GUI.Language"), 1);
    EXPECT_EQ(rig.app.Settings().Language, 1); // kept in the settings file
    EXPECT_EQ(options->Menu.Items[GSOptions::ITEM_LANGUAGE].Text, "Sprache: Deutsch");
    EXPECT_EQ(options->Menu.Items[GSOptions::ITEM_BACK].Text, "Zurück zum Hauptmenü");
    EXPECT_EQ(options->Menu.Items[GSOptions::ITEM_FX_VOLUME].Text, "Effektlautstärke 100%");
    // Key names too, as German keyboards name them.
    EXPECT_EQ(options->Menu.Items[GSOptions::ITEM_FIRST_KEY].Text, "Links drehen: Pfeil links");

    rig.Tap(kEscape);
    rig.Frame();
    const std::vector<std::string> menu = rig.Texts();
    EXPECT_TRUE(Shows(menu, "Neues Spiel"));
    EXPECT_TRUE(Shows(menu, "Beenden"));
    EXPECT_FALSE(Shows(menu, "Start Game"));

    rig.Tap(kKeyP);
    auto* game = rig.TopAs<CGSGame>();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->Messages.empty());
    EXPECT_EQ(game->Messages.front().Lines.front(), "Puh! Ich lebe! Nur ein paar Kratzer.");
    EXPECT_TRUE(Shows(rig.Texts(), "ÖL"));

    // Back to English over the running game: the waiting message follows.
    rig.Tap(kEscape);
    options = rig.TopAs<GSOptions>();
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < GSOptions::ITEM_LANGUAGE; ++i)
        rig.Tap(kDown);
    rig.Tap(kRight);
    EXPECT_EQ(rig.app.GetInt("GUI.Language"), 0);
    rig.Tap(kEscape);
    rig.Frame();
    ASSERT_EQ(rig.Top(), game);
    EXPECT_EQ(game->Messages.front().Lines.front(), "Whew! I'm alive! Nothing but a few scratches.");
    EXPECT_TRUE(Shows(rig.Texts(), "OIL"));
    SetAppDirectory("");
}

// The language kept in the settings file is the one the next start shows.
TEST(Language, TheStoredLanguageIsTakenAtStart)
{
    GameStateRig rig;
    rig.app.Settings().Language = 1;
    rig.app.StartGame();
    EXPECT_EQ(rig.app.GetInt("GUI.Language"), 1);
}
