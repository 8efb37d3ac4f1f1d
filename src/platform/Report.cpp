#include "platform/Report.h"

namespace Platform
{
namespace
{
// Constant-initialised, so a hook installed by another file's static initialiser
// is never overwritten.
tReportHook g_hook = nullptr;
} // namespace

void SetReportHook(tReportHook hook)
{
    g_hook = hook;
}

void Report(ReportLevel level, const char* format, ...)
{
    if (!g_hook)
        return;
    va_list args;
    va_start(args, format);
    g_hook(level, format, args);
    va_end(args);
}
} // namespace Platform
