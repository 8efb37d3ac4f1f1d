// Shared pieces of the game object and controller tests: an asset loader whose
// animations have frames, a rig that registers it with a recording sound, a
// renderer that keeps whole quads, and small level builders.
#pragma once

#include "framework/RecordingRenderer.h"
#include "interfaces/RenderTypes.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/RecordingSound.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// TestAssets whose Animation assets also carry frames: by default four frames of
// 100 ms showing the sections "<name>.0" ... "<name>.3"; SetFrames replaces them.
class AnimatedAssets : public TestAssets
{
public:
    class AnimationAsset : public Vantor::Asset::XAsset
    {
    public:
        void* GetResource(const std::string& kind) override
        {
            if (Vantor::Asset::EqualsNoCase(kind, "Animation"))
                return &Animation;
            if (Vantor::Asset::EqualsNoCase(kind, "AnimationID"))
                return &AnimationId;
            return nullptr;
        }
        Vantor::Asset::tAnimation Animation;
        int32_t AnimationId = 0;
    };

    void SetFrames(const std::string& name, const std::vector<float>& lengths)
    {
        AnimationAsset& asset = Animation(name);
        asset.Animation.Frames.clear();
        for (size_t i = 0; i < lengths.size(); ++i)
            asset.Animation.Frames.push_back({name + "." + std::to_string(i), lengths[i]});
    }
    // The section of an ImageSection asset, to set flags and coordinates.
    tImageSection& Section(const std::string& name)
    {
        return static_cast<TestAssets::Asset*>(TestAssets::GetAsset(Vantor::Asset::AssetImageSection, name))
            ->Section;
    }

    Vantor::Asset::XAsset* GetAsset(int type, const std::string& name) override
    {
        if (type == Vantor::Asset::AssetAnimation)
            return &Animation(name);
        return TestAssets::GetAsset(type, name);
    }

private:
    AnimationAsset& Animation(const std::string& name)
    {
        std::unique_ptr<AnimationAsset>& slot = animations[name];
        if (!slot)
        {
            slot = std::make_unique<AnimationAsset>();
            for (int i = 0; i < 4; ++i)
                slot->Animation.Frames.push_back({name + "." + std::to_string(i), 100.0f});
        }
        return *slot;
    }

    std::map<std::string, std::unique_ptr<AnimationAsset>> animations;
};

// AnimatedAssets as "AssetLoader" and a RecordingSound as "Sound" while it lives.
class ObjectRig
{
public:
    ObjectRig() : sound(&assets)
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        env.RemoveService("AssetLoader");
        env.RemoveService("Sound");
        env.SetService("AssetLoader", &assets);
        env.SetService("Sound", &sound);
    }
    ~ObjectRig()
    {
        Brellik::IEnvironment& env = Brellik::GetEnvironment();
        env.RemoveService("Sound");
        env.RemoveService("AssetLoader");
    }
    ObjectRig(const ObjectRig&) = delete;
    ObjectRig& operator=(const ObjectRig&) = delete;

    AnimatedAssets assets;
    RecordingSound sound;
};

// Keeps every quad whole: corners, texture coordinates, colours and the name of the
// bound texture (TestAssets names each texture after its section).
class QuadRenderer : public RecordingRenderer
{
public:
    struct tQuad
    {
        tQuadPosition Positions[4];
        tQuadTexCoord TexCoords[4];
        uint32_t Colors[4] = {};
        std::string Texture;
    };
    std::vector<tQuad> quads;

    void SetTexture(int, XTexture* texture) override { bound = texture; }
    void DrawQuad(const tQuadPosition positions[4], const tQuadTexCoord texCoords[4],
                  const uint32_t colors[4], int) override
    {
        tQuad quad;
        for (int i = 0; i < 4; ++i)
        {
            quad.Positions[i] = positions[i];
            quad.TexCoords[i] = texCoords[i];
            quad.Colors[i] = colors[i];
        }
        quad.Texture = bound != nullptr ? bound->FileName : "none";
        quads.push_back(quad);
    }

private:
    XTexture* bound = nullptr;
};

// A level of width x height floor tiles, dark unless FullBright is set again.
inline void MakeFloor(Level& level, int32_t width, int32_t height)
{
    level.Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            level.Tile(x, y).Type = 0;
    level.FullBright = false;
}

inline void SetWall(Level& level, int32_t tx, int32_t ty)
{
    level.Tile(tx, ty).Type = 1;
}

// The same light at all four corners of a tile, so LightAt reads it back.
inline void SetLight(Level& level, int32_t tx, int32_t ty, float r, float g, float b)
{
    Level::tTile& tile = level.Tile(tx, ty);
    for (int corner = 0; corner < 4; ++corner)
    {
        tile.LightR[corner] = r;
        tile.LightG[corner] = g;
        tile.LightB[corner] = b;
    }
}

// A factory object handed to the level, which owns it.
inline GameObject* AddObject(Level& level, int32_t type, int32_t x, int32_t y)
{
    std::unique_ptr<GameObject> object = CreateObject(type, x, y);
    GameObject* raw = object.get();
    level.Objects.push_back(object.release());
    return raw;
}
