// Storage for XML elements and the vectors inside them. A parse makes a few small
// allocations per element (the element, its attribute list, its child list) and a
// document frees them all together later; cutting them from 16 KB chunks costs a
// pointer bump instead of a trip through malloc and keeps a document's elements
// side by side in memory.
//
// Ownership does not change: every block carries its chunk's offset, so a block can
// be freed wherever its owner ends (elements move between documents, outlive them,
// die on another thread). A chunk goes back to the heap with its last block; space
// freed inside a chunk is not reused before that. Blocks above a quarter chunk come
// from the heap on their own.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace Brellik::Strings::XMLPool
{

// Every block is aligned to this; the element and vector types here need no more.
constexpr size_t kAlignment = 8;

// Never null: throws std::bad_alloc as operator new does.
void* Allocate(size_t size);
// Null is accepted and ignored.
void Free(void* block) noexcept;

// A stateless allocator over the pool: any instance frees what another allocated.
template <class T> struct Allocator
{
    static_assert(alignof(T) <= kAlignment, "the pool aligns blocks to 8 bytes");
    // What the standard containers need of an allocator.
    using value_type = T;

    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {} // allocators of every type share the pool

    // count objects' room from the pool; throws std::bad_array_new_length when it overflows.
    T* allocate(size_t count)
    {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { Free(block); } // returns the block to the pool

    // Any two allocators can free each other's blocks.
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace Brellik::Strings::XMLPool
