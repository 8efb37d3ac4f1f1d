// A chunk of the chunk container: a 16-bit identifier and a payload (the ByteBuffer).
//
// Container layout, on a stream and identically inside a chunk's payload:
//   offset 0  2 bytes  identifier, unsigned, little-endian
//   offset 2  4 bytes  payload length, unsigned, little-endian (header not counted)
//   offset 6  length   payload
// Chunks follow each other with nothing in between; the container ends where the
// stream ends. Nested containers are read by reading chunks from ToMemoryStream().
#pragma once

#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include <cstdint>

class IIOStream;

// One chunk of the chunk container (see the top of this file): identifier and payload.
class MemoryChunk : public ByteBuffer
{
public:
    // Bytes of a chunk header: identifier and payload length.
    static constexpr uint32_t HeaderSize = 6;
    // How far a payload may reach beyond the end of its stream. Within this slack a
    // cut-off payload keeps its declared length with a zero-filled tail; a length
    // claiming more is cut to the bytes left plus the slack.
    static constexpr uint32_t ShortPayloadSlack = 4096;

    // An empty chunk with that identifier.
    explicit MemoryChunk(uint16_t id = 0) : id(id) {}

    // The 16-bit identifier.
    uint16_t GetID() const { return id; }
    void SetID(uint16_t newId) { id = newId; } // sets the identifier

    // Reads one chunk. False when no complete header was left (end of container);
    // the payload is then empty. A payload cut off by the end of the stream is
    // zero-filled and the stream's end flag stays set.
    bool Read(IIOStream& stream);
    // A read-mode stream over the payload itself (no copy): valid while the chunk
    // lives and is not read into again. An empty payload gives a stream that is not open.
    MemoryStream ToMemoryStream() const;
    // Writes header and payload to a stream; returns the bytes written.
    uint32_t Write(IIOStream& stream) const;
    // Appends a whole chunk (header and payload) to this chunk's payload.
    bool AppendChunk(const MemoryChunk& child);

private:
    uint16_t id = 0;
};
