// The base of every asset object and the asset type ids of the asset project.
#pragma once

#include <string>

namespace Vantor::Asset
{
// Type ids, as every lookup of the asset loader takes them. The group "Type" text
// of the asset project is in the comment.
enum AssetType : int
{
    AssetNone = 0,
    AssetImage = 1,          // "Image"
    AssetImageSection = 2,   // "ImageSection"
    AssetAnimation = 3,      // "Animation"
    AssetSound = 4,          // "Sound"
    AssetFont = 5,           // "Font"
    AssetTextbase = 6,       // "Textbase"
    AssetMesh = 7,           // "Mesh"
    AssetSpline = 8,         // "Spline"
    AssetGUIComponent = 9,   // "GUIComponent"
    AssetTileset = 10,       // "Tileset"
    AssetLayeredMap = 11,    // "Layered Map"
    AssetParameterTable = 12, // "ParameterTable"
    AssetValueTable = 13,    // "ValueTable"
};

// The type id of a group "Type" text (exact, case-sensitive); AssetNone for others.
int AssetTypeFromName(const std::string& typeText);

// ASCII letters compared without regard to case, for GetResource kinds.
bool EqualsNoCase(const std::string& a, const std::string& b);

// The base of every asset object; the plug-ins and the data file step derive the concrete kinds.
class XAsset
{
public:
    XAsset() = default;
    XAsset(const XAsset&) = delete;
    XAsset& operator=(const XAsset&) = delete;

    // Virtual operations in their fixed order.
    // Empties the asset's lists; false for every class but the layered map.
    virtual bool Clear() { return false; }
    // The object of a resource kind ("Section", "Font", ...), compared without
    // regard to case; null for kinds the asset does not have.
    virtual void* GetResource(const std::string& /*kind*/) { return nullptr; }
    // Asset objects are deleted by whoever set them in the asset loader.
    virtual ~XAsset() = default;
};
} // namespace Vantor::Asset
