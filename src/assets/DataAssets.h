// The asset objects the data file step builds from the asset project: splines,
// animations, tilesets, layered maps, parameter tables and value tables.
#pragma once

#include "assets/Animation.h"
#include "assets/XAsset.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brellik::Strings
{
class XMLElement;
}

namespace Vantor::Asset
{
// A spline control point: the position and two control points, each as three
// floats (the third 0), and two flags.
struct tSplinePoint
{
    float Position[3] = {0.0f, 0.0f, 0.0f}; // x, y, 0
    float Control1[3] = {0.0f, 0.0f, 0.0f}; // first control point: x, y, 0
    float Control2[3] = {0.0f, 0.0f, 0.0f}; // second control point: x, y, 0
    bool Flag1 = true;                      // true as loaded
    bool Flag2 = true;                      // true as loaded
};

// The object of a "Spline" asset: its control points.
class XAssetSpline : public XAsset
{
public:
    // Reads the "Point" children of an element named "Spline"; any other element
    // leaves the spline empty.
    void Load(const Brellik::Strings::XMLElement& element);
    // "Spline" -> the control point list.
    void* GetResource(const std::string& kind) override;

    std::vector<tSplinePoint> Points; // in file order
    std::vector<float> Curve; // 3 floats per point, empty at load
    bool Flag = true;         // true as loaded
};

// The object of an "Animation" asset: its frames and its index in the animation table.
class XAssetAnimation : public XAsset
{
public:
    // Reads the "Frame" children ("Section", "Length"); other children are ignored.
    void Load(const Brellik::Strings::XMLElement& element);
    // "Animation" -> the tAnimation (flag and frames); "AnimationID" -> the int32_t id.
    void* GetResource(const std::string& kind) override;

    tAnimation Animation;    // the frames as loaded
    int32_t AnimationId = 0; // index in the animation table
};

// One tile of a tileset: a still section or an animation.
struct tTilesetEntry
{
    std::string AnimationName; // empty for a still tile
    tAnimationPos AnimationPos; // where its animation stands
    std::string SectionName; // empty for an animated tile
    int32_t TileType = 0;    // the tile's "Type" attribute
};

// The object of a "Tileset" asset: its tiles, animated ones moved on every frame.
class XAssetTileset : public XAsset
{
public:
    // Reads the "Tile" children; a tile with an "Animation" attribute is animated.
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::vector<tTilesetEntry> Entries; // in file order
};

// The object of a "Layered Map" asset: the name and data file of the map.
class XAssetLayeredMap : public XAsset
{
public:
    // The map's name and the file its layers are in.
    XAssetLayeredMap(std::string name, std::string dataFile)
        : Name(std::move(name)), DataFile(std::move(dataFile))
    {
    }
    bool Clear() override { return true; }

    std::string Name;     // the asset's name
    std::string DataFile; // the data file, as the project names it
};

// The object of a "ParameterTable" asset: named text values.
class XAssetValueList : public XAsset
{
public:
    // Every child gives one pair "Name" -> "Value".
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::map<std::string, std::string> Values; // name -> value
};

// The object of a "ValueTable" asset: texts by position.
class XAssetValueTable : public XAsset
{
public:
    // The text content of the n-th child is value n.
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::vector<std::string> Values; // in file order
};
} // namespace Vantor::Asset
