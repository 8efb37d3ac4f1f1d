// The surface the game draws on (the main window's client area) and the events that
// tell interested parties when it changes. Registered as the service "WindowFrame";
// the application fills the fields and sends the events.
#pragma once

#include "core/EventHandler.h"
#include "core/Service.h"

namespace Brellik
{
struct tRenderFrameEvent
{
    // 1: renderer loaded or window size changed (Param1 width, Param2 height);
    // 3: the application handled a display change (all zero).
    int Type = 0;
    int Param1 = 0;
    int Param2 = 0;
    int Param3 = 0;
};

class RenderFrame : public EventHandler<tRenderFrameEvent>, public Service::Service
{
public:
    static constexpr int EventSizeChanged = 1;
    static constexpr int EventDisplayChanged = 3;

    int Width = 0;  // client width in pixels
    int Height = 0; // client height in pixels
    int PixelFormat = 0;
    bool Fullscreen = false;
    void* WindowHandle = nullptr; // the main window, not owned
};
} // namespace Brellik
