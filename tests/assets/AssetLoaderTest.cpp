// The asset loader's registry: reading the asset project, names, groups, indexes.
#include "assets/XAssetLoader.h"

#include "assets/AssetTestFiles.h"
#include "common/LogCapture.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace Vantor::Asset;

namespace
{
// An XAsset with nothing added, used only as an object whose address is stored in and read back
// from the loader's slots.
class Dummy : public XAsset
{
};

// Two Image groups both declare Tiles, there are two GUIComponent groups, a Texture group, and an
// Other element that is not a group; the assertions below check what each of these leaves in the
// loader.
const char* kProject = R"(<?xml version="1.0"?>
<!-- the game's assets -->
<AssetProject>
 <AssetGroup Type="Image">
  <Image Name="Tiles" File="gfx/tiles.png"/>
  <Image Name="Hero" File="gfx/hero.png"/>
 </AssetGroup>
 <AssetGroup Type="GUIComponent" TextTable="GUI" Font="GUI.Default" EdgeTop="Edge.Top">
  <Button Name="Ok" Text="1"/>
 </AssetGroup>
 <AssetGroup Type="Texture">
  <Image Name="Ignored" File="x.png"/>
 </AssetGroup>
 <AssetGroup Type="Image">
  <Image Name="Tiles" File="gfx/tiles2.png"/>
 </AssetGroup>
 <AssetGroup Type="GUIComponent" TextTable="Other">
  <Button Name="Cancel"/>
 </AssetGroup>
 <Other Name="NotAGroup"/>
</AssetProject>
)";
} // namespace

TEST(AssetLoaderTest, ReadsProjectGroupsAndReplacesDuplicateNames)
{
    ScratchFolder folder("assetloader");
    XAssetLoader loader;
    LogCapture log;
    ASSERT_TRUE(loader.LoadProject(folder.Write("Test.AssetProject", kProject)));

    // The second "Tiles" in another Image group replaced the first, and said so.
    EXPECT_EQ(log.Count("Asset Info was already allocated!"), 1u);
    EXPECT_TRUE(log.Contains("type 1) for Tiles"));
    // Two entries, Hero and Tiles, because the later Tiles replaced the earlier one instead of
    // adding a third.
    ASSERT_EQ(loader.AssetCount(AssetImage), 2);
    // Indexes count in name order: Hero, Tiles.
    EXPECT_EQ(loader.GetAssetAttribute(AssetImage, 0, "File"), "gfx/hero.png");
    EXPECT_EQ(loader.GetAssetAttribute(AssetImage, 1, "File"), "gfx/tiles2.png");
    // An index past the last entry reads as an empty string rather than failing.
    EXPECT_EQ(loader.GetAssetAttribute(AssetImage, 2, "File"), "");
    // Index -1 reads the attribute from the group element itself rather than from an entry.
    EXPECT_EQ(loader.GetAssetAttribute(AssetImage, -1, "Type"), "Image");
    EXPECT_EQ(loader.GetAssetAttribute(AssetImage, 0, "Missing"), "");
    EXPECT_EQ(loader.FindIndex(AssetImage, "Tiles"), 1);
    // Name lookup is case-sensitive.
    EXPECT_EQ(loader.FindIndex(AssetImage, "tiles"), -1);

    // The first GUIComponent group is kept, with its children; both groups' assets count.
    const Brellik::Strings::XMLElement* gui = loader.GetElement(AssetGUIComponent, -1);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->GetAttribute("TextTable"), "GUI");
    EXPECT_EQ(gui->GetAttribute("EdgeTop"), "Edge.Top");
    ASSERT_EQ(gui->Children().size(), 1u);
    EXPECT_EQ(gui->Children()[0]->GetAttribute("Name"), "Ok");
    // The count of 2 covers Ok from the kept group and Cancel from the second group.
    EXPECT_EQ(loader.AssetCount(AssetGUIComponent), 2);

    // Unknown group types and other root children leave nothing behind.
    for (int type = 0; type <= 20; ++type)
        if (type != AssetImage && type != AssetGUIComponent)
        {
            EXPECT_EQ(loader.AssetCount(type), 0) << type;
            EXPECT_EQ(loader.GetElement(type, -1), nullptr) << type;
        }
    // Index 2 is one past the two Image entries, and -2 is below the group index -1; both give
    // null.
    EXPECT_EQ(loader.GetElement(AssetImage, 2), nullptr);
    EXPECT_EQ(loader.GetElement(AssetImage, -2), nullptr);
}

TEST(AssetLoaderTest, ObjectSlotsAndRelease)
{
    XAssetLoader loader;
    Brellik::Strings::XML document;
    ASSERT_TRUE(document.LoadFromMemory(kProject, std::strlen(kProject)));
    ASSERT_TRUE(loader.LoadProjectElement(*document.FindElement("AssetProject")));

    // Not registered: no environment to send through.
    EXPECT_FALSE(loader.NotifyService("GUI", "AssetsLoaded"));

    Dummy hero;
    loader.SetAsset(AssetImage, 0, &hero);
    // Image has only indexes 0 and 1, so index 7 is ignored.
    loader.SetAsset(AssetImage, 7, &hero); // out of range: nothing
    EXPECT_EQ(loader.GetAsset(AssetImage, "Hero"), &hero);
    EXPECT_EQ(loader.GetAssetAt(AssetImage, 0), &hero);
    EXPECT_EQ(loader.GetAsset(AssetImage, "Tiles"), nullptr);
    EXPECT_EQ(loader.GetAsset(AssetSound, "Hero"), nullptr);

    // Loading again replaces the entry and forgets its object.
    LogCapture log;
    ASSERT_TRUE(loader.LoadProjectElement(*document.FindElement("AssetProject")));
    EXPECT_EQ(loader.GetAsset(AssetImage, "Hero"), nullptr);
    loader.SetAsset(AssetImage, 0, &hero);

    log.Clear();
    loader.ReleaseAll();
    // Exactly one line is logged, because only Hero's slot held an object when ReleaseAll ran.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Error]Asset Hero is still allocated!\n"});
    EXPECT_EQ(loader.AssetCount(AssetImage), 0);
    EXPECT_EQ(loader.GetElement(AssetGUIComponent, -1), nullptr);
}

TEST(AssetLoaderTest, UnreadableProjectsFail)
{
    ScratchFolder folder("assetloader-bad");
    XAssetLoader loader;
    LogCapture log;
    EXPECT_FALSE(loader.LoadProject(folder.Path("missing.AssetProject")));
    EXPECT_TRUE(log.Contains("XAssetLoader::LoadProject Cannot open"));
    // The AssetGroup is never closed, so parsing fails.
    EXPECT_FALSE(loader.LoadProject(folder.Write("broken", "<AssetProject><AssetGroup Type=\"Image\"></AssetProject>")));
    // The file parses, but its root is not AssetProject, so loading fails.
    EXPECT_FALSE(loader.LoadProject(folder.Write("other", "<Project><AssetGroup Type=\"Image\"/></Project>")));
    EXPECT_EQ(loader.AssetCount(AssetImage), 0);
}

// Many entries: every one is found by name and by index, and the index of each name
// matches its position.
TEST(AssetLoaderTest, ManyEntries)
{
    std::string project = "<AssetProject><AssetGroup Type=\"ImageSection\">";
    // Entries are written in descending order, so the expected indexes depend on the loader
    // ordering them by name. Adding 100000 keeps every number at six digits, so string order
    // matches number order: "S100000" gets index 0 and "S101999" gets index 1999.
    for (int i = 1999; i >= 0; --i)
        project += "<Section Name=\"S" + std::to_string(100000 + i) + "\" X=\"" + std::to_string(i) + "\"/>";
    project += "</AssetGroup></AssetProject>";
    Brellik::Strings::XML document;
    ASSERT_TRUE(document.LoadFromMemory(project.data(), project.size()));
    XAssetLoader loader;
    ASSERT_TRUE(loader.LoadProjectElement(*document.FindElement("AssetProject")));
    ASSERT_EQ(loader.AssetCount(AssetImageSection), 2000);
    std::vector<Dummy> objects(2000);
    for (int i = 0; i < 2000; ++i)
    {
        const std::string name = "S" + std::to_string(100000 + i);
        ASSERT_EQ(loader.FindIndex(AssetImageSection, name), i);
        EXPECT_EQ(loader.GetAssetAttribute(AssetImageSection, i, "X"), std::to_string(i));
        loader.SetAsset(AssetImageSection, i, &objects[i]);
    }
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(loader.GetAsset(AssetImageSection, "S" + std::to_string(100000 + i)), &objects[i]);
    // Every slot is reset to null, so the loader holds no pointers into objects.
    for (int i = 0; i < 2000; ++i)
        loader.SetAsset(AssetImageSection, i, nullptr);
}
