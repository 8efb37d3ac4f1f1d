// The sound handles of the sound effects plug-in and the Sound asset objects that
// carry them. A sample owns its SDL_mixer chunk; an asset owns its sample, which is
// null when the file could not be used.
#pragma once

#include "assets/XAsset.h"

#include <SDL_mixer.h>

#include <memory>
#include <string>

class XSoundSample
{
public:
    XSoundSample(std::string name, Mix_Chunk* chunk) : m_Name(std::move(name)), m_Chunk(chunk) {}
    ~XSoundSample()
    {
        if (m_Chunk)
            Mix_FreeChunk(m_Chunk);
    }
    XSoundSample(const XSoundSample&) = delete;
    XSoundSample& operator=(const XSoundSample&) = delete;

    const std::string& Name() const { return m_Name; }
    Mix_Chunk* Chunk() const { return m_Chunk; }

private:
    std::string m_Name;
    Mix_Chunk* m_Chunk = nullptr;
};

namespace Vantor::Asset
{
// A Sound asset: resource "Sound" is the XSoundSample*, null for an empty asset.
class XAssetSound : public XAsset
{
public:
    XAssetSound(std::string name, std::unique_ptr<XSoundSample> sample)
        : m_Name(std::move(name)), m_Sample(std::move(sample))
    {
    }

    void* GetResource(const std::string& kind) override
    {
        return EqualsNoCase(kind, "Sound") ? m_Sample.get() : nullptr;
    }

    const std::string& Name() const { return m_Name; }
    XSoundSample* Sample() const { return m_Sample.get(); }

private:
    std::string m_Name;
    std::unique_ptr<XSoundSample> m_Sample;
};
} // namespace Vantor::Asset
