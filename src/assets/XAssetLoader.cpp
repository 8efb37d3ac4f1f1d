/*
 * Reads XML asset projects into one registry per type id. Each registry holds a name-sorted map of
 * entries, plus a vector of map iterators that serves index access. Index lookups rebuild that
 * vector lazily when new names have been added. Each entry owns a clone of its element but only
 * points to its asset object. ReleaseAll drops every entry and reports any objects still set.
 */
#include "assets/XAssetLoader.h"

#include "core/Log.h"
#include "io/AppPath.h"
#include "io/FileStream.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

using Brellik::Strings::XMLElement;

namespace Vantor::Asset
{
int AssetTypeFromName(const std::string& typeText)
{
    // The table is built once, on the first call.
    static const std::map<std::string, int> names = {
        {"Image", AssetImage},
        {"ImageSection", AssetImageSection},
        {"Animation", AssetAnimation},
        {"Sound", AssetSound},
        {"Font", AssetFont},
        {"Textbase", AssetTextbase},
        {"Mesh", AssetMesh},
        {"Spline", AssetSpline},
        {"GUIComponent", AssetGUIComponent},
        {"Tileset", AssetTileset},
        {"Layered Map", AssetLayeredMap},
        {"ParameterTable", AssetParameterTable},
        {"ValueTable", AssetValueTable},
    };
    auto it = names.find(typeText);
    return it == names.end() ? AssetNone : it->second;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace
{
// Files of the installation are named relative to the program's folder; a name
// that is already absolute is taken as it is.
std::string InstallationPath(const std::string& name)
{
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
    return absolute ? name : MakeAppPath("%s", name.c_str());
}
} // namespace

XAssetLoader::XAssetLoader() = default;

XAssetLoader::~XAssetLoader()
{
    // Objects still set at destruction are only reported, never deleted.
    ReleaseAll();
}

XAssetLoader& XAssetLoader::Instance()
{
    // The loader is a function-local static, created on the first call and destroyed at process
    // exit.
    static XAssetLoader loader;
    return loader;
}

bool XAssetLoader::LoadProject(const std::string& fileName)
{
    const std::string path = InstallationPath(fileName);
    Brellik::IO::FileStream stream(path, IIOStream::OpenRead);
    if (!stream.IsOpen())
    {
        LogError("XAssetLoader::LoadProject Cannot open %s", path.c_str());
        return false;
    }
    Brellik::Strings::XML document;
    // A parse failure, or a document without "AssetProject", returns false without logging. Only
    // the failure to open the file is logged.
    if (!document.Load(stream))
        return false;
    const XMLElement* project = document.FindElement("AssetProject");
    if (project == nullptr)
        return false;
    return LoadProjectElement(*project);
}

bool XAssetLoader::LoadProjectElement(const XMLElement& project)
{
    for (const auto& group : project.Children())
    {
        // Children other than AssetGroup are skipped, and so are groups whose Type text is
        // unknown.
        if (group->GetName() != "AssetGroup")
            continue;
        const int type = AssetTypeFromName(group->GetAttribute("Type"));
        if (type == AssetNone)
            continue;
        for (const auto& element : group->Children())
        {
            // Skin entries belong to the group's settings (the GUI reads them there); they name no asset.
            if (element->GetName() == "Skin")
                continue;
            // A registry is created only by a non-Skin child. A group holding only Skin entries
            // leaves no registry, so GetElement(type, -1) stays null.
            tTypeRegistry& registry = types[type];
            // Only the first group of a type keeps its settings element. Later groups of the same
            // type, in this project or in later ones, do not replace it.
            if (!registry.Group)
                registry.Group = group->Clone();
            const std::string name = element->GetAttribute("Name");
            // A repeated name reuses the existing map node. Its element is replaced and its slot
            // emptied; the object the slot pointed to is not deleted here.
            auto [it, inserted] = registry.Entries.try_emplace(name);
            tEntry& entry = it->second;
            if (entry.Element)
            {
                LogError("Asset Info was already allocated! (%lx, type %d) for %s",
                         static_cast<unsigned long>(reinterpret_cast<uintptr_t>(entry.Element.get())), type,
                         name.c_str());
                entry.Element.reset();
            }
            entry.Element = element->Clone();
            entry.Asset = nullptr;
            // Only a newly inserted name shifts the indexes. Replacing an element keeps every
            // index, and map iterators stay valid.
            if (inserted)
                registry.IndexStale = true;
        }
    }
    return true;
}

void XAssetLoader::ReleaseAll()
{
    for (auto& [type, registry] : types)
    {
        registry.Group.reset();
        for (auto& [name, entry] : registry.Entries)
        {
            if (entry.Asset != nullptr)
                LogError("Asset %s is still allocated!", name.c_str());
            entry.Element.reset();
        }
    }
    // After clearing, every count is 0 and every lookup gives null.
    types.clear();
}

XAssetLoader::tTypeRegistry* XAssetLoader::FindType(int type)
{
    auto it = types.find(type);
    return it == types.end() ? nullptr : &it->second;
}

XAssetLoader::tTypeRegistry* XAssetLoader::IndexedType(int type)
{
    tTypeRegistry* registry = FindType(type);
    // The vector is refilled in map order only when a name has been added. For example, with
    // entries "A", "B", "C", index 1 is "B".
    if (registry != nullptr && registry->IndexStale)
    {
        registry->ByIndex.clear();
        registry->ByIndex.reserve(registry->Entries.size());
        for (auto it = registry->Entries.begin(); it != registry->Entries.end(); ++it)
            registry->ByIndex.push_back(it);
        registry->IndexStale = false;
    }
    return registry;
}

XAssetLoader::tEntry* XAssetLoader::EntryAt(int type, int index)
{
    tTypeRegistry* registry = IndexedType(type);
    // Negative and past-the-end indexes give null instead of reading outside the vector. This
    // holds for every caller that goes through EntryAt.
    if (registry == nullptr || index < 0 || static_cast<size_t>(index) >= registry->ByIndex.size())
        return nullptr;
    return &registry->ByIndex[static_cast<size_t>(index)]->second;
}

XAsset* XAssetLoader::GetAssetAt(int type, int index)
{
    tEntry* entry = EntryAt(type, index);
    return entry != nullptr ? entry->Asset : nullptr;
}

XAsset* XAssetLoader::GetAsset(int type, const std::string& name)
{
    tTypeRegistry* registry = FindType(type);
    if (registry == nullptr)
        return nullptr;
    auto it = registry->Entries.find(name);
    return it == registry->Entries.end() ? nullptr : it->second.Asset;
}

int XAssetLoader::AssetCount(int type)
{
    tTypeRegistry* registry = FindType(type);
    return registry != nullptr ? static_cast<int>(registry->Entries.size()) : 0;
}

XMLElement* XAssetLoader::GetElement(int type, int index)
{
    // Index -1 gives the type's group element, not an entry.
    if (index == -1)
    {
        tTypeRegistry* registry = FindType(type);
        return registry != nullptr ? registry->Group.get() : nullptr;
    }
    tEntry* entry = EntryAt(type, index);
    return entry != nullptr ? entry->Element.get() : nullptr;
}

void XAssetLoader::SetAsset(int type, int index, XAsset* asset)
{
    if (tEntry* entry = EntryAt(type, index))
        entry->Asset = asset;
}

const std::string& XAssetLoader::GetAssetAttribute(int type, int index, const std::string& attribute)
{
    const XMLElement* element = GetElement(type, index);
    // The returned reference points at this member, so the next call overwrites the text.
    attributeText = element != nullptr ? element->GetAttribute(attribute) : std::string();
    return attributeText;
}

int XAssetLoader::FindIndex(int type, const std::string& name)
{
    tTypeRegistry* registry = IndexedType(type);
    if (registry == nullptr)
        return -1;
    const auto& byIndex = registry->ByIndex;
    // A binary search works here because ByIndex is in name order. FindIndex("C") on entries "A",
    // "B", "C" gives 2.
    auto it = std::lower_bound(byIndex.begin(), byIndex.end(), name,
                               [](const tEntryMap::iterator& entry, const std::string& n) { return entry->first < n; });
    if (it == byIndex.end() || (*it)->first != name)
        return -1;
    return static_cast<int>(it - byIndex.begin());
}
} // namespace Vantor::Asset
