// Failures the platform layer notices but cannot hand back to its caller (video
// that will not start, a window without its local listener) go through one hook.
// The log installs it (core/Log.cpp) when the engine library loads; without a
// hook such reports are dropped.
#pragma once

#include <cstdarg>

namespace Platform
{
enum class ReportLevel
{
    Warning,
    Error,
};

// Receives the printf-style format and its arguments unformatted, so a hook that
// drops the report pays nothing for it.
using tReportHook = void (*)(ReportLevel level, const char* format, va_list args);

// Replaces the hook; null drops reports again.
void SetReportHook(tReportHook hook);

void Report(ReportLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
} // namespace Platform
