/*
 * Translates the renderer's font and texture pointers from the old renderer to the new one by
 * asset name. Collect maps each old pointer to its asset name. Resolve maps each name to the new
 * object and records every new pointer in current. Font, Texture and Rebind then translate a held
 * pointer through its name. They give correct answers only after Collect and then Resolve have
 * run.
 */
#include "assets/RendererObjectMap.h"

#include "assets/XAssetLoader.h"

namespace Vantor::Asset
{
namespace
{
// Calls `use` with the name and resource of every entry of the type that has one.
template <class F> void ForEachResource(IAssetLoader& loader, int type, const char* kind, F use)
{
    // Entries with no object, or with no resource of that kind, are skipped, so they get no name
    // in these maps.
    for (int i = 0; i < loader.AssetCount(type); ++i)
        if (XAsset* asset = loader.GetAssetAt(type, i))
            if (void* resource = asset->GetResource(kind))
                use(loader.GetAssetAttribute(type, i, "Name"), resource);
}

template <class T>
T* Successor(T* object, const std::set<const void*>& current, const std::map<const void*, std::string>& names,
             const std::map<std::string, T*>& successors)
{
    // A pointer already in current is returned unchanged, and this check comes first. If the new
    // renderer reuses an address freed by the old one, that address is in both maps, and it still
    // counts as the new object.
    if (object == nullptr || current.count(object) != 0)
        return object;
    const auto name = names.find(object);
    if (name == names.end())
        return nullptr;
    const auto successor = successors.find(name->second);
    // An asset that has no object under the new renderer also gives null.
    return successor != successors.end() ? successor->second : nullptr;
}
} // namespace

void RendererObjectMap::Collect(IAssetLoader& loader)
{
    ForEachResource(loader, AssetFont, "Font",
                    [this](const std::string& name, void* font) { oldFonts[font] = name; });
    ForEachResource(loader, AssetImage, "Texture",
                    [this](const std::string& name, void* texture) { oldTextures[texture] = name; });
}

void RendererObjectMap::Resolve(IAssetLoader& loader)
{
    ForEachResource(loader, AssetFont, "Font",
                    [this](const std::string& name, void* font)
                    {
                        newFonts[name] = static_cast<XFont*>(font);
                        current.insert(font);
                    });
    ForEachResource(loader, AssetImage, "Texture",
                    [this](const std::string& name, void* texture)
                    {
                        newTextures[name] = static_cast<XTexture*>(texture);
                        current.insert(texture);
                    });
}

XFont* RendererObjectMap::Font(XFont* font) const
{
    return Successor(font, current, oldFonts, newFonts);
}

XTexture* RendererObjectMap::Texture(XTexture* texture) const
{
    return Successor(texture, current, oldTextures, newTextures);
}

void RendererObjectMap::Rebind(tImageSection& section) const
{
    section.Texture = Texture(section.Texture);
    // Without a successor texture, the whole section is reset, so its rectangle and coordinates
    // are dropped too.
    if (section.Texture == nullptr)
        section = tImageSection();
}
} // namespace Vantor::Asset
