/*
 * Writes and reads the progress record as one chunk: a little-endian 16-bit id, a 32-bit length
 * and an eight-byte payload of two little-endian 32-bit values. Parse checks the header, the
 * payload, the stated size and the value ranges in turn, and returns the first reason it fails or
 * an empty string. ReadProgress turns that into a bool and resets the record on failure. The file
 * functions hand the file work to the settings-file helpers through callbacks.
 */
#include "game/Progress.h"

#include "framework/SettingsFile.h"
#include "io/IIOStream.h"

#include <cstdio>

namespace Gloamrun
{
namespace
{
constexpr uint32_t kHeaderSize = 6;
constexpr uint32_t kPayloadSize = 8;

void PutU32(std::string& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

std::string Parse(IIOStream& stream, tProgress& out)
{
    uint8_t header[kHeaderSize];
    if (stream.Read(header, kHeaderSize) != kHeaderSize)
        return "the file ends before its chunk header";
    const uint16_t id = static_cast<uint16_t>(header[0] | header[1] << 8);
    if (id != ProgressChunkId)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "chunk id 0x%04X is not a progress chunk", id);
        return text;
    }
    // The length must cover the eight payload bytes; anything past them is left unread.
    const uint32_t length = static_cast<uint32_t>(GetI32(header + 2));
    if (length < kPayloadSize)
        return "the progress chunk is too short";
    uint8_t payload[kPayloadSize];
    if (stream.Read(payload, kPayloadSize) != kPayloadSize)
        return "the file ends in the progress chunk";
    // A chunk stating more than the file holds was cut off.
    const uint64_t size = stream.GetSize();
    // With length 8 the file must hold at least 6 + 8 = 14 bytes. A reported size of 0 skips this
    // check.
    if (size != 0 && size < uint64_t(kHeaderSize) + length)
        return "the file ends in the progress chunk";
    const int32_t furthest = GetI32(payload);
    const int32_t finished = GetI32(payload + 4);
    if (furthest < 1 || furthest > LevelCount)
        return "level " + std::to_string(furthest) + " is not a level of the game";
    if (finished != 0 && finished != 1)
        return "the finished flag is " + std::to_string(finished);
    out.Furthest = furthest;
    out.Finished = finished == 1;
    return std::string();
}
} // namespace

std::string ProgressToBytes(const tProgress& progress)
{
    std::string bytes;
    // The result is always 14 bytes: Furthest 2 and not finished gives 00 F2 08 00 00 00 02 00 00
    // 00 00 00 00 00.
    bytes.push_back(static_cast<char>(ProgressChunkId & 0xFF));
    bytes.push_back(static_cast<char>(ProgressChunkId >> 8));
    PutU32(bytes, kPayloadSize);
    PutU32(bytes, static_cast<uint32_t>(progress.Furthest));
    PutU32(bytes, progress.Finished ? 1u : 0u);
    return bytes;
}

bool ReadProgress(IIOStream& stream, tProgress& progress, std::string* problem)
{
    tProgress read;
    const std::string why = Parse(stream, read);
    // On failure the caller gets the defaults (level 1, not finished), never a half-parsed record.
    progress = why.empty() ? read : tProgress{};
    if (problem)
        *problem = why;
    return why.empty();
}

bool LoadProgressFile(const std::string& path, tProgress& progress)
{
    // Reset first, so progress holds the defaults if the file is missing or the reader never runs.
    progress = tProgress{};
    return Brellik::Gamebase::LoadSettingsFile(
        path, [&progress](IIOStream& stream, std::string& problem) { return ReadProgress(stream, progress, &problem); });
}

bool SaveProgressFile(const std::string& path, const tProgress& progress)
{
    return Brellik::Gamebase::SaveSettingsFile(path,
                                               [&progress](IIOStream& stream)
                                               {
                                                   const std::string bytes = ProgressToBytes(progress);
                                                   // Succeeds only when every byte was written.
                                                   return stream.Write(bytes.data(), uint32_t(bytes.size())) ==
                                                          bytes.size();
                                               });
}
} // namespace Gloamrun
