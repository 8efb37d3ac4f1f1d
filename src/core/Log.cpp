// The log functions: format, mark the level, hand the text to the "TraceSink V2"
// viewer. Without a viewer (and without a capture hook) a call costs one file-status
// look-up and nothing else; the message is not even formatted.
#include "core/Log.h"

#include "platform/LocalSocket.h"
#include "platform/Report.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kViewerName = "TraceSink V2";

constexpr uint32_t kLevelWarning = 1;
constexpr uint32_t kLevelError = 2;
constexpr uint32_t kLevelInfo = 8;

constexpr size_t kShortLimit = 4999;
constexpr size_t kInfoLimit = 25000;

// Process-wide and trivially destructible, so logging keeps working while static
// objects (the event queue among them) are destroyed at exit.
struct tLogSettings
{
    uint32_t LevelMask;
    const char* Prefix;
};
constexpr tLogSettings kSettings{0x0B, ""};

Brellik::Debug::tLogCapture g_capture = nullptr;
void* g_captureContext = nullptr;

bool Send(uint32_t level, const char* prefix, size_t limit, const char* format, va_list args)
{
    if (!(kSettings.LevelMask & level))
        return false;
    if (!g_capture && !Platform::LocalListenerMayExist(kViewerName))
        return false;

    char small[1024];
    va_list again;
    va_copy(again, args);
    int written = vsnprintf(small, sizeof(small), format ? format : "", args);
    size_t length = written < 0 ? 0 : static_cast<size_t>(written);
    if (length > limit)
        length = limit;
    std::string text(prefix);
    if (written < 0 || static_cast<size_t>(written) < sizeof(small))
        text.append(small, length);
    else
    {
        std::string large(length + 1, '\0');
        vsnprintf(large.data(), large.size(), format, again);
        text.append(large.data(), length);
    }
    va_end(again);
    text += '\n';
    return Brellik::Debug::SendToViewer(text.c_str());
}

void ReportFromPlatform(Platform::ReportLevel level, const char* format, va_list args)
{
    if (level == Platform::ReportLevel::Error)
        Send(kLevelError, "[Error]", kShortLimit, format, args);
    else
        Send(kLevelWarning, "[Warning]", kShortLimit, format, args);
}

// The platform layer sits below the log and reports through this hook.
[[maybe_unused]] const bool g_platformReports = (Platform::SetReportHook(&ReportFromPlatform), true);
} // namespace

namespace Brellik::Debug
{
bool LogInfoText(const char* text)
{
    if (!(kSettings.LevelMask & kLevelInfo) || !text)
        return false;
    if (!g_capture && !Platform::LocalListenerMayExist(kViewerName))
        return false;
    std::string message(text, strnlen(text, kInfoLimit));
    message += '\n';
    return SendToViewer(message.c_str());
}

bool SendToViewer(const char* text)
{
    if (!text)
        return false;
    if (g_capture)
        g_capture(g_captureContext, text);
    // The viewer gets prefix and text with the terminating zero.
    std::string message = std::string(kSettings.Prefix) + text;
    return Platform::SendLocalMessage(kViewerName, 0, message.c_str(), message.size() + 1) ==
           Platform::LocalSendResult::Delivered;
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
    bool sent = Send(kLevelWarning, "[Warning]", kShortLimit, format, args);
    va_end(args);
    return sent;
}

bool LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool sent = Send(kLevelError, "[Error]", kShortLimit, format, args);
    va_end(args);
    return sent;
}

bool LogInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    bool sent = Send(kLevelInfo, "", kInfoLimit, format, args);
    va_end(args);
    return sent;
}
