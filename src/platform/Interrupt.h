// Ending a command-line tool cleanly on Ctrl+C or a termination request.
#pragma once

namespace Platform
{
// From now on an interrupt or termination request only raises a flag (and breaks
// a blocking wait such as LocalListener::Poll) instead of ending the process.
void CatchInterrupt();
// True once such a request arrived after CatchInterrupt.
bool InterruptRequested();
} // namespace Platform
