#include "graphics/FormatCommon.h"

#include "core/Log.h"
#include "io/FileStream.h"

namespace Brellik::Graphic::FormatDetail
{
namespace
{
// Reads count bytes in pieces (stream reads take 32-bit counts).
size_t ReadAll(Brellik::IO::FileStream& stream, uint8_t* out, size_t count)
{
    size_t done = 0;
    while (done < count)
    {
        const uint32_t piece = static_cast<uint32_t>(count - done < (1u << 30) ? count - done : (1u << 30));
        const uint32_t got = stream.Read(out + done, piece);
        done += got;
        if (got < piece)
            break;
    }
    return done;
}
} // namespace

bool ReadWholeFile(const char* who, const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
    {
        LogError("%s cannot open %s", who, path.c_str());
        return false;
    }
    const uint64_t size = stream.GetSize();
    if (size > kMaxImageFileBytes)
    {
        LogError("%s %s: file size %llu not accepted", who, path.c_str(), static_cast<unsigned long long>(size));
        return false;
    }
    out.resize(static_cast<size_t>(size));
    out.resize(ReadAll(stream, out.data(), out.size()));
    return true;
}

bool ReadFileHead(const std::string& path, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
        return false;
    out.resize(count);
    out.resize(ReadAll(stream, out.data(), count));
    return true;
}

bool ReadFileTail(const std::string& path, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
        return false;
    const uint64_t size = stream.GetSize();
    const size_t take = size < count ? static_cast<size_t>(size) : count;
    if (stream.Seek(static_cast<int64_t>(size - take), IIOStream::SeekBegin) < 0)
        return false;
    out.resize(take);
    out.resize(ReadAll(stream, out.data(), take));
    return true;
}

bool CheckExpansion(const char* who, uint64_t outputBytes, uint64_t inputBytes, uint64_t maxRatio)
{
    // A small floor keeps tiny legitimate files (a 1x1 picture in a 30-byte file) out of this.
    const uint64_t allowed = (inputBytes + 4096) * maxRatio;
    if (outputBytes <= allowed)
        return true;
    LogError("%s %llu bytes of pixels from a file of %llu bytes refused", who,
             static_cast<unsigned long long>(outputBytes), static_cast<unsigned long long>(inputBytes));
    return false;
}

bool WriteWholeFile(const char* who, const std::string& path, const std::vector<uint8_t>& bytes)
{
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenWrite))
    {
        LogError("%s cannot create %s", who, path.c_str());
        return false;
    }
    size_t done = 0;
    while (done < bytes.size())
    {
        const uint32_t piece =
            static_cast<uint32_t>(bytes.size() - done < (1u << 30) ? bytes.size() - done : (1u << 30));
        const uint32_t written = stream.Write(bytes.data() + done, piece);
        done += written;
        if (written < piece)
            break;
    }
    stream.Close();
    if (done != bytes.size())
    {
        LogError("%s writing %s failed", who, path.c_str());
        return false;
    }
    return true;
}
} // namespace Brellik::Graphic::FormatDetail
