// The configuration file "vantor.cfg" in the per-user folder: one chunk 0xF100 of the
// chunk container. Payload, integers 32-bit little-endian, strings as a 32-bit byte
// count and the bytes without terminator:
//   u32 N; N x (i32 binding index, i32 key object), in index order
//   i32 effects volume, i32 music volume
//   string input, sound, music, renderer library name (empty = default)
//   i32 client width, i32 client height, i32 pixel format
//   i32 fullscreen (1 = true), i32 stored flag (1 = true)
// A value whose four bytes are missing reads as 0 (a flag as false).
#pragma once

#include "framework/interfaces/KeyBindings.h"

#include <cstdint>
#include <string>

class IIOStream;

namespace Brellik
{
class LocalRegistry;
}

namespace Brellik::Gamebase
{
inline constexpr uint16_t SettingsChunkId = 0xF100;
inline constexpr const char* SettingsFileName = "vantor.cfg";
inline constexpr int DefaultFXVolume = 100;
inline constexpr int DefaultMusicVolume = 80;

// The settings of the application that survive a restart.
struct tFrameSettings
{
    KeyBindings Bindings;
    int32_t FXVolume = DefaultFXVolume;
    int32_t MusicVolume = DefaultMusicVolume;
    std::string InputLibrary;
    std::string SoundLibrary;
    std::string MusicLibrary;
    std::string RendererLibrary;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t PixelFormat = 0;
    bool Fullscreen = false;
    bool StoredFlag = false; // kept in the file, read by nothing else
};

// Clears the bindings and sets the volumes to 100 and 80, then reads one chunk. A
// missing chunk or one with another id returns false and leaves those defaults (the
// other fields untouched). Cut-off or absurd counts and lengths load what the data
// holds: nothing is allocated beyond the bytes actually read.
bool ReadSettings(IIOStream& stream, tFrameSettings& settings);

// ReadSettings, then on success "FX.Volume" and "Music.Volume" set in the registry
// (null: skipped), which hands them to the audio interfaces through its listener.
bool LoadSettings(IIOStream& stream, tFrameSettings& settings, LocalRegistry* registry);

// Writes the one chunk; false when the stream took fewer bytes.
bool WriteSettings(IIOStream& stream, const tFrameSettings& settings);

// The chunk's exact bytes (header included).
std::string SettingsToBytes(const tFrameSettings& settings);

// Opens the file and calls LoadSettings; a missing file leaves the defaults quietly
// and returns false.
bool LoadSettingsFile(const std::string& path, tFrameSettings& settings, LocalRegistry* registry);

// Writes the file safely: to "<path>.tmp" in the same folder, flushed to the device,
// then renamed over the old file. On any failure the old file stays as it was, the
// temporary file is removed and the error is logged.
bool SaveSettingsFile(const std::string& path, const tFrameSettings& settings);

// The temporary file SaveSettingsFile writes before the rename.
std::string SettingsTempPath(const std::string& path);
} // namespace Brellik::Gamebase
