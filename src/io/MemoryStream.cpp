/*
 * Gives memory the stream interface. The read opens point source at the caller's bytes without
 * copying; the write opens append through WriteTarget, either to the stream's own buffer or to a
 * caller's ByteBuffer. A non-null source marks a stream open for reading and makes further Open
 * calls fail until Close.
 */
#include "io/MemoryStream.h"

#include <cstring>

// ownBuffer is not cleared, so OwnBuffer still shows what was written after Close.
void MemoryStream::Close()
{
    source = nullptr;
    size = 0;
    position = 0;
    mode = 0;
    openFlag = false;
}

// Open exactly when an Open succeeded and no Close followed. (A failed Open or a
// stream over an empty payload is not open, whatever mode was asked for.)
bool MemoryStream::IsOpen() const
{
    return openFlag;
}

bool MemoryStream::Open(const void* data, uint32_t dataSize, int newMode)
{
    // Only read opens set source, so a write-open stream can be opened again; the pointer overload
    // in OpenWrite then clears ownBuffer.
    if (source)
        return false;
    mode = newMode;
    if (newMode == OpenRead)
    {
        source = static_cast<const uint8_t*>(data);
        // Null data sets mode but leaves the stream unopened with size 0.
        size = data ? dataSize : 0;
        position = 0;
        openFlag = data != nullptr;
        return openFlag;
    }
    if (newMode == OpenWrite)
    {
        ownBuffer.Clear();
        outsideTarget = nullptr;
        size = 0;
        position = 0;
        openFlag = true;
        return true;
    }
    return false;
}

bool MemoryStream::Open(ByteBuffer& buffer, int newMode)
{
    if (source)
        return false;
    mode = newMode;
    if (newMode == OpenRead)
    {
        source = buffer.Data();
        size = buffer.Size();
        position = 0;
        openFlag = source != nullptr || outsideTarget != nullptr;
        return openFlag;
    }
    if (newMode == OpenWrite)
    {
        // Writes append to what the buffer already holds.
        outsideTarget = &buffer;
        size = 0;
        position = 0;
        openFlag = true;
        return true;
    }
    return false;
}

bool MemoryStream::Open(const ByteBuffer& buffer, int newMode)
{
    if (source || (newMode != OpenRead && newMode != OpenReadShared))
        return false;
    mode = newMode;
    source = buffer.Data();
    size = buffer.Size();
    position = 0;
    openFlag = source != nullptr;
    return openFlag;
}

// Mode 5 (read, shared) reads like mode 1: the stream is read-only either way.
uint32_t MemoryStream::Read(void* destination, uint32_t count)
{
    if (!source || !openFlag || (mode != OpenRead && mode != OpenReadShared))
    {
        endFlag = true;
        return 0;
    }
    // The sum is taken in 64 bits so position + count cannot wrap. With size 10, position 8 and
    // count 4, 12 > 10: two bytes are copied and the end flag is set.
    if (static_cast<uint64_t>(position) + count <= size)
    {
        if (count)
            std::memcpy(destination, source + position, count);
        position += count;
        // A full read clears the flag, so IsEnd describes only the latest read.
        endFlag = false;
        return count;
    }
    if (position < size)
    {
        const uint32_t rest = size - position;
        std::memcpy(destination, source + position, rest);
        position = size;
        endFlag = true;
        return rest;
    }
    endFlag = true;
    return 0;
}

uint32_t MemoryStream::Write(const void* data, uint32_t count)
{
    if (mode != OpenWrite || !openFlag)
        return 0;
    ByteBuffer& target = WriteTarget();
    if (!target.Append(data, count))
        return 0;
    // With an outside buffer, size includes what it held before Open.
    size = target.Size();
    return data ? count : 0;
}

int64_t MemoryStream::Seek(int64_t offset, int origin)
{
    if (!source)
        return -1;
    int64_t target;
    // With size 100, SeekEnd and offset 10 give 90; offset -5 gives 105, which is out of range:
    // -1.
    if (origin == SeekBegin)
        target = offset;
    else if (origin == SeekCurrent)
        target = static_cast<int64_t>(position) + offset;
    else if (origin == SeekEnd)
        target = static_cast<int64_t>(size) - offset;
    else
        return -1;
    if (target < 0 || target > static_cast<int64_t>(size))
        return -1;
    position = static_cast<uint32_t>(target);
    return target;
}

int64_t MemoryStream::GetPosition() const
{
    // In write mode the position is the target's size, including any earlier contents of an
    // outside buffer.
    if (mode == OpenWrite && openFlag)
        return WriteTarget().Size();
    if (source)
        return position;
    return 0xFFFFFFFF;
}
