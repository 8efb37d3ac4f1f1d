/*
 * Builds the graphics objects for the asset loader's Image, ImageSection and Font entries whose
 * slots are empty. Each new object is put into its slot as a raw pointer and owned in `owned`
 * together with its type and name. A build that fails is logged but still kept as an empty object,
 * so its slot is no longer null and later Build calls do not retry it. Release walks `owned`
 * backwards, clears the slots that still hold its objects, and frees textures before everything is
 * destroyed.
 */
#include "GfxAssets.h"

#include "GfxRenderer.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "graphics/ImageFormatManager.h"
#include "io/AppPath.h"

#include <charconv>

using namespace Vantor::Asset;
using Brellik::Graphic::ImageData;

namespace GfxCore
{
namespace
{
// A whole decimal number (optional sign); `fallback` when absent, false when malformed.
bool ParseInt(const std::string& text, int fallback, int& value)
{
    if (text.empty())
    {
        // An absent attribute takes the fallback, as when Size is missing and a font gets 16.
        value = fallback;
        return true;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts '-' but not '+', so a leading '+' is skipped: "+12" gives 12. Trailing
    // text fails the end check, so "12px" is rejected.
    if (*first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

std::string Attribute(IAssetLoader& loader, int type, int index, const char* name)
{
    return loader.GetAssetAttribute(type, index, name); // copied: the loader reuses its text
}
} // namespace

void* GfxImageAsset::GetResource(const std::string& kind)
{
    // Case-insensitive; null while Texture is null.
    return EqualsNoCase(kind, "Texture") ? Texture : nullptr;
}

void* GfxSectionAsset::GetResource(const std::string& kind)
{
    // An unfilled section is reported as absent rather than handed out empty.
    return EqualsNoCase(kind, "Section") && !Section.IsEmpty() ? &Section : nullptr;
}

void* GfxFontAsset::GetResource(const std::string& kind)
{
    return EqualsNoCase(kind, "Font") ? Font.get() : nullptr;
}

void GfxAssets::Keep(IAssetLoader& loader, int type, int index, std::unique_ptr<XAsset> asset)
{
    // The loader gets the raw pointer, and `owned` keeps the object alive.
    loader.SetAsset(type, index, asset.get());
    owned.push_back(tOwned{type, Attribute(loader, type, index, "Name"), std::move(asset)});
}

int GfxAssets::Build(GfxRenderer& renderer, IAssetLoader& loader)
{
    const size_t before = owned.size();
    // Images first: sections refer to them.
    for (int i = 0; i < loader.AssetCount(AssetImage); ++i)
        if (loader.GetAssetAt(AssetImage, i) == nullptr)
            BuildImage(renderer, loader, i);
    for (int i = 0; i < loader.AssetCount(AssetImageSection); ++i)
        if (loader.GetAssetAt(AssetImageSection, i) == nullptr)
            BuildSection(loader, i);
    for (int i = 0; i < loader.AssetCount(AssetFont); ++i)
        if (loader.GetAssetAt(AssetFont, i) == nullptr)
            BuildFont(renderer, loader, i);
    // The notification is sent even when nothing new was built.
    loader.NotifyService("GUI", "AssetsLoaded");
    // The count includes empty objects from failed builds.
    return static_cast<int>(owned.size() - before);
}

void GfxAssets::BuildImage(GfxRenderer& renderer, IAssetLoader& loader, int index)
{
    auto asset = std::make_unique<GfxImageAsset>();
    const std::string name = Attribute(loader, AssetImage, index, "Name");
    asset->File = Attribute(loader, AssetImage, index, "File");
    if (asset->File.empty())
        LogError("GfxCore Image %s has no File", name.c_str());
    else
    {
        const std::string path = MakeAppPath("%s", asset->File.c_str());
        auto* images = Brellik::GetEnvironment().GetServiceAs<Brellik::Graphic::IImageFormatManager>("ImageLoader");
        if (images == nullptr)
            images = &Brellik::Graphic::ImageFormatManager::Instance();
        std::unique_ptr<ImageData> image = images->LoadImage(path);
        if (!image || !image->HasPixels())
            LogError("GfxCore Image %s: cannot read %s", name.c_str(), path.c_str());
        else
            asset->Texture = renderer.TextureFromImage(*image, asset->File, asset->Huge);
    }
    Keep(loader, AssetImage, index, std::move(asset));
}

void GfxAssets::BuildSection(IAssetLoader& loader, int index)
{
    auto asset = std::make_unique<GfxSectionAsset>();
    const std::string name = Attribute(loader, AssetImageSection, index, "Name");
    const std::string imageName = Attribute(loader, AssetImageSection, index, "Image");
    int x = 0, y = 0, w = 0, h = 0, flags = 0;
    // Evaluation stops at the first malformed number; absent values are 0.
    const bool numbers = ParseInt(Attribute(loader, AssetImageSection, index, "X"), 0, x) &&
                         ParseInt(Attribute(loader, AssetImageSection, index, "Y"), 0, y) &&
                         ParseInt(Attribute(loader, AssetImageSection, index, "W"), 0, w) &&
                         ParseInt(Attribute(loader, AssetImageSection, index, "H"), 0, h) &&
                         ParseInt(Attribute(loader, AssetImageSection, index, "Flags"), 0, flags);
    // Found by name among images, which Build has already handled, including those built in this
    // call.
    XAsset* image = loader.GetAsset(AssetImage, imageName);
    auto* texture = image != nullptr ? static_cast<XTexture*>(image->GetResource("Texture")) : nullptr;
    if (!numbers)
        LogError("GfxCore Section %s: X, Y, W, H and Flags must be whole numbers", name.c_str());
    else if (texture == nullptr)
        LogError("GfxCore Section %s: image %s not loaded", name.c_str(), imageName.c_str());
    else
    {
        if (w == 0)
            w = texture->Width - x;
        if (h == 0)
            h = texture->Height - y;
        // 64-bit sums: attribute values near INT_MAX must not wrap into range.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || static_cast<int64_t>(x) + w > texture->Width ||
            static_cast<int64_t>(y) + h > texture->Height || flags < 0 || flags > 15)
            LogError("GfxCore Section %s: rectangle %d,%d %dx%d flags %d outside image %s (%dx%d)", name.c_str(), x,
                     y, w, h, flags, imageName.c_str(), texture->Width, texture->Height);
        else
        {
            tImageSection& section = asset->Section;
            section.Texture = texture;
            section.X = x;
            section.Y = y;
            section.Width = w;
            section.Height = h;
            // Texture coordinates run from 0 to 1: X 40 and W 40 on a texture 256 wide give U0
            // 0.15625 and U1 0.3125.
            section.U0 = static_cast<float>(x) / static_cast<float>(texture->Width);
            section.V0 = static_cast<float>(y) / static_cast<float>(texture->Height);
            section.U1 = static_cast<float>(x + w) / static_cast<float>(texture->Width);
            section.V1 = static_cast<float>(y + h) / static_cast<float>(texture->Height);
            section.Flags = static_cast<uint32_t>(flags);
        }
    }
    Keep(loader, AssetImageSection, index, std::move(asset));
}

void GfxAssets::BuildFont(GfxRenderer& renderer, IAssetLoader& loader, int index)
{
    auto asset = std::make_unique<GfxFontAsset>();
    const std::string name = Attribute(loader, AssetFont, index, "Name");
    const std::string file = Attribute(loader, AssetFont, index, "File");
    int size = 0;
    if (!ParseInt(Attribute(loader, AssetFont, index, "Size"), 16, size))
        LogError("GfxCore Font %s: Size must be a whole number", name.c_str());
    else if (file.empty())
        LogError("GfxCore Font %s has no File", name.c_str());
    else
    {
        std::unique_ptr<GfxFont> font = renderer.OpenFont(MakeAppPath("%s", file.c_str()), size);
        // The asset holds the font only when it opened; otherwise Font stays null.
        if (font && font->IsOpen())
            asset->Font = std::move(font);
        else
            LogError("GfxCore Font %s: cannot use %s at size %d", name.c_str(), file.c_str(), size);
    }
    Keep(loader, AssetFont, index, std::move(asset));
}

void GfxAssets::Release(GfxRenderer& renderer, IAssetLoader* loader)
{
    // Sections first (they borrow textures), then fonts and images.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    {
        // The slot is found again by name and cleared only if it still holds this object; with no
        // loader, no slot is touched.
        const int index = loader != nullptr ? loader->FindIndex(it->Type, it->Name) : -1;
        if (index >= 0 && loader->GetAssetAt(it->Type, index) == it->Asset.get())
            loader->SetAsset(it->Type, index, nullptr);
        if (auto* image = dynamic_cast<GfxImageAsset*>(it->Asset.get()))
        {
            // The tiles of an oversized picture are released before its texture.
            if (image->Huge)
                image->Huge->Release();
            renderer.ReleaseTexture(image->Texture);
            image->Texture = nullptr;
        }
    }
    // Destroys every owned object.
    owned.clear();
}
} // namespace GfxCore
