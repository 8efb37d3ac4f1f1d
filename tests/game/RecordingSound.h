// Test doubles for game code that plays sounds by asset name:
//  - RecordingSound implements the sound interface and writes every call as one
//    line of text ("PlayAtVolume Spikes 50", "Stop Steps", "StopAll").
//  - TestAssets is a small asset loader that answers Sound, ImageSection and
//    Animation lookups for any name (animations without frames until a test adds
//    them through Asset::Animation), so XFrameApp::Sound (name) gives a sample the
//    recorder can name again.
// SoundTestRig registers both as the services "Sound" and "AssetLoader" for its
// lifetime (and removes them again), e.g. as a member of a test fixture.
#pragma once

#include "assets/Animation.h"
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "interfaces/RenderTypes.h"
#include "interfaces/XSound.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TestAssets : public Brellik::Service::ServiceImpl<Vantor::Asset::IAssetLoader>
{
public:
    // A named asset; its resources are addresses inside the asset itself.
    class Asset : public Vantor::Asset::XAsset
    {
    public:
        Asset(int type, std::string name) : Type(type), Name(std::move(name))
        {
            // A distinct fake texture per section so draws can be told apart.
            Section.Texture = &Texture;
            Section.Width = 40;
            Section.Height = 40;
            Section.U1 = 1.0f;
            Section.V1 = 1.0f;
            Texture.FileName = Name;
        }
        void* GetResource(const std::string& kind) override
        {
            if (Type == Vantor::Asset::AssetSound && Vantor::Asset::EqualsNoCase(kind, "Sound"))
                return this;
            if (Type == Vantor::Asset::AssetImageSection && Vantor::Asset::EqualsNoCase(kind, "Section"))
                return &Section;
            if (Type == Vantor::Asset::AssetAnimation && Vantor::Asset::EqualsNoCase(kind, "AnimationID"))
                return &AnimationId;
            if (Type == Vantor::Asset::AssetAnimation && Vantor::Asset::EqualsNoCase(kind, "Animation"))
                return &Animation;
            return nullptr;
        }

        int Type;
        std::string Name;
        XTexture Texture;
        tImageSection Section;
        int32_t AnimationId = 0;
        // Empty until a test gives it frames.
        Vantor::Asset::tAnimation Animation;
    };

    // Names that lookups of a type must not find (to test missing assets).
    std::map<int, std::vector<std::string>> Missing;

    // The name behind a sample handed out by XFrameApp::Sound, "?" for others.
    std::string SoundName(const XSoundSample* sample) const
    {
        for (const auto& [key, asset] : assets)
            if (key.first == Vantor::Asset::AssetSound &&
                static_cast<const void*>(asset.get()) == static_cast<const void*>(sample))
                return asset->Name;
        return sample == nullptr ? "null" : "?";
    }

    bool LoadProject(const std::string&) override { return false; }
    void ReleaseAll() override {}
    Vantor::Asset::XAsset* GetAssetAt(int, int) override { return nullptr; }
    Vantor::Asset::XAsset* GetAsset(int type, const std::string& name) override
    {
        auto missing = Missing.find(type);
        if (missing != Missing.end())
            for (const std::string& m : missing->second)
                if (m == name)
                    return nullptr;
        std::unique_ptr<Asset>& slot = assets[{type, name}];
        if (!slot)
            slot = std::make_unique<Asset>(type, name);
        return slot.get();
    }
    int AssetCount(int) override { return 0; }
    Brellik::Strings::XMLElement* GetElement(int, int) override { return nullptr; }
    void SetAsset(int, int, Vantor::Asset::XAsset*) override {}
    const std::string& GetAssetAttribute(int, int, const std::string&) override { return empty; }
    int FindIndex(int, const std::string&) override { return -1; }

private:
    std::map<std::pair<int, std::string>, std::unique_ptr<Asset>> assets;
    std::string empty;
};

class RecordingSound : public XSound
{
public:
    explicit RecordingSound(const TestAssets* assets = nullptr) : assets(assets) {}

    std::vector<std::string> calls;

    void Clear() { calls.clear(); }

    bool Initialize(Brellik::IEnvironment*, void*, int channels) override
    {
        calls.push_back("Initialize " + std::to_string(channels));
        return true;
    }
    void Release() override { calls.push_back("Release"); }
    void SetVolume(int volume, int group) override
    {
        calls.push_back("SetVolume " + std::to_string(volume) + " " + std::to_string(group));
    }
    int GetVolume(int) override { return 100; }
    bool Play(XSoundSample* sample) override
    {
        calls.push_back("Play " + Name(sample));
        return true;
    }
    bool PlayLooping(XSoundSample* sample) override
    {
        calls.push_back("PlayLooping " + Name(sample));
        return true;
    }
    bool PlayAtVolume(XSoundSample* sample, int volume, int, int, int) override
    {
        calls.push_back("PlayAtVolume " + Name(sample) + " " + std::to_string(volume));
        return true;
    }
    void Stop(XSoundSample* sample) override { calls.push_back("Stop " + Name(sample)); }
    void StopAll() override { calls.push_back("StopAll"); }

private:
    std::string Name(const XSoundSample* sample) const
    {
        return assets != nullptr ? assets->SoundName(sample) : (sample == nullptr ? "null" : "?");
    }

    const TestAssets* assets;
};

// Registers the fakes as "AssetLoader" and "Sound" while it lives. Whatever was
// registered under those names before is put back afterwards.
class SoundTestRig
{
public:
    SoundTestRig() : sound(&assets)
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        previousLoader = env.GetService("AssetLoader");
        previousSound = env.GetService("Sound");
        if (previousLoader != nullptr)
            env.RemoveService("AssetLoader");
        if (previousSound != nullptr)
            env.RemoveService("Sound");
        env.SetService("AssetLoader", &assets);
        env.SetService("Sound", &sound);
    }
    ~SoundTestRig()
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        env.RemoveService("Sound");
        env.RemoveService("AssetLoader");
        if (previousLoader != nullptr)
            env.SetService("AssetLoader", previousLoader);
        if (previousSound != nullptr)
            env.SetService("Sound", previousSound);
    }
    SoundTestRig(const SoundTestRig&) = delete;
    SoundTestRig& operator=(const SoundTestRig&) = delete;

    TestAssets assets;
    RecordingSound sound;

private:
    Brellik::IService* previousLoader = nullptr;
    Brellik::IService* previousSound = nullptr;
};
