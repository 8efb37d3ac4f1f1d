// The options screen drawn by the real GfxCore (SDL's software renderer, headless)
// over two different lower screens, the main menu and a running level, read back as
// pixels: inside the options' panel the two pictures agree, so nothing of the
// screen below can be read through it.
#include "GfxTestSupport.h"

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "game/CGSGame.h"
#include "game/CGSMenu.h"
#include "game/GSOptions.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

using namespace GfxTest;

namespace
{
constexpr int kWidth = 800, kHeight = 600;

class OverlayPanelRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string game = std::string(VANTOR_BINARY_DIR) + "/game/";
        if (!PluginPresent())
            GTEST_SKIP() << PluginPath() << " not built";
        if (access((game + "Vesk.AssetProject").c_str(), R_OK) != 0 ||
            access((game + "data/level1.dat").c_str(), R_OK) != 0)
            GTEST_SKIP() << "no assembled program folder";
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
        SetAppDirectory(game);
        ASSERT_TRUE(assets.LoadProject(game + "Vesk.AssetProject"));
        ASSERT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), nullptr);
        Brellik::GetEnvironment().SetService("AssetLoader", &assets);
        renderer = std::make_unique<LoadedRenderer>();
        ASSERT_NE(renderer->Get(), nullptr);
        ASSERT_TRUE((*renderer)->Initialize(kWidth, kHeight, 32, nullptr, false, &Brellik::GetEnvironment()));
        Gloamrun::BuildTileCatalogue();
    }
    void TearDown() override
    {
        renderer.reset();
        Brellik::GetEnvironment().RemoveService("AssetLoader");
        assets.ReleaseAll();
        SetAppDirectory("");
        RemoveFolder(folder);
    }

    // The lower screen, then (when given) the options over it.
    std::unique_ptr<Brellik::Graphic::ImageData> Shot(IGameState& below, GSOptions* over)
    {
        if (!(*renderer)->BeginScene())
            return nullptr;
        (*renderer)->SetDrawMode(2);
        (*renderer)->FillRect(0, 0, kWidth, kHeight, 0xFF000000, 0, 0, 0, 0);
        below.Display(*renderer->Get());
        if (over)
            over->Display(*renderer->Get());
        (*renderer)->EndScene();
        return Capture(*renderer->Get(), folder);
    }

    std::string folder;
    Vantor::Asset::XAssetLoader assets;
    std::unique_ptr<LoadedRenderer> renderer;
};

int DifferingPixels(const Brellik::Graphic::ImageData& a, const Brellik::Graphic::ImageData& b, int left, int top,
                    int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += Rgb(a, x, y) != Rgb(b, x, y) ? 1 : 0;
    return count;
}
} // namespace

TEST_F(OverlayPanelRender, NothingBelowShowsThroughThePanel)
{
    CGSMenu menu;
    menu.Init();
    CGSGame game;
    game.Init(); // level 1 with its first message up
    ASSERT_NE(game.Player, nullptr);
    GSOptions options;
    options.Init();

    auto menuAlone = Shot(menu, nullptr);
    auto gameAlone = Shot(game, nullptr);
    auto overMenu = Shot(menu, &options);
    auto overGame = Shot(game, &options);
    ASSERT_TRUE(menuAlone && gameAlone && overMenu && overGame);

    const Brellik::Gamebase::tOverlayRect panel = GSOptions::PanelRect(kWidth, kHeight);
    const int left = panel.X, top = panel.Y, right = panel.X + panel.Width, bottom = panel.Y + panel.Height;
    // The two lower screens differ where the panel goes (title and items against
    // the level and its message) ...
    EXPECT_GT(DifferingPixels(*menuAlone, *gameAlone, left, top, right, bottom), 5000);
    // ... and the options show their own text there ...
    EXPECT_GT(DifferingPixels(*overMenu, *menuAlone, left, top, right, bottom), 5000);
    // ... but with the options over them, the panels agree pixel for pixel.
    EXPECT_EQ(DifferingPixels(*overMenu, *overGame, left, top, right, bottom), 0);
    game.Exit();
}
