/*
 * Implements the name lookups used by game, GUI and frame code. Each call looks up the
 * "AssetLoader" service again, gets the asset of one type by its exact name, and asks it for a
 * resource of one kind. The untyped result is cast to the type that kind holds: a section, a font,
 * a sound or an int32_t animation id. A missing loader or resource is logged and gives an empty
 * section, a null pointer or a default position.
 */
#include "assets/FrameLookups.h"

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"

using Vantor::Asset::IAssetLoader;

namespace
{
IAssetLoader* FindLoader()
{
    return Brellik::GetEnvironment().GetServiceAs<IAssetLoader>("AssetLoader");
}

// The resource of a kind of the asset of that type and name, or null.
void* FindResource(IAssetLoader& loader, int type, const std::string& name, const char* kind)
{
    Vantor::Asset::XAsset* asset = loader.GetAsset(type, name);
    // The result is null both for an unknown name and for an entry whose object has not been built
    // yet. Both cases end up as "not found".
    return asset != nullptr ? asset->GetResource(kind) : nullptr;
}
} // namespace

tImageSection XFrameApp::Section(const std::string& name)
{
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr)
    {
        LogInfo("XFrameApp::Section No AssetLoader found");
        return tImageSection();
    }
    auto* section = static_cast<tImageSection*>(FindResource(*loader, Vantor::Asset::AssetImageSection, name, "Section"));
    if (section == nullptr)
    {
        LogInfo("XFrameApp::Section Section (%s) not found", name.c_str());
        return tImageSection();
    }
    // The caller gets a copy of the section, so later changes to the asset's own section do not
    // reach it.
    return *section;
}

XFont* XFrameApp::Font(const std::string& name)
{
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr)
    {
        LogInfo("XFrameApp::Font No AssetLoader found");
        return nullptr;
    }
    auto* font = static_cast<XFont*>(FindResource(*loader, Vantor::Asset::AssetFont, name, "Font"));
    if (font == nullptr)
        LogInfo("XFrameApp::Font Font %s not found", name.c_str());
    return font;
}

XSoundSample* XFrameApp::Sound(const std::string& name)
{
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr)
    {
        LogInfo("XFrameApp::Sound No AssetLoader found");
        return nullptr;
    }
    auto* sound = static_cast<XSoundSample*>(FindResource(*loader, Vantor::Asset::AssetSound, name, "Sound"));
    if (sound == nullptr)
        LogInfo("XFrameApp::Sound Sound %s not found", name.c_str());
    return sound;
}

Vantor::Asset::tAnimationPos CXFrameApp2d::AnimationPos(const std::string& name)
{
    // Both failure paths return this default-constructed position.
    Vantor::Asset::tAnimationPos position;
    IAssetLoader* loader = FindLoader();
    if (loader == nullptr)
    {
        LogError("CXFrameApp2d::AnimationPos Missing AssetLoader Service");
        return position;
    }
    // The resource is read as an int32_t, the same type BuildObjects stores in AnimationId.
    auto* id = static_cast<int32_t*>(FindResource(*loader, Vantor::Asset::AssetAnimation, name, "AnimationID"));
    if (id == nullptr)
    {
        LogError("CXFrameApp2d::AnimationPos Animation %s not found", name.c_str());
        return position;
    }
    // Only the id is set here. Frame and time keep their defaults.
    position.AnimationId = *id;
    return position;
}
