// GfxCore's asset objects: Image, ImageSection and Font built from an asset project
// at Initialize, found through XFrameApp::Section and XFrameApp::Font, "AssetsLoaded"
// sent to "GUI", and the loader's slots emptied again on release.
#include "GfxTestSupport.h"

#include "assets/FrameLookups.h"
#include "assets/XAssetLoader.h"
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "core/Service.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

using namespace Brellik::Graphic;
using namespace GfxTest;
using Vantor::Asset::AssetFont;
using Vantor::Asset::AssetImage;
using Vantor::Asset::AssetImageSection;
using Vantor::Asset::XAssetLoader;

namespace
{
// Registered as the "GUI" service, it appends each notification it receives in arrival order and
// returns true, so a test can compare the exact sequence sent while the renderer initializes.
class RecordingGui : public Brellik::Service::Service
{
public:
    bool OnNotify(const std::string& message, Brellik::IService*) override
    {
        messages.push_back(message);
        return true;
    }
    std::vector<std::string> messages;
};

// Someone else's object in a slot.
class ForeignAsset : public Vantor::Asset::XAsset
{
};

// Pic, S.Whole, S.Right, F and F.Big are meant to build; each other entry hits one failure: a
// missing file, a rectangle past the 8-pixel width (6 + 4 = 10), an X + W beyond int range, a
// non-numeric X, a section of a textureless image, a zero font size, and a slot filled before
// Initialize.
constexpr const char* kProject = R"(<AssetProject>
  <AssetGroup Type="Image">
    <Image Name="Pic" File="gfx/pic.tga"/>
    <Image Name="Missing" File="gfx/none.png"/>
  </AssetGroup>
  <AssetGroup Type="ImageSection">
    <Section Name="S.Whole" Image="Pic"/>
    <Section Name="S.Right" Image="Pic" X="4" Y="0" W="4" H="4" Flags="1"/>
    <Section Name="S.Outside" Image="Pic" X="6" Y="0" W="4" H="4"/>
    <Section Name="S.Huge" Image="Pic" X="2147483647" Y="0" W="2147483647" H="4"/>
    <Section Name="S.Junk" Image="Pic" X="four"/>
    <Section Name="S.NoImage" Image="Missing" X="0" Y="0" W="4" H="4"/>
  </AssetGroup>
  <AssetGroup Type="Font">
    <Font Name="F" File="fonts/font.ttf" Size="12"/>
    <Font Name="F.Big" File="fonts/font.ttf" Size="40"/>
    <Font Name="F.Missing" File="fonts/none.ttf" Size="12"/>
    <Font Name="F.Zero" File="fonts/font.ttf" Size="0"/>
    <Font Name="F.Taken" File="fonts/font.ttf" Size="12"/>
  </AssetGroup>
</AssetProject>
)";

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GfxAssetsTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder, so files written by one test never reach another.
    void SetUp() override
    {
        if (!PluginPresent())
            GTEST_SKIP() << PluginPath() << " not built";
        folder = MakeTempFolder();
        ASSERT_FALSE(folder.empty());
    }
    // The renderer goes first, while the loader is still registered, so its release can empty the
    // slots it filled; removing both services afterwards lets the next test's registration checks
    // start from an empty environment.
    void TearDown() override
    {
        renderer.reset();
        Brellik::GetEnvironment().RemoveService("AssetLoader");
        Brellik::GetEnvironment().RemoveService("GUI");
        SetAppDirectory("");
        RemoveFolder(folder);
    }

    // Registers the loader where the frame lookups and the renderer find it.
    void UseLoader()
    {
        // A loader left registered elsewhere fails here instead of being silently replaced.
        ASSERT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), nullptr);
        Brellik::GetEnvironment().SetService("AssetLoader", &loader);
    }

    // Initialize receives the shared environment, which is where it looks up AssetLoader and GUI;
    // false when the plugin yields no renderer or Initialize fails.
    bool Start()
    {
        renderer = std::make_unique<LoadedRenderer>();
        return renderer->Get() != nullptr &&
               (*renderer)->Initialize(160, 120, 32, nullptr, false, &Brellik::GetEnvironment());
    }

    // Must run before LoadProject, because relative File attributes in the project resolve against
    // the application directory set at the end to the temporary folder.
    void WriteTestFiles()
    {
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/gfx"));
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/fonts"));
        // 8 x 4: left half red, right half with a green top row and blue below.
        ImageData pic;
        ASSERT_TRUE(pic.CreateData(8, 4, X8R8G8B8));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Example: (1, 2) is red, (5, 0) green and (5, 1) blue, so S.Right (x 4 to 7)
                // holds one green row above three blue rows.
                const uint32_t c = x < 4 ? 0xFFFF0000 : (y == 0 ? 0xFF00FF00 : 0xFF0000FF);
                std::memcpy(pic.PixelAddress(x, y), &c, 4);
            }
        ASSERT_TRUE(ImageFormatManager::Instance().GetFormat("TGA Image")->Save(folder + "/gfx/pic.tga", &pic, 0));
        std::ofstream(folder + "/test.AssetProject") << kProject;
        // Fonts are optional so the test also runs on systems without this file.
        haveFont = access(kSystemFont, R_OK) == 0;
        if (haveFont)
        {
            ASSERT_TRUE(std::filesystem::copy_file(kSystemFont, folder + "/fonts/font.ttf"));
        }
        SetAppDirectory(folder + "/");
    }

    std::string folder;
    bool haveFont = false;
    XAssetLoader loader;
    RecordingGui gui;
    std::unique_ptr<LoadedRenderer> renderer;
};

TEST_F(GfxAssetsTest, BuildsImagesSectionsAndFontsAndAnnouncesThem)
{
    WriteTestFiles();
    ASSERT_TRUE(loader.LoadProject(folder + "/test.AssetProject"));
    ForeignAsset foreign;
    // A foreign object in F.Taken checks that Initialize leaves an already filled slot alone and
    // that release does not clear it either.
    loader.SetAsset(AssetFont, loader.FindIndex(AssetFont, "F.Taken"), &foreign);
    ASSERT_EQ(Brellik::GetEnvironment().GetService("GUI"), nullptr);
    Brellik::GetEnvironment().SetService("GUI", &gui);
    UseLoader();
    LogCapture log;
    ASSERT_TRUE(Start());
    // Removed right after Start, so only notifications sent during Initialize are counted.
    Brellik::GetEnvironment().RemoveService("GUI");

    EXPECT_EQ(gui.messages, std::vector<std::string>{"AssetLoader.AssetsLoaded"});

    const tImageSection whole = XFrameApp::Section("S.Whole");
    ASSERT_FALSE(whole.IsEmpty());
    EXPECT_EQ(whole.Width, 8);
    EXPECT_EQ(whole.Height, 4);
    EXPECT_EQ(whole.Texture->FileName, "gfx/pic.tga");
    const tImageSection right = XFrameApp::Section("S.Right");
    ASSERT_FALSE(right.IsEmpty());
    EXPECT_EQ(right.Texture, whole.Texture); // one texture per image
    EXPECT_EQ(right.X, 4);
    EXPECT_EQ(right.Width, 4);
    // U comes from pixels over image width: X 4 of 8 gives U0 0.5, and 4 + 4 = 8 of 8 gives U1
    // 1.0.
    EXPECT_FLOAT_EQ(right.U0, 0.5f);
    EXPECT_FLOAT_EQ(right.U1, 1.0f);
    EXPECT_FLOAT_EQ(right.V1, 1.0f);
    EXPECT_EQ(right.Flags, 1u);

    // Bad rectangles, numbers and missing images leave the section empty, logged by name.
    for (const char* name : {"S.Outside", "S.Huge", "S.Junk", "S.NoImage"})
    {
        EXPECT_TRUE(XFrameApp::Section(name).IsEmpty()) << name;
        EXPECT_TRUE(log.Contains(std::string("Section ") + name)) << name;
    }
    // A missing image file: the asset exists but has no texture.
    ASSERT_NE(loader.GetAsset(AssetImage, "Missing"), nullptr);
    EXPECT_EQ(loader.GetAsset(AssetImage, "Missing")->GetResource("Texture"), nullptr);
    EXPECT_TRUE(log.Contains("gfx/none.png"));
    // Resource kinds are matched without regard to case; an image offers a texture but no section.
    EXPECT_NE(loader.GetAsset(AssetImage, "Pic")->GetResource("TEXTURE"), nullptr); // kinds ignore case
    EXPECT_EQ(loader.GetAsset(AssetImage, "Pic")->GetResource("Section"), nullptr);

    EXPECT_EQ(loader.GetAsset(AssetFont, "F.Taken"), &foreign); // not replaced
    EXPECT_EQ(XFrameApp::Font("F.Missing"), nullptr);
    EXPECT_EQ(XFrameApp::Font("F.Zero"), nullptr);
    if (haveFont)
    {
        XFont* font = XFrameApp::Font("F");
        XFont* big = XFrameApp::Font("F.Big");
        ASSERT_NE(font, nullptr);
        ASSERT_NE(big, nullptr);
        EXPECT_GT(font->LineHeight(), 10);
        EXPECT_GT(big->LineHeight(), 3 * font->LineHeight());
        EXPECT_GT(big->TextWidth("Keld"), 3 * font->TextWidth("Keld"));
    }

    // The turned section draws the right half a quarter turn clockwise: its green top
    // row becomes the right-hand column.
    ASSERT_TRUE((*renderer)->BeginScene());
    (*renderer)->SetDrawMode(6);
    (*renderer)->DrawSection(0, 0, right, 0xFFFFFFFF, 40, 40, -1, -1);
    // The 4 by 4 section stretched to 40 by 40 makes each source pixel 10 screen pixels; turned
    // clockwise, the green row becomes x 30 to 39, so x 35 is green and x 5 falls in the blue.
    auto shot = Capture(*renderer->Get(), folder);
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(*shot, 35, 20), 0x00FF00u);
    EXPECT_EQ(Rgb(*shot, 5, 20), 0x0000FFu);

    // Releasing empties the slots it filled and only those.
    renderer.reset();
    EXPECT_EQ(loader.GetAsset(AssetImage, "Pic"), nullptr);
    EXPECT_EQ(loader.GetAsset(AssetImageSection, "S.Right"), nullptr);
    EXPECT_EQ(loader.GetAsset(AssetFont, "F"), nullptr);
    EXPECT_EQ(loader.GetAsset(AssetFont, "F.Taken"), &foreign);
    // The foreign object is taken out by hand; after that ReleaseAll should find no slot still
    // holding an object, proving the renderer emptied every slot it filled.
    loader.SetAsset(AssetFont, loader.FindIndex(AssetFont, "F.Taken"), nullptr);
    log.Clear();
    loader.ReleaseAll();
    EXPECT_FALSE(log.Contains("still allocated"));
}

TEST_F(GfxAssetsTest, WithoutALoaderItStillDraws)
{
    LogCapture log;
    ASSERT_TRUE(Start());
    // With no loader registered, Initialize still succeeds and only logs that none was found; a
    // scene can begin anyway.
    EXPECT_TRUE(log.Contains("No AssetLoader found"));
    EXPECT_TRUE((*renderer)->BeginScene());
}

TEST_F(GfxAssetsTest, TheGamesAssetProjectLoadsCompletely)
{
    // Uses the assembled program folder; the test is skipped when that folder has not been built.
    const std::string game = std::string(VANTOR_BINARY_DIR) + "/game/";
    if (access((game + "Vesk.AssetProject").c_str(), R_OK) != 0)
        GTEST_SKIP() << "no assembled program folder";
    SetAppDirectory(game);
    ASSERT_TRUE(loader.LoadProject(game + "Vesk.AssetProject"));
    UseLoader();
    LogCapture log;
    ASSERT_TRUE(Start());
    // Any error line fails the test, and the failure shows the last captured log line.
    EXPECT_FALSE(log.Contains("[Error]")) << (log.Lines().empty() ? "" : log.Lines().back());
    // Every section and font the game's project names must resolve to a non-empty section or a
    // font object.
    for (int i = 0; i < loader.AssetCount(AssetImageSection); ++i)
    {
        const std::string name = loader.GetAssetAttribute(AssetImageSection, i, "Name");
        EXPECT_FALSE(XFrameApp::Section(name).IsEmpty()) << name;
    }
    for (int i = 0; i < loader.AssetCount(AssetFont); ++i)
    {
        const std::string name = loader.GetAssetAttribute(AssetFont, i, "Name");
        EXPECT_NE(XFrameApp::Font(name), nullptr) << name;
    }
    renderer.reset();
    log.Clear();
    loader.ReleaseAll();
    EXPECT_FALSE(log.Contains("still allocated"));
}
} // namespace
