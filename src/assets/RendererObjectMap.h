// The fonts and textures of the asset loader across a change of renderer. The
// renderer plug-in builds them for the Image and Font assets and takes them away
// with it; whoever kept a pointer or a section copy must take the new renderer's
// objects of the same assets instead.
//
//   RendererObjectMap objects;
//   objects.Collect(loader);  // before the old renderer is released
//   ...                       // release, load and initialise the new one
//   objects.Resolve(loader);  // its assets are built
//   font = objects.Font(font); objects.Rebind(section);
#pragma once

#include "interfaces/RenderTypes.h"

#include <map>
#include <set>
#include <string>

namespace Vantor::Asset
{
class IAssetLoader;

// Old renderer objects of the asset loader mapped to the new renderer's (see the top of this file).
class RendererObjectMap
{
public:
    // Notes the asset name of every font (Font assets) and texture (Image assets)
    // the loader holds now: the old renderer's.
    void Collect(IAssetLoader& loader);
    // Finds the new renderer's objects of the names collected.
    void Resolve(IAssetLoader& loader);

    // What a holder of a font or texture of the old renderer keeps: the new object
    // of the same asset, null for one without (the old renderer's default font, a
    // texture made with CreateTexture). An object of the new renderer stays as it
    // is: some holders are set anew during the change (the GUI's defaults, by the
    // new assets' notification). Never a pointer to an object that is gone.
    XFont* Font(XFont* font) const;
    XTexture* Texture(XTexture* texture) const; // the same for a texture
    // The section on its texture's successor (rectangle and coordinates kept);
    // empty when there is none.
    void Rebind(tImageSection& section) const;

private:
    std::map<const void*, std::string> oldFonts, oldTextures;
    std::map<std::string, XFont*> newFonts;
    std::map<std::string, XTexture*> newTextures;
    std::set<const void*> current; // every object of the new renderer above
};
} // namespace Vantor::Asset
