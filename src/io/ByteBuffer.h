// A growable byte array: owned data, a size and a capacity (all 32-bit). An empty
// buffer holds no memory and its data pointer is null.
#pragma once

#include <cstdint>

// A growable byte array that owns its data (see the top of this file).
class ByteBuffer
{
public:
    ByteBuffer() = default;
    // Copies hold their own data; a moved-from buffer is empty.
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;            // takes the other's data; the other is left empty
    ByteBuffer& operator=(const ByteBuffer& other);     // copies the other's bytes
    ByteBuffer& operator=(ByteBuffer&& other) noexcept; // takes the other's data; the other is left empty
    ~ByteBuffer();

    // Pointer to the byte at offset, or null when the buffer is empty or offset is
    // not below the size.
    uint8_t* Data(uint32_t offset = 0);
    const uint8_t* Data(uint32_t offset = 0) const;
    uint32_t Size() const { return size; }         // bytes in use
    uint32_t Capacity() const { return capacity; } // bytes held
    bool Empty() const { return size == 0; }       // true without bytes in use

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
