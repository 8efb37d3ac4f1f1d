#include "platform/GlobalMemory.h"

#include <cstdlib>

namespace Platform
{
void* GlobalAlloc(uint32_t flags, size_t bytes)
{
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
