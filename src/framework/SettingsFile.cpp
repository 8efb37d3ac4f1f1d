#include "framework/SettingsFile.h"

#include "core/Log.h"
#include "framework/LocalRegistry.h"
#include "io/FileStream.h"
#include "io/IIOStream.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Brellik::Gamebase
{
namespace
{
constexpr uint32_t ChunkHeaderSize = 6;
// Read step for streams that cannot tell their size.
constexpr uint32_t ReadStep = 64 * 1024;

// A bounded little-endian reader over the payload: past the end everything is 0.
class PayloadReader
{
public:
    explicit PayloadReader(const std::vector<uint8_t>& bytes) : data(bytes) {}

    bool AtEnd() const { return pos >= data.size(); }
    size_t Left() const { return data.size() - pos; }

    int32_t I32()
    {
        if (Left() < 4)
        {
            pos = data.size();
            return 0;
        }
        uint32_t v = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
                     uint32_t(data[pos + 3]) << 24;
        pos += 4;
        return static_cast<int32_t>(v);
    }

    // A counted string; a count beyond the payload takes the bytes that are there.
    std::string String()
    {
        if (Left() < 4)
        {
            pos = data.size();
            return std::string();
        }
        const uint32_t count = static_cast<uint32_t>(I32());
        const size_t take = std::min<size_t>(count, Left());
        std::string text(reinterpret_cast<const char*>(data.data() + pos), take);
        pos += take;
        return text;
    }

private:
    const std::vector<uint8_t>& data;
    size_t pos = 0;
};

void PutU32(std::string& out, uint32_t v)
{
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void PutString(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Reads up to length payload bytes, never reserving more than the stream delivers.
std::vector<uint8_t> ReadPayload(IIOStream& stream, uint32_t length)
{
    std::vector<uint8_t> payload;
    const uint64_t remaining = stream.Remaining();
    if (remaining > 0)
    {
        payload.resize(static_cast<size_t>(std::min<uint64_t>(length, remaining)));
        const uint32_t got =
            payload.empty() ? 0 : stream.Read(payload.data(), static_cast<uint32_t>(payload.size()));
        payload.resize(got);
        return payload;
    }
    // Size unknown: read in steps until the length is reached or the data ends.
    while (payload.size() < length)
    {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(ReadStep, length - payload.size()));
        const size_t old = payload.size();
        payload.resize(old + want);
        const uint32_t got = stream.Read(payload.data() + old, want);
        payload.resize(old + got);
        if (got < want)
            break;
    }
    return payload;
}
} // namespace

bool ReadSettings(IIOStream& stream, tFrameSettings& settings)
{
    settings.Bindings.Clear();
    settings.MusicVolume = DefaultMusicVolume;
    settings.FXVolume = DefaultFXVolume;

    uint8_t header[ChunkHeaderSize];
    if (stream.Read(header, ChunkHeaderSize) != ChunkHeaderSize)
        return false;
    const uint16_t id = static_cast<uint16_t>(header[0] | header[1] << 8);
    if (id != SettingsChunkId)
        return false;
    const uint32_t length = uint32_t(header[2]) | uint32_t(header[3]) << 8 | uint32_t(header[4]) << 16 |
                            uint32_t(header[5]) << 24;

    const std::vector<uint8_t> payload = ReadPayload(stream, length);
    PayloadReader in(payload);

    // The count bounds nothing: the loop ends with the pairs the payload holds.
    const uint32_t count = static_cast<uint32_t>(in.I32());
    for (uint32_t i = 0; i < count && !in.AtEnd(); ++i)
    {
        const int32_t index = in.I32();
        const int32_t key = in.I32();
        settings.Bindings.SetKeyBinding(index, static_cast<tKeyObject>(key));
    }
    settings.FXVolume = in.I32();
    settings.MusicVolume = in.I32();
    settings.InputLibrary = in.String();
    settings.SoundLibrary = in.String();
    settings.MusicLibrary = in.String();
    settings.RendererLibrary = in.String();
    settings.ClientWidth = in.I32();
    settings.ClientHeight = in.I32();
    settings.PixelFormat = in.I32();
    settings.Fullscreen = in.I32() == 1;
    settings.StoredFlag = in.I32() == 1;
    return true;
}

bool LoadSettings(IIOStream& stream, tFrameSettings& settings, LocalRegistry* registry)
{
    if (!ReadSettings(stream, settings))
        return false;
    if (registry)
    {
        registry->SetInt("FX.Volume", settings.FXVolume);
        registry->SetInt("Music.Volume", settings.MusicVolume);
    }
    return true;
}

std::string SettingsToBytes(const tFrameSettings& settings)
{
    std::string payload;
    PutU32(payload, static_cast<uint32_t>(settings.Bindings.Count()));
    for (const auto& [index, key] : settings.Bindings.All())
    {
        PutU32(payload, static_cast<uint32_t>(index));
        PutU32(payload, key);
    }
    PutU32(payload, static_cast<uint32_t>(settings.FXVolume));
    PutU32(payload, static_cast<uint32_t>(settings.MusicVolume));
    PutString(payload, settings.InputLibrary);
    PutString(payload, settings.SoundLibrary);
    PutString(payload, settings.MusicLibrary);
    PutString(payload, settings.RendererLibrary);
    PutU32(payload, static_cast<uint32_t>(settings.ClientWidth));
    PutU32(payload, static_cast<uint32_t>(settings.ClientHeight));
    PutU32(payload, static_cast<uint32_t>(settings.PixelFormat));
    PutU32(payload, settings.Fullscreen ? 1u : 0u);
    PutU32(payload, settings.StoredFlag ? 1u : 0u);

    std::string bytes;
    bytes.push_back(char(SettingsChunkId & 0xFF));
    bytes.push_back(char(SettingsChunkId >> 8));
    PutU32(bytes, static_cast<uint32_t>(payload.size()));
    bytes += payload;
    return bytes;
}

bool WriteSettings(IIOStream& stream, const tFrameSettings& settings)
{
    const std::string bytes = SettingsToBytes(settings);
    return stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

bool LoadSettingsFile(const std::string& path, tFrameSettings& settings, LocalRegistry* registry)
{
    Brellik::IO::FileStream file;
    if (!file.Open(path.c_str(), IIOStream::OpenRead))
    {
        // No file yet: the defaults hold, as after a foreign file.
        settings.Bindings.Clear();
        settings.MusicVolume = DefaultMusicVolume;
        settings.FXVolume = DefaultFXVolume;
        return false;
    }
    return LoadSettings(file, settings, registry);
}

std::string SettingsTempPath(const std::string& path)
{
    return path + ".tmp";
}

bool SaveSettingsFile(const std::string& path, const tFrameSettings& settings)
{
    const std::string tempPath = SettingsTempPath(path);
    Brellik::IO::FileStream file;
    if (!file.Open(tempPath.c_str(), IIOStream::OpenWrite))
    {
        LogError("SaveSettingsFile: cannot create %s (error %u)", tempPath.c_str(), file.LastError());
        return false;
    }
    const bool written = WriteSettings(file, settings);
    const uint32_t writeError = file.LastError();
    const bool flushed = written && file.Flush();
    file.Close();
    if (!written || !flushed)
    {
        LogError("SaveSettingsFile: writing %s failed (error %u); %s left unchanged", tempPath.c_str(),
                 writeError, path.c_str());
        Platform::DeleteFile(tempPath.c_str());
        return false;
    }

    // The rename replaces the old file in one step: a reader sees either the old
    // settings or the new ones, never a cut-off file.
    if (!Platform::MoveFileReplace(tempPath.c_str(), path.c_str()))
    {
        LogError("SaveSettingsFile: cannot replace %s (error %u)", path.c_str(), Platform::LastError());
        Platform::DeleteFile(tempPath.c_str());
        return false;
    }
    return true;
}
} // namespace Brellik::Gamebase
