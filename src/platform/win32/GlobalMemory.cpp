// Win32 backend of the shared heap: the system's GlobalAlloc, fixed blocks.
#include "platform/win32/Win32Api.h"

#include "platform/GlobalMemory.h"

#include <cstdint>

namespace Platform
{
void* GlobalAlloc(uint32_t flags, size_t bytes)
{
    if (bytes > static_cast<size_t>(PTRDIFF_MAX))
        return nullptr;
    // Fixed blocks only: the handle is the pointer.
    return ::GlobalAlloc(GMEM_FIXED | (flags & GMEM_ZEROINIT), bytes ? bytes : 1);
}

void* GlobalFree(void* block)
{
    if (!block)
        return nullptr;
    return ::GlobalFree(static_cast<HGLOBAL>(block));
}
} // namespace Platform
