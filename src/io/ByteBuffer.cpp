/*
 * A heap block made with new[], with the size kept at or below the capacity. Reserve is the only
 * place the block grows, and Append and SetSize grow through it; Clear, move assignment and the
 * destructor free the block. Each time the block grows, the bytes from the size up to the new
 * capacity are zeroed.
 */
#include "io/ByteBuffer.h"

#include "core/Log.h"

#include <cstring>
#include <functional>
#include <new>
#include <utility>

ByteBuffer::ByteBuffer(const ByteBuffer& other)
{
    // If Reserve fails, the copy stays empty and does not throw; only the log records the failure.
    if (other.size && Reserve(other.size))
    {
        std::memcpy(data, other.data, other.size);
        size = other.size;
    }
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, 0))
{
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other)
{
    if (this != &other)
    {
        // Builds the copy first; the move assignment then frees the old block and takes the new
        // one. A failed copy leaves this buffer empty.
        ByteBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept
{
    if (this != &other)
    {
        delete[] data;
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        capacity = std::exchange(other.capacity, 0);
    }
    return *this;
}

ByteBuffer::~ByteBuffer()
{
    delete[] data;
}

uint8_t* ByteBuffer::Data(uint32_t offset)
{
    // Offset 0 of a buffer with size 0 gives null, even when a block is still held after Truncate.
    return (data && offset < size) ? data + offset : nullptr;
}

const uint8_t* ByteBuffer::Data(uint32_t offset) const
{
    return (data && offset < size) ? data + offset : nullptr;
}

bool ByteBuffer::Append(const void* source, uint32_t count)
{
    if (!source || count == 0)
        return true;
    // Written as a subtraction so that size + count cannot wrap. Example: size 0xFFFFFFF0 with
    // count 0x20 is refused.
    if (count > UINT32_MAX - size)
    {
        LogError("ByteBuffer::Append Size would pass 4 GiB (%u + %u bytes)", size, count);
        return false;
    }
    const uint8_t* from = static_cast<const uint8_t*>(source);
    // The source may lie inside this buffer, which growing would free.
    const bool inside = data && std::greater_equal<const uint8_t*>()(from, data) &&
                        std::less<const uint8_t*>()(from, data + capacity);
    // Kept as an offset because Reserve replaces the block; the pointer is rebuilt from the offset
    // afterwards. std::less gives a defined order even for pointers into other blocks.
    const size_t insideOffset = inside ? static_cast<size_t>(from - data) : 0;
    const uint32_t needed = size + count;
    if (needed > capacity)
    {
        // Grow by half again at least, so that many small appends stay linear.
        uint64_t grown = static_cast<uint64_t>(capacity) + capacity / 2;
        // Example: capacity 10 and needed 12 give 15. Capacity 0 gives 0, so needed is used
        // instead.
        if (grown < needed)
            grown = needed;
        if (grown > UINT32_MAX)
            grown = UINT32_MAX;
        // If the larger block cannot be had, the buffer retries with exactly what is needed before
        // failing.
        if (!Reserve(static_cast<uint32_t>(grown)) && !Reserve(needed))
            return false;
    }
    if (inside)
        from = data + insideOffset;
    // memmove is used because the source may overlap the buffer's own bytes.
    std::memmove(data + size, from, count);
    size = needed;
    return true;
}

bool ByteBuffer::AppendU32(uint32_t value)
{
    // Lowest byte first on any host: 0x11223344 is stored as 44 33 22 11.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Append(bytes, 4);
}

void ByteBuffer::Clear()
{
    delete[] data;
    data = nullptr;
    size = 0;
    capacity = 0;
}

bool ByteBuffer::Reserve(uint32_t newCapacity)
{
    if (newCapacity <= capacity)
        return true;
    uint8_t* block = new (std::nothrow) uint8_t[newCapacity];
    if (!block)
    {
        LogError("ByteBuffer::Reserve Out of memory for %u bytes", newCapacity);
        return false;
    }
    if (size)
        std::memcpy(block, data, size);
    // Zeroes everything past the size, including the bytes that the capacity growth in Append
    // leaves unused.
    std::memset(block + size, 0, newCapacity - size);
    delete[] data;
    data = block;
    capacity = newCapacity;
    return true;
}

bool ByteBuffer::SetSize(uint32_t newSize)
{
    if (newSize == size)
        return true;
    // Shrinking keeps the bytes past the new size in the block; a later growth within the capacity
    // zeroes them again.
    if (newSize < size)
        return Truncate(size - newSize);
    if (newSize > capacity)
    {
        if (!Reserve(newSize)) // zero-fills everything past the size
            return false;
    }
    else
        std::memset(data + size, 0, newSize - size); // may hold earlier contents
    size = newSize;
    return true;
}

bool ByteBuffer::Truncate(uint32_t count)
{
    if (count > size)
    {
        LogError("ByteBuffer::Truncate Trying to trunc %d bytes of %d", static_cast<int>(count),
                 static_cast<int>(size));
        return false;
    }
    size -= count;
    return true;
}
