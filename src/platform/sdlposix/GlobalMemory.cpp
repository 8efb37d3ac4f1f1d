#include "platform/GlobalMemory.h"

#include <cstdint>
#include <cstdlib>

namespace Platform
{
void* GlobalAlloc(uint32_t flags, size_t bytes)
{
    // No object may be larger than this; refuse before the allocator sees it.
    if (bytes > static_cast<size_t>(PTRDIFF_MAX))
        return nullptr;
    // malloc(0) may return null; callers expect a block they can free.
    if (bytes == 0)
        bytes = 1;
    if (flags & GMEM_ZEROINIT)
        return std::calloc(1, bytes);
    return std::malloc(bytes);
}

void* GlobalFree(void* block)
{
    std::free(block);
    return nullptr;
}
} // namespace Platform
