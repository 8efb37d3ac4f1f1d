/*
 * Checks the GlobalAlloc-style block functions and their standard-allocator adapter. It covers
 * zero-filled blocks on request, null returned from every free, a freeable block even for size
 * zero, and failure on impossible sizes.
 */
#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

TEST(GlobalMemory, BlocksAreZeroedOnRequestAndFreedWithNullResult)
{
    unsigned char* block = static_cast<unsigned char*>(Platform::GlobalAlloc(Platform::GPTR, 4096));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(Platform::GlobalFree(block), nullptr);

    void* empty = Platform::GlobalAlloc(Platform::GMEM_FIXED, 0); // still a block to free
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(Platform::GlobalFree(empty), nullptr);
    EXPECT_EQ(Platform::GlobalFree(nullptr), nullptr);

    EXPECT_EQ(Platform::GlobalAlloc(Platform::GMEM_FIXED, SIZE_MAX), nullptr);
}

TEST(GlobalMemory, AllocatorRefusesImpossibleCounts)
{
    Platform::GlobalAllocator<uint64_t> allocator;
    // SIZE_MAX / 4 elements of 8 bytes each would need about twice SIZE_MAX bytes, so the byte
    // count cannot be formed in size_t; allocate throws instead of wrapping to a small block.
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / 4), std::bad_array_new_length);
    uint64_t* values = allocator.allocate(3);
    values[2] = 7;
    allocator.deallocate(values, 3);
}
