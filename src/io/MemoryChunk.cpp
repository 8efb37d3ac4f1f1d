#include "io/MemoryChunk.h"

#include "core/Log.h"
#include "io/IIOStream.h"

#include <algorithm>
#include <cstring>

namespace
{
// Largest step of the piecewise read: large enough to keep honest big chunks fast.
constexpr uint32_t PieceSize = 64 * 1024;
} // namespace

// A payload that fits the stream, or that is short enough for a zero-filled tail of
// at most ShortPayloadSlack bytes, is read in one piece at its declared length. A
// longer claim than the stream can hold (a damaged or hostile file) is read in pieces
// as the bytes arrive, so memory follows what the stream delivers: the payload then
// ends ShortPayloadSlack zero bytes after the last byte delivered at most.
bool MemoryChunk::Read(IIOStream& stream)
{
    // A small block is kept for the next payload: a container of many small chunks
    // then costs one allocation, not one per chunk.
    if (Capacity() > PieceSize)
        Clear();
    else
        SetSize(0);
    // The header in one read; a field the stream cannot fill reads as 0, as a typed read.
    uint8_t header[HeaderSize];
    const uint32_t got = stream.Read(header, HeaderSize);
    uint16_t idField = 0;
    uint32_t length = 0;
    if (got >= sizeof idField)
        std::memcpy(&idField, header, sizeof idField);
    if (got >= HeaderSize)
        std::memcpy(&length, header + sizeof idField, sizeof length);
    id = idField;
    if (stream.IsEnd())
        return false;
    if (length == 0)
        return true;
    if (length <= ShortPayloadSlack || length <= stream.Remaining())
    {
        if (!SetSize(length))
            return false;
        stream.Read(Data(), length);
        return true;
    }

    uint32_t delivered = 0;
    while (delivered < length)
    {
        // Steps grow with what arrived, so a lie costs no more than twice the truth.
        const uint32_t step = std::clamp(delivered, ShortPayloadSlack, PieceSize);
        const uint32_t piece = std::min(length - delivered, step);
        if (Capacity() - delivered < piece)
        {
            const uint64_t doubled = std::max<uint64_t>(static_cast<uint64_t>(Capacity()) * 2, delivered + piece);
            if (!Reserve(static_cast<uint32_t>(std::min<uint64_t>(doubled, length))))
                return false;
        }
        SetSize(delivered + piece);
        const uint32_t got = stream.Read(Data(delivered), piece);
        delivered += got;
        if (got < piece)
            break;
    }
    // A short payload keeps its zero-filled tail up to the slack, as in one piece.
    const uint32_t kept = static_cast<uint32_t>(std::min<uint64_t>(length, uint64_t(delivered) + ShortPayloadSlack));
    if (kept < length)
        LogWarning("MemoryChunk::Read Chunk %u claims %u bytes, the stream ends after %u; kept %u", id, length,
                   delivered, kept);
    if (kept != Size() && !SetSize(kept))
        return false;
    return true;
}

MemoryStream MemoryChunk::ToMemoryStream() const
{
    MemoryStream stream;
    if (Size())
        stream.Open(Data(), Size(), IIOStream::OpenRead);
    return stream;
}

uint32_t MemoryChunk::Write(IIOStream& stream) const
{
    uint32_t written = stream.WriteU16(id);
    written += stream.WriteU32(Size());
    if (Size())
        written += stream.Write(Data(), Size());
    return written;
}

bool MemoryChunk::AppendChunk(const MemoryChunk& child)
{
    if (&child == this)
    {
        const MemoryChunk copy(child);
        return AppendChunk(copy);
    }
    const uint8_t header[2] = {static_cast<uint8_t>(child.id & 0xFF), static_cast<uint8_t>(child.id >> 8)};
    if (uint64_t(child.Size()) + Size() + HeaderSize > UINT32_MAX)
    {
        LogError("MemoryChunk::AppendChunk Payload would pass 4 GiB");
        return false;
    }
    return Append(header, 2) && AppendU32(child.Size()) && Append(child.Data(), child.Size());
}
