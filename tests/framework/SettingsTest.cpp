// The settings registry and the configuration file "vantor.cfg".
#include "framework/LocalRegistry.h"
#include "framework/SettingsFile.h"

#include "common/LogCapture.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using Brellik::LocalRegistry;
using namespace Brellik::Gamebase;

namespace
{
// Records (key, kind) of every registry callback.
struct RegistryTrace
{
    std::vector<std::pair<std::string, int>> calls;
    // Static, so it can be registered as a plain function pointer with the trace object passed as
    // its context.
    static void Callback(void* context, const std::string& key, int kind)
    {
        static_cast<RegistryTrace*>(context)->calls.emplace_back(key, kind);
    }
};

// Builds a string from byte values; each value becomes one char, so 0xF1 yields a single byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// A chunk 0xF100 around a payload.
std::string Chunk(const std::string& payload, uint32_t declaredLength)
{
    // The header holds the two id bytes, low byte first, followed by the declared length as four
    // little-endian bytes. That length may differ from the payload, so tests can make a chunk
    // claim more or less than it holds.
    std::string out = Bytes({0x00, 0xF1});
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((declaredLength >> (8 * i)) & 0xFF));
    return out + payload;
}
std::string Chunk(const std::string& payload)
{
    // The usual case: the declared length equals the payload's size.
    return Chunk(payload, static_cast<uint32_t>(payload.size()));
}

std::string U32(uint32_t v)
{
    // Writes the value low byte first; for example, U32(800) gives the bytes 0x20, 0x03, 0, 0.
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// Wraps the bytes in a read-only memory stream and returns LoadSettings' answer. The registry is
// optional.
bool ReadFrom(const std::string& bytes, tFrameSettings& settings, LocalRegistry* registry = nullptr)
{
    MemoryStream stream;
    stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
    return LoadSettings(stream, settings, registry);
}

tFrameSettings Sample()
{
    // Three bindings set out of index order, changed volumes, two library names (one of them
    // non-ASCII), a client size, a pixel format and both flags. A round trip that loses any of
    // these fails ExpectSame.
    tFrameSettings s;
    s.Bindings.SetKeyBinding(2, 0xC8);
    s.Bindings.SetKeyBinding(0, 0xCB);
    s.Bindings.SetKeyBinding(4, 0x80000039u); // the plug-in's value, kept bit for bit
    s.FXVolume = 40;
    s.MusicVolume = 60;
    s.InputLibrary = "CtlCore.dll";
    s.RendererLibrary = "GfxCöre.dll";
    s.ClientWidth = 1024;
    s.ClientHeight = 768;
    s.PixelFormat = 6;
    s.Fullscreen = true;
    s.StoredFlag = true;
    return s;
}

// Compares the fields of the first chunk only. WindowWidth, WindowHeight and Language are checked
// separately by the chunk tests.
void ExpectSame(const tFrameSettings& a, const tFrameSettings& b)
{
    EXPECT_EQ(a.Bindings.All(), b.Bindings.All());
    EXPECT_EQ(a.FXVolume, b.FXVolume);
    EXPECT_EQ(a.MusicVolume, b.MusicVolume);
    EXPECT_EQ(a.InputLibrary, b.InputLibrary);
    EXPECT_EQ(a.SoundLibrary, b.SoundLibrary);
    EXPECT_EQ(a.MusicLibrary, b.MusicLibrary);
    EXPECT_EQ(a.RendererLibrary, b.RendererLibrary);
    EXPECT_EQ(a.ClientWidth, b.ClientWidth);
    EXPECT_EQ(a.ClientHeight, b.ClientHeight);
    EXPECT_EQ(a.PixelFormat, b.PixelFormat);
    EXPECT_EQ(a.Fullscreen, b.Fullscreen);
    EXPECT_EQ(a.StoredFlag, b.StoredFlag);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SettingsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a folder named after itself, and anything left there by an earlier run is
        // removed first, so every test starts empty.
        folder = std::string(VANTOR_BINARY_DIR) + "/test-fw1-settings-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = folder + "/vantor.cfg";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string path;
};
} // namespace

// ---- registry ----------------------------------------------------------------

TEST(LocalRegistry, SettingAKeyTwiceCallsListenersAsNewThenChanged)
{
    LocalRegistry registry;
    RegistryTrace trace;
    registry.AddRegistryListener(&RegistryTrace::Callback, &trace);
    registry.AddRegistryListener(&RegistryTrace::Callback, &trace); // ignored
    registry.SetInt("FX.Volume", 40);
    registry.SetInt("FX.Volume", 40);
    // Kind 0 marks a key set for the first time and kind 1 a later set, even when the value is the
    // same. The duplicate registration adds no third call.
    EXPECT_EQ(trace.calls, (std::vector<std::pair<std::string, int>>{{"FX.Volume", 0}, {"FX.Volume", 1}}));
    EXPECT_EQ(registry.GetValue("FX.Volume"), "40");

    registry.RemoveRegistryListener(&RegistryTrace::Callback, &trace);
    registry.SetValue("fx.volume", "1"); // another key: case counts
    // The removed listener sees no more calls, so the count stays at 2.
    EXPECT_EQ(trace.calls.size(), 2u);
    EXPECT_EQ(registry.GetInt("FX.Volume"), 40);
}

TEST(LocalRegistry, GetIntReadsDecimalAndHexadecimal)
{
    LocalRegistry registry;
    // Values starting with "0x" or "#" read as hexadecimal, while text that is not a number and
    // empty text read as 0.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"-7", -7}, {"0x1F", 31}, {"#10", 16}, {"abc", 0}, {"", 0},
    };
    for (const auto& [text, value] : cases)
    {
        registry.SetValue("Key", text);
        EXPECT_EQ(registry.GetInt("Key"), value) << text;
    }
    EXPECT_EQ(registry.GetInt("Missing"), 0);
    EXPECT_EQ(registry.GetValue("Missing"), "");
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int. The full value must come back as text.
    registry.SetInt("Neg", -2147483647 - 1);
    EXPECT_EQ(registry.GetValue("Neg"), "-2147483648");
}

TEST(LocalRegistry, AListenerMayRemoveItselfWhileCalled)
{
    LocalRegistry registry;
    struct SelfRemoving
    {
        LocalRegistry* registry;
        int calls = 0;
        static void Callback(void* c, const std::string&, int)
        {
            auto* self = static_cast<SelfRemoving*>(c);
            ++self->calls;
            self->registry->RemoveRegistryListener(&Callback, c);
        }
    } first{&registry}, second{&registry};
    registry.AddRegistryListener(&SelfRemoving::Callback, &first);
    registry.AddRegistryListener(&SelfRemoving::Callback, &second);
    // Both listeners remove themselves during this first set. The second one must still be called
    // then, and neither one on the next set.
    registry.SetValue("A", "1");
    registry.SetValue("A", "2");
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

// ---- file format --------------------------------------------------------------

TEST(SettingsFile, WritesTheDocumentedLayout)
{
    tFrameSettings s;
    // Bindings are set as index 3 and then index 1, but the expected payload lists them in index
    // order.
    s.Bindings.SetKeyBinding(3, 0xD0);
    s.Bindings.SetKeyBinding(1, 0xCD);
    s.FXVolume = 100;
    s.MusicVolume = 80;
    s.SoundLibrary = "ab";
    s.ClientWidth = 800;
    s.ClientHeight = 600;
    s.PixelFormat = 7;
    s.Fullscreen = false;
    s.StoredFlag = true;
    const std::string payload = U32(2)                         // binding count
                                + U32(1) + U32(0xCD)           // in index order
                                + U32(3) + U32(0xD0)           //
                                + U32(100) + U32(80)           // effects, music volume
                                + U32(0)                       // input library ""
                                + U32(2) + "ab"                // sound library
                                + U32(0) + U32(0)              // music, renderer library
                                + U32(800) + U32(600) + U32(7) // client size, pixel format
                                + U32(0) + U32(1);             // fullscreen, stored flag
    // SettingsToBytes and WriteSettings into a memory stream must produce the same bytes.
    EXPECT_EQ(SettingsToBytes(s), Chunk(payload));

    MemoryStream out;
    // Opened for writing with no data, the stream fills its own buffer, which OwnBuffer then
    // exposes.
    out.Open(nullptr, 0, IIOStream::OpenWrite);
    ASSERT_TRUE(WriteSettings(out, s));
    const ByteBuffer& written = out.OwnBuffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.Data()), written.Size()), Chunk(payload));
}

TEST(SettingsFile, RoundTripRestoresEveryFieldAndSetsTheVolumes)
{
    LocalRegistry registry;
    RegistryTrace trace;
    registry.AddRegistryListener(&RegistryTrace::Callback, &trace);
    tFrameSettings loaded;
    // The loaded file also sets both volumes in the registry as new keys: effects first, then
    // music.
    ASSERT_TRUE(ReadFrom(SettingsToBytes(Sample()), loaded, &registry));
    ExpectSame(loaded, Sample());
    EXPECT_EQ(loaded.Bindings.Count(), 3u);
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(4), 0x80000039u);
    // An index that was never set reads as 0.
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(1), 0u);
    EXPECT_EQ(registry.GetInt("FX.Volume"), 40);
    EXPECT_EQ(registry.GetInt("Music.Volume"), 60);
    EXPECT_EQ(trace.calls, (std::vector<std::pair<std::string, int>>{{"FX.Volume", 0}, {"Music.Volume", 0}}));
}

TEST(SettingsFile, ForeignOrMissingChunkLeavesTheDefaults)
{
    const std::string foreign = Bytes({0x01, 0xF1}) + U32(4) + U32(0);
    // No bytes at all, a header cut after three bytes, and a chunk with another id. In each case
    // the bindings and volumes are reset to their defaults (100 and 80), the client width keeps
    // 1024, and the registry receives no volume.
    const std::string cases[] = {"", Bytes({0x00, 0xF1, 0x04}), foreign};
    for (const std::string& bytes : cases)
    {
        tFrameSettings s = Sample();
        LocalRegistry registry;
        EXPECT_FALSE(ReadFrom(bytes, s, &registry)) << bytes.size();
        EXPECT_EQ(s.Bindings.Count(), 0u);
        EXPECT_EQ(s.FXVolume, 100);
        EXPECT_EQ(s.MusicVolume, 80);
        EXPECT_EQ(s.ClientWidth, 1024); // untouched
        EXPECT_FALSE(registry.HasValue("FX.Volume"));
    }
}

// Damaged files are refused whole: the defaults hold, and nothing reads as 0 because
// the file ends early or states a count or length it does not hold.
TEST(SettingsFile, DamagedFilesAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* problem; // a fragment of the reason given
    };
    // The sample's payload without its six-byte header.
    const std::string full = SettingsToBytes(Sample()).substr(6);
    // Five bindings, then the rest of a valid payload after the count and pairs.
    const std::string tail = full.substr(4 + 3 * 8);
    auto pairs = [](std::initializer_list<uint32_t> values)
    {
        std::string out;
        for (uint32_t v : values)
            out += U32(v);
        return out;
    };
    std::string manyPairs;
    // 257 pairs: one more than indexes 0 to 255 allow, since index 256 is refused as out of range
    // below.
    for (uint32_t i = 0; i < 257; ++i)
        manyPairs += U32(i) + U32(0xC8);
    // A 300-byte name exceeds the 255-byte limit checked in LibraryNamesMustBePlainFileNames.
    const std::string longName(300, 'a');
    // Each case breaks one rule: a count beyond the bytes, an index out of range or repeated, a
    // fixed field cut short, a length beyond the file or beyond the name limit, or a header cut
    // short.
    const Case cases[] = {
        {"empty payload", Chunk(""), "binding count"},
        {"count without pairs", Chunk(U32(0xFFFFFFFF)), "binding count"},
        {"count far beyond the pairs", Chunk(U32(0x7FFFFFFF) + U32(2) + U32(0xC8)), "binding count"},
        {"count beyond the pairs but within the file", Chunk(U32(200) + full.substr(4)), "binding count"},
        {"more bindings than there can be", Chunk(U32(257) + manyPairs + tail), "there can be"},
        {"half a pair", Chunk(U32(1) + U32(2)), "binding count"},
        {"negative binding index", Chunk(U32(1) + pairs({0xFFFFFFFF, 0xC8}) + tail), "out of range"},
        {"binding index beyond the bindings", Chunk(U32(1) + pairs({256, 0xC8}) + tail), "out of range"},
        {"binding index twice", Chunk(U32(2) + pairs({1, 0xC8, 1, 0xCB}) + tail), "twice"},
        {"cut in the volumes", Chunk(U32(0) + U32(33) + Bytes({1, 0})), "volumes"},
        {"string longer than the file", Chunk(U32(0) + U32(10) + U32(20) + U32(0xFFFFFFF0) + "abc"), "input"},
        {"name longer than a library name can be",
         Chunk(U32(0) + U32(10) + U32(20) + U32(300) + longName + U32(0) + U32(0) + U32(0) + U32(800) +
               U32(600) + U32(6) + U32(0) + U32(0)),
         "input"},
        {"declared length far beyond the file", Chunk(full, 0xFFFFFFFF), "ends after"},
        {"cut before the stored flag", Chunk(full.substr(0, full.size() - 2)), "display"},
        {"cut inside the chunk header", Bytes({0x00, 0xF1, 0x04}), "header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tFrameSettings s;
        // The display fields start from values that are not defaults, so the test can see them
        // stay while the bindings and volumes return to their defaults.
        s.ClientWidth = 800;
        s.InputLibrary = "Kept.dll";
        LocalRegistry registry;
        std::string problem;
        MemoryStream stream;
        stream.Open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), IIOStream::OpenRead);
        EXPECT_FALSE(LoadSettings(stream, s, &registry, &problem));
        // The reason must name the part of the file that failed.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(s.Bindings.Count(), 0u);
        EXPECT_EQ(s.FXVolume, DefaultFXVolume);
        EXPECT_EQ(s.MusicVolume, DefaultMusicVolume);
        EXPECT_EQ(s.InputLibrary, "Kept.dll"); // untouched
        EXPECT_EQ(s.ClientWidth, 800);
        EXPECT_FALSE(registry.HasValue("FX.Volume"));
    }
}

// A library name must be a plain file name: the platform resolves it in the
// program's folder, and nothing stored may point elsewhere.
TEST(SettingsFile, LibraryNamesMustBePlainFileNames)
{
    // Names with a slash, a backslash, a drive colon, "." or "..", a NUL or a newline, or more
    // than 255 bytes are refused. Spaces, non-ASCII letters and the empty name pass.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"GfxCore.dll", true},
        {"GfxCöre.dll", true},
        {"Gfx Core.dll", true},
        {"../GfxCore.dll", false},
        {"/tmp/evil.so", false},
        {"sub\\GfxCore.dll", false},
        {"C:GfxCore.dll", false},
        {".", false},
        {"..", false},
        {std::string("Gfx\0Core.dll", 12), false},
        {"Gfx\nCore.dll", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& [name, plain] : cases)
    {
        EXPECT_EQ(IsPlainLibraryName(name), plain) << name;
        // The name is also written into a file and read back. Reading must refuse exactly the
        // names that IsPlainLibraryName refuses, and give the sound library as the reason.
        tFrameSettings stored = Sample();
        stored.SoundLibrary = name;
        tFrameSettings loaded;
        std::string problem;
        MemoryStream stream;
        const std::string bytes = SettingsToBytes(stored);
        stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
        EXPECT_EQ(ReadSettings(stream, loaded, &problem), plain) << name;
        if (!plain) {
            EXPECT_NE(problem.find("sound library"), std::string::npos) << problem;
        }
    }
}

// Every cut of a valid file is refused: a cut file never mutes the game or loses a
// binding.
TEST(SettingsFile, EveryCutOfAValidFileIsRefused)
{
    const std::string valid = SettingsToBytes(Sample());
    // Every prefix of the file is tried, from empty up to one byte short of the whole.
    for (size_t size = 0; size < valid.size(); ++size)
    {
        tFrameSettings s;
        EXPECT_FALSE(ReadFrom(valid.substr(0, size), s)) << size;
        EXPECT_EQ(s.FXVolume, DefaultFXVolume) << size;
        EXPECT_EQ(s.MusicVolume, DefaultMusicVolume) << size;
        EXPECT_EQ(s.Bindings.Count(), 0u) << size;
    }
}

// What a sound file may carry beyond the fields, and volumes out of range.
TEST(SettingsFile, VolumesAreClampedAndExtraBytesIgnored)
{
    struct Case
    {
        const char* what;
        int32_t fx, music;
        std::string after;  // bytes after the chunk
        std::string inside; // payload bytes after the stored flag
        int expectedFx, expectedMusic;
    };
    // A volume below 0 reads as 0 and one above 100 reads as 100, up to the integer limits. Bytes
    // after the chunk, and extra payload after the stored flag, are both ignored.
    const Case cases[] = {
        {"in range", 40, 60, "", "", 40, 60},
        {"at the limits", 0, 100, "", "", 0, 100},
        {"just outside", -1, 101, "", "", 0, 100},
        {"integer limits", INT32_MIN, INT32_MAX, "", "", 0, 100},
        {"trailing bytes after the chunk", 40, 60, "junk", "", 40, 60},
        {"later fields inside the chunk", 40, 60, "", U32(7) + U32(8), 40, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tFrameSettings stored = Sample();
        stored.FXVolume = c.fx;
        stored.MusicVolume = c.music;
        // The header is removed so extra payload can be appended; Chunk then writes a new header
        // with the longer length.
        const std::string payload = SettingsToBytes(stored).substr(6) + c.inside;
        LocalRegistry registry;
        tFrameSettings s;
        ASSERT_TRUE(ReadFrom(Chunk(payload) + c.after, s, &registry));
        EXPECT_EQ(s.FXVolume, c.expectedFx);
        EXPECT_EQ(s.MusicVolume, c.expectedMusic);
        EXPECT_EQ(registry.GetInt("FX.Volume"), c.expectedFx);
        EXPECT_EQ(registry.GetInt("Music.Volume"), c.expectedMusic);
        EXPECT_EQ(s.Bindings.All(), Sample().Bindings.All());
        EXPECT_TRUE(s.StoredFlag);
    }
}

TEST(SettingsFile, StoredClientSizeIsKeptWithinBounds)
{
    struct Case
    {
        int32_t width, height;
        bool stored;
        int32_t expectedWidth, expectedHeight;
    };
    // Sizes below the minimum are raised to it and sizes above the maximum are lowered to it. A
    // zero or negative side means no size was stored.
    const Case cases[] = {
        {1024, 768, true, 1024, 768},
        {320, 240, true, 320, 240},
        {100, 50, true, MinClientWidth, MinClientHeight},
        {INT32_MAX, 99999, true, MaxClientWidth, MaxClientHeight},
        {0, 600, false, -1, -1},
        {800, -600, false, -1, -1},
        {INT32_MIN, INT32_MIN, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        tFrameSettings s;
        s.ClientWidth = c.width;
        s.ClientHeight = c.height;
        int32_t width = -1, height = -1;
        // The outputs are written only when a size was stored; otherwise they keep -1.
        EXPECT_EQ(StoredClientSize(s, width, height), c.stored) << c.width << " x " << c.height;
        EXPECT_EQ(width, c.expectedWidth) << c.width;
        EXPECT_EQ(height, c.expectedHeight) << c.height;
    }
}

// The window's size rides in a chunk of its own after the settings: the first
// chunk stays byte for byte what readers of the file expect, and a file without
// the window's chunk, or with a damaged one, still loads.
TEST(SettingsFile, WindowSizeFollowsInAChunkOfItsOwn)
{
    tFrameSettings withWindow = Sample();
    withWindow.WindowWidth = 1000;
    withWindow.WindowHeight = 700;
    // Builds a chunk of any id, low byte first, declaring exactly the length of its payload.
    auto chunk = [](int id, const std::string& payload) {
        return Bytes({id & 0xFF, id >> 8}) + U32(static_cast<uint32_t>(payload.size())) + payload;
    };
    const std::string settings = SettingsToBytes(Sample());
    // Sample has no window size and writes no window chunk. Setting one appends a 0xF101 chunk
    // after the unchanged settings chunk.
    EXPECT_EQ(SettingsToBytes(withWindow), settings + chunk(0xF101, U32(1000) + U32(700)));

    struct Case
    {
        const char* what;
        std::string after; // bytes after the settings chunk
        int32_t width, height;
    };
    // Unknown ids are skipped and extra bytes in the window chunk are ignored. A short or cut
    // window chunk leaves 0 x 0 without failing the load. Values are stored without a range check,
    // so 0xFFFFFC18 reads as -1000.
    const Case cases[] = {
        {"a file written before the window's size was kept", "", 0, 0},
        {"the window's chunk", chunk(0xF101, U32(1000) + U32(700)), 1000, 700},
        {"after a chunk of another id", chunk(0xF1FF, "abc") + chunk(0xF101, U32(640) + U32(480)), 640, 480},
        {"later fields in the window's chunk", chunk(0xF101, U32(1000) + U32(700) + U32(9)), 1000, 700},
        {"stored as it was, judged on use", chunk(0xF101, U32(0xFFFFFC18) + U32(0)), -1000, 0},
        {"the width alone", chunk(0xF101, U32(1000)), 0, 0},
        {"declared longer than the file", Bytes({0x01, 0xF1}) + U32(8) + U32(1000), 0, 0},
        {"junk shorter than a chunk header", "junk", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tFrameSettings loaded;
        loaded.WindowWidth = 5; // what the file says replaces it
        std::string problem;
        MemoryStream stream;
        const std::string bytes = settings + c.after;
        stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
        ASSERT_TRUE(ReadSettings(stream, loaded, &problem)) << problem;
        ExpectSame(loaded, Sample());
        EXPECT_EQ(loaded.WindowWidth, c.width);
        EXPECT_EQ(loaded.WindowHeight, c.height);
    }

    // A refused file leaves the window's size alone, as the other display fields.
    tFrameSettings refused;
    refused.WindowWidth = 1000;
    // A refused first chunk keeps the old WindowWidth, even though a valid window chunk follows
    // it.
    EXPECT_FALSE(ReadFrom(Chunk(U32(0xFFFFFFFF)) + chunk(0xF101, U32(640) + U32(480)), refused));
    EXPECT_EQ(refused.WindowWidth, 1000);
}

// The player's language in a chunk of its own, after the window's or alone; a
// value that is no language set reads as the first (English).
TEST(SettingsFile, LanguageFollowsInAChunkOfItsOwn)
{
    auto chunk = [](int id, const std::string& payload) {
        return Bytes({id & 0xFF, id >> 8}) + U32(static_cast<uint32_t>(payload.size())) + payload;
    };
    const std::string settings = SettingsToBytes(Sample());
    tFrameSettings german = Sample();
    german.Language = 1;
    german.WindowWidth = 1000;
    german.WindowHeight = 700;
    // The window chunk 0xF101 is written before the language chunk 0xF102.
    EXPECT_EQ(SettingsToBytes(german),
              settings + chunk(0xF101, U32(1000) + U32(700)) + chunk(0xF102, U32(1)));

    struct Case
    {
        const char* what;
        std::string after;
        int32_t language, width;
    };
    // The two chunks are read in either order. A negative language or 256 reads as 0, and a cut
    // language chunk also leaves 0 without failing the load.
    const Case cases[] = {
        {"none kept", "", 0, 0},
        {"after the window's", chunk(0xF101, U32(1000) + U32(700)) + chunk(0xF102, U32(1)), 1, 1000},
        {"alone", chunk(0xF102, U32(1)), 1, 0},
        {"before the window's", chunk(0xF102, U32(1)) + chunk(0xF101, U32(640) + U32(480)), 1, 640},
        {"negative", chunk(0xF102, U32(0xFFFFFFFF)), 0, 0},
        {"beyond the sets", chunk(0xF102, U32(256)), 0, 0},
        {"cut", Bytes({0x02, 0xF1}) + U32(4) + "\x01", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tFrameSettings loaded;
        // Language starts at 7 so that every case, including one with no chunk, can be seen to
        // replace it.
        loaded.Language = 7;
        std::string problem;
        MemoryStream stream;
        const std::string bytes = settings + c.after;
        stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
        ASSERT_TRUE(ReadSettings(stream, loaded, &problem)) << problem;
        ExpectSame(loaded, Sample());
        EXPECT_EQ(loaded.Language, c.language);
        EXPECT_EQ(loaded.WindowWidth, c.width);
    }
}

TEST(SettingsFile, AStoredWindowSizeOutsideTheScreenOrTheBoundsIsNone)
{
    struct Case
    {
        int32_t width, height;
        int screenWidth, screenHeight;
        bool used;
    };
    // A size is used only when both sides lie within the client bounds and, if the screen size is
    // known (not 0), also within the screen.
    const Case cases[] = {
        {1000, 700, 1024, 768, true},
        {1024, 768, 1024, 768, true},
        {MinClientWidth, MinClientHeight, 0, 0, true},
        {1600, 1200, 0, 0, true}, // the screen unknown: the bounds alone
        {1600, 1200, 1024, 768, false},
        {0, 0, 1024, 768, false},
        {-1000, 700, 1024, 768, false},
        {1000, -700, 1024, 768, false},
        {MinClientWidth - 1, 700, 1024, 768, false},
        {100000, 100000, 0, 0, false},
        {INT32_MIN, INT32_MAX, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        tFrameSettings s;
        s.WindowWidth = c.width;
        s.WindowHeight = c.height;
        int32_t width = -1, height = -1;
        // When the size is not used, the outputs keep -1.
        EXPECT_EQ(StoredWindowSize(s, c.screenWidth, c.screenHeight, width, height), c.used)
            << c.width << " x " << c.height;
        EXPECT_EQ(width, c.used ? c.width : -1);
        EXPECT_EQ(height, c.used ? c.height : -1);
    }
}

// Seeded mutations of a valid file: whatever loads is bounded by the bytes given.
TEST(SettingsFile, MutatedFilesStayWithinTheirBytes)
{
    const std::string valid = SettingsToBytes(Sample());
    // The fixed seed makes every run try the same 3000 mutations.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round)
    {
        std::string bytes = valid;
        // Each round makes 1 to 6 edits. Each edit sets a random byte, sets a byte to 0xFF, or
        // cuts the bytes at a random point.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
        {
            const size_t at = random() % bytes.size();
            switch (random() % 3)
            {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(0xFF);
                break; // pushes counts and lengths to the top
            default:
                bytes.resize(at);
                break;
            }
            // The modulo by bytes.size() at the next edit needs a non-empty string.
            if (bytes.empty())
                break;
        }
        tFrameSettings s;
        // Refused files are acceptable; only files that load are checked.
        if (!ReadFrom(bytes, s))
            continue;
        const size_t strings =
            s.InputLibrary.size() + s.SoundLibrary.size() + s.MusicLibrary.size() + s.RendererLibrary.size();
        // Each loaded binding takes 8 bytes and each string at least its own length in the file.
        // What loads therefore can never add up to more than the bytes given.
        ASSERT_LE(strings + 8 * s.Bindings.Count(), bytes.size()) << "round " << round;
        ASSERT_LE(s.Bindings.Count(), static_cast<size_t>(MaxKeyBindings)) << "round " << round;
        ASSERT_TRUE(s.FXVolume >= 0 && s.FXVolume <= 100) << "round " << round;
        ASSERT_TRUE(s.MusicVolume >= 0 && s.MusicVolume <= 100) << "round " << round;
    }
}

// ---- the file on disk ---------------------------------------------------------

TEST_F(SettingsFolder, SaveWritesThroughATemporaryFileAndReplacesTheOld)
{
    tFrameSettings first = Sample();
    ASSERT_TRUE(SaveSettingsFile(path, first));
    EXPECT_EQ(ReadWholeFile(path), SettingsToBytes(first));
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(SettingsTempPath(path)));

    tFrameSettings second = Sample();
    second.FXVolume = 5;
    second.Bindings.Clear();
    ASSERT_TRUE(SaveSettingsFile(path, second));
    tFrameSettings loaded;
    ASSERT_TRUE(LoadSettingsFile(path, loaded, nullptr));
    ExpectSame(loaded, second);
    // Exactly one file remains in the folder: the temporary was renamed over the old file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(SettingsFolder, FailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(SaveSettingsFile(path, Sample()));
    const std::string old = ReadWholeFile(path);

    LogCapture log;
    // The temporary file cannot be created: a folder stands in its place.
    std::filesystem::create_directory(SettingsTempPath(path));
    tFrameSettings other;
    // The save fails and logs an error, and the old file keeps its bytes.
    EXPECT_FALSE(SaveSettingsFile(path, other));
    EXPECT_TRUE(log.Contains("[Error]SaveSettingsFile"));
    EXPECT_EQ(ReadWholeFile(path), old);
    std::filesystem::remove(SettingsTempPath(path));

    // The rename cannot replace the target: a non-empty folder has its name.
    const std::string blocked = folder + "/blocked.cfg";
    std::filesystem::create_directories(blocked + "/inside");
    log.Clear();
    EXPECT_FALSE(SaveSettingsFile(blocked, other));
    EXPECT_TRUE(log.Contains("cannot replace"));
    // When the rename fails, the temporary file is removed as well.
    EXPECT_FALSE(std::filesystem::exists(SettingsTempPath(blocked)));
}

TEST_F(SettingsFolder, MissingFileKeepsTheDefaultsQuietly)
{
    LogCapture log;
    tFrameSettings s = Sample();
    // A missing file is not treated as damage. Defaults are set and false is returned, with
    // nothing logged.
    EXPECT_FALSE(LoadSettingsFile(folder + "/none.cfg", s, nullptr));
    EXPECT_EQ(s.Bindings.Count(), 0u);
    EXPECT_EQ(s.FXVolume, 100);
    EXPECT_EQ(s.MusicVolume, 80);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsFolder, DamagedFileIsKeptAsideWithAWarningAndTheDefaultsHold)
{
    const std::string valid = SettingsToBytes(Sample());
    // Nine bytes are cut off the end.
    const std::string cut = valid.substr(0, valid.size() - 9);
    std::ofstream(path, std::ios::binary) << cut;
    // An older damaged copy already exists; loading must replace it with the new damaged bytes.
    std::ofstream(DamagedSettingsPath(path), std::ios::binary) << "an older damaged file";

    LogCapture log;
    LocalRegistry registry;
    tFrameSettings s = Sample();
    EXPECT_FALSE(LoadSettingsFile(path, s, &registry));
    EXPECT_EQ(s.Bindings.Count(), 0u);
    EXPECT_EQ(s.FXVolume, DefaultFXVolume);
    EXPECT_EQ(s.MusicVolume, DefaultMusicVolume);
    EXPECT_FALSE(registry.HasValue("FX.Volume"));
    // Exactly one warning, naming the file, the reason and where the damaged bytes were kept.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& warning = log.Lines()[0];
    EXPECT_EQ(warning.rfind("[Warning]", 0), 0u) << warning;
    EXPECT_NE(warning.find(path), std::string::npos) << warning;
    EXPECT_NE(warning.find("ends after"), std::string::npos) << warning;
    EXPECT_NE(warning.find(DamagedSettingsPath(path)), std::string::npos) << warning;

    // The damaged bytes are kept; the next save writes a sound file beside them.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The damaged file was moved aside, replacing the older damaged copy.
    EXPECT_EQ(ReadWholeFile(DamagedSettingsPath(path)), cut);
    ASSERT_TRUE(SaveSettingsFile(path, s));
    tFrameSettings again;
    EXPECT_TRUE(LoadSettingsFile(path, again, nullptr));
    // Saving does not touch the damaged copy.
    EXPECT_EQ(ReadWholeFile(DamagedSettingsPath(path)), cut);
}

TEST_F(SettingsFolder, AWriterThatFailsLeavesTheOldFile)
{
    ASSERT_TRUE(SaveSettingsFile(path, Sample()));
    const std::string old = ReadWholeFile(path);
    LogCapture log;
    // This form of SaveSettingsFile takes a writer that fills the stream and reports success. A
    // write of 2 bytes can never return 3, so this writer reports failure.
    EXPECT_FALSE(SaveSettingsFile(path, [](IIOStream& stream) { return stream.Write("ab", 2) == 3; }));
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_FALSE(std::filesystem::exists(SettingsTempPath(path)));
    EXPECT_TRUE(log.Contains("[Error]SaveSettingsFile"));
}
