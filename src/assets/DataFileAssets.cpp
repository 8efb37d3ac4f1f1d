/*
 * Registers the asset loader under "AssetLoader" if nothing holds that name yet, loads the text
 * database from the first "Textbase" entry, and builds the objects for spline, layered map,
 * animation, tileset, parameter table and value table entries. Each object is stored in its
 * entry's slot in the loader. Animations and tilesets are also kept here: the animation table is
 * what animation ids index, and the tileset list is what SetupGuiAssets and AnimateTilesets walk.
 * LoadDataFileAssets must run before those two. DeleteObjects deletes whatever the slots of those
 * six types hold and empties them. ReleaseDataFileAssets then unregisters the service and empties
 * the loader.
 */
#include "assets/DataFileAssets.h"

#include "assets/DataAssets.h"
#include "assets/FrameLookups.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "io/AppPath.h"
#include "io/Database.h"
#include "io/FileStream.h"
#include "text/XMLElement.h"

namespace Vantor::Asset
{
namespace
{
constexpr const char* kServiceName = "AssetLoader";

// The types whose objects this step builds, in the order they are deleted.
constexpr int kOwnTypes[] = {AssetSpline, AssetLayeredMap, AssetAnimation, AssetTileset, AssetParameterTable,
                             AssetValueTable};

// The lookup goes by service name on every call, not through the member loader. If another object
// was registered under "AssetLoader" first, that object is the one used.
IAssetLoader* FindLoader()
{
    return Brellik::GetEnvironment().GetServiceAs<IAssetLoader>(kServiceName);
}

std::string InstallationPath(const std::string& name)
{
    // A name is treated as absolute when it starts with a slash or backslash, or when its second
    // character is a colon, as in "C:\x". Otherwise it is resolved against the program's folder:
    // "data/text.db" goes through MakeAppPath. An empty name goes through MakeAppPath too.
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
    return absolute ? name : MakeAppPath("%s", name.c_str());
}
} // namespace

XDataFileAssets::XDataFileAssets(Brellik::Database::Database& textDatabase)
    : XDataFileAssets(textDatabase, XAssetLoader::Instance())
{
}

XDataFileAssets::XDataFileAssets(Brellik::Database::Database& textDatabase, XAssetLoader& loader)
    : textDatabase(textDatabase), loader(loader)
{
}

XDataFileAssets::~XDataFileAssets() = default;

bool XDataFileAssets::LoadDataFileAssets()
{
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    // The member loader is set only when the name is free. If the name is taken, the existing
    // service is used from here on.
    if (environment.GetService(kServiceName) == nullptr)
        environment.SetService(kServiceName, &loader);
    IAssetLoader* registered = FindLoader();
    if (registered == nullptr)
        return false;

    // Only index 0 is read, the first Textbase entry in name order. Any further Textbase entries
    // are ignored.
    if (registered->AssetCount(AssetTextbase) > 0)
    {
        const std::string path = InstallationPath(registered->GetAssetAttribute(AssetTextbase, 0, "File"));
        Brellik::IO::FileStream stream(path, IIOStream::OpenRead);
        if (stream.IsOpen())
            textDatabase.Load(stream);
        else
        {
            // As a failed load would: the database ends up empty.
            textDatabase.Clear();
            LogError("LoadDataFileAssets Cannot open the text database %s", path.c_str());
        }
    }

    // A second call replaces the objects of the first instead of losing them.
    DeleteObjects();
    // BuildObjects dereferences the lookup without checking it, so it relies on the null check
    // above having passed.
    BuildObjects();
    return true;
}

void XDataFileAssets::BuildObjects()
{
    IAssetLoader& assets = *FindLoader();
    using Brellik::Strings::XMLElement;

    for (int i = 0; i < assets.AssetCount(AssetSpline); ++i)
    {
        auto* spline = new XAssetSpline();
        spline->Load(*assets.GetElement(AssetSpline, i));
        assets.SetAsset(AssetSpline, i, spline);
    }
    for (int i = 0; i < assets.AssetCount(AssetLayeredMap); ++i)
    {
        const XMLElement& element = *assets.GetElement(AssetLayeredMap, i);
        assets.SetAsset(AssetLayeredMap, i,
                        new XAssetLayeredMap(element.GetAttribute("Name"), element.GetAttribute("DataFile")));
    }
    for (int i = 0; i < assets.AssetCount(AssetAnimation); ++i)
    {
        auto* animation = new XAssetAnimation();
        animation->Load(*assets.GetElement(AssetAnimation, i));
        // The id is the table size before the push, so it indexes the entry pushed on the next
        // line. With two animations already in the table, the new one gets id 2.
        animation->AnimationId = static_cast<int32_t>(animations.size());
        animations.push_back(animation->Animation);
        assets.SetAsset(AssetAnimation, i, animation);
    }
    for (int i = 0; i < assets.AssetCount(AssetTileset); ++i)
    {
        auto* tileset = new XAssetTileset();
        tileset->Load(*assets.GetElement(AssetTileset, i));
        // This list does not own the tileset. The loader slot holds the same pointer, and
        // DeleteObjects deletes it through that slot.
        tilesets.push_back(tileset);
        assets.SetAsset(AssetTileset, i, tileset);
    }
    for (int i = 0; i < assets.AssetCount(AssetParameterTable); ++i)
    {
        auto* list = new XAssetValueList();
        list->Load(*assets.GetElement(AssetParameterTable, i));
        assets.SetAsset(AssetParameterTable, i, list);
    }
    for (int i = 0; i < assets.AssetCount(AssetValueTable); ++i)
    {
        auto* table = new XAssetValueTable();
        table->Load(*assets.GetElement(AssetValueTable, i));
        assets.SetAsset(AssetValueTable, i, table);
    }
}

void XDataFileAssets::SetupGuiAssets(const tGuiHandOff& guiHandOff)
{
    if (FindLoader() == nullptr)
        return;
    IAssetLoader& assets = *FindLoader();
    // Index -1 asks for the group element of the GUIComponent type. It is null when no such group
    // was loaded, and then nothing is handed to the GUI.
    if (const Brellik::Strings::XMLElement* settings = assets.GetElement(AssetGUIComponent, -1))
    {
        // The table may be null when the database has no table of that name. It is passed on as it
        // is.
        Brellik::Database::Table* textTable = textDatabase.FindTable(settings->GetAttribute("TextTable"));
        if (guiHandOff)
            guiHandOff(*settings, textTable);
    }
    for (XAssetTileset* tileset : tilesets)
        for (tTilesetEntry& entry : tileset->Entries)
            if (!entry.AnimationName.empty())
                entry.AnimationPos = CXFrameApp2d::AnimationPos(entry.AnimationName);
}

void XDataFileAssets::AnimateTilesets(float elapsedSeconds)
{
    for (XAssetTileset* tileset : tilesets)
        for (tTilesetEntry& entry : tileset->Entries)
            if (!entry.AnimationName.empty())
                AdvanceAnimation(animations, elapsedSeconds * 1000.0f, entry.AnimationPos);
}

void XDataFileAssets::DeleteObjects()
{
    // The list is cleared before the lookup so that it never keeps pointers to deleted tilesets,
    // even when no loader is registered.
    tilesets.clear();
    IAssetLoader* assets = FindLoader();
    if (assets == nullptr)
        return;
    for (int type : kOwnTypes)
        for (int i = 0; i < assets->AssetCount(type); ++i)
        {
            // Each object is deleted through XAsset's virtual destructor. The slot is then emptied
            // so that a later pass cannot delete it twice and ReleaseAll does not report it.
            delete assets->GetAssetAt(type, i);
            assets->SetAsset(type, i, nullptr);
        }
}

void XDataFileAssets::ReleaseDataFileAssets()
{
    IAssetLoader* assets = FindLoader();
    if (assets == nullptr)
        return;
    DeleteObjects();
    // The service is removed before the loader is emptied. ReleaseAll then reports only objects
    // still set by other code, because this class's own slots are already null.
    Brellik::GetEnvironment().RemoveService(kServiceName);
    assets->ReleaseAll();
}
} // namespace Vantor::Asset
