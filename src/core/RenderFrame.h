// The surface the game draws on (the main window's client area) and the events that
// tell interested parties when it changes. Registered as the service "WindowFrame";
// the application fills the fields and sends the events.
#pragma once

#include "core/EventHandler.h"
#include "core/Service.h"

namespace Brellik
{
// A change of the render frame, sent to its event handlers.
struct tRenderFrameEvent
{
    // 1: renderer loaded or window size changed (Param1 width, Param2 height);
    // 3: the application handled a display change (all zero).
    int Type = 0;
    int Param1 = 0; // width for EventSizeChanged
    int Param2 = 0; // height for EventSizeChanged
    int Param3 = 0; // unused, 0
};

// The size, pixel format and window of the main window's drawing area (service "WindowFrame").
class RenderFrame : public EventHandler<tRenderFrameEvent>, public Service::Service
{
public:
    // The values of tRenderFrameEvent::Type.
    static constexpr int EventSizeChanged = 1;
    static constexpr int EventDisplayChanged = 3; // the application handled a display change

    int Width = 0;  // client width in pixels
    int Height = 0; // client height in pixels
    int PixelFormat = 0;          // pixel format number (graphics/ImageData.h)
    bool Fullscreen = false;      // true while the display is in full-screen mode
    void* WindowHandle = nullptr; // the main window, not owned
};
} // namespace Brellik
