// The asset loader, service "AssetLoader": reads the XML asset project into a
// registry keyed by asset type and name. Each entry keeps its description element
// and a slot for the asset object that other code builds from it (the data file
// step, the renderer and sound plug-ins). Entries are counted by index in name
// order.
//
//   <AssetProject>
//     <AssetGroup Type="Image"> <Image Name="Tiles" File="gfx/tiles.png"/> </AssetGroup>
//     <AssetGroup Type="GUIComponent" TextTable="GUI" Font="GUI.Default" ...> ... </AssetGroup>
//   </AssetProject>
#pragma once

#include "assets/XAsset.h"
#include "core/Service.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brellik::Strings
{
class XMLElement;
}

namespace Vantor::Asset
{
// The interface of the asset loader, registered as the service "AssetLoader".
class IAssetLoader : public Brellik::IService
{
public:
    // Operations in their fixed order, after those of IService.
    virtual bool LoadProject(const std::string& fileName) = 0;
    virtual void ReleaseAll() = 0; // forgets every entry; objects still set are reported, not deleted
    // The asset object of the entry at that index (name order), or null.
    virtual XAsset* GetAssetAt(int type, int index) = 0;
    // Exact, case-sensitive name; null when absent or when no object is set.
    virtual XAsset* GetAsset(int type, const std::string& name) = 0;
    virtual int AssetCount(int type) = 0; // entries of the type, 0 for a type without any
    // The description element of an entry; index -1 gives the type's group element.
    // Null when out of range. The loader keeps ownership.
    virtual Brellik::Strings::XMLElement* GetElement(int type, int index) = 0;
    // The object is not owned by the loader; whoever sets it deletes it.
    virtual void SetAsset(int type, int index, XAsset* asset) = 0;
    // The attribute of an entry's element; empty when out of range or absent. The
    // text stays valid until the next call.
    virtual const std::string& GetAssetAttribute(int type, int index, const std::string& attribute) = 0;
    // The index of a name, -1 when absent (for code that builds objects by name).
    virtual int FindIndex(int type, const std::string& name) = 0;
};

// The process's asset loader (see the top of this file).
class XAssetLoader : public Brellik::Service::ServiceImpl<IAssetLoader>
{
public:
    XAssetLoader();
    ~XAssetLoader() override;
    XAssetLoader(const XAssetLoader&) = delete;
    XAssetLoader& operator=(const XAssetLoader&) = delete;

    // The one loader of the process, created on first use.
    static XAssetLoader& Instance();

    // Reads the project (a relative name lies in the program's folder). Adds to
    // what is loaded; an equal name replaces the earlier entry.
    bool LoadProject(const std::string& fileName) override;
    // Forgets everything; objects still set are reported, not deleted.
    void ReleaseAll() override;
    XAsset* GetAssetAt(int type, int index) override;
    XAsset* GetAsset(int type, const std::string& name) override;
    int AssetCount(int type) override;
    Brellik::Strings::XMLElement* GetElement(int type, int index) override;
    void SetAsset(int type, int index, XAsset* asset) override;
    const std::string& GetAssetAttribute(int type, int index, const std::string& attribute) override;
    int FindIndex(int type, const std::string& name) override;

    // Reads an already parsed project document: the "AssetProject" element.
    bool LoadProjectElement(const Brellik::Strings::XMLElement& project);

private:
    struct tEntry
    {
        std::unique_ptr<Brellik::Strings::XMLElement> Element;
        XAsset* Asset = nullptr; // not owned
    };
    using tEntryMap = std::map<std::string, tEntry>;
    struct tTypeRegistry
    {
        std::unique_ptr<Brellik::Strings::XMLElement> Group;
        tEntryMap Entries;
        // Entries in name order for index access; rebuilt after names change.
        std::vector<tEntryMap::iterator> ByIndex;
        bool IndexStale = false;
    };

    tTypeRegistry* FindType(int type);
    // The type's index brought up to date; null for a type without entries.
    tTypeRegistry* IndexedType(int type);
    tEntry* EntryAt(int type, int index);

    std::map<int, tTypeRegistry> types;
    std::string attributeText; // what GetAssetAttribute returned last
};
} // namespace Vantor::Asset
