// The console's "SwitchRenderer" through the frame, with GfxCore loaded a second
// time: the new renderer draws on the same window, frame event 1 is sent, and the
// GUI, the console and the game's level hold the new renderer's fonts and
// textures, never the old one's.
#include "GfxTestSupport.h"

#include "assets/FrameLookups.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "game/Level.h"
#include "game/TileCatalogue.h"
#include "game/Vesk.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIEdit.h"
#include "gui/GUILabel.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

using namespace GfxTest;
using Brellik::Gamebase::tXFrameEvent;

namespace
{
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The left half of the picture is red, the right half blue.
constexpr const char* kProject = R"(<AssetProject>
  <AssetGroup Type="Image"><Image Name="Pic" File="gfx/pic.tga"/></AssetGroup>
  <AssetGroup Type="ImageSection">
    <Section Name="Skin.Red" Image="Pic" X="0" Y="0" W="4" H="4"/>
    <Section Name="Tile.Floor.Gravel" Image="Pic" X="4" Y="0" W="4" H="4"/>
  </AssetGroup>
  <AssetGroup Type="Font"><Font Name="GUI.Default" File="fonts/font.ttf" Size="14"/></AssetGroup>
</AssetProject>
)";

class SwitchApp : public Vesk
{
public:
    SwitchApp() : Vesk("", "") {}

    bool ProcessEvent(const tXFrameEvent& event) override
    {
        Events.push_back(event.Type);
        return Vesk::ProcessEvent(event);
    }
    using Vesk::ProcessEvent;

    // Start-up's part of the renderer: load, then initialise on the main window.
    bool StartRenderer(const std::string& library)
    {
        LoadRenderer(library.c_str());
        return m_pRenderer != nullptr && InitializeRenderer();
    }
    XFont* ConsoleFont() const { return m_Font; }

    std::vector<int> Events;
};

class RendererSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PluginPresent())
            GTEST_SKIP() << PluginPath() << " not built";
        if (access(kSystemFont, R_OK) != 0)
            GTEST_SKIP() << kSystemFont << " missing";
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/gfx"));
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/fonts"));
        ASSERT_TRUE(std::filesystem::copy_file(kSystemFont, folder + "/fonts/font.ttf"));
        Brellik::Graphic::ImageData pic;
        ASSERT_TRUE(pic.CreateData(8, 4, Brellik::Graphic::X8R8G8B8));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const uint32_t c = x < 4 ? 0xFFFF0000 : 0xFF0000FF;
                std::memcpy(pic.PixelAddress(x, y), &c, 4);
            }
        auto* tga = Brellik::Graphic::ImageFormatManager::Instance().GetFormat("TGA Image");
        ASSERT_TRUE(tga->Save(folder + "/gfx/pic.tga", &pic, 0));
        std::ofstream(folder + "/test.AssetProject") << kProject;
        SetAppDirectory(folder + "/");
        ASSERT_TRUE(loader.LoadProject(folder + "/test.AssetProject"));
        ASSERT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), nullptr);
        Brellik::GetEnvironment().SetService("AssetLoader", &loader);
    }
    void TearDown() override
    {
        Brellik::GetEnvironment().RemoveService("AssetLoader");
        Gloamrun::BuildTileCatalogue(); // no pictures of a renderer that is gone
        SetAppDirectory("");
        RemoveFolder(folder);
    }

    std::string folder;
    Vantor::Asset::XAssetLoader loader; // outlives the application, whose assets it holds
};

TEST_F(RendererSwitchTest, SwitchRendererFromTheConsoleKeepsEverythingOnLiveObjects)
{
    SwitchApp app;
    if (!app.CreateMainWindow())
        GTEST_SKIP() << "no video driver";
    app.AddListener(&app);
    ASSERT_TRUE(app.StartRenderer(PluginPath()));
    Gloamrun::BuildTileCatalogue();

    // What holds renderer objects: the GUI (defaults, a component's background, an
    // edit field's font, an image's picture), the console's font, a level's tiles.
    GUIComponentDisplayer& gui = app.GUI();
    ASSERT_NE(gui.DefaultFont, nullptr);
    gui.SetDefaultSection(0, XFrameApp::Section("Skin.Red"));
    auto* page = new GUIComponent(0, 0, 800, 600);
    page->SetSection(GUI::BackgroundSection, XFrameApp::Section("Tile.Floor.Gravel"));
    auto* edit = new GUIEdit(20, 20, 200, 30, 1);
    auto* image = new GUIImage(200, 200, 40, 40, 2);
    image->Picture = XFrameApp::Section("Skin.Red");
    image->Colors[GUI::COLOR_INDEX_BUTTON_FACE] = 0xFFFFFFFF;
    page->Add(edit);
    page->Add(image);
    gui.Add(page);
    ASSERT_EQ(edit->Font, gui.DefaultFont);
    ASSERT_FALSE(image->Picture.IsEmpty());
    Level level;
    level.Create(2, 1);
    level.SetTileFromCatalogue(0, 0, Gloamrun::TileFloorGravel);
    XRenderer* before = app.Renderer();
    ASSERT_TRUE(before->BeginScene());
    app.DrawConsole(*before); // makes the console's font
    before->EndScene();
    ASSERT_NE(app.ConsoleFont(), nullptr);

    app.Events.clear();
    app.SendConsoleLine("SwitchRenderer " + PluginPath());

    EXPECT_EQ(std::count(app.Events.begin(), app.Events.end(), Brellik::Gamebase::FrameRendererChanged), 1);
    XRenderer* renderer = app.Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Width(), 800) << "the new renderer is initialised on the window";
    EXPECT_EQ(renderer->Height(), 600);
    EXPECT_EQ(dynamic_cast<XRenderer*>(Brellik::GetEnvironment().GetService("Renderer")), renderer);
    EXPECT_EQ(gui.Renderer, renderer);

    XFont* font = XFrameApp::Font("GUI.Default");
    const tImageSection red = XFrameApp::Section("Skin.Red");
    const tImageSection gravel = XFrameApp::Section("Tile.Floor.Gravel");
    ASSERT_NE(font, nullptr) << "the new renderer built the assets";
    ASSERT_FALSE(red.IsEmpty());
    EXPECT_EQ(gui.DefaultFont, font);
    EXPECT_EQ(edit->Font, font);
    EXPECT_EQ(image->Font, font);
    ASSERT_FALSE(gui.DefaultSections.empty());
    EXPECT_EQ(gui.DefaultSections[0].Texture, red.Texture);
    EXPECT_EQ(page->Sections[GUI::BackgroundSection].Texture, gravel.Texture);
    EXPECT_EQ(image->Picture.Texture, red.Texture);
    EXPECT_EQ(image->Picture.Width, 4);
    EXPECT_EQ(app.ConsoleFont(), nullptr) << "the old renderer's default font is forgotten";
    EXPECT_EQ(Gloamrun::FindTileDef(Gloamrun::TileFloorGravel)->Section.Texture, gravel.Texture);

    // The frame draws again, with everything on the new renderer's objects.
    ASSERT_TRUE(renderer->BeginScene());
    level.Display(*renderer);
    app.Render(renderer);
    renderer->EndScene();
    renderer->Present(nullptr, nullptr);
    EXPECT_EQ(level.Tile(0, 0).Section.Texture, gravel.Texture);
    GUI::ComponentEvent click(GUI::CET_LBUTTON_DOWN); // where the old fonts made it crash
    click.X = 10;
    click.Y = 10;
    edit->ProcessEvent(click);
    auto shot = Capture(*renderer, folder);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(Rgb(*shot, 220, 220), 0xFF0000)) << Hex(Rgb(*shot, 220, 220));
    // The console (its opaque panel would cover the picture above) gets a font of
    // the new renderer.
    ASSERT_TRUE(renderer->BeginScene());
    app.DrawConsole(*renderer);
    app.DrawConsole(*renderer);
    renderer->EndScene();
    EXPECT_NE(app.ConsoleFont(), nullptr);

    gui.Remove(page);
    delete page;
    app.FreePlugins();
    app.RemoveListener(&app);
}
} // namespace
