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
    float Position[3] = {0.0f, 0.0f, 0.0f};
    float Control1[3] = {0.0f, 0.0f, 0.0f};
    float Control2[3] = {0.0f, 0.0f, 0.0f};
    bool Flag1 = true;
    bool Flag2 = true;
};

class XAssetSpline : public XAsset
{
public:
    // Reads the "Point" children of an element named "Spline"; any other element
    // leaves the spline empty.
    void Load(const Brellik::Strings::XMLElement& element);
    // "Spline" -> the control point list.
    void* GetResource(const std::string& kind) override;

    std::vector<tSplinePoint> Points;
    std::vector<float> Curve; // 3 floats per point, empty at load
    bool Flag = true;
};

class XAssetAnimation : public XAsset
{
public:
    // Reads the "Frame" children ("Section", "Length"); other children are ignored.
    void Load(const Brellik::Strings::XMLElement& element);
    // "Animation" -> the tAnimation (flag and frames); "AnimationID" -> the int32_t id.
    void* GetResource(const std::string& kind) override;

    tAnimation Animation;
    int32_t AnimationId = 0;
};

struct tTilesetEntry
{
    std::string AnimationName; // empty for a still tile
    tAnimationPos AnimationPos;
    std::string SectionName; // empty for an animated tile
    int32_t TileType = 0;
};

class XAssetTileset : public XAsset
{
public:
    // Reads the "Tile" children; a tile with an "Animation" attribute is animated.
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::vector<tTilesetEntry> Entries;
};

class XAssetLayeredMap : public XAsset
{
public:
    XAssetLayeredMap(std::string name, std::string dataFile)
        : Name(std::move(name)), DataFile(std::move(dataFile))
    {
    }
    bool Clear() override { return true; }

    std::string Name;
    std::string DataFile;
};

class XAssetValueList : public XAsset
{
public:
    // Every child gives one pair "Name" -> "Value".
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::map<std::string, std::string> Values;
};

class XAssetValueTable : public XAsset
{
public:
    // The text content of the n-th child is value n.
    void Load(const Brellik::Strings::XMLElement& element);
    bool Clear() override;

    std::vector<std::string> Values;
};
} // namespace Vantor::Asset
