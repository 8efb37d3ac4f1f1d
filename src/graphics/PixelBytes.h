// Little-endian pixel values of 2, 3 and 4 bytes as they lie in image rows, and the
// zeroed pixel block an image and its conversions allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace Brellik::Graphic::PixelBytes
{
inline uint32_t Read16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
inline uint32_t Read24(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }
inline uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void Write16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Write24(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}
inline void Write32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
// Null for size 0 or when memory runs out.
inline uint8_t* AllocZeroed(size_t size)
{
    if (size == 0)
        return nullptr;
    return new (std::nothrow) uint8_t[size]();
}
} // namespace Brellik::Graphic::PixelBytes
