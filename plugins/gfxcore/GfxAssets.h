// The asset objects GfxCore builds from the asset project: Image (resource "Texture"),
// ImageSection ("Section") and Font ("Font"). They are stored in the asset loader's
// slots, where XFrameApp::Section and XFrameApp::Font and the GUI find them, and stay
// GfxCore's: it takes them out of the slots and deletes them when its resources go.
//
//   <Image Name="Tiles" File="gfx/tiles.png"/>
//   <Section Name="Tile.Floor" Image="Tiles" X="0" Y="0" W="40" H="40" Flags="0"/>
//   <Font Name="GUI.Default" File="fonts/DejaVuSans.ttf" Size="20"/>
//
// File names are relative to the program folder. A file that cannot be read is logged
// and leaves its asset empty (GetResource gives null); the game still runs. A section
// with W or H of 0 reaches to the right or bottom edge of its image.
#pragma once

#include "GfxFont.h"
#include "XHugeTexture.h"

#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace GfxCore
{
class GfxRenderer;

class GfxImageAsset : public Vantor::Asset::XAsset
{
public:
    void* GetResource(const std::string& kind) override;

    std::string File;
    XTexture* Texture = nullptr;         // the renderer's; null when the file is missing
    std::unique_ptr<XHugeTexture> Huge;  // tiles of a picture too large for one texture
};

class GfxSectionAsset : public Vantor::Asset::XAsset
{
public:
    void* GetResource(const std::string& kind) override;

    tImageSection Section; // empty when its image is missing or the rectangle is bad
};

class GfxFontAsset : public Vantor::Asset::XAsset
{
public:
    void* GetResource(const std::string& kind) override;

    std::unique_ptr<GfxFont> Font; // null when the file cannot be opened
};

class GfxAssets
{
public:
    GfxAssets() = default;
    GfxAssets(const GfxAssets&) = delete;
    GfxAssets& operator=(const GfxAssets&) = delete;
    ~GfxAssets() = default;

    // Builds the objects of every Image, ImageSection and Font entry whose slot is
    // empty, then has the loader notify "GUI" with "AssetsLoaded". Returns the
    // number of objects set.
    int Build(GfxRenderer& renderer, Vantor::Asset::IAssetLoader& loader);
    // Takes the objects out of the loader's slots (those still holding them; the
    // loader may be null when it is gone) and deletes them with their textures.
    void Release(GfxRenderer& renderer, Vantor::Asset::IAssetLoader* loader);
    bool Empty() const { return owned.empty(); }

private:
    struct tOwned
    {
        int Type = 0;
        std::string Name; // the slot is found again by name: indexes move when entries are added
        std::unique_ptr<Vantor::Asset::XAsset> Asset;
    };
    void BuildImage(GfxRenderer& renderer, Vantor::Asset::IAssetLoader& loader, int index);
    void BuildSection(Vantor::Asset::IAssetLoader& loader, int index);
    void BuildFont(GfxRenderer& renderer, Vantor::Asset::IAssetLoader& loader, int index);
    void Keep(Vantor::Asset::IAssetLoader& loader, int type, int index, std::unique_ptr<Vantor::Asset::XAsset> asset);

    std::vector<tOwned> owned;
};
} // namespace GfxCore
