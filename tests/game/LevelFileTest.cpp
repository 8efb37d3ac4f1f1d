// Level files: the exact byte layout, loading rules, hostile input and safe saving.
#include "game/LevelTestSupport.h"
#include "io/AppPath.h"
#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include "common/DataHome.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace
{
std::string I32(int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

std::string F32(float value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A chunk: 16-bit id, 32-bit length (the payload's unless given), payload.
std::string Chunk(uint16_t id, const std::string& payload, int64_t claimedLength = -1)
{
    const uint32_t length = claimedLength < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(claimedLength);
    std::string bytes;
    bytes += static_cast<char>(id & 0xFF);
    bytes += static_cast<char>(id >> 8);
    bytes += I32(static_cast<int32_t>(length));
    return bytes + payload;
}

// A grid chunk, cells column by column.
std::string Grid(int32_t width, int32_t height, const std::vector<int32_t>& ids)
{
    std::string payload = I32(width) + I32(height);
    for (int32_t id : ids)
        payload += I32(id);
    return Chunk(1, payload);
}

std::string Record(int32_t type, int32_t x, int32_t y, float angle, int32_t extra, int32_t ex, int32_t ey)
{
    return Chunk(3, I32(type) + I32(x) + I32(y) + F32(angle) + I32(extra) + I32(ex) + I32(ey));
}

std::string Bytes(const Level& level)
{
    ByteBuffer out;
    level.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

void ReadBytes(Level& level, const std::string& bytes)
{
    MemoryStream stream;
    stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
    level.Read(stream);
}

// The Part's 24-byte example: a 1 x 1 gravel grid and an empty objects chunk.
const std::string kSmallest = std::string("\x01\x00\x0C\x00\x00\x00", 6) + std::string("\x01\x00\x00\x00", 4) +
                              std::string("\x01\x00\x00\x00", 4) + std::string("\x00\x00\x00\x00", 4) +
                              std::string("\x02\x00\x00\x00\x00\x00", 6);

// Sets an environment variable (or removes it, for nullptr) and restores it.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had)
            previous = old;
        Set(value);
    }
    ~EnvironmentValue() { Set(had ? previous.c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::string previous;
    bool had = false;
};

// A program folder of its own with a data/ folder, for Load and Save by name, and
// a per-user folder of its own under home/.
class LevelFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("gloamrun-level-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        SetAppDirectory(root.string() + "/");
        dataHome = std::make_unique<EnvironmentValue>(kDataHomeVariable, (root / "home").string().c_str());
    }
    void TearDown() override
    {
        dataHome.reset();
        SetAppDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void WriteFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(root / "data" / (name + ".dat"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(root / "data" / (name + ".dat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
    std::unique_ptr<EnvironmentValue> dataHome;
};

TEST_F(LevelFileTest, SmallestLevelLoadsAndSavesToTheSameBytes)
{
    ASSERT_EQ(kSmallest.size(), 24u);
    WriteFile("tiny", kSmallest);
    Level level;
    ASSERT_TRUE(level.Load("tiny"));
    EXPECT_EQ(level.Width, 1);
    EXPECT_EQ(level.Height, 1);
    EXPECT_EQ(level.Tile(0, 0).Type, 0);
    EXPECT_TRUE(level.Objects.empty());

    ASSERT_TRUE(level.Save("copy"));
    EXPECT_EQ(ReadFile("copy"), kSmallest);
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "copy.dat.tmp"));
}

TEST_F(LevelFileTest, GridColumnsAndObjectRecordsRoundTrip)
{
    // 3 x 2, column by column: (0,0)=1 (0,1)=2 (1,0)=8 (1,1)=30 (2,0)=5 (2,1)=0.
    const std::string file = Grid(3, 2, {1, 2, 8, 30, 5, 0}) +
                             Chunk(2, Record(0, 60, 20, 90.0f, 0, 0, 0) + Record(8, 100, 30, 0.0f, 4, 2, 0) +
                                          Record(1, -5, 7, -12.5f, 1, -1, 99));
    WriteFile("level1", file);
    Level level;
    ASSERT_TRUE(level.Load("level1"));
    ASSERT_EQ(level.Width, 3);
    ASSERT_EQ(level.Height, 2);
    EXPECT_EQ(level.Tile(0, 1).Type, 2);
    EXPECT_EQ(level.Tile(1, 0).Type, 8);
    EXPECT_EQ(level.Tile(1, 1).Type, 30);
    EXPECT_EQ(level.Tile(2, 0).Type, 5);
    ASSERT_EQ(level.Objects.size(), 3u);
    const GameObject* sw = *std::next(level.Objects.begin());
    EXPECT_EQ(sw->Type, 8);
    EXPECT_EQ(sw->X, 100);
    EXPECT_EQ(sw->Y, 30);
    EXPECT_EQ(sw->Extra, 4);
    EXPECT_EQ(sw->ExtraX, 2);
    const GameObject* torch = level.Objects.back();
    EXPECT_EQ(torch->Angle, -12.5f);
    EXPECT_EQ(torch->ExtraY, 99);
    // Shading was computed on load: the gravel cell (2,1) sits below a door.
    EXPECT_EQ(level.Tile(2, 1).ShadeR[0], 0.6f);

    EXPECT_EQ(Bytes(level), file);
    ASSERT_TRUE(level.Save("level1"));
    EXPECT_EQ(ReadFile("level1"), file);
}

TEST_F(LevelFileTest, ObjectsOnlyFileKeepsTheGridAndReplacesTheObjects)
{
    Level level;
    BuildGrid(level, {"#.", ".#"});
    AddObject(level, OBJECT_KEY, 5, 5);
    WriteFile("objects", Chunk(2, Record(3, 1, 2, 0.0f, 0, 0, 0) + Record(3, 3, 4, 0.0f, 0, 0, 0)));
    ASSERT_TRUE(level.Load("objects"));
    EXPECT_EQ(level.Width, 2);
    EXPECT_EQ(level.Tile(1, 1).Type, 1);
    ASSERT_EQ(level.Objects.size(), 2u);
    EXPECT_EQ(level.Objects.front()->X, 1);

    // A missing file: false, objects gone, grid kept.
    EXPECT_FALSE(level.Load("nothing"));
    EXPECT_TRUE(level.Objects.empty());
    EXPECT_EQ(level.Tile(1, 1).Type, 1);
}

TEST_F(LevelFileTest, RecordsOfUnknownTypesOrShortLayoutsLoadAsFarAsTheyCan)
{
    LogCapture log;
    Level level;
    const std::string objects = Record(12, 1, 1, 0.0f, 0, 0, 0) +                      // unknown type: skipped
                                Chunk(3, I32(3) + I32(10) + I32(20) + F32(45.0f)) +    // 16 bytes: extras 0
                                Chunk(3, I32(3) + I32(10)) +                           // no position: skipped
                                Chunk(7, "whatever") +                                 // other nested id
                                Record(-1, 1, 1, 0.0f, 0, 0, 0) + Record(5, 7, 8, 0.0f, 1, 2, 3);
    ReadBytes(level, Chunk(9, "unknown") + Grid(1, 1, {4}) + Chunk(2, objects));
    ASSERT_EQ(level.Objects.size(), 2u);
    const GameObject* key = level.Objects.front();
    EXPECT_EQ(key->Type, 3);
    EXPECT_EQ(key->Y, 20);
    EXPECT_EQ(key->Angle, 45.0f);
    EXPECT_EQ(key->Extra, 0);
    EXPECT_EQ(level.Objects.back()->ExtraY, 3);
    EXPECT_TRUE(log.Contains("Level::Load Object record of 8 bytes skipped"));
    EXPECT_EQ(level.Tile(0, 0).Type, 4);
}

TEST_F(LevelFileTest, LaterChunksReplaceTheGridAndAppendObjects)
{
    Level level;
    ReadBytes(level, Grid(1, 1, {2}) + Chunk(2, Record(3, 1, 1, 0.0f, 0, 0, 0)) + Grid(2, 1, {9, 10}) +
                         Chunk(2, Record(3, 2, 2, 0.0f, 0, 0, 0)));
    EXPECT_EQ(level.Width, 2);
    EXPECT_EQ(level.Tile(1, 0).Type, 10);
    EXPECT_EQ(level.Objects.size(), 2u);
}

TEST_F(LevelFileTest, UnknownTileIdsBecomeBlackWithOneWarning)
{
    LogCapture log;
    Level level;
    ReadBytes(level, Grid(2, 2, {31, -1, 30, 123456}));
    EXPECT_EQ(level.Tile(0, 0).Type, 7);
    EXPECT_EQ(level.Tile(0, 1).Type, 7);
    EXPECT_EQ(level.Tile(1, 0).Type, 30);
    EXPECT_EQ(level.Tile(1, 1).Type, 7);
    EXPECT_EQ(log.Count("Tile.Black"), 1u);
    EXPECT_TRUE(log.Contains("3 tiles with unknown ids"));
}

// Every hostile input must load without harm: a refused grid leaves the previous
// grid in place and says why.
TEST_F(LevelFileTest, HostileInputIsRefusedOrCutWithoutHarm)
{
    const struct
    {
        const char* name;
        std::string bytes;
        int32_t width;       // after loading: 3 when the previous grid survives
        const char* message; // a fragment of the logged reason, or null
    } cases[] = {
        {"huge sides", Chunk(1, I32(1000000000) + I32(1000000000)), 3, "Tile grid size 1000000000x1000000000 refused"},
        {"negative width", Grid(-1, 5, {}), 3, "refused"},
        {"negative height", Grid(5, INT32_MIN, {}), 3, "refused"},
        {"one over the limit", Grid(257, 1, std::vector<int32_t>(257, 0)), 3, "refused"},
        {"beyond the payload", Grid(256, 256, {1, 2, 3}), 3, "needs 262152 bytes, the chunk holds 20"},
        // Cut to what the file holds plus a zero-filled tail: a 2 x 2 grid.
        {"length claims 4 GB", Chunk(1, I32(2) + I32(2) + I32(1), 0xFFFFFFFFll), 2, nullptr},
        {"header cut short", std::string("\x01\x00\x10", 3), 3, nullptr},
        {"empty file", "", 3, nullptr},
        {"objects chunk claims 4 GB", Chunk(2, Record(3, 1, 1, 0.0f, 0, 0, 0), 0xFFFFFFFFll), 3, nullptr},
        {"nested record claims 4 GB", Chunk(2, Chunk(3, I32(3), 0xFFFFFFF0ll)), 3, nullptr},
        {"zero sides", Grid(0, 0, {}), 0, nullptr},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        Level level;
        BuildGrid(level, {"#.#", "...", "#.#"});
        ReadBytes(level, c.bytes);
        ASSERT_EQ(level.Width, c.width) << c.name;
        if (c.width == 3)
        {
            EXPECT_EQ(level.Tile(2, 2).Type, 1) << c.name;
        }
        if (c.width == 0)
        {
            EXPECT_EQ(level.Tiles, nullptr) << c.name;
        }
        if (c.message != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.name;
        }
        EXPECT_LE(level.Objects.size(), 1u) << c.name;
    }
}

TEST_F(LevelFileTest, CutOffGridChunkKeepsItsDeclaredCellsAsGravel)
{
    // A 2 x 2 grid whose file ends after the first id: the payload is zero-filled.
    const std::string whole = Grid(2, 2, {1, 1, 1, 1});
    Level level;
    ReadBytes(level, whole.substr(0, 6 + 12));
    ASSERT_EQ(level.Width, 2);
    EXPECT_EQ(level.Tile(0, 0).Type, 1);
    EXPECT_EQ(level.Tile(0, 1).Type, 0);
    EXPECT_EQ(level.Tile(1, 1).Type, 0);
}

TEST_F(LevelFileTest, PositionsBeyondTheLargestGridAreHeldAtItsMargin)
{
    const struct
    {
        int32_t stored;
        int32_t loaded;
    } cases[] = {
        {2147483644, Level::MaxFilePosition},
        {INT32_MAX, Level::MaxFilePosition},
        {INT32_MIN, Level::MinFilePosition},
        {Level::MaxFilePosition + 1, Level::MaxFilePosition},
        {Level::MaxFilePosition, Level::MaxFilePosition},
        {Level::MinFilePosition, Level::MinFilePosition},
        {-7, -7},
        {500, 500},
    };
    std::string records;
    for (const auto& c : cases)
        records += Record(OBJECT_PLAYER, c.stored, c.stored, 0.0f, 0, 0, 0);
    LogCapture log;
    Level level;
    ReadBytes(level, Grid(1, 1, {0}) + Chunk(2, records));
    ASSERT_EQ(level.Objects.size(), std::size(cases));
    auto object = level.Objects.begin();
    for (const auto& c : cases)
    {
        EXPECT_EQ((*object)->X, c.loaded) << c.stored;
        EXPECT_EQ((*object)->Y, c.loaded) << c.stored;
        ++object;
    }
    EXPECT_TRUE(log.Contains("8 object coordinates beyond -10240 ... 20480 were held there"));
}

TEST_F(LevelFileTest, FailedSaveReportsAndLeavesTheOldFile)
{
    // Without a per-user folder to fall back on (Windows always has one: there it
    // lies under a file, so it cannot be made).
#ifdef _WIN32
    std::ofstream(root / "blocked") << "x";
    EnvironmentValue noDataHome(kDataHomeVariable, (root / "blocked").string().c_str());
#else
    EnvironmentValue noDataHome("XDG_DATA_HOME", nullptr);
    EnvironmentValue noHome("HOME", nullptr);
#endif
    WriteFile("keep", kSmallest);
    Level level;
    BuildGrid(level, {"##", "##"});

    // The temporary file cannot be created (a folder stands in its way).
    std::filesystem::create_directories(root / "data" / "keep.dat.tmp");
    {
        LogCapture log;
        EXPECT_FALSE(level.Save("keep"));
        EXPECT_TRUE(log.Contains("Level::Save"));
    }
    EXPECT_EQ(ReadFile("keep"), kSmallest);
    std::filesystem::remove(root / "data" / "keep.dat.tmp");

    // The target is a folder: the temporary file is written but cannot replace it.
    std::filesystem::create_directories(root / "data" / "folder.dat" / "inside");
    EXPECT_FALSE(level.Save("folder"));
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "folder.dat.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "data" / "folder.dat" / "inside"));

    // No data folder at all.
    std::filesystem::remove_all(root / "data");
    EXPECT_FALSE(level.Save("keep"));

    std::filesystem::create_directories(root / "data");
    EXPECT_TRUE(level.Save("keep"));
    EXPECT_EQ(ReadFile("keep"), Grid(2, 2, {1, 1, 1, 1}) + Chunk(2, ""));
}

// An installed game cannot write its program folder: the editor's level goes to the
// per-user folder, and from then on the game reads that copy first and saves there.
TEST_F(LevelFileTest, LevelsGoToThePerUserFolderWhenTheProgramFolderCannotBeWritten)
{
    WriteFile("level1", kSmallest);
    const std::filesystem::path userCopy = std::filesystem::path(DataFolderUnder((root / "home").string())) /
                                           "Brellik" / "Quorvane" / "data" / "level1.dat";
    // A file named like the data folder stops every write into it, even for root.
    const std::filesystem::path readOnly = root / "installed";
    std::filesystem::create_directories(readOnly);
    std::filesystem::copy_file(root / "data" / "level1.dat", readOnly / "data");
    SetAppDirectory(readOnly.string() + "/");

    Level level;
    BuildGrid(level, {"##", "##"});
    ASSERT_TRUE(level.Save("level1"));
    ASSERT_TRUE(std::filesystem::exists(userCopy));

    // The player's copy comes first, and later saves replace it even where the
    // program folder could be written.
    SetAppDirectory(root.string() + "/");
    Level loaded;
    ASSERT_TRUE(loaded.Load("level1"));
    EXPECT_EQ(loaded.Width, 2);
    BuildGrid(loaded, {"###", "###"});
    ASSERT_TRUE(loaded.Save("level1"));
    EXPECT_EQ(ReadFile("level1"), kSmallest);
    Level again;
    ASSERT_TRUE(again.Load("level1"));
    EXPECT_EQ(again.Width, 3);
    EXPECT_FALSE(std::filesystem::exists(userCopy.string() + ".tmp"));

    // Without that copy the program folder's level is read.
    std::filesystem::remove(userCopy);
    ASSERT_TRUE(again.Load("level1"));
    EXPECT_EQ(again.Width, 1);
}
} // namespace
