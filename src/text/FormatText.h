// printf-style formatting into one process-wide buffer of 3000 bytes.
#pragma once

#include "core/Log.h" // VANTOR_PRINTF

// The result stays valid until the next call (main thread only). Output longer
// than 2999 bytes is cut there.
const char* FormatText(const char* format, ...) VANTOR_PRINTF(1, 2);
