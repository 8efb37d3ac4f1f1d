// The configuration file "vantor.cfg" in the per-user folder: one chunk 0xF100 of the
// chunk container. Payload, integers 32-bit little-endian, strings as a 32-bit byte
// count and the bytes without terminator:
//   u32 N; N x (i32 binding index, i32 key object), in index order
//   i32 effects volume, i32 music volume
//   string input, sound, music, renderer library name (empty = default)
//   i32 client width, i32 client height, i32 pixel format
//   i32 fullscreen (1 = true), i32 stored flag (1 = true)
// Bytes after the stored flag are ignored (room for later fields). A file that ends
// early, states a count or length it does not hold, binds an index twice or outside
// 0..MaxKeyBindings-1, or names a library by anything but a plain file name is
// damaged: it is refused whole, so that no value silently becomes 0.
//
// The window's own client size (the picture above keeps the game's size and is
// letterboxed in it) follows in a chunk 0xF101 of its own after the first:
//   i32 window client width, i32 window client height
// so that the first chunk stays exactly what every reader of the file expects; those
// read the one chunk and stop. It is written only when there is a size to keep, and
// is optional on reading: a missing, cut or foreign chunk leaves no size stored,
// and nothing in it makes the settings before it damaged.
//
// The player's language ("GUI.Language") follows in the same way in a chunk 0xF102:
//   i32 language (0 English, written only when it is not 0)
// A missing or cut chunk or a value outside 0..MaxLanguage reads as 0.
#pragma once

#include "interfaces/KeyBindings.h"

#include <cstdint>
#include <functional>
#include <string>

class IIOStream;

namespace Brellik
{
class LocalRegistry;
}

namespace Brellik::Gamebase
{
// Chunk id of the settings in "vantor.cfg".
inline constexpr uint16_t SettingsChunkId = 0xF100;
// Chunk id of the window's size, after the settings chunk.
inline constexpr uint16_t WindowSizeChunkId = 0xF101;
// Chunk id of the player's language, after the window's chunk.
inline constexpr uint16_t LanguageChunkId = 0xF102;
// Highest language set number a file may hold.
inline constexpr int32_t MaxLanguage = 255;
// The settings file in the per-user folder.
inline constexpr const char* SettingsFileName = "vantor.cfg";
// The sound effects volume of a new settings file.
inline constexpr int DefaultFXVolume = 100;
// The music volume of a new settings file.
inline constexpr int DefaultMusicVolume = 80;
// Volumes are percentages; stored values outside are clamped on reading.
inline constexpr int MinVolume = 0;
inline constexpr int MaxVolume = 100; // the loudest volume
// Binding indexes a file may hold (the game uses 0..4); so at most this many bindings.
inline constexpr int32_t MaxKeyBindings = 256;
// Bounds of a stored client size applied at start.
inline constexpr int32_t MinClientWidth = 320;
inline constexpr int32_t MinClientHeight = 240;  // the smallest stored client height used
inline constexpr int32_t MaxClientWidth = 7680;  // the largest stored client width used
inline constexpr int32_t MaxClientHeight = 4320; // the largest stored client height used
// Longest library name a file may hold.
inline constexpr uint32_t MaxLibraryNameLength = 255;
// What a damaged file is kept as, beside the file, before the defaults replace it.
inline constexpr const char* DamagedSettingsSuffix = ".bad";

// The settings of the application that survive a restart.
struct tFrameSettings
{
    KeyBindings Bindings;                     // the keys of bindings 0 Left ... 4 Action
    int32_t FXVolume = DefaultFXVolume;       // sound effects volume, 0-100
    int32_t MusicVolume = DefaultMusicVolume; // music volume, 0-100
    std::string InputLibrary;                 // the input library's name; empty: the default
    std::string SoundLibrary;                 // the sound library's name; empty: the default
    std::string MusicLibrary;                 // the music library's name; empty: the default
    std::string RendererLibrary;              // the renderer library's name; empty: the default
    int32_t ClientWidth = 0;                  // client width of the display mode; 0: none stored
    int32_t ClientHeight = 0;                 // client height of the display mode; 0: none stored
    int32_t PixelFormat = 0;                  // pixel format number of the display mode
    bool Fullscreen = false;                  // true to start in full screen
    bool StoredFlag = false; // kept in the file, read by nothing else
    // The window's client size the player left; 0 when none is stored.
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0; // the height of that size
    // The text database's language set the player chose ("GUI.Language").
    int32_t Language = 0;
};

// Clears the bindings and sets the volumes to 100 and 80, then reads one chunk. A
// missing chunk, one with another id or a damaged one returns false, says why in
// `problem` (when given) and leaves those defaults (the other fields untouched).
// Nothing is allocated beyond the bytes actually read. Volumes are clamped to 0..100.
// On success the window size is that of the chunk after, 0 x 0 without one.
bool ReadSettings(IIOStream& stream, tFrameSettings& settings, std::string* problem = nullptr);

// ReadSettings, then on success "FX.Volume" and "Music.Volume" set in the registry
// (null: skipped), which hands them to the audio interfaces through its listener.
bool LoadSettings(IIOStream& stream, tFrameSettings& settings, LocalRegistry* registry,
                  std::string* problem = nullptr);

// The stored client size brought within MinClient..MaxClient; false when none is
// stored (a width or height of 0 or below), which keeps the window's own size.
bool StoredClientSize(const tFrameSettings& settings, int32_t& width, int32_t& height);

// The stored window size when it is one to open a window with: within
// MinClient..MaxClient and, when the screen's size is known (above 0), no larger than
// the screen. False otherwise (none stored, zero, negative, tiny or huge), and the
// window keeps its default size.
bool StoredWindowSize(const tFrameSettings& settings, int screenWidth, int screenHeight, int32_t& width,
                      int32_t& height);

// True for an empty name (the default library) and a plain file name: no folder
// separators or drive colon, not "." or "..", no control characters, not too long.
bool IsPlainLibraryName(const std::string& name);

// Writes the settings chunk and, when a window size is kept, the window's chunk;
// false when the stream took fewer bytes.
bool WriteSettings(IIOStream& stream, const tFrameSettings& settings);

// The file's exact bytes (chunk headers included).
std::string SettingsToBytes(const tFrameSettings& settings);

// Opens the file and hands it to `load`, which fills `problem` when it refuses the
// file. A missing file returns false quietly. A file that exists but is refused is
// damaged: a warning names the file and the problem, and the file is kept as
// "<path>.bad" (replacing an older one), so that writing the defaults later loses
// nothing.
using tSettingsLoad = std::function<bool(IIOStream& stream, std::string& problem)>;
// Loads the file through load, as described above.
bool LoadSettingsFile(const std::string& path, const tSettingsLoad& load);

// LoadSettingsFile with LoadSettings; a missing or damaged file leaves the defaults.
bool LoadSettingsFile(const std::string& path, tFrameSettings& settings, LocalRegistry* registry);

// Writes the file safely through `write`: to "<path>.tmp" in the same folder,
// flushed to the device, then renamed over the old file. On any failure (also when
// `write` returns false) the old file stays as it was, the temporary file is
// removed and the error is logged.
using tSettingsWrite = std::function<bool(IIOStream& stream)>;
// Writes the file through write, as described above.
bool SaveSettingsFile(const std::string& path, const tSettingsWrite& write);

// SaveSettingsFile with WriteSettings.
bool SaveSettingsFile(const std::string& path, const tFrameSettings& settings);

// The file a damaged settings file is kept as.
std::string DamagedSettingsPath(const std::string& path);

// The temporary file SaveSettingsFile writes before the rename.
std::string SettingsTempPath(const std::string& path);
} // namespace Brellik::Gamebase
