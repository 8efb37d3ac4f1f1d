// The player's progress: the furthest level reached and whether the end screen was
// reached, kept in "progress.dat" in the per-user folder so that the main menu can
// offer "Continue" after a restart.
//
// File: one chunk 0xF200 of the chunk container (as "vantor.cfg"), payload
//   i32 furthest level reached (1 ... LevelCount)
//   i32 finished (1 = the end screen was reached, else 0)
// Bytes after these fields are ignored (room for later fields). A file that ends
// early, has another chunk id or holds a value outside those ranges is damaged: it
// counts as nothing reached and is kept aside as "progress.dat.bad" with a warning,
// exactly as a damaged "vantor.cfg". Writing goes through a temporary file renamed
// over the old one, so a crash leaves the old progress or the new, never a cut file.
#pragma once

#include <cstdint>
#include <string>

class IIOStream;

namespace Gloamrun
{
inline constexpr const char* ProgressFileName = "progress.dat";
inline constexpr uint16_t ProgressChunkId = 0xF200;
inline constexpr int32_t LevelCount = 3;

struct tProgress
{
    int32_t Furthest = 1; // 1 ... LevelCount
    bool Finished = false;

    bool operator==(const tProgress&) const = default;
    // The level "Continue" starts, or 0 when there is nothing to continue.
    int32_t ContinueLevel() const { return !Finished && Furthest > 1 ? Furthest : 0; }
};

// The file's exact bytes.
std::string ProgressToBytes(const tProgress& progress);
// One progress chunk; false (with the reason in `problem`) for a damaged one, and
// `progress` then holds nothing reached.
bool ReadProgress(IIOStream& stream, tProgress& progress, std::string* problem = nullptr);

// Nothing reached for a missing file; a damaged one is kept as "<path>.bad".
// False unless a file was read.
bool LoadProgressFile(const std::string& path, tProgress& progress);
// Atomic replace; false (logged) when it could not be written, the old file intact.
bool SaveProgressFile(const std::string& path, const tProgress& progress);
} // namespace Gloamrun
