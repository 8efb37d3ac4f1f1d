// The settings registry and the configuration file "vantor.cfg".
#include "framework/LocalRegistry.h"
#include "framework/SettingsFile.h"

#include "common/LogCapture.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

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
    static void Callback(void* context, const std::string& key, int kind)
    {
        static_cast<RegistryTrace*>(context)->calls.emplace_back(key, kind);
    }
};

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
    std::string out = Bytes({0x00, 0xF1});
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((declaredLength >> (8 * i)) & 0xFF));
    return out + payload;
}
std::string Chunk(const std::string& payload)
{
    return Chunk(payload, static_cast<uint32_t>(payload.size()));
}

std::string U32(uint32_t v)
{
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

bool ReadFrom(const std::string& bytes, tFrameSettings& settings, LocalRegistry* registry = nullptr)
{
    MemoryStream stream;
    stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
    return LoadSettings(stream, settings, registry);
}

tFrameSettings Sample()
{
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
    EXPECT_EQ(trace.calls, (std::vector<std::pair<std::string, int>>{{"FX.Volume", 0}, {"FX.Volume", 1}}));
    EXPECT_EQ(registry.GetValue("FX.Volume"), "40");

    registry.RemoveRegistryListener(&RegistryTrace::Callback, &trace);
    registry.SetValue("fx.volume", "1"); // another key: case counts
    EXPECT_EQ(trace.calls.size(), 2u);
    EXPECT_EQ(registry.GetInt("FX.Volume"), 40);
}

TEST(LocalRegistry, GetIntReadsDecimalAndHexadecimal)
{
    LocalRegistry registry;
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
    registry.SetValue("A", "1");
    registry.SetValue("A", "2");
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

// ---- file format --------------------------------------------------------------

TEST(SettingsFile, WritesTheDocumentedLayout)
{
    tFrameSettings s;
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
    EXPECT_EQ(SettingsToBytes(s), Chunk(payload));

    MemoryStream out;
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
    ASSERT_TRUE(ReadFrom(SettingsToBytes(Sample()), loaded, &registry));
    ExpectSame(loaded, Sample());
    EXPECT_EQ(loaded.Bindings.Count(), 3u);
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(4), 0x80000039u);
    EXPECT_EQ(loaded.Bindings.GetKeyBinding(1), 0u);
    EXPECT_EQ(registry.GetInt("FX.Volume"), 40);
    EXPECT_EQ(registry.GetInt("Music.Volume"), 60);
    EXPECT_EQ(trace.calls, (std::vector<std::pair<std::string, int>>{{"FX.Volume", 0}, {"Music.Volume", 0}}));
}

TEST(SettingsFile, ForeignOrMissingChunkLeavesTheDefaults)
{
    const std::string foreign = Bytes({0x01, 0xF1}) + U32(4) + U32(0);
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

// Hostile and cut-off files: each loads what it holds, with zeros for missing values.
TEST(SettingsFile, HostileFilesLoadWhatTheyHold)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t bindings;
        int fx;
        int music;
        std::string input;
        int width;
        bool stored;
    };
    const std::string full = SettingsToBytes(Sample()).substr(6);
    const Case cases[] = {
        {"empty payload", Chunk(""), 0, 0, 0, "", 0, false},
        {"count without pairs", Chunk(U32(0xFFFFFFFF)), 0, 0, 0, "", 0, false},
        {"count far beyond the pairs", Chunk(U32(0x7FFFFFFF) + U32(2) + U32(0xC8)), 1, 0, 0, "", 0, false},
        {"half a pair", Chunk(U32(1) + U32(2)), 1, 0, 0, "", 0, false},
        {"cut in the volumes", Chunk(U32(0) + U32(33) + Bytes({1, 0})), 0, 33, 0, "", 0, false},
        {"string longer than the file", Chunk(U32(0) + U32(10) + U32(20) + U32(0xFFFFFFF0) + "abc"), 0, 10,
         20, "abc", 0, false},
        {"declared length far beyond the file", Chunk(full, 0xFFFFFFFF), 3, 40, 60, "CtlCore.dll", 1024,
         true},
        {"cut before the stored flag", Chunk(full.substr(0, full.size() - 2)), 3, 40, 60, "CtlCore.dll", 1024,
         false},
        {"trailing bytes after the chunk", Chunk(full) + "junk", 3, 40, 60, "CtlCore.dll", 1024, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tFrameSettings s;
        s.ClientWidth = 800;
        EXPECT_TRUE(ReadFrom(c.bytes, s));
        EXPECT_EQ(s.Bindings.Count(), c.bindings);
        EXPECT_EQ(s.FXVolume, c.fx);
        EXPECT_EQ(s.MusicVolume, c.music);
        EXPECT_EQ(s.InputLibrary, c.input);
        EXPECT_EQ(s.ClientWidth, c.width);
        EXPECT_EQ(s.StoredFlag, c.stored);
    }
}

// Seeded mutations of a valid file: whatever loads is bounded by the bytes given.
TEST(SettingsFile, MutatedFilesStayWithinTheirBytes)
{
    const std::string valid = SettingsToBytes(Sample());
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round)
    {
        std::string bytes = valid;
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
            if (bytes.empty())
                break;
        }
        tFrameSettings s;
        if (!ReadFrom(bytes, s))
            continue;
        const size_t strings =
            s.InputLibrary.size() + s.SoundLibrary.size() + s.MusicLibrary.size() + s.RendererLibrary.size();
        ASSERT_LE(strings + 8 * s.Bindings.Count(), bytes.size()) << "round " << round;
    }
}

// ---- the file on disk ---------------------------------------------------------

TEST_F(SettingsFolder, SaveWritesThroughATemporaryFileAndReplacesTheOld)
{
    tFrameSettings first = Sample();
    ASSERT_TRUE(SaveSettingsFile(path, first));
    EXPECT_EQ(ReadWholeFile(path), SettingsToBytes(first));
    EXPECT_FALSE(std::filesystem::exists(SettingsTempPath(path)));

    tFrameSettings second = Sample();
    second.FXVolume = 5;
    second.Bindings.Clear();
    ASSERT_TRUE(SaveSettingsFile(path, second));
    tFrameSettings loaded;
    ASSERT_TRUE(LoadSettingsFile(path, loaded, nullptr));
    ExpectSame(loaded, second);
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
    EXPECT_FALSE(std::filesystem::exists(SettingsTempPath(blocked)));
}

TEST_F(SettingsFolder, MissingFileKeepsTheDefaultsQuietly)
{
    LogCapture log;
    tFrameSettings s = Sample();
    EXPECT_FALSE(LoadSettingsFile(folder + "/none.cfg", s, nullptr));
    EXPECT_EQ(s.Bindings.Count(), 0u);
    EXPECT_EQ(s.FXVolume, 100);
    EXPECT_EQ(s.MusicVolume, 80);
    EXPECT_TRUE(log.Lines().empty());
}
