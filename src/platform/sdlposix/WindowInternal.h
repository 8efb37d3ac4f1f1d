// What the message pump needs from the window list (not for other callers).
#pragma once

#include "platform/WindowMessages.h"

namespace Platform::Detail
{
// Delivers waiting messages of every window's local listener as WM_COPYDATA;
// returns how many were handled.
int PollListeners();
// A window waiting for WM_PAINT (its flag is cleared), or null.
WindowHandle TakePendingPaint();
bool HasOpenWindows();
// The oldest open window, or null.
WindowHandle FirstWindow();
// SDL's event part is running (a window was made, or a test started it).
bool EventsReady();
} // namespace Platform::Detail
