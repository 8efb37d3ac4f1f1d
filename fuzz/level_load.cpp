// Loads a level from arbitrary bytes, then runs what the game does with a fresh
// level: the light pass around the first object, writing it back, and the text
// form of the level tool. Oracles: loaded positions lie within the file limits,
// what a level writes reads back to the same bytes, and its text converts back
// to the same level.
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/LevelText.h"
#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
std::string Bytes(const Level& level)
{
    ByteBuffer out;
    level.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

void ReadFrom(Level& level, const std::string& bytes)
{
    MemoryStream stream;
    stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
    level.Read(stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    MemoryStream stream;
    stream.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);
    Level level;
    level.Read(stream);

    // Positions are held near the grid on loading, so sums with them cannot overflow.
    for (const GameObject* object : level.Objects)
        if (object->X < Level::MinFilePosition || object->X > Level::MaxFilePosition ||
            object->Y < Level::MinFilePosition || object->Y > Level::MaxFilePosition)
            __builtin_trap();

    level.FullBright = false;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    if (!level.Objects.empty())
    {
        cameraX = level.Objects.front()->X - 400;
        cameraY = level.Objects.front()->Y - 300;
    }
    level.CameraX = static_cast<float>(cameraX);
    level.CameraY = static_cast<float>(cameraY);
    level.ComputeLight();
    (void)level.LightAt(cameraX, cameraY);

    const std::string written = Bytes(level);
    Level again;
    ReadFrom(again, written);
    if (Bytes(again) != written)
        __builtin_trap();

    std::string error;
    Level fromText;
    if (!Gloamrun::LevelFromText(Gloamrun::LevelToText(level), fromText, error) || Bytes(fromText) != written)
        __builtin_trap();
    return 0;
}
