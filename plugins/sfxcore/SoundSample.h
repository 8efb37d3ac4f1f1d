// The sound handles of the sound effects plug-in and the Sound asset objects that
// carry them. A sample owns its SDL_mixer chunk; an asset owns its sample, which is
// null when the file could not be used.
//
// A WAV sample keeps its checked file and is converted to the mixer's format when
// it first plays: converting every effect at start-up costs more time and memory
// than the game's first frames can spare, and most effects wait long to be heard.
#pragma once

#include "assets/XAsset.h"
#include "core/Log.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XSoundSample
{
public:
    XSoundSample(std::string name, Mix_Chunk* chunk) : m_Name(std::move(name)), m_Chunk(chunk) {}
    // A file that SDL reads as a WAV; `path` names it should converting it fail.
    XSoundSample(std::string name, std::string path, std::vector<uint8_t> file)
        : m_Name(std::move(name)), m_Path(std::move(path)), m_File(std::move(file))
    {
    }
    ~XSoundSample()
    {
        if (m_Chunk)
            Mix_FreeChunk(m_Chunk);
    }
    XSoundSample(const XSoundSample&) = delete;
    XSoundSample& operator=(const XSoundSample&) = delete;

    const std::string& Name() const { return m_Name; }
    // The chunk if it has been made; null before the first play of a kept file.
    Mix_Chunk* Chunk() const { return m_Chunk; }

    // The chunk, made from the kept file on first use; null (reported once under
    // `who`) when the mixer cannot take it.
    Mix_Chunk* Ready(const char* who)
    {
        if (m_Chunk || m_File.empty())
            return m_Chunk;
        SDL_RWops* stream = SDL_RWFromConstMem(m_File.data(), static_cast<int>(m_File.size()));
        m_Chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
        if (!m_Chunk)
            LogError("%s Sound %s: %s is no sound file: %s", who, m_Name.c_str(), m_Path.c_str(),
                     Mix_GetError());
        std::vector<uint8_t>().swap(m_File);
        return m_Chunk;
    }

private:
    std::string m_Name;
    std::string m_Path;
    std::vector<uint8_t> m_File; // until the chunk is made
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
