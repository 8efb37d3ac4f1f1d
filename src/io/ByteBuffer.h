// A growable byte array: owned data, a size and a capacity (all 32-bit). An empty
// buffer holds no memory and its data pointer is null.
#pragma once

#include <cstdint>

class ByteBuffer
{
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ~ByteBuffer();

    // Pointer to the byte at offset, or null when the buffer is empty or offset is
    // not below the size.
    uint8_t* Data(uint32_t offset = 0);
    const uint8_t* Data(uint32_t offset = 0) const;
    uint32_t Size() const { return size; }
    uint32_t Capacity() const { return capacity; }
    bool Empty() const { return size == 0; }

    // Copies count bytes to the end. Nothing happens for a null source or count 0.
    // False (buffer unchanged) when the size would pass 32 bits or memory runs out.
    bool Append(const void* source, uint32_t count);
    // Four bytes, little-endian.
    bool AppendU32(uint32_t value);
    // Frees the data; size and capacity 0.
    void Clear();
    // Grows the block to exactly capacity bytes (the new bytes zero), keeping the
    // size; a smaller capacity is ignored. False when the memory cannot be had.
    bool Reserve(uint32_t newCapacity);
    // Grows (new bytes zero) or shrinks (through Truncate) to size bytes.
    bool SetSize(uint32_t newSize);
    // Removes count bytes from the end. A count above the size is refused with
    // "ByteBuffer::Truncate Trying to trunc %d bytes of %d" and changes nothing.
    bool Truncate(uint32_t count);

private:
    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};
