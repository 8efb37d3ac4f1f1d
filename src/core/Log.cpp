// Placeholder until the viewer connection lands: formats and offers the text to
// the capture hook only.
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
Brellik::Debug::tLogCapture g_capture = nullptr;
void* g_captureContext = nullptr;

bool Send(const char* prefix, size_t limit, const char* format, va_list args)
{
    std::string text(limit + 1, '\0');
    int n = vsnprintf(text.data(), text.size(), format, args);
    if (n < 0)
        n = 0;
    text.resize(static_cast<size_t>(n) < limit ? static_cast<size_t>(n) : limit);
    text = prefix + text + "\n";
    return Brellik::Debug::SendToViewer(text.c_str());
}
} // namespace

namespace Brellik::Debug
{
bool SendToViewer(const char* text)
{
    if (g_capture)
        g_capture(g_captureContext, text);
    return false;
}

void SetLogCapture(tLogCapture function, void* context)
{
    g_capture = function;
    g_captureContext = context;
}
} // namespace Brellik::Debug

bool LogWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool sent = Send("[Warning]", 4999, format, args);
    va_end(args);
    return sent;
}

bool LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool sent = Send("[Error]", 4999, format, args);
    va_end(args);
    return sent;
}

bool LogInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool sent = Send("", 25000, format, args);
    va_end(args);
    return sent;
}
