// The data file step: the objects built from the asset project, the animation table
// and tileset animations, the lookups by name, and the release at shut-down.
#include "assets/DataFileAssets.h"

#include "assets/AssetTestFiles.h"
#include "assets/DataAssets.h"
#include "assets/FrameLookups.h"
#include "assets/XAssetLoader.h"
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "io/Database.h"
#include "io/MemoryStream.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using namespace Vantor::Asset;

namespace
{
// Little-endian: the low byte comes first. For example, U32(0x1234) gives the bytes 0x34, 0x12, 0,
// 0.
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// A 32-bit length followed by the bytes. For example, Str("GUI") is 03 00 00 00 followed by G, U
// and I.
std::string Str(const std::string& s)
{
    return U32(static_cast<uint32_t>(s.size())) + s;
}

// A version-4 database with one simple table "GUI" in set 1.
std::string TextDatabase()
{
    // The same bytes are loaded from a file by LoadAll and from memory by the missing-database
    // test.
    return U32(0x1234) + U32(4) + U32(0) + U32(1) + U32(0) + Str("GUI") + U32(1) + U32(1) + U32(1) + U32(1) +
           Str("Start");
}

// Edge cases are built in. A non-Frame child sits inside Water. Torch has a zero-length frame. One
// tile names both an animation and a section, and one names an unknown animation. A Curve element
// sits in the spline group. The GUI group carries a TextTable attribute.
std::string Project(const std::string& textbase)
{
    return R"(<AssetProject>
 <AssetGroup Type="Textbase"><Textbase Name="Texts" File=")" +
           textbase + R"("/></AssetGroup>
 <AssetGroup Type="Animation">
  <Animation Name="Water"><Frame Section="Water.1" Length="100"/><Frame Section="Water.2" Length="100"/><Other/><Frame Section="Water.3" Length="100"/></Animation>
  <Animation Name="Torch"><Frame Section="Torch.1" Length="50"/><Frame Section="Torch.2" Length="0"/></Animation>
 </AssetGroup>
 <AssetGroup Type="Tileset">
  <Tiles Name="Dungeon"><Tile Section="Floor" Type="3"/><Tile Animation="Water" Section="Ignored" Type="7"/><Tile Animation="Missing" Type="8"/></Tiles>
 </AssetGroup>
 <AssetGroup Type="Spline">
  <Spline Name="Path"><Point X="1.5" Y="2" ControlX1="3" ControlY1="4" ControlX2="5" ControlY2="-6"/></Spline>
  <Curve Name="NotASpline"><Point X="1"/></Curve>
 </AssetGroup>
 <AssetGroup Type="Layered Map"><Map Name="Cellar" DataFile="maps/cellar.dat"/></AssetGroup>
 <AssetGroup Type="ParameterTable"><Params Name="Light"><P Name="Radius" Value="150"/><P Name="Colour" Value="yellow"/></Params></AssetGroup>
 <AssetGroup Type="ValueTable"><Values Name="Names"><V>first</V><V>second</V></Values></AssetGroup>
 <AssetGroup Type="GUIComponent" TextTable="GUI"><Button Name="Ok"/></AssetGroup>
</AssetProject>)";
}

// Everything registered as "AssetLoader" by a test leaves with it.
class DataFileAssetsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so database and loader exist before assets takes
    // references to them, and both outlive it.
    DataFileAssetsTest() : folder("datafile"), assets(database, loader) {}
    ~DataFileAssetsTest() override
    {
        // Release runs while the loader and database are still alive.
        assets.ReleaseDataFileAssets();
        Brellik::GetEnvironment().RemoveService("AssetLoader");
    }

    void LoadAll()
    {
        // The inner Write runs first. Its returned full path becomes the Textbase File attribute
        // of the project.
        ASSERT_TRUE(loader.LoadProject(folder.Write("Test.AssetProject", Project(folder.Write("texts.db", TextDatabase())))));
        ASSERT_TRUE(assets.LoadDataFileAssets());
    }

    template <class T>
    T* Object(int type, const std::string& name)
    {
        // Null when the name is unknown or the object has another type.
        return dynamic_cast<T*>(loader.GetAsset(type, name));
    }

    ScratchFolder folder;
    Brellik::Database::Database database;
    XAssetLoader loader;
    XDataFileAssets assets;
};
} // namespace

TEST_F(DataFileAssetsTest, BuildsEveryDataAsset)
{
    LoadAll();
    // Loading registers the loader as the "AssetLoader" service.
    EXPECT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), &loader);
    ASSERT_NE(database.FindTable("GUI"), nullptr);
    EXPECT_EQ(database.FindTable("GUI")->GetText(0), "Start");

    // Animations in index order (name order): Torch gets id 0, Water id 1.
    auto* torch = Object<XAssetAnimation>(AssetAnimation, "Torch");
    auto* water = Object<XAssetAnimation>(AssetAnimation, "Water");
    ASSERT_TRUE(torch && water);
    EXPECT_EQ(torch->AnimationId, 0);
    EXPECT_EQ(water->AnimationId, 1);
    ASSERT_EQ(assets.Animations().size(), 2u);
    // Water has three frames: the Other child between frames is skipped.
    ASSERT_EQ(assets.Animations()[1].Frames.size(), 3u);
    EXPECT_EQ(assets.Animations()[1].Frames[2].Section, "Water.3");
    EXPECT_EQ(assets.Animations()[1].Frames[2].Length, 100.0f);
    // Resource names match without regard to case: "animationid" returns a pointer to the id, and
    // an unknown name returns null.
    EXPECT_EQ(*static_cast<int32_t*>(water->GetResource("animationid")), 1);
    EXPECT_EQ(water->GetResource("Section"), nullptr);

    auto* tileset = Object<XAssetTileset>(AssetTileset, "Dungeon");
    ASSERT_NE(tileset, nullptr);
    // The tile with the unknown animation is still kept as an entry.
    ASSERT_EQ(tileset->Entries.size(), 3u);
    EXPECT_EQ(tileset->Entries[0].SectionName, "Floor");
    EXPECT_EQ(tileset->Entries[0].TileType, 3);
    EXPECT_EQ(tileset->Entries[1].AnimationName, "Water");
    EXPECT_EQ(tileset->Entries[1].SectionName, ""); // animated wins over a section
    EXPECT_EQ(tileset->Entries[1].TileType, 7);

    auto* spline = Object<XAssetSpline>(AssetSpline, "Path");
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->Points.size(), 1u);
    const tSplinePoint& p = spline->Points[0];
    EXPECT_EQ(p.Position[0], 1.5f);
    EXPECT_EQ(p.Position[1], 2.0f);
    // No Z coordinate is given, so it reads as 0.
    EXPECT_EQ(p.Position[2], 0.0f);
    EXPECT_EQ(p.Control1[1], 4.0f);
    EXPECT_EQ(p.Control2[1], -6.0f);
    EXPECT_TRUE(p.Flag1 && p.Flag2 && spline->Flag);
    EXPECT_EQ(spline->GetResource("SPLINE"), &spline->Points);
    // A Curve element in the spline group is still built as a spline, just with no points.
    ASSERT_NE(Object<XAssetSpline>(AssetSpline, "NotASpline"), nullptr);
    EXPECT_TRUE(Object<XAssetSpline>(AssetSpline, "NotASpline")->Points.empty());

    auto* map = Object<XAssetLayeredMap>(AssetLayeredMap, "Cellar");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DataFile, "maps/cellar.dat");
    EXPECT_TRUE(map->Clear());

    auto* params = Object<XAssetValueList>(AssetParameterTable, "Light");
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->Values.at("Radius"), "150");
    EXPECT_EQ(params->Values.at("Colour"), "yellow");
    // Clear returns false here, yet the values are still emptied.
    EXPECT_FALSE(params->Clear());
    EXPECT_TRUE(params->Values.empty());

    auto* values = Object<XAssetValueTable>(AssetValueTable, "Names");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Values, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DataFileAssetsTest, GuiHandOffAndTilesetAnimations)
{
    LoadAll();
    std::string handedSettings;
    Brellik::Database::Table* handedTable = nullptr;
    LogCapture log;
    // The callback receives the group's settings element and the database table named by its
    // TextTable.
    assets.SetupGuiAssets([&](const Brellik::Strings::XMLElement& settings, Brellik::Database::Table* table) {
        handedSettings = settings.GetAttribute("TextTable");
        handedTable = table;
    });
    EXPECT_EQ(handedSettings, "GUI");
    EXPECT_EQ(handedTable, database.FindTable("GUI"));
    // "Missing" names no animation: it shows the first one (id 0), with an error.
    EXPECT_TRUE(log.Contains("[Error]CXFrameApp2d::AnimationPos Animation Missing not found"));

    auto* tileset = Object<XAssetTileset>(AssetTileset, "Dungeon");
    ASSERT_NE(tileset, nullptr);
    tTilesetEntry& waterTile = tileset->Entries[1];
    EXPECT_EQ(waterTile.AnimationPos.AnimationId, 1);
    // The unknown animation falls back to id 0, which is Torch.
    EXPECT_EQ(tileset->Entries[2].AnimationPos.AnimationId, 0);

    assets.AnimateTilesets(0.25f); // 250 ms over 100 ms frames: two frames on, 50 ms in
    EXPECT_EQ(waterTile.AnimationPos.Frame, 2);
    EXPECT_FLOAT_EQ(waterTile.AnimationPos.Time, 50.0f);
    // 50 + 60 = 110 passes the 100 ms end of the last frame, so the position wraps to frame 0 with
    // 10 ms in.
    assets.AnimateTilesets(0.06f); // past the last frame: back to the first
    EXPECT_EQ(waterTile.AnimationPos.Frame, 0);
    EXPECT_NEAR(waterTile.AnimationPos.Time, 10.0f, 1e-3);
    // The torch animation stops on its zero-length frame.
    assets.AnimateTilesets(1.0f);
    // Entry 2 plays Torch, and its zero-length frame 1 never advances.
    EXPECT_EQ(tileset->Entries[2].AnimationPos.Frame, 1);
    EXPECT_EQ(tileset->Entries[0].AnimationPos.Frame, 0); // still tile untouched
}

TEST_F(DataFileAssetsTest, ReleaseDeletesObjectsAndRemovesTheService)
{
    LoadAll();
    LogCapture log;
    assets.ReleaseDataFileAssets();
    EXPECT_FALSE(log.Contains("still allocated"));
    EXPECT_EQ(Brellik::GetEnvironment().GetService("AssetLoader"), nullptr);
    // Release empties the loader's asset lists as well.
    EXPECT_EQ(loader.AssetCount(AssetAnimation), 0);
    EXPECT_TRUE(assets.Tilesets().empty());
    // The animation table keeps its entries: ids handed out stay valid.
    EXPECT_EQ(assets.Animations().size(), 2u);
    // Nothing to do without the service.
    assets.ReleaseDataFileAssets();
    assets.SetupGuiAssets([](const Brellik::Strings::XMLElement&, Brellik::Database::Table*) { FAIL(); });
}

TEST_F(DataFileAssetsTest, MissingTextDatabaseLeavesItEmpty)
{
    // The project names a database file that was never written.
    ASSERT_TRUE(loader.LoadProject(folder.Write("Test.AssetProject", Project(folder.Path("absent.db")))));
    // A table left from before must go.
    {
        std::string old = TextDatabase();
        MemoryStream stream;
        stream.Open(old.data(), static_cast<uint32_t>(old.size()), IIOStream::OpenRead);
        ASSERT_TRUE(database.Load(stream));
        ASSERT_FALSE(database.Tables().empty());
    }
    LogCapture log;
    // A missing database still lets the load succeed. The file name appears in the log, and any
    // earlier tables are cleared.
    ASSERT_TRUE(assets.LoadDataFileAssets());
    EXPECT_TRUE(log.Contains("absent.db"));
    EXPECT_TRUE(database.Tables().empty());
    EXPECT_NE(Object<XAssetTileset>(AssetTileset, "Dungeon"), nullptr);
}

namespace
{
// Stand-ins for the objects the plug-ins attach to images, sections, fonts and sounds.
class ResourceAsset : public XAsset
{
public:
    // Returns the resource only when asked for its own kind, with case ignored.
    ResourceAsset(const char* kind, void* resource) : kind(kind), resource(resource) {}
    void* GetResource(const std::string& asked) override { return EqualsNoCase(asked, kind) ? resource : nullptr; }

private:
    std::string kind;
    void* resource;
};
} // namespace

TEST_F(DataFileAssetsTest, FrameLookupsByName)
{
    LogCapture log;
    // Without the service every lookup fails with its message.
    EXPECT_TRUE(XFrameApp::Section("Floor").IsEmpty());
    EXPECT_EQ(XFrameApp::Font("GUI"), nullptr);
    EXPECT_EQ(XFrameApp::Sound("Steps"), nullptr);
    // Without the service, AnimationPos falls back to id 0.
    EXPECT_EQ(CXFrameApp2d::AnimationPos("Water").AnimationId, 0);
    EXPECT_TRUE(log.Contains("XFrameApp::Font No AssetLoader found"));
    EXPECT_TRUE(log.Contains("XFrameApp::Sound No AssetLoader found"));
    EXPECT_TRUE(log.Contains("[Error]CXFrameApp2d::AnimationPos Missing AssetLoader Service"));

    const std::string project = R"(<AssetProject>
 <AssetGroup Type="ImageSection"><S Name="Floor"/><S Name="Wall"/></AssetGroup>
 <AssetGroup Type="Font"><F Name="GUI"/></AssetGroup>
 <AssetGroup Type="Sound"><S Name="Steps"/></AssetGroup>
</AssetProject>)";
    // Entries exist, but no object is attached to them until SetAsset below.
    ASSERT_TRUE(loader.LoadProject(folder.Write("Lookups.AssetProject", project)));
    ASSERT_TRUE(assets.LoadDataFileAssets());

    XTexture texture;
    tImageSection section;
    section.Texture = &texture;
    section.Width = 40;
    section.Flags = SECTION_MIRROR_X;
    ResourceAsset sectionAsset("Section", &section);
    int fontStandIn = 0;
    int soundStandIn = 0;
    ResourceAsset fontAsset("Font", &fontStandIn);
    ResourceAsset soundAsset("Sound", &soundStandIn);
    loader.SetAsset(AssetImageSection, loader.FindIndex(AssetImageSection, "Floor"), &sectionAsset);
    loader.SetAsset(AssetFont, 0, &fontAsset);
    loader.SetAsset(AssetSound, 0, &soundAsset);

    log.Clear();
    // Section hands back a copy of the tImageSection that the section object points at.
    const tImageSection copy = XFrameApp::Section("Floor");
    EXPECT_EQ(copy.Texture, &texture);
    EXPECT_EQ(copy.Width, 40);
    EXPECT_EQ(copy.Flags, uint32_t(SECTION_MIRROR_X));
    EXPECT_EQ(static_cast<void*>(XFrameApp::Font("GUI")), &fontStandIn);
    EXPECT_EQ(static_cast<void*>(XFrameApp::Sound("Steps")), &soundStandIn);
    EXPECT_TRUE(log.Lines().empty());

    // An entry without its object counts as missing, and names are case-sensitive.
    EXPECT_TRUE(XFrameApp::Section("Wall").IsEmpty());
    EXPECT_EQ(XFrameApp::Font("gui"), nullptr);
    EXPECT_EQ(XFrameApp::Sound("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("XFrameApp::Section Section (Wall) not found"));
    EXPECT_TRUE(log.Contains("XFrameApp::Font Font gui not found"));
    EXPECT_TRUE(log.Contains("XFrameApp::Sound Sound Nothing not found"));

    // Detach the stack objects so that the fixture's release does not delete them.
    for (int type : {AssetImageSection, AssetFont, AssetSound})
        for (int i = 0; i < loader.AssetCount(type); ++i)
            loader.SetAsset(type, i, nullptr);
}

// AdvanceAnimation on its own: frames of 100 ms, one that never advances, and
// positions that point nowhere.
TEST(AdvanceAnimationTest, Cases)
{
    tAnimationTable table(3);
    table[0].Frames = {{"a", 100}, {"b", 100}, {"c", 100}};
    // A length of -1 marks a frame that never advances, so "never" is unreachable once "stop" is
    // reached.
    table[1].Frames = {{"x", 100}, {"stop", -1}, {"never", 100}};
    // table[2] has no frames

    struct Case
    {
        const char* what;
        tAnimationPos start;
        float elapsed;
        const char* section;
        int32_t frame;
        float time;
    };
    // Traces: "two frames on" goes 0 + 250 through a and b into c at 50. "whole cycles" goes from
    // frame 1 at 10 plus 3020, which is ten 300 ms cycles and 20, to frame 1 at 30. "exact
    // multiple" lands on frame 2 at exactly 100, because a frame's full length does not move on.
    const Case cases[] = {
        {"within a frame", {0, 0, 0}, 40, "a", 0, 40},
        {"two frames on", {0, 0, 0}, 250, "c", 2, 50},
        {"exactly the length stays", {0, 0, 60}, 40, "a", 0, 100},
        {"then any time moves on", {0, 0, 100}, 1, "b", 1, 1},
        {"last frame wraps to the first", {0, 2, 90}, 30, "a", 0, 20},
        {"whole cycles", {0, 1, 10}, 3000 + 20, "b", 1, 30},
        {"an exact multiple of the cycle ends a frame", {0, 0, 0}, 600, "c", 2, 100},
        {"frame past the end restarts", {0, 9, 0}, 10, "a", 0, 10},
        {"stops on a never-advancing frame", {1, 0, 50}, 500, "stop", 1, 0},
        {"a never-advancing frame stays", {1, 1, 0}, 500, "stop", 1, 0},
        {"id outside the table", {3, 0, 0}, 10, "", 0, 0},
        {"negative id", {-1, 0, 0}, 10, "", 0, 0},
        {"animation without frames", {2, 0, 0}, 10, "", 0, 0},
        {"a huge time still ends", {0, 0, 0}, 1e30f, nullptr, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tAnimationPos pos = c.start;
        const std::string section = AdvanceAnimation(table, c.elapsed, pos);
        // Only the huge-time case has no expected section. For it, the test checks that the call
        // returns with a frame in range.
        if (c.section == nullptr)
        {
            EXPECT_GE(pos.Frame, 0);
            EXPECT_LT(pos.Frame, 3);
            continue;
        }
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(pos.Frame, c.frame);
        EXPECT_NEAR(pos.Time, c.time, 1e-3);
    }
}

// A time longer than a cycle skips whole cycles at once; it must land where
// advancing a frame's length at a time does.
TEST(AdvanceAnimationTest, SkippingCyclesLandsWhereSteppingDoes)
{
    // The second animation's cycle is 40 + 70 + 15 = 125 ms, so the cycle skip also meets uneven
    // frame lengths.
    tAnimationTable table(2);
    table[0].Frames = {{"a", 100}, {"b", 100}, {"c", 100}};
    table[1].Frames = {{"p", 40}, {"q", 70}, {"r", 15}};

    struct Case
    {
        tAnimationPos start;
        float elapsed;
    };
    const Case cases[] = {
        {{0, 0, 0}, 600}, {{0, 0, 0}, 300 * 7}, {{0, 0, 0}, 601},  {{0, 0, 0}, 599},
        {{0, 1, 0}, 900}, {{0, 2, 100}, 300},   {{0, 2, 50}, 650}, {{0, 1, 10}, 3020},
        {{1, 0, 0}, 250}, {{1, 1, 70}, 375},    {{1, 2, 3}, 1253}, {{1, 0, 0}, 125 * 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "animation " << c.start.AnimationId << " frame " << c.start.Frame
                                          << " time " << c.start.Time << " + " << c.elapsed);
        tAnimationPos skipped = c.start;
        const std::string section = AdvanceAnimation(table, c.elapsed, skipped);
        // Steps of 10 ms never exceed a cycle, so nothing is skipped.
        tAnimationPos stepped = c.start;
        std::string steppedSection;
        // The last step takes only what is left, so both runs add up to the same elapsed time.
        for (float left = c.elapsed; left > 0; left -= 10)
            steppedSection = AdvanceAnimation(table, std::min(left, 10.0f), stepped);
        EXPECT_EQ(section, steppedSection);
        EXPECT_EQ(skipped.Frame, stepped.Frame);
        EXPECT_NEAR(skipped.Time, stepped.Time, 1e-3);
    }
}
