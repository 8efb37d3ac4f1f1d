/*
 * Formats printf-style into one static 3000-byte buffer and returns that buffer; a null format or
 * an encoding error leaves it empty.
 */
#include "text/FormatText.h"

#include <cstdarg>
#include <cstdio>

namespace
{
char g_FormatBuffer[3000];
}

const char* FormatText(const char* format, ...)
{
    g_FormatBuffer[0] = '\0';
    if (!format)
        return g_FormatBuffer;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(g_FormatBuffer, sizeof(g_FormatBuffer), format, args);
    va_end(args);
    if (written < 0)
        g_FormatBuffer[0] = '\0';
    return g_FormatBuffer;
}
