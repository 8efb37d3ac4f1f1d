// GUIComponentDisplayer's input: window and GUI coordinates, input events turned into
// component events, focus moves by Tab and by the cursor keys.
#include "gui/GUIComponentDisplayer.h"

#include "assets/RendererObjectMap.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using GUI::Component;
using GUI::ComponentContainer;
using GUI::ComponentEvent;

namespace
{
// Key code that ProcessKeyboard compares against CET_KEY_DOWN events to start a Tab focus move.
constexpr uint16_t kTabKey = 15;
// Squared centre distance from which a candidate is too far for cursor navigation.
constexpr int64_t kSpatialDistanceLimit = 100000;

// Rescales value by to/from using 64-bit arithmetic, so the product cannot overflow before the
// division. A zero on either side returns the value unchanged, so an unset size never divides by
// zero. Example: Scale(400, 800, 1600) = 400*800/1600 = 200, truncated toward zero.
int32_t Scale(int32_t value, int32_t to, int32_t from)
{
    if (to == 0 || from == 0)
        return value;
    return static_cast<int32_t>(static_cast<int64_t>(value) * to / from);
}

// Walks from the component up through every ParentComponent and returns true as soon as any of
// them is hidden or deleted, so a component inside a hidden group counts as hidden too.
bool HiddenOrDeletedUpwards(const Component* component)
{
    for (const Component* c = component; c != nullptr; c = c->ParentComponent)
        if ((c->Flags & (GUI::CF_HIDDEN | GUI::CF_DELETED)) != 0)
            return true;
    return false;
}
} // namespace

// ---------------------------------------------------------------------------
// Input

int32_t GUIComponentDisplayer::ToGuiX(int32_t x) const
{
    // With a virtual size set, window pixels map to GUI units by the ratio of virtual to window
    // width. For example, a 1600-wide window over an 800-wide virtual screen turns x 400 into 200.
    // A VirtualWidth of 0 means no scaling.
    return VirtualWidth == 0 ? x : Scale(x, VirtualWidth, WindowWidth);
}

int32_t GUIComponentDisplayer::ToGuiY(int32_t y) const
{
    return VirtualWidth == 0 ? y : Scale(y, VirtualHeight, WindowHeight);
}

int32_t GUIComponentDisplayer::ToWindowX(int32_t x) const
{
    // The inverse of ToGuiX: with the same sizes, GUI x 200 becomes window x 400.
    return VirtualWidth == 0 ? x : Scale(x, WindowWidth, VirtualWidth);
}

int32_t GUIComponentDisplayer::ToWindowY(int32_t y) const
{
    return VirtualWidth == 0 ? y : Scale(y, WindowHeight, VirtualHeight);
}

// Turns a raw input event into a ComponentEvent and hands it to the ComponentEvent overload.
// Unlisted kinds are ignored and return false, and so is everything while InputSuspended is set.
bool GUIComponentDisplayer::ProcessEvent(const tInputEvent& input)
{
    if (InputSuspended)
        return false;
    ComponentEvent event;
    switch (input.Kind)
    {
    case INPUT_MOUSE_MOVE:
        event.Type = GUI::CET_MOUSE_MOVE;
        // Data carries the button bits; the other overload compares them with LastMouseButtons to
        // derive button up and down events.
        event.MouseButtons = input.Data;
        break;
    case INPUT_WHEEL_DOWN:
    case INPUT_WHEEL_UP:
        event.Type = GUI::CET_MOUSE_WHEEL;
        // Wheel down gives Value -1 and wheel up gives +1.
        event.Value = input.Kind == INPUT_WHEEL_DOWN ? -1 : 1;
        break;
    case INPUT_KEY_DOWN:
    case INPUT_KEY_UP:
        event.Type = input.Kind == INPUT_KEY_DOWN ? GUI::CET_KEY_DOWN : GUI::CET_KEY_UP;
        event.Key = input.KeyCode();
        event.Value = input.Data;
        // Key and character events return here, before the coordinate conversion below, so they
        // carry no X or Y.
        return ProcessEvent(event);
    case INPUT_CHAR:
        event.Type = GUI::CET_CHAR;
        event.Key = input.Character();
        return ProcessEvent(event);
    default:
        return false;
    }
    // Only the mouse kinds reach this point, and their position is converted from window to GUI
    // coordinates.
    event.X = ToGuiX(input.X);
    event.Y = ToGuiY(input.Y);
    return ProcessEvent(event);
}

// Returns false when there is no usable focus, so the caller falls back to normal container
// dispatch. Otherwise it returns true and reports through handled whether the key was consumed.
bool GUIComponentDisplayer::ProcessKeyboard(const ComponentEvent& event, bool& handled)
{
    Component* focus = FocusComponent;
    if (focus == nullptr || HiddenOrDeletedUpwards(focus))
        return false;
    handled = true;
    if (focus->IsInputDead())
        return true; // a disabled focus swallows every key, Tab included
    if (event.Type == GUI::CET_KEY_DOWN && event.Key == kTabKey)
    {
        // Shift comes from the input service when there is one, and otherwise from the
        // INPUT_EXTRA_SHIFT bit of the event's Value.
        const bool backwards =
            InputService != nullptr ? InputService->IsShiftDown() : (event.Value & INPUT_EXTRA_SHIFT) != 0;
        // The whole screen that holds the focus, depth-first: a plain group is no trap.
        Component* screen = focus;
        while (screen->ParentComponent != nullptr)
            screen = screen->ParentComponent;
        // The root's own order is tried first. When the focus is itself the root, or the root
        // yields no other stop, the displayer's own order is used instead.
        Component* next = screen != focus ? screen->NextFocusable(focus, backwards) : nullptr;
        if (next == nullptr || next == focus)
            next = NextFocusable(focus, backwards);
        if (next != nullptr && next != focus)
        {
            SetFocus(next);
            return true;
        }
    }
    // A Tab that found no other stop falls through to here, so the focus still receives the key
    // event.
    if (focus->ProcessEvent(event))
        return true;
    if (event.Type == GUI::CET_CHAR)
    {
        // Maps four key codes to a screen angle measured counter-clockwise: 0 right, 90 up, 180
        // left, 270 down. Any other code keeps -1 and moves nothing.
        int direction = -1;
        switch (event.Key)
        {
        case 200:
            direction = 90;
            break;
        case 203:
            direction = 180;
            break;
        case 205:
            direction = 0;
            break;
        case 208:
            direction = 270;
            break;
        default:
            break;
        }
        // The focus may have gone while it handled the key.
        if (direction >= 0 && FocusComponent == focus)
            if (Component* found = FindSpatial(focus, direction))
                if (found != focus)
                {
                    SetFocus(found);
                    return true;
                }
    }
    // Nothing consumed the key, so it is reported as unhandled; returning true still stops the
    // caller from dispatching it to the container.
    handled = false;
    return true;
}

// Picks the tab stop whose centre lies within 45 degrees of the direction and nearest by squared
// centre distance. It returns null when no such candidate is closer than kSpatialDistanceLimit,
// which is about 316 pixels.
Component* GUIComponentDisplayer::FindSpatial(Component* focus, int direction)
{
    const tRect from = GetScreenRect(focus);
    const int64_t fx = from.Left + from.Width() / 2;
    const int64_t fy = from.Top + from.Height() / 2;
    Component* best = nullptr;
    int64_t bestDistance = 0;
    // An explicit stack: the depth of the tree is not ours to trust.
    std::vector<Component*> pending(Children.rbegin(), Children.rend());
    while (!pending.empty())
    {
        Component* c = pending.back();
        pending.pop_back();
        if (c->IsHidden() || c->IsDeleted())
            continue;
        // Components that are not tab stops act only as containers: their children are searched
        // unless the container is input-dead. Tab stops are candidates, and their own children are
        // not searched.
        if ((c->Flags & GUI::CF_TAB_STOP) == 0)
        {
            if (!c->IsInputDead())
                pending.insert(pending.end(), c->Children.rbegin(), c->Children.rend());
            continue;
        }
        if (c == focus || c->IsInputDead())
            continue;
        const tRect rect = GetScreenRect(c);
        const int64_t cx = rect.Left + rect.Width() / 2;
        const int64_t cy = rect.Top + rect.Height() / 2;
        const int64_t distance = (cx - fx) * (cx - fx) + (cy - fy) * (cy - fy);
        if (distance >= kSpatialDistanceLimit)
            continue;
        // Using fy - cy flips screen y so that up is positive: a candidate 100 pixels straight
        // above gives atan2(100, 0) = 90 degrees.
        double angle =
            std::atan2(static_cast<double>(fy - cy), static_cast<double>(cx - fx)) * 180.0 / std::numbers::pi;
        if (angle < 0.0)
            angle += 360.0;
        // Differences above 315 cover the wrap at 0. A candidate at 350 degrees against direction
        // 0 differs by 350 and still counts as lying to the right.
        const double difference = std::fabs(angle - direction);
        if (difference > 45.0 && difference < 315.0)
            continue;
        // On a tie, the first candidate met in traversal order is kept.
        if (best == nullptr || distance < bestDistance)
        {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

bool GUIComponentDisplayer::ProcessEvent(const ComponentEvent& event)
{
    // While InputBlocked is set, every event is reported as handled and goes nowhere.
    if (InputBlocked)
        return true;
    DispatchScope scope;
    // Event types from CET_KEY_DOWN through CET_CHAR go to the focus first; only when there is no
    // usable focus do they reach the container below.
    if (event.Type >= GUI::CET_KEY_DOWN && event.Type <= GUI::CET_CHAR)
    {
        bool handled = false;
        if (ProcessKeyboard(event, handled))
            return handled;
    }
    if (event.Type == GUI::CET_MOUSE_MOVE)
    {
        // Button changes are derived from the bits of successive moves. A bit turning on or off
        // sends a down or up event with the same position, before the move itself is dispatched.
        const int32_t before = LastMouseButtons;
        const int32_t now = event.MouseButtons;
        LastMouseButtons = now;
        auto route = [&](int32_t type)
        {
            ComponentEvent split = event;
            split.Type = type;
            ComponentContainer::ProcessEvent(split);
        };
        if ((before & GUI::MOUSE_LEFT) != 0 && (now & GUI::MOUSE_LEFT) == 0)
            route(GUI::CET_LBUTTON_UP);
        else if ((before & GUI::MOUSE_LEFT) == 0 && (now & GUI::MOUSE_LEFT) != 0)
            route(GUI::CET_LBUTTON_DOWN);
        if ((before & GUI::MOUSE_RIGHT) == 0 && (now & GUI::MOUSE_RIGHT) != 0)
            route(GUI::CET_RBUTTON_DOWN);
        else if ((before & GUI::MOUSE_RIGHT) != 0 && (now & GUI::MOUSE_RIGHT) == 0)
            route(GUI::CET_RBUTTON_UP);
    }
    return ComponentContainer::ProcessEvent(event);
}
