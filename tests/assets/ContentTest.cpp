// The shipped content: the asset project parses without complaint, names every
// asset the game looks up, every file it names is there, every section lies
// inside its image, and the shaped walls join where their masks say they do.
// Skipped when the repository has no content/ folder.
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "common/LogCapture.h"
#include "game/GameObject.h"
#include "game/GameText.h"
#include "game/Level.h"
#include "game/LevelText.h"
#include "game/TileCatalogue.h"
#include "graphics/FormatPNG.h"
#include "graphics/ImageData.h"
#include "graphics/ImageSet.h"
#include "io/ByteBuffer.h"
#include "io/Database.h"
#include "io/FileStream.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>
#include <string>

using namespace Vantor::Asset;
namespace fs = std::filesystem;

namespace
{
// Content lies two folders above the test data folder. Every path the tests build, whether
// project, sounds, fonts, images or levels, is joined onto this.
const fs::path kContent = fs::path(VANTOR_TEST_DATA) / ".." / ".." / "content";

// Sections and animations the rules switch to by name, beyond the factory's pictures.
const char* const kRuleSections[] = {"Unit.Switch.Down", "Unit.Spikes.Up", "Unit.Key"};
// Animation names that are looked up by name, on top of those the created objects name.
const char* const kRuleAnimations[] = {"Player.Walk", "Torch"};
// Sound asset names the game asks for. Each one must be an AssetSound entry in the project.
const char* const kSounds[] = {"Steps",  "Hurt",     "Pickup",   "Door",     "LightFire", "PressurePlate",
                               "Spikes", "Random.1", "Random.2", "Random.3", "Random.4"};
// Font asset names the game asks for. Each one must be an AssetFont entry.
const char* const kFonts[] = {"GUI", "Small", "GUI.Default"};
// Attribute names on the GUI settings element. The value of each one must name an existing image
// section.
const char* const kEdges[] = {"EdgeTopLeft", "EdgeTop",        "EdgeTopRight", "EdgeLeft",
                              "EdgeRight",   "EdgeBottomLeft", "EdgeBottom",   "EdgeBottomRight"};

// Each test gets a loader that already holds the shipped project, plus a per-test cache of decoded
// images keyed by asset name.
class ContentTest : public testing::Test
{
protected:
    // GTEST_SKIP inside SetUp also skips the test body. The project file's presence is the only
    // thing that decides whether these tests run.
    void SetUp() override
    {
        if (!fs::exists(kContent / "Vesk.AssetProject"))
            GTEST_SKIP() << "no content folder";
        // A failed load stops the test here, so the bodies can assume a loaded project.
        ASSERT_TRUE(loader.LoadProject((kContent / "Vesk.AssetProject").string()));
    }

    // FindIndex returns a negative index for a name the loader does not know.
    bool Has(int type, const std::string& name) { return loader.FindIndex(type, name) >= 0; }

    // Returns an empty string both for an unknown asset and for one that lacks the attribute. The
    // callers' checks then fail on that empty value.
    std::string Attribute(int type, const std::string& name, const char* attribute)
    {
        const int index = loader.FindIndex(type, name);
        return index < 0 ? std::string() : loader.GetAssetAttribute(type, index, attribute);
    }

    // The image of an "Image" asset, read from its file and held as A8R8G8B8.
    Brellik::Graphic::ImageData* Image(const std::string& name)
    {
        // The result is cached per name, null included, so a failed load is not retried.
        auto it = images.find(name);
        if (it != images.end())
            return it->second.get();
        std::unique_ptr<Brellik::Graphic::ImageData> image;
        const std::string file = Attribute(AssetImage, name, "File");
        if (!file.empty())
        {
            Brellik::Graphic::CFormatPNG png;
            // Only the first image of the set is kept.
            std::unique_ptr<Brellik::Graphic::ImageSet> set = png.LoadSet((kContent / file).string());
            if (set != nullptr)
                image = set->TakeFirstImage();
            // Converting every image to one format lets callers read each pixel as a single
            // uint32_t. An image that cannot be converted is dropped and counts as missing.
            if (image != nullptr && !image->ConvertSelfTo(Brellik::Graphic::A8R8G8B8))
                image.reset();
        }
        // A null pointer is stored too, so callers receive null for a missing file, a failed
        // decode or a failed conversion.
        return images.emplace(name, std::move(image)).first->second.get();
    }

    XAssetLoader loader;
    std::map<std::string, std::unique_ptr<Brellik::Graphic::ImageData>> images;
};

// A fresh loader is used so that its log output falls inside the capture. The fixture's own load
// happened before the capture existed.
TEST_F(ContentTest, ProjectLoadsCleanlyAndNamesEverythingTheGameUses)
{
    // A second load into a fresh loader reports duplicate names and anything else amiss.
    LogCapture log;
    XAssetLoader again;
    ASSERT_TRUE(again.LoadProject((kContent / "Vesk.AssetProject").string()));
    // The streamed message is only evaluated when the check fails, so front() is only reached when
    // the list is non-empty.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // Every tile kind's name must be an image section.
    for (int32_t id = 0; id < Gloamrun::TileKindCount; ++id)
        EXPECT_TRUE(Has(AssetImageSection, Gloamrun::TileName(id))) << Gloamrun::TileName(id);
    // Object types 0 through 11 are each created. Each must name either an image section or, when
    // its ImageName is empty, an animation.
    for (int32_t type = 0; type <= 11; ++type)
    {
        std::unique_ptr<GameObject> object = CreateObject(type, 0, 0);
        ASSERT_NE(object, nullptr) << type;
        if (!object->ImageName.empty())
        {
            EXPECT_TRUE(Has(AssetImageSection, object->ImageName)) << object->ImageName;
        }
        else
        {
            EXPECT_TRUE(Has(AssetAnimation, object->AnimationName)) << "type " << type;
        }
    }
    for (const char* name : kRuleSections)
        EXPECT_TRUE(Has(AssetImageSection, name)) << name;
    for (const char* name : kRuleAnimations)
        EXPECT_TRUE(Has(AssetAnimation, name)) << name;
    for (const char* name : kSounds)
        EXPECT_TRUE(Has(AssetSound, name)) << name;
    for (const char* name : kFonts)
        EXPECT_TRUE(Has(AssetFont, name)) << name;
    // Exactly one text database is expected, and its file path is fixed.
    ASSERT_EQ(loader.AssetCount(AssetTextbase), 1);
    EXPECT_EQ(loader.GetAssetAttribute(AssetTextbase, 0, "File"), "data/texts.db");
}

TEST_F(ContentTest, FilesExistAndSectionsLieInsideTheirImages)
{
    // A missing or short file leaves magic zero-filled, so it fails both comparisons instead of
    // reading garbage.
    for (int i = 0; i < loader.AssetCount(AssetSound); ++i)
    {
        const std::string file = loader.GetAssetAttribute(AssetSound, i, "File");
        std::ifstream in(kContent / file, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_TRUE(std::string(magic, 4) == "RIFF" || std::string(magic, 4) == "OggS") << file;
    }
    // This file is only checked for existence, not as a sound asset.
    EXPECT_TRUE(fs::exists(kContent / "sounds" / "Murkvale.ogg"));
    // Fonts come from the system into fonts/ at build time.
    for (int i = 0; i < loader.AssetCount(AssetFont); ++i)
    {
        const fs::path file = loader.GetAssetAttribute(AssetFont, i, "File");
        EXPECT_EQ(file.parent_path(), "fonts");
        // rfind with position 0 only matches at the start, so this is a prefix check on the file
        // name.
        EXPECT_EQ(file.filename().string().rfind("DejaVu", 0), 0u) << file;
        // atoi yields 0 for a missing or non-numeric Size, which fails the check.
        EXPECT_GT(std::atoi(loader.GetAssetAttribute(AssetFont, i, "Size").c_str()), 0) << file;
    }

    // Each section must fit in its image. For example, X=80 and W=40 pass in a 120-wide image
    // because 80+40 <= 120, while X=90 would fail. Missing coordinates read as 0, so a missing W
    // or H fails on the positivity test.
    for (int i = 0; i < loader.AssetCount(AssetImageSection); ++i)
    {
        const Brellik::Strings::XMLElement& section = *loader.GetElement(AssetImageSection, i);
        const std::string name = section.GetAttribute("Name");
        const Brellik::Graphic::ImageData* image = Image(section.GetAttribute("Image"));
        // ASSERT ends the test, because the bounds below would dereference a null image.
        ASSERT_NE(image, nullptr) << name << " names image " << section.GetAttribute("Image");
        const int x = std::atoi(section.GetAttribute("X").c_str());
        const int y = std::atoi(section.GetAttribute("Y").c_str());
        const int w = std::atoi(section.GetAttribute("W").c_str());
        const int h = std::atoi(section.GetAttribute("H").c_str());
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= image->width && y + h <= image->height)
            << name << " " << x << "," << y << " " << w << "x" << h;
    }

    // Each animation needs at least one child, and every child's Section must name an existing
    // image section.
    for (int i = 0; i < loader.AssetCount(AssetAnimation); ++i)
    {
        const Brellik::Strings::XMLElement& animation = *loader.GetElement(AssetAnimation, i);
        int frames = 0;
        for (const auto& frame : animation.Children())
        {
            ++frames;
            EXPECT_TRUE(Has(AssetImageSection, frame->GetAttribute("Section")))
                << frame->GetAttribute("Section");
        }
        EXPECT_GT(frames, 0) << animation.GetAttribute("Name");
    }
    // Frames 0 and 2 of the walk carry the light's bob.
    EXPECT_GE(
        loader.GetElement(AssetAnimation, loader.FindIndex(AssetAnimation, "Player.Walk"))->Children().size(),
        3u);
}

TEST_F(ContentTest, GuiSettingsElementNamesTextTableFontAndSkin)
{
    // Index -1 returns the element that carries the GUIComponent settings attributes rather than
    // any child.
    const Brellik::Strings::XMLElement* settings = loader.GetElement(AssetGUIComponent, -1);
    ASSERT_NE(settings, nullptr) << "the GUIComponent group needs at least one child to be kept";
    EXPECT_EQ(settings->GetAttribute("TextTable"), "GUI");
    EXPECT_TRUE(Has(AssetFont, settings->GetAttribute("Font"))) << settings->GetAttribute("Font");
    for (const char* edge : kEdges)
        EXPECT_TRUE(Has(AssetImageSection, settings->GetAttribute(edge))) << edge;
}

// A shaped wall's side without its open bit continues the plain wall (mask 0)
// pixel for pixel, so walls that meet there join without a seam; an open side
// shows the rim instead.
TEST_F(ContentTest, ShapedWallsJoinOnTheirClosedSides)
{
    // Returns the 40 pixels along one side of a 40x40 section. It returns an empty vector when the
    // image is missing or the square does not fit, and the size assert then catches that.
    auto pixels = [&](const std::string& name, int side)
    {
        const Brellik::Graphic::ImageData* image = Image(Attribute(AssetImageSection, name, "Image"));
        const int x0 = std::atoi(Attribute(AssetImageSection, name, "X").c_str());
        const int y0 = std::atoi(Attribute(AssetImageSection, name, "Y").c_str());
        std::vector<uint32_t> edge;
        if (image == nullptr || x0 < 0 || y0 < 0 || x0 + 40 > image->width || y0 + 40 > image->height)
            return edge;
        for (int i = 0; i < 40; ++i)
        {
            // Sides are bits. 2 is the left column and 8 the right column; 1 and 4 walk along x.
            // For example, side 2 with i=5 reads the pixel at (x0, y0+5).
            const int x = x0 + (side == 2 ? 0 : side == 8 ? 39 : i);
            // 1 is the top row and 4 the bottom row; 2 and 8 walk down y.
            const int y = y0 + (side == 1 ? 0 : side == 4 ? 39 : i);
            // pitch is the row length in bytes, so the row is found in bytes before indexing
            // 32-bit pixels. This relies on Image having converted to A8R8G8B8.
            edge.push_back(reinterpret_cast<const uint32_t*>(image->data + y * image->pitch)[x]);
        }
        return edge;
    };
    // The 16 shaped wall tiles are consecutive ids after TileWallShaped1, one per combination of
    // the four side bits.
    for (int mask = 0; mask < 16; ++mask)
    {
        const std::string name = Gloamrun::TileName(Gloamrun::TileWallShaped1 + mask);
        for (int side : {1, 2, 4, 8})
        {
            const auto shaped = pixels(name, side);
            ASSERT_EQ(shaped.size(), 40u) << name;
            // Corners belong to two sides; compare the middle of the side.
            const std::vector<uint32_t> mid(shaped.begin() + 10, shaped.end() - 10);
            const auto plain = pixels("Tile.Wall.1", side);
            const std::vector<uint32_t> plainMid(plain.begin() + 10, plain.end() - 10);
            // A set bit marks the side as open. For example, mask 5 (sides 1 and 4) must differ
            // from the plain wall on top and bottom but match it on left and right.
            if ((mask & side) != 0)
            {
                EXPECT_NE(mid, plainMid) << name << " side " << side << " should show the rim";
            }
            else
            {
                EXPECT_EQ(mid, plainMid) << name << " side " << side << " should join the wall";
            }
        }
    }
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shipped levels: each text beside its level file describes the same level,
// and the level is playable as far as the grid can tell: one player, every object
// on open ground, switches and portals aimed at doors, a portal that can be
// filled, and stairs reachable once doors and crystal walls are gone.
TEST(ContentLevels, TextsMatchFilesAndLevelsCanBeFinished)
{
    if (!fs::exists(kContent / "data" / "title.txt"))
        GTEST_SKIP() << "no levels";
    // The catalogue is built once, before any level text is parsed.
    Gloamrun::BuildTileCatalogue();
    for (const char* name : {"level1", "level2", "level3", "title"})
    {
        SCOPED_TRACE(name);
        Level level;
        std::string error;
        // Parse the text form, write it out, and compare the bytes with the shipped .dat file, so
        // the two forms cannot drift apart.
        ASSERT_TRUE(
            Gloamrun::LevelFromText(ReadFile(kContent / "data" / (std::string(name) + ".txt")), level, error))
            << error;
        ByteBuffer bytes;
        level.Write(bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()),
                  ReadFile(kContent / "data" / (std::string(name) + ".dat")))
            << "the level text and the level file differ";

        // Object positions are in pixels, and tiles are 40 pixels square.
        auto tileAt = [&](int32_t px, int32_t py) { return level.Tile(px / 40, py / 40).Type; };
        const GameObject* player = nullptr;
        int players = 0, shadows = 0;
        for (const GameObject* object : level.Objects)
        {
            EXPECT_FALSE(level.IsSolid(object->X / 40, object->Y / 40))
                << "object type " << object->Type << " at " << object->X << "," << object->Y;
            // Type 0 is taken to be the player.
            if (object->Type == 0)
            {
                player = object;
                ++players;
            }
            if (object->Type == 4 || object->Type == 6)
                ++shadows;
            // Type 8, and type 10 with a positive Extra, must aim ExtraX/ExtraY at a door tile.
            if (object->Type == 8 || (object->Type == 10 && object->Extra > 0))
            {
                const int32_t door = level.Tile(object->ExtraX, object->ExtraY).Type;
                EXPECT_TRUE(door == Gloamrun::TileDoorV || door == Gloamrun::TileDoorH)
                    << "type " << object->Type << " aims at " << object->ExtraX << "," << object->ExtraY;
            }
        }
        // This needs a second pass because shadows is only complete after the first pass has seen
        // every object.
        for (const GameObject* object : level.Objects)
        {
            if (object->Type == 10)
            {
                // A portal's Extra may not exceed the number of type 4 and type 6 objects in the
                // level.
                EXPECT_LE(object->Extra, shadows) << "the portal can never be filled";
            }
        }
        // The title level has no player, so the reachability walk is skipped for it.
        if (std::string(name) == "title")
        {
            EXPECT_EQ(players, 0);
            continue;
        }
        ASSERT_EQ(players, 1);
        // The player may not start on tile types 8 through 11, the same range the walk below
        // accepts as stairs.
        EXPECT_FALSE(tileAt(player->X, player->Y) >= 8 && tileAt(player->X, player->Y) <= 11);

        // Walk the grid from the player; doors and crystal walls count as open.
        auto open = [&](int32_t x, int32_t y)
        {
            const int32_t type = level.Tile(x, y).Type;
            // Out-of-grid cells are closed. Doors and lightable walls count as open, because play
            // can remove them.
            return x >= 0 && y >= 0 && x < level.Width && y < level.Height &&
                   (!level.IsSolid(x, y) || type == Gloamrun::TileDoorV || type == Gloamrun::TileDoorH ||
                    type == Gloamrun::TileWallLightableV || type == Gloamrun::TileWallLightableH);
        };
        // A breadth-first walk over tiles, starting at the player's tile. seen.insert's second
        // value keeps each tile from being queued twice.
        std::set<std::pair<int32_t, int32_t>> seen = {{player->X / 40, player->Y / 40}};
        std::queue<std::pair<int32_t, int32_t>> next;
        next.push(*seen.begin());
        bool stairs = false;
        while (!next.empty())
        {
            const auto [x, y] = next.front();
            next.pop();
            const int32_t type = level.Tile(x, y).Type;
            // Reaching any tile of type 8 through 11 counts as finding the stairs.
            stairs = stairs || (type >= 8 && type <= 11);
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (open(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second)
                    next.push({x + dx, y + dy});
        }
        EXPECT_TRUE(stairs) << "no stairs reachable from the player";
    }
}

// The built text database (the build makes it from content-src/Vesk.texts.xml):
// every table offers English (0) and German (1) with the same entries.
TEST(ContentTextDatabase, TablesHaveBothLanguages)
{
    // The database is read from the build output folder, not from the content folder.
    const fs::path file = fs::path(VANTOR_BINARY_DIR) / "game" / "data" / "texts.db";
    if (!fs::exists(file))
        GTEST_SKIP() << "text database not built";
    Brellik::IO::FileStream stream(file.string(), IIOStream::OpenRead);
    Brellik::Database::Database database;
    ASSERT_TRUE(database.Load(stream));
    for (const char* name : {"GUI", "Credits", "Messages", "Help"})
    {
        Brellik::Database::Table* table = database.FindTable(name);
        ASSERT_NE(table, nullptr) << name;
        ASSERT_EQ(table->GetSetCount(), 2u) << name;
        EXPECT_EQ(table->GetSetId(0), 0u);
        EXPECT_EQ(table->GetSetId(1), 1u);
        const auto english = table->GetCount();
        // Switching CurrentSet to the German set; the count must then equal the English count.
        table->CurrentSet = 1;
        EXPECT_EQ(table->GetCount(), english) << name;
        EXPECT_GT(english, 0u) << name;
    }
    EXPECT_GE(database.FindTable("Credits")->GetCount(), 6u);
}

// Every text of every table reads in English and in German (none left empty, so
// none falls back to another language), and every text the game shows is there with
// the English the code falls back to.
TEST(ContentTextDatabase, EveryTextKeyIsThereInBothLanguages)
{
    const fs::path file = fs::path(VANTOR_BINARY_DIR) / "game" / "data" / "texts.db";
    if (!fs::exists(file))
        GTEST_SKIP() << "text database not built";
    Brellik::IO::FileStream stream(file.string(), IIOStream::OpenRead);
    Brellik::Database::Database database;
    ASSERT_TRUE(database.Load(stream));
    for (const auto& [name, table] : database.Tables())
    {
        ASSERT_TRUE(table->HasSet(0) && table->HasSet(1)) << name;
        // Key tables are checked key by key in both languages; other tables are checked by entry
        // index.
        if (auto* keys = dynamic_cast<const Brellik::Database::KeyTable*>(table.get()))
        {
            for (const auto& [key, row] : keys->Keys())
                for (uint32_t language : {0u, 1u})
                    EXPECT_FALSE(keys->GetKeyText(key, language).empty())
                        << name << " key " << key << " language " << language;
        }
        else
        {
            for (uint32_t language : {0u, 1u})
                for (int32_t index = 0; index < static_cast<int32_t>(table->GetCount()); ++index)
                    EXPECT_FALSE(table->GetText(index, language).empty())
                        << name << " entry " << index << " language " << language;
        }
    }
    // Every text id the game knows must sit in a key table. Its English text must equal the
    // fallback stored in the entry, and its German text must be non-empty.
    for (int id = 0; id < static_cast<int>(Gloamrun::TextId::Count); ++id)
    {
        const Gloamrun::tTextEntry& entry = Gloamrun::TextEntry(static_cast<Gloamrun::TextId>(id));
        auto* table = dynamic_cast<const Brellik::Database::KeyTable*>(database.FindTable(entry.Table));
        ASSERT_NE(table, nullptr) << entry.Table << " is not a key table";
        EXPECT_TRUE(table->HasKey(entry.Key)) << entry.Table << " " << entry.Key;
        EXPECT_EQ(table->GetKeyText(entry.Key, 0), entry.English) << entry.Table << " " << entry.Key;
        EXPECT_FALSE(table->GetKeyText(entry.Key, 1).empty()) << entry.Table << " " << entry.Key;
    }
    // The German levels are "Level", as German games say (not "Ebenen").
    const Brellik::Database::Table* gui = database.FindTable("GUI");
    // Searching for "Ebene" also catches the plural "Ebenen".
    for (int32_t index = 0; index < static_cast<int32_t>(gui->GetCount()); ++index)
        EXPECT_EQ(gui->GetText(index, 1).find("Ebene"), std::string::npos) << index;
}
} // namespace
