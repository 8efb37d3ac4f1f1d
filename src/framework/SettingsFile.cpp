/*
 * Reads and writes the settings file, a little-endian chunk stream. Its first chunk holds the key
 * bindings, the volumes, four plug-in library names and the display settings; optional chunks for
 * window size and language follow it. ReadSettings parses the first chunk fully into a copy and
 * commits only on success, while trailing chunks are read leniently. LoadSettingsFile moves a file
 * that fails to parse aside and leaves the defaults in place; SaveSettingsFile writes a temporary
 * file, flushes it and renames it over the target.
 */
#include "framework/SettingsFile.h"

#include "core/Log.h"
#include "framework/LocalRegistry.h"
#include "io/FileStream.h"
#include "io/IIOStream.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Brellik::Gamebase
{
namespace
{
// A chunk header is a 16-bit id followed by a 32-bit payload length, both little-endian.
constexpr uint32_t ChunkHeaderSize = 6;
// Read step for streams that cannot tell their size.
constexpr uint32_t ReadStep = 64 * 1024;

// A bounded little-endian reader over the payload. Every read says whether the
// payload held it; nothing is made up past the end.
class PayloadReader
{
public:
    explicit PayloadReader(const std::vector<uint8_t>& bytes) : data(bytes) {}

    // pos never passes data.size(), because every read checks Left() first.
    size_t Left() const { return data.size() - pos; }

    bool I32(int32_t& value)
    {
        if (Left() < 4)
            return false;
        // The bytes are assembled low byte first. Example: 01 02 00 00 gives 0x0201, which is 513.
        const uint32_t v = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 |
                           uint32_t(data[pos + 2]) << 16 | uint32_t(data[pos + 3]) << 24;
        pos += 4;
        value = static_cast<int32_t>(v);
        return true;
    }

    // A counted string; false when the count exceeds `maxLength` or the payload.
    bool String(std::string& text, uint32_t maxLength)
    {
        // A negative count becomes a very large unsigned value, which the bounds below refuse.
        int32_t raw = 0;
        if (!I32(raw))
            return false;
        const uint32_t count = static_cast<uint32_t>(raw);
        if (count > maxLength || count > Left())
            return false;
        text.assign(reinterpret_cast<const char*>(data.data() + pos), count);
        pos += count;
        return true;
    }

private:
    const std::vector<uint8_t>& data;
    size_t pos = 0;
};

// Both numbers are passed as long long, so the format must read them with %lld or %llX; at most
// 127 characters are kept.
std::string Format(const char* format, long long a, long long b = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// The payload into `out`; an empty result, or the problem found.
std::string ParsePayload(const std::vector<uint8_t>& payload, tFrameSettings& out)
{
    PayloadReader in(payload);
    int32_t count = 0;
    if (!in.I32(count))
        return "the file ends before the binding count";
    // Each binding takes eight bytes; the indexes are few and distinct.
    const uint32_t bindings = static_cast<uint32_t>(count);
    // The count is checked twice before the loop: against MaxKeyBindings, then against the bytes
    // left. Example: 10 bindings need 80 bytes, so with 50 bytes left the file is refused.
    if (bindings > static_cast<uint32_t>(MaxKeyBindings))
        return Format("binding count %lld is more than the %lld bindings there can be", bindings,
                      MaxKeyBindings);
    if (bindings > in.Left() / 8)
        return Format("binding count %lld is more than the file holds", bindings);
    for (uint32_t i = 0; i < bindings; ++i)
    {
        int32_t index = 0, key = 0;
        // These results are not checked because the size test above guarantees eight bytes for
        // each binding.
        in.I32(index);
        in.I32(key);
        if (index < 0 || index >= MaxKeyBindings)
            return Format("binding index %lld is out of range", index);
        // Duplicates are found through out.Bindings, which ReadSettings clears before parsing.
        if (out.Bindings.HasKeyBinding(index))
            return Format("binding index %lld is stored twice", index);
        out.Bindings.SetKeyBinding(index, static_cast<tKeyObject>(key));
    }

    int32_t fx = 0, music = 0;
    if (!in.I32(fx) || !in.I32(music))
        return "the file ends in the volumes";
    // Out-of-range volumes are clamped, not refused.
    out.FXVolume = std::clamp(fx, MinVolume, MaxVolume);
    out.MusicVolume = std::clamp(music, MinVolume, MaxVolume);

    static const char* const kLibraries[] = {"input", "sound", "music", "renderer"};
    std::string* names[] = {&out.InputLibrary, &out.SoundLibrary, &out.MusicLibrary, &out.RendererLibrary};
    // The file order is input, sound, music, renderer. Each name must fit within
    // MaxLibraryNameLength and contain no slash, backslash, colon or control character.
    for (int i = 0; i < 4; ++i)
    {
        if (!in.String(*names[i], MaxLibraryNameLength))
            return std::string("the ") + kLibraries[i] + " library name is cut off or too long";
        if (!IsPlainLibraryName(*names[i]))
            return std::string("the ") + kLibraries[i] + " library name is not a plain file name";
    }

    int32_t width = 0, height = 0, format = 0, fullscreen = 0, stored = 0;
    if (!in.I32(width) || !in.I32(height) || !in.I32(format) || !in.I32(fullscreen) || !in.I32(stored))
        return "the file ends in the display settings";
    // The display values are taken as stored; StoredClientSize range-checks them later. Only an
    // exact 1 counts as true for the two flags.
    out.ClientWidth = width;
    out.ClientHeight = height;
    out.PixelFormat = format;
    out.Fullscreen = fullscreen == 1;
    out.StoredFlag = stored == 1;
    return std::string();
}

void PutU32(std::string& out, uint32_t v)
{
    // Written little-endian, to match PayloadReader::I32.
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void PutString(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

void PutChunk(std::string& out, uint16_t id, const std::string& payload)
{
    // Writes the id as two bytes, low byte first, then the payload length and the payload,
    // mirroring ReadChunkHeader.
    out.push_back(char(id & 0xFF));
    out.push_back(char(id >> 8));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
}

// Reads up to length payload bytes, never reserving more than the stream delivers.
std::vector<uint8_t> ReadPayload(IIOStream& stream, uint32_t length)
{
    std::vector<uint8_t> payload;
    const uint64_t remaining = stream.Remaining();
    // A stream that reports remaining bytes is read in one piece, capped at that count, so a huge
    // stored length cannot make a huge buffer. A short result tells the caller the file is cut
    // off.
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
        // Growing by at most ReadStep keeps memory close to what was actually read. Example: a
        // length of 150000 is read as 65536, 65536, then 18928.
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
// One chunk header; false when fewer than its six bytes are left.
bool ReadChunkHeader(IIOStream& stream, uint16_t& id, uint32_t& length)
{
    uint8_t header[ChunkHeaderSize];
    if (stream.Read(header, ChunkHeaderSize) != ChunkHeaderSize)
        return false;
    id = static_cast<uint16_t>(header[0] | header[1] << 8);
    length = uint32_t(header[2]) | uint32_t(header[3]) << 8 | uint32_t(header[4]) << 16 |
             uint32_t(header[5]) << 24;
    return true;
}

// The window size and the language from the chunks after the settings, skipping
// chunks of other ids; a size of 0 x 0 and language 0 when none holds them whole.
// Bytes after a chunk's fields are room for later ones.
void ReadTrailingChunks(IIOStream& stream, tFrameSettings& settings)
{
    // Reset first, so a file without these chunks yields 0 x 0 and language 0 rather than earlier
    // values.
    settings.WindowWidth = 0;
    settings.WindowHeight = 0;
    settings.Language = 0;
    uint16_t id = 0;
    uint32_t length = 0;
    while (ReadChunkHeader(stream, id, length))
    {
        const std::vector<uint8_t> payload = ReadPayload(stream, length);
        // A cut-off chunk ends the reading; values taken from whole chunks before it stay.
        if (payload.size() < length)
            return; // cut off: the file ends here
        PayloadReader in(payload);
        if (id == WindowSizeChunkId)
        {
            int32_t width = 0, height = 0;
            // A payload shorter than eight bytes leaves the size unchanged, and extra bytes are
            // ignored.
            if (in.I32(width) && in.I32(height))
            {
                settings.WindowWidth = width;
                settings.WindowHeight = height;
            }
        }
        else if (id == LanguageChunkId)
        {
            int32_t language = 0;
            // A language outside 0 to MaxLanguage is ignored.
            if (in.I32(language) && language >= 0 && language <= MaxLanguage)
                settings.Language = language;
        }
    }
}
} // namespace

bool StoredWindowSize(const tFrameSettings& settings, int screenWidth, int screenHeight, int32_t& width,
                      int32_t& height)
{
    const int32_t w = settings.WindowWidth;
    const int32_t h = settings.WindowHeight;
    if (w < MinClientWidth || w > MaxClientWidth || h < MinClientHeight || h > MaxClientHeight)
        return false;
    // A screen dimension of 0 or less means unknown and skips that test; a known one must hold the
    // stored size.
    if ((screenWidth > 0 && w > screenWidth) || (screenHeight > 0 && h > screenHeight))
        return false;
    width = w;
    height = h;
    return true;
}

bool StoredClientSize(const tFrameSettings& settings, int32_t& width, int32_t& height)
{
    // Unlike the window size, the client size is clamped into range rather than refused; only a
    // non-positive dimension is refused.
    if (settings.ClientWidth <= 0 || settings.ClientHeight <= 0)
        return false;
    width = std::clamp(settings.ClientWidth, MinClientWidth, MaxClientWidth);
    height = std::clamp(settings.ClientHeight, MinClientHeight, MaxClientHeight);
    return true;
}

bool IsPlainLibraryName(const std::string& name)
{
    if (name.size() > MaxLibraryNameLength || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

bool ReadSettings(IIOStream& stream, tFrameSettings& settings, std::string* problem)
{
    // These defaults are set on the target first, so even a refused file leaves cleared bindings
    // and default volumes.
    settings.Bindings.Clear();
    settings.MusicVolume = DefaultMusicVolume;
    settings.FXVolume = DefaultFXVolume;
    auto refuse = [problem](std::string why)
    {
        if (problem)
            *problem = std::move(why);
        return false;
    };

    uint8_t header[ChunkHeaderSize];
    const uint32_t got = stream.Read(header, ChunkHeaderSize);
    // Zero bytes and a partial header are told apart only for the message.
    if (got == 0)
        return refuse("the file is empty");
    if (got != ChunkHeaderSize)
        return refuse("the file ends inside the chunk header");
    const uint16_t id = static_cast<uint16_t>(header[0] | header[1] << 8);
    if (id != SettingsChunkId)
        return refuse(Format("the chunk id is 0x%04llX, not that of the settings", id));
    const uint32_t length = uint32_t(header[2]) | uint32_t(header[3]) << 8 | uint32_t(header[4]) << 16 |
                            uint32_t(header[5]) << 24;

    const std::vector<uint8_t> payload = ReadPayload(stream, length);
    if (payload.size() < length)
        return refuse(
            Format("the file ends after %lld of the %lld bytes of settings", payload.size(), length));

    // Parsed aside, so that a refused file leaves nothing half-read behind.
    tFrameSettings parsed = settings;
    const std::string why = ParsePayload(payload, parsed);
    if (!why.empty())
        return refuse(why);
    // Trailing chunks cannot refuse the file; their values go into parsed and are committed with
    // it.
    ReadTrailingChunks(stream, parsed);
    settings = std::move(parsed);
    return true;
}

bool LoadSettings(IIOStream& stream, tFrameSettings& settings, LocalRegistry* registry, std::string* problem)
{
    if (!ReadSettings(stream, settings, problem))
        return false;
    if (registry)
    {
        // Volumes are copied into the registry only after a successful read, so a refused file
        // changes no registry value.
        registry->SetInt("FX.Volume", settings.FXVolume);
        registry->SetInt("Music.Volume", settings.MusicVolume);
    }
    return true;
}

std::string SettingsToBytes(const tFrameSettings& settings)
{
    std::string payload;
    // The layout mirrors ParsePayload field by field; a change to either one must be made in both.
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
    PutChunk(bytes, SettingsChunkId, payload);
    // The optional chunks are written only when they carry values other than the reader's defaults
    // of 0.
    if (settings.WindowWidth > 0 && settings.WindowHeight > 0)
    {
        std::string window;
        PutU32(window, static_cast<uint32_t>(settings.WindowWidth));
        PutU32(window, static_cast<uint32_t>(settings.WindowHeight));
        PutChunk(bytes, WindowSizeChunkId, window);
    }
    if (settings.Language > 0)
    {
        std::string language;
        PutU32(language, static_cast<uint32_t>(settings.Language));
        PutChunk(bytes, LanguageChunkId, language);
    }
    return bytes;
}

bool WriteSettings(IIOStream& stream, const tFrameSettings& settings)
{
    const std::string bytes = SettingsToBytes(settings);
    // A short write counts as failure.
    return stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

std::string DamagedSettingsPath(const std::string& path)
{
    return path + DamagedSettingsSuffix;
}

bool LoadSettingsFile(const std::string& path, const tSettingsLoad& load)
{
    std::string problem;
    {
        Brellik::IO::FileStream file;
        // A file that cannot be opened is not treated as damaged: it is left alone and false is
        // returned.
        if (!file.Open(path.c_str(), IIOStream::OpenRead))
            return false; // no file yet: the defaults hold
        // The stream closes at the end of this block, before the file is moved aside.
        if (load(file, problem))
            return true;
    }
    if (problem.empty())
        problem = "it could not be read as settings";
    // Kept aside before anything writes the defaults over it.
    const std::string kept = DamagedSettingsPath(path);
    // Whether or not the move succeeds, false is returned and the defaults apply.
    if (!Platform::MoveFileReplace(path.c_str(), kept.c_str()))
        LogWarning("LoadSettingsFile: %s is damaged (%s); defaults used; cannot keep it as %s (error %u)",
                   path.c_str(), problem.c_str(), kept.c_str(), Platform::LastError());
    else
        LogWarning("LoadSettingsFile: %s is damaged (%s); defaults used, the file is kept as %s",
                   path.c_str(), problem.c_str(), kept.c_str());
    return false;
}

bool LoadSettingsFile(const std::string& path, tFrameSettings& settings, LocalRegistry* registry)
{
    // A missing file leaves the defaults, as a damaged one does.
    settings.Bindings.Clear();
    // Defaults are set here as well because a missing file returns before ReadSettings would set
    // them.
    settings.MusicVolume = DefaultMusicVolume;
    settings.FXVolume = DefaultFXVolume;
    return LoadSettingsFile(path, [&](IIOStream& stream, std::string& problem)
                            { return LoadSettings(stream, settings, registry, &problem); });
}

std::string SettingsTempPath(const std::string& path)
{
    return path + ".tmp";
}

bool SaveSettingsFile(const std::string& path, const tFrameSettings& settings)
{
    return SaveSettingsFile(path, [&settings](IIOStream& stream) { return WriteSettings(stream, settings); });
}

bool SaveSettingsFile(const std::string& path, const tSettingsWrite& write)
{
    const std::string tempPath = SettingsTempPath(path);
    Brellik::IO::FileStream file;
    // Writing goes to path plus ".tmp"; the target is touched only by the final rename.
    if (!file.Open(tempPath.c_str(), IIOStream::OpenWrite))
    {
        LogError("SaveSettingsFile: cannot create %s (error %u)", tempPath.c_str(), file.LastError());
        return false;
    }
    const bool written = write(file);
    // The error is read before Flush and Close can change it.
    const uint32_t writeError = file.LastError();
    // Flush is attempted only after a successful write.
    const bool flushed = written && file.Flush();
    file.Close();
    if (!written || !flushed)
    {
        LogError("SaveSettingsFile: writing %s failed (error %u); %s left unchanged", tempPath.c_str(),
                 writeError, path.c_str());
        // A failed write removes the temporary file, leaving the target as it was.
        Platform::DeleteFile(tempPath.c_str());
        return false;
    }

    // The rename replaces the old file in one step: a reader sees either the old
    // settings or the new ones, never a cut-off file.
    if (!Platform::MoveFileReplace(tempPath.c_str(), path.c_str()))
    {
        LogError("SaveSettingsFile: cannot replace %s (error %u)", path.c_str(), Platform::LastError());
        // The temporary file is also removed when the rename fails.
        Platform::DeleteFile(tempPath.c_str());
        return false;
    }
    return true;
}
} // namespace Brellik::Gamebase
