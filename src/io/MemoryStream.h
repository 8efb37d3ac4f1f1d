// A stream over a block of memory: reads from outside memory (not owned) or from a
// ByteBuffer in place, and writes to its own buffer or to an outside ByteBuffer.
#pragma once

#include "io/ByteBuffer.h"
#include "io/IIOStream.h"

// A stream over a block of memory (see the top of this file).
class MemoryStream : public IIOStream
{
public:
    MemoryStream() = default;
    // A copy reads and writes the same memory or buffer as the original.
    MemoryStream(const MemoryStream&) = default;
    MemoryStream& operator=(const MemoryStream&) = default; // the same for assignment
    ~MemoryStream() override = default;

    using IIOStream::Open;
    void Close() override;
    bool Flush() override { return true; }
    bool IsOpen() const override;
    uint64_t GetSize() const override { return size; }
    uint32_t Read(void* destination, uint32_t count) override;
    // Appends in write mode; returns the bytes taken (0 in any other mode).
    uint32_t Write(const void* source, uint32_t count) override;
    // Position to offset (origin 0), position + offset (1) or size - offset (2).
    // A target outside 0 ... size gives -1 and leaves the position; without a
    // source (so in write mode) -1 as well.
    int64_t Seek(int64_t offset, int origin) override;
    // Write mode: the bytes written so far; otherwise the read position, or
    // 0xFFFFFFFF without a source.
    int64_t GetPosition() const override;

    // Mode OpenWrite: writes are appended to buffer (owned by the caller, must
    // outlive the stream). Mode OpenRead: reads the buffer's bytes in place.
    virtual bool Open(ByteBuffer& buffer, int mode);
    // Modes OpenRead and OpenReadShared: reads the buffer's bytes in place.
    virtual bool Open(const ByteBuffer& buffer, int mode);
    // Mode OpenRead: reads size bytes at data (not copied, must outlive the stream).
    // Mode OpenWrite: writes go to the stream's own buffer.
    virtual bool Open(const void* data, uint32_t size, int mode);

    // What was written to the stream's own buffer.
    const ByteBuffer& OwnBuffer() const { return ownBuffer; }

private:
    ByteBuffer& WriteTarget() { return outsideTarget ? *outsideTarget : ownBuffer; }
    const ByteBuffer& WriteTarget() const { return outsideTarget ? *outsideTarget : ownBuffer; }

    int mode = 0;
    const uint8_t* source = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
    ByteBuffer ownBuffer;
    ByteBuffer* outsideTarget = nullptr;
};
