// Level files: a chunk container with one tile grid chunk (id 1) and one objects
// chunk (id 2) holding object records (id 3).
//
// Tile grid payload: width (i32), height (i32), then one catalogue id (i32) per
// cell, column by column: the cell (x, y) is at offset 8 + 4 (x height + y).
// Object record payload, 28 bytes: type, x, y (i32), angle (f32), extra, extra x,
// extra y (i32).
#include "core/Log.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/Vesk.h"
#include "io/AppPath.h"
#include "io/ByteBuffer.h"
#include "io/FileStream.h"
#include "io/MemoryChunk.h"
#include "io/MemoryStream.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint16_t kChunkGrid = 1;
constexpr uint16_t kChunkObjects = 2;
constexpr uint16_t kChunkObject = 3;
constexpr uint32_t kObjectRecordSize = 28;
// A record must at least say what the object is and where it stands.
constexpr uint32_t kObjectRecordMinimum = 12;
// Far more objects than any level holds; a file claiming more is not a level.
constexpr size_t kMaxObjects = 16384;

void AppendI32(ByteBuffer& out, int32_t value)
{
    out.AppendU32(static_cast<uint32_t>(value));
}

void AppendF32(ByteBuffer& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.AppendU32(bits);
}

void AppendChunk(ByteBuffer& out, uint16_t id, const ByteBuffer& payload)
{
    const uint8_t header[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    out.Append(header, 2);
    out.AppendU32(payload.Size());
    out.Append(payload.Data(), payload.Size());
}

std::string LevelPath(const std::string& name)
{
    return MakeAppPath("data/%s.dat", name.c_str());
}

bool FileExists(const std::string& path)
{
    Brellik::IO::FileStream file;
    return !path.empty() && file.Open(path, IIOStream::OpenRead);
}

} // namespace

std::string Level::ProgramLevelPath(const std::string& name)
{
    return LevelPath(name);
}

// The same name in the per-user folder, where levels go when the program folder
// cannot or may not be written; empty without an application-data folder.
std::string Level::UserLevelPath(const std::string& name)
{
    const std::string data = GetAppDataFolder();
    if (data.empty())
        return {};
    // Written the system's way: the status bar shows it to the author.
    return Platform::ToNativePath((data + "/" + Vesk::UserFolder + "/data/" + name + ".dat").c_str());
}

// A package's files belong to the package manager: a program folder holding the
// marker file the package installs, or one under /usr/ (not /usr/local/), is
// never written.
bool Level::ProgramFolderIsPackaged()
{
    const std::string folder = GetAppDirectory();
    if (FileExists(MakeAppPath("%s", PackageMarker)))
        return true;
    return folder.rfind("/usr/", 0) == 0 && folder.rfind("/usr/local/", 0) != 0;
}

namespace
{
// Writes the bytes beside path and renames them over it: a failure on the way
// leaves the old file as it was. Quiet when the temporary cannot be created, so
// the caller can try the other folder.
bool ReplaceFile(const std::string& path, const ByteBuffer& bytes, bool& created)
{
    const std::string temporary = path + ".tmp";
    Brellik::IO::FileStream file;
    created = file.Open(temporary, IIOStream::OpenWrite);
    if (!created)
        return false;
    const bool written = file.Write(bytes.Data(), bytes.Size()) == bytes.Size() && file.Flush();
    file.Close();
    if (!written)
    {
        LogError("Level::Save Writing %s failed", temporary.c_str());
        Platform::DeleteFile(temporary.c_str());
        return false;
    }
    if (!Platform::MoveFileReplace(temporary.c_str(), path.c_str()))
    {
        LogError("Level::Save Cannot replace %s", path.c_str());
        Platform::DeleteFile(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

// A level the player saved in the per-user folder comes before the one that came
// with the game.
bool Level::Load(const std::string& name)
{
    ClearObjects();
    const std::string userPath = UserLevelPath(name);
    const std::string path = FileExists(userPath) ? userPath : LevelPath(name);
    Brellik::IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
    {
        LogInfo("Level::Load Cannot open %s", path.c_str());
        return false;
    }
    Read(file);
    return true;
}

void Level::Read(IIOStream& stream)
{
    ClearObjects();
    int64_t unknownIds = 0;
    int64_t heldPositions = 0;
    // A position beyond what any level holds is held at the edge of the margin.
    auto filePosition = [&heldPositions](int32_t value)
    {
        const int32_t held = std::clamp(value, MinFilePosition, MaxFilePosition);
        heldPositions += held != value ? 1 : 0;
        return held;
    };
    MemoryChunk chunk;
    while (chunk.Read(stream))
    {
        MemoryStream payload = chunk.ToMemoryStream();
        if (chunk.GetID() == kChunkGrid)
        {
            const int32_t width = payload.ReadI32();
            const int32_t height = payload.ReadI32();
            // The sizes come from outside: check them against the limit and the
            // payload before the grid is allocated.
            if (width < 0 || height < 0 || width > MaxFileSide || height > MaxFileSide)
            {
                LogError("Level::Load Tile grid size %dx%d refused (at most %dx%d)", width, height,
                         MaxFileSide, MaxFileSide);
                continue;
            }
            const uint64_t needed = 8 + 4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
            if (needed > chunk.Size() && width > 0 && height > 0)
            {
                LogError("Level::Load Tile grid %dx%d needs %llu bytes, the chunk holds %u", width, height,
                         static_cast<unsigned long long>(needed), chunk.Size());
                continue;
            }
            Create(width, height);
            for (int32_t x = 0; x < width; ++x)
                for (int32_t y = 0; y < height; ++y)
                    if (!SetTileFromCatalogue(x, y, payload.ReadI32()))
                        ++unknownIds;
        }
        else if (chunk.GetID() == kChunkObjects)
        {
            MemoryChunk record;
            while (record.Read(payload))
            {
                if (record.GetID() != kChunkObject)
                    continue;
                if (record.Size() < kObjectRecordMinimum)
                {
                    LogWarning("Level::Load Object record of %u bytes skipped", record.Size());
                    continue;
                }
                if (Objects.size() >= kMaxObjects)
                {
                    LogError("Level::Load More than %u objects; the rest is skipped",
                             static_cast<unsigned>(kMaxObjects));
                    break;
                }
                MemoryStream fields = record.ToMemoryStream();
                const int32_t type = fields.ReadI32();
                const int32_t x = filePosition(fields.ReadI32());
                const int32_t y = filePosition(fields.ReadI32());
                std::unique_ptr<GameObject> object = CreateObject(type, x, y);
                if (!object)
                    continue;
                // Shorter records (an older layout stops after the angle) read the rest as 0.
                object->Angle = fields.ReadF32();
                object->Extra = fields.ReadI32();
                object->ExtraX = fields.ReadI32();
                object->ExtraY = fields.ReadI32();
                Objects.push_back(object.release());
            }
        }
    }
    if (heldPositions > 0)
        LogWarning("Level::Load %lld object coordinates beyond %d ... %d were held there",
                   static_cast<long long>(heldPositions), MinFilePosition, MaxFilePosition);
    if (unknownIds > 0)
        LogWarning("Level::Load %lld tiles with unknown ids became Tile.Black",
                   static_cast<long long>(unknownIds));

    for (int32_t x = 0; x < Width; ++x)
        for (int32_t y = 0; y < Height; ++y)
            ComputeShade(x, y);
}

void Level::Write(ByteBuffer& out) const
{
    ByteBuffer grid;
    const int32_t width = Tiles ? Width : 0;
    const int32_t height = Tiles ? Height : 0;
    grid.Reserve(8 + 4 * static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
    AppendI32(grid, width);
    AppendI32(grid, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            AppendI32(grid, Cell(x, y)->Type);
    AppendChunk(out, kChunkGrid, grid);

    ByteBuffer objects;
    for (const GameObject* object : Objects)
    {
        ByteBuffer record;
        AppendI32(record, object->Type);
        AppendI32(record, object->X);
        AppendI32(record, object->Y);
        AppendF32(record, object->Angle);
        AppendI32(record, object->Extra);
        AppendI32(record, object->ExtraX);
        AppendI32(record, object->ExtraY);
        AppendChunk(objects, kChunkObject, record);
    }
    AppendChunk(out, kChunkObjects, objects);
}

// Into the program folder while it can be written, no package installed it and
// the player has no copy of the level in the per-user folder; otherwise into the
// per-user folder, which Load reads first.
bool Level::Save(const std::string& name, std::string* writtenPath)
{
    ByteBuffer bytes;
    Write(bytes);

    const std::string userPath = UserLevelPath(name);
    bool created = false;
    if (!FileExists(userPath) && !ProgramFolderIsPackaged())
    {
        const bool saved = ReplaceFile(LevelPath(name), bytes, created);
        if (created || userPath.empty())
        {
            if (!created)
                LogError("Level::Save Cannot create %s.tmp", LevelPath(name).c_str());
            if (saved && writtenPath != nullptr)
                *writtenPath = LevelPath(name);
            return saved;
        }
    }
    if (userPath.empty() || CreateUserFolder(std::string(Vesk::UserFolder) + "/data").empty())
    {
        LogError("Level::Save Cannot create the folder of %s", userPath.c_str());
        return false;
    }
    const bool saved = ReplaceFile(userPath, bytes, created);
    if (!created)
        LogError("Level::Save Cannot create %s.tmp", userPath.c_str());
    else if (saved)
    {
        LogInfo("Level::Save %s saved in the per-user folder", userPath.c_str());
        if (writtenPath != nullptr)
            *writtenPath = userPath;
    }
    return saved;
}
