// The log functions used throughout the engine: they format a message, mark its
// level and hand it to the "TraceSink V2" viewer when one runs.
#pragma once

// Lets the compiler check the arguments of a printf-style log function against its format.
#define VANTOR_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Level bit 1; sends "[Warning]" + message + "\n"; true when a viewer took it.
bool LogWarning(const char* format, ...) VANTOR_PRINTF(1, 2);
// Level bit 2; sends "[Error]" + message + "\n".
bool LogError(const char* format, ...) VANTOR_PRINTF(1, 2);
// Level bit 8; sends message + "\n".
bool LogInfo(const char* format, ...) VANTOR_PRINTF(1, 2);

namespace Brellik::Debug
{
// Sends a text at the information level like LogInfo, but literally (never taken as
// a format): text + "\n". Null is accepted (nothing is sent).
bool LogInfoText(const char* text);

// Sends a finished text (prefix added) to the viewer; false without one.
bool SendToViewer(const char* text);

// A hook that sees every text the log functions send, whether or not a viewer
// runs: tests and tools use it to read what the engine logged.
using tLogCapture = void (*)(void* context, const char* text);
void SetLogCapture(tLogCapture function, void* context); // null removes the hook
} // namespace Brellik::Debug
