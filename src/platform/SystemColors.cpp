/*
 * Converts a system colour from its BGR layout into opaque ARGB.
 */
#include "platform/SystemColors.h"

namespace Platform
{
uint32_t GetSysColorArgb(int index)
{
    uint32_t bgr = GetSysColor(index);
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
} // namespace Platform
