/*
 * Fills the data asset objects from their XML elements, reading numeric attributes as text and
 * narrowing them. Spline, animation and tileset loads append to what is there. Value lists
 * overwrite by name and value tables by position, so a second Load adds to or overwrites the
 * first. The Clear methods empty their container and return false.
 */
#include "assets/DataAssets.h"

#include "text/NumberText.h"
#include "text/XMLElement.h"

using Brellik::Strings::XMLElement;

namespace Vantor::Asset
{
namespace
{
float RealAttribute(const XMLElement& element, const char* name)
{
    return static_cast<float>(TextToReal(element.GetAttribute(name)));
}

int32_t IntAttribute(const XMLElement& element, const char* name)
{
    return static_cast<int32_t>(TextToInt(element.GetAttribute(name)));
}
} // namespace

void XAssetSpline::Load(const XMLElement& element)
{
    if (element.GetName() != "Spline")
        return;
    for (const auto& child : element.Children())
    {
        if (child->GetName() != "Point")
            continue;
        // Flags and third coordinates keep the struct defaults (true, 0).
        tSplinePoint point;
        point.Position[0] = RealAttribute(*child, "X");
        point.Position[1] = RealAttribute(*child, "Y");
        point.Control1[0] = RealAttribute(*child, "ControlX1");
        point.Control1[1] = RealAttribute(*child, "ControlY1");
        point.Control2[0] = RealAttribute(*child, "ControlX2");
        point.Control2[1] = RealAttribute(*child, "ControlY2");
        Points.push_back(point);
    }
}

void* XAssetSpline::GetResource(const std::string& kind)
{
    // The name is matched without case; the pointer is the asset's own vector and lives as long as
    // the asset.
    return EqualsNoCase(kind, "Spline") ? &Points : nullptr;
}

void XAssetAnimation::Load(const XMLElement& element)
{
    // The element's own name is not checked here, unlike XAssetSpline::Load.
    for (const auto& child : element.Children())
        if (child->GetName() == "Frame")
            Animation.Frames.push_back({child->GetAttribute("Section"), RealAttribute(*child, "Length")});
}

void* XAssetAnimation::GetResource(const std::string& kind)
{
    if (EqualsNoCase(kind, "Animation"))
        return &Animation;
    if (EqualsNoCase(kind, "AnimationID"))
        return &AnimationId;
    return nullptr;
}

void XAssetTileset::Load(const XMLElement& element)
{
    for (const auto& child : element.Children())
    {
        if (child->GetName() != "Tile")
            continue;
        tTilesetEntry entry;
        // An Animation attribute wins over Section, so only one name is set; AnimationPos keeps
        // its defaults (id 0, frame 0, time 0).
        if (child->HasAttribute("Animation"))
            entry.AnimationName = child->GetAttribute("Animation");
        else
            entry.SectionName = child->GetAttribute("Section");
        entry.TileType = IntAttribute(*child, "Type");
        Entries.push_back(std::move(entry));
    }
}

bool XAssetTileset::Clear()
{
    Entries.clear();
    return false;
}

void XAssetValueList::Load(const XMLElement& element)
{
    // Every child counts whatever its name; for a repeated Name the later Value wins.
    for (const auto& child : element.Children())
        Values[child->GetAttribute("Name")] = child->GetAttribute("Value");
}

bool XAssetValueList::Clear()
{
    Values.clear();
    return false;
}

void XAssetValueTable::Load(const XMLElement& element)
{
    const auto& children = element.Children();
    for (size_t n = 0; n < children.size(); ++n)
    {
        // Values only grows: three children write indices 0 to 2, and longer entries from an
        // earlier load remain.
        if (Values.size() <= n)
            Values.resize(n + 1);
        Values[n] = children[n]->GetContent();
    }
}

bool XAssetValueTable::Clear()
{
    Values.clear();
    return false;
}
} // namespace Vantor::Asset
