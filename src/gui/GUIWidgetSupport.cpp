/*
 * Implements the shared widget helpers: a replaceable millisecond clock, visibility and usability
 * tests, an input-event range test, and drawing helpers. The drawing helpers return early without
 * a displayer or renderer, or when the shape lies wholly outside the displayer's clip. Otherwise
 * they unbind the texture and convert GUI units to window pixels through the displayer.
 */
#include "gui/GUIWidgetSupport.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "platform/Clock.h"
#include "platform/SystemColors.h"

#include <algorithm>

namespace GUI
{
namespace
{
// Null until SetTickSource installs a clock; while null, NowTicks reads the platform clock.
tTickSource sTickSource = nullptr;

// Whether a rectangle overlaps the clip at all (what lies wholly outside costs no call).
bool Touches(const tRect& clip, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Right and bottom are exclusive. A 1 x 1 rectangle at (5, 5) has right 6, so it touches a
    // clip starting at column 5 but not one starting at column 6, since 6 > 6 fails.
    return left < clip.Right && right > clip.Left && top < clip.Bottom && bottom > clip.Top;
}
} // namespace

void SetTickSource(tTickSource source)
{
    sTickSource = source;
}

uint64_t NowTicks()
{
    return sTickSource != nullptr ? sTickSource() : Platform::TickCount64();
}

uint64_t DoubleClickTime()
{
    return Platform::GetDoubleClickTime();
}

bool IsUsable(const Component& component)
{
    return !component.IsHidden() && !component.IsInputDead();
}

bool IsHiddenUpwards(const Component& component)
{
    // Walks from the component itself up the ParentComponent chain until null; a single hidden or
    // deleted link is enough.
    for (const Component* c = &component; c != nullptr; c = c->ParentComponent)
        if ((c->Flags & (CF_HIDDEN | CF_DELETED)) != 0)
            return true;
    return false;
}

bool IsInputEventType(int32_t type)
{
    return (type >= CET_MOUSE_ENTER && type <= CET_NC_RBUTTON_UP) || (type >= CET_KEY_DOWN && type <= CET_CHAR);
}

void DrawGuiLine(GUIComponentDisplayer* displayer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 uint32_t color)
{
    if (displayer == nullptr || displayer->Renderer == nullptr || displayer->NothingVisible)
        return;
    // The endpoints may come in either order; min, max and one give the line's exclusive box. A
    // line from (10, 4) to (2, 4) tests (2, 4, 11, 5).
    if (!Touches(displayer->ClipRect, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1))
        return;
    // Without this, the line would draw with whatever texture stage 0 last held.
    displayer->Renderer->SetTexture(0, nullptr);
    displayer->Renderer->DrawLine(displayer->ToWindowX(x1), displayer->ToWindowY(y1), displayer->ToWindowX(x2),
                                  displayer->ToWindowY(y2), color);
}

void DrawGuiRect(GUIComponentDisplayer* displayer, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t color)
{
    if (displayer == nullptr || displayer->Renderer == nullptr || displayer->NothingVisible)
        return;
    if (!Touches(displayer->ClipRect, x, y, x + width, y + height))
        return;
    const int32_t left = displayer->ToWindowX(x);
    const int32_t top = displayer->ToWindowY(y);
    displayer->Renderer->SetTexture(0, nullptr);
    // The size is the converted far edge minus the converted near edge, not a converted width or
    // height.
    displayer->Renderer->DrawRect(left, top, displayer->ToWindowX(x + width) - left,
                                  displayer->ToWindowY(y + height) - top, color);
}

void ShowPart(Component& part, bool shown)
{
    // Already in the requested state: ModifyFlags is called only on a change.
    if (shown == ((part.Flags & CF_HIDDEN) == 0))
        return;
    const uint32_t hidden = CF_HIDDEN;
    part.ModifyFlags(shown ? 0u : hidden, shown ? hidden : 0u);
}

void DrawFocusOutline(GUIComponentDisplayer* displayer, Component& component, int32_t x, int32_t y,
                      const tRect& area)
{
    // The outline sits one unit inside each edge, so areas of 4 units or less in either direction
    // get none.
    if (displayer == nullptr || displayer->Renderer == nullptr || area.Width() <= 4 || area.Height() <= 4)
        return;
    displayer->Renderer->SetDrawMode(2);
    // An area of (0, 0, 20, 10) is outlined at (1, 1, 19, 9).
    displayer->DrawFocusRect(&component, x, y,
                             tRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1});
}
} // namespace GUI
