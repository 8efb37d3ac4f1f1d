// The process-wide heap that services and plug-ins share: a block taken here may be
// given back by any module of the process (an image set made by the engine and
// released by a plug-in), because every module reaches the same two calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace Platform
{
// Allocation flags. Blocks are always fixed: the pointer is the handle.
inline constexpr uint32_t GMEM_FIXED = 0x0000;
inline constexpr uint32_t GMEM_ZEROINIT = 0x0040;
inline constexpr uint32_t GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Returns a block of at least `bytes` bytes (a zero size still gives a unique block),
// zero-filled with GMEM_ZEROINIT, or null when memory is exhausted. Other flags are
// ignored. The caller owns the block and returns it with GlobalFree.
void* GlobalAlloc(uint32_t flags, size_t bytes);

// Returns a block from GlobalAlloc. Null is accepted. Returns null on success, like
// the call it stands in for.
void* GlobalFree(void* block);

// A standard allocator over GlobalAlloc, for the containers whose nodes the core
// services take from the shared heap. Failure throws std::bad_alloc, as operator new
// would; the containers cannot report it any other way.
template <class T> class GlobalAllocator
{
public:
    using value_type = T;

    GlobalAllocator() noexcept = default;
    template <class U> GlobalAllocator(const GlobalAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* block = GlobalAlloc(GMEM_FIXED, count * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) noexcept { GlobalFree(block); }

    template <class U> bool operator==(const GlobalAllocator<U>&) const noexcept { return true; }
};
} // namespace Platform
