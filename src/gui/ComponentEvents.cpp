// ComponentContainer's events: the modal component, local and broadcast events,
// mouse and keys routed through the tree, capture, focus and the queued events.
#include "gui/ComponentContainer.h"

#include "core/Log.h"
#include "gui/Component.h"

#include <algorithm>

namespace GUI
{
namespace
{
// Only these six types are routed by position and sent to a captured component. Enter, leave and
// every non-mouse type are not, so ProcessEvent returns false for them unless an earlier branch
// handles them.
bool IsMouseRouted(int32_t type)
{
    switch (type)
    {
    case CET_MOUSE_MOVE:
    case CET_MOUSE_WHEEL:
    case CET_LBUTTON_DOWN:
    case CET_LBUTTON_UP:
    case CET_RBUTTON_DOWN:
    case CET_RBUTTON_UP:
        return true;
    default:
        return false;
    }
}

// The non-client form of a mouse event over a child's edge; 0 when it has none.
int32_t NonClientType(int32_t type)
{
    // Each button type keeps its button and direction in the non-client form. CET_MOUSE_WHEEL
    // falls to the default, so ProcessEvent drops a wheel over a child's edge.
    switch (type)
    {
    case CET_MOUSE_MOVE:
        return CET_NC_MOUSE_MOVE;
    case CET_LBUTTON_DOWN:
        return CET_NC_LBUTTON_DOWN;
    case CET_LBUTTON_UP:
        return CET_NC_LBUTTON_UP;
    case CET_RBUTTON_DOWN:
        return CET_NC_RBUTTON_DOWN;
    case CET_RBUTTON_UP:
        return CET_NC_RBUTTON_UP;
    default:
        return 0;
    }
}

// A component that may be referenced by the root: alive, in this root's tree and
// not inside a subtree waiting for deletion.
bool IsUsableIn(Component* component, ComponentContainer* root)
{
    // The null test comes first, so the other calls never see null. A component in another tree,
    // or in none, has a different GetRoot and is refused.
    return component != nullptr && !component->IsBeingDeleted() && component->GetRoot() == root;
}
} // namespace

// The modal is stored in the root whichever container is called. Null clears it. A component that
// is not usable is ignored silently, and the previous modal stays.
void ComponentContainer::SetModalComponent(Component* component)
{
    ComponentContainer* root = GetRoot();
    if (component != nullptr && !IsUsableIn(component, root))
        return;
    root->ModalComponent = component;
}

bool ComponentContainer::IsBlockedByModal(Component* component)
{
    Component* modal = GetRoot()->ModalComponent;
    if (modal == nullptr || component == modal)
        return false;
    // Both directions are tested, so the modal's own children and owned components pass, and so do
    // the containers around it. Example: with dialog D inside window W, W is not blocked (D
    // descends from W), while a button beside W is.
    return !IsDescendantOf(component, modal) && !IsDescendantOf(modal, component);
}

bool ComponentContainer::SendLocalEvent(Component* component, int32_t id, int32_t type, intptr_t p1,
                                        intptr_t p2, intptr_t p3, intptr_t p4)
{
    // The scope keeps every flush from destroying components while handlers and listeners run. The
    // component's handlers run first, but only the listeners' answer is returned.
    DispatchScope scope;
    OutputEvent event;
    event.Type = type;
    event.ComponentID = id;
    event.Param1 = p1;
    event.Param2 = p2;
    event.Param3 = p3;
    event.Param4 = p4;
    event.Component = component;
    if (component != nullptr)
        component->CallHandlers(event);
    return SendEvent(event);
}

void ComponentContainer::BroadcastEvent(Component* component, int32_t id, int32_t type, intptr_t p1,
                                        intptr_t p2, intptr_t p3, intptr_t p4)
{
    // Order of delivery: the root's listeners, then the component's handlers, then this
    // container's listeners.
    DispatchScope scope;
    ComponentContainer* root = GetRoot();
    // A root broadcasting for itself reaches its listeners once, through SendLocalEvent.
    if (root != this)
    {
        OutputEvent event;
        event.Type = type;
        event.ComponentID = id;
        event.Param1 = p1;
        event.Param2 = p2;
        event.Param3 = p3;
        event.Param4 = p4;
        event.Component = component;
        root->SendEvent(event);
    }
    SendLocalEvent(component, id, type, p1, p2, p3, p4);
}

bool ComponentContainer::ProcessEvent(const OutputEvent&)
{
    return false;
}

// Returns true when the root handled the event itself; result then holds ProcessEvent's answer,
// which is true in every branch here. A drag takes precedence over a move, and a move over
// capture.
bool ComponentContainer::RouteInRoot(const ComponentEvent& event, bool& result)
{
    result = true;
    // While a drag runs, every event except a mouse move is swallowed, including clicks, keys and
    // the wheel.
    if (DragComponent != nullptr)
    {
        if (event.Type != CET_MOUSE_MOVE)
            return true;
        Component* image = DragComponent;
        // A move with any button held carries the image to the mouse point. A move with no button
        // held is the drop.
        if (event.MouseButtons != 0)
        {
            image->Move(event.X, event.Y);
            image->DragX = event.X;
            image->DragY = event.Y;
            return true;
        }
        // Drop. The drag state ends before anyone hears of it.
        tDragInfo info;
        info.Source = DragSource;
        info.Image = image;
        if (DragSource != nullptr)
        {
            info.X = DragSource->DragX;
            info.Y = DragSource->DragY;
        }
        DragComponent = nullptr;
        DragSource = nullptr;
        // The target is the deepest visible component under the point, skipping those marked
        // CF_NO_HIT.
        Component* target = ComponentAt(tPoint{event.X, event.Y}, true, true);
        if (target != nullptr && (target->Flags & CF_DROP_TARGET) != 0)
        {
            // info lives on this stack frame, so receivers must not keep the pointer after their
            // call returns.
            target->Notify(OET_DROPPED, reinterpret_cast<intptr_t>(&info));
            target->GenerateEvent(OET_DROPPED, reinterpret_cast<intptr_t>(&info));
        }
        else
            image->GenerateEvent(OET_DRAG_CANCELLED, reinterpret_cast<intptr_t>(&info));
        // The image is only marked for deletion through its parent. It is destroyed at the next
        // flush after this dispatch, so handlers above still hold a live pointer.
        image->Flags &= ~CF_MOVING;
        if (image->Parent != nullptr)
            image->Parent->Delete(image);
        return true;
    }
    if (MovingComponent != nullptr)
    {
        if (event.Type != CET_MOUSE_MOVE)
            return true;
        Component* moving = MovingComponent;
        if (event.MouseButtons == 0)
        {
            moving->Flags &= ~CF_MOVING;
            MovingComponent = nullptr;
            return true;
        }
        // The new position follows the mouse delta since the last move. Example: X=100, DragX=40,
        // mouse at 45 gives x=100+45-40=105, and DragX becomes 45.
        const int32_t x = moving->X + event.X - moving->DragX;
        const int32_t y = moving->Y + event.Y - moving->DragY;
        moving->DragX = event.X;
        moving->DragY = event.Y;
        moving->Move(x, y);
        return true;
    }
    // The captured component gets mouse events wherever the mouse is, in its outer coordinates
    // (ScreenToComponent), unlike routed events, which arrive in client coordinates.
    if (CaptureComponent != nullptr && IsMouseRouted(event.Type))
    {
        Component* holder = CaptureComponent;
        tPoint point{event.X, event.Y};
        ScreenToComponent(point, holder);
        const bool inside = holder->IsInside(point);
        // Enter and leave are synthesised by comparing the hit test with CF_MOUSE_OVER. Enter
        // carries client coordinates, made by subtracting ClientRect.Left and Top.
        if (inside && (holder->Flags & CF_MOUSE_OVER) == 0)
        {
            holder->Flags |= CF_MOUSE_OVER;
            holder->ProcessEvent(ComponentEvent(CET_MOUSE_ENTER, point.X - holder->ClientRect.Left,
                                                point.Y - holder->ClientRect.Top));
        }
        else if (!inside && (holder->Flags & CF_MOUSE_OVER) != 0)
        {
            holder->Flags &= ~CF_MOUSE_OVER;
            holder->ProcessEvent(ComponentEvent(CET_MOUSE_LEAVE));
        }
        ComponentEvent converted = event;
        converted.X = point.X;
        converted.Y = point.Y;
        holder->ProcessEvent(converted);
        return true;
    }
    return false;
}

bool ComponentContainer::ProcessEvent(const ComponentEvent& event)
{
    // Disabled input swallows the event as handled. Only the root (no Parent) runs drag, move and
    // capture handling.
    DispatchScope scope;
    if (InputBlocked)
        return true;
    if (Parent == nullptr)
    {
        bool result = false;
        if (RouteInRoot(event, result))
            return result;
    }

    if (event.Type == CET_MOUSE_LEAVE)
    {
        if (Component* hovered = HoveredChild)
        {
            HoveredChild = nullptr;
            hovered->Flags &= ~CF_MOUSE_OVER;
            hovered->ProcessEvent(ComponentEvent(CET_MOUSE_LEAVE));
        }
        return false;
    }
    if (!IsMouseRouted(event.Type))
        return false;

    const tPoint point{event.X, event.Y};
    Component* child = nullptr;
    // Children are searched from the topmost down, skipping hidden, deleted and no-hit ones.
    // Subtracting the child's X and Y turns the point into its outer coordinates.
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
    {
        Component* c = *it;
        if ((c->Flags & (CF_HIDDEN | CF_DELETED | CF_NO_HIT)) != 0)
            continue;
        if (c->IsInside(tPoint{point.X - c->X, point.Y - c->Y}))
        {
            child = c;
            break;
        }
    }
    // A blocked child gets nothing, and the hover state stays as it was.
    if (child != nullptr && IsBlockedByModal(child))
        return false;
    // When the hovered child changes, the old one gets a leave; no enter is sent from here.
    if (child != HoveredChild)
    {
        Component* old = HoveredChild;
        HoveredChild = child;
        if (old != nullptr)
        {
            old->Flags &= ~CF_MOUSE_OVER;
            old->ProcessEvent(ComponentEvent(CET_MOUSE_LEAVE));
        }
    }
    if (child == nullptr)
        return false;

    ComponentEvent routed = event;
    // Example: a child at X=10, Y=20 with ClientRect.Left=2, Top=3, and the point (15, 30), gives
    // client (3, 7).
    const tPoint client{point.X - child->X - child->ClientRect.Left,
                        point.Y - child->Y - child->ClientRect.Top};
    if (!child->IsInsideClient(client))
    {
        const int32_t nonClient = NonClientType(event.Type);
        if (nonClient == 0)
            return false; // a wheel over an edge goes nowhere
        routed.Type = nonClient;
        routed.X = point.X - child->X;
        routed.Y = point.Y - child->Y;
        // Over the edge the child gets the non-client type in outer coordinates, and the event
        // counts as handled whatever the child returns.
        child->ProcessEvent(routed);
        return true;
    }
    routed.X = client.X;
    routed.Y = client.Y;
    return child->ProcessEvent(routed);
}

// Capture is kept only in the root, so other containers forward the call. Null means release.
// Setting the same component again, or one that is not usable, does nothing.
void ComponentContainer::SetCapture(Component* component)
{
    ComponentContainer* root = GetRoot();
    if (root != this)
    {
        root->SetCapture(component);
        return;
    }
    if (component == nullptr)
    {
        ReleaseCapture();
        return;
    }
    if (component == CaptureComponent || !IsUsableIn(component, this))
        return;
    DispatchScope scope;
    Component* old = CaptureComponent;
    // The new holder is stored before the old one hears CAPTURE_LOST, and the old one gets the new
    // holder as a parameter. A handler that moves the capture elsewhere stops CAPTURE_GAINED from
    // being sent.
    CaptureComponent = component;
    if (old != nullptr)
        old->Notify(OET_CAPTURE_LOST, reinterpret_cast<intptr_t>(component));
    if (CaptureComponent == component)
        component->Notify(OET_CAPTURE_GAINED);
}

void ComponentContainer::ReleaseCapture()
{
    ComponentContainer* root = GetRoot();
    if (root != this)
    {
        root->ReleaseCapture();
        return;
    }
    Component* old = CaptureComponent;
    if (old == nullptr)
        return;
    DispatchScope scope;
    // The capture is cleared before the notification, so the old holder's handler sees no capture
    // and may set a new one.
    CaptureComponent = nullptr;
    old->Notify(OET_CAPTURE_LOST, 0);
}

void ComponentContainer::SetFocus(Component* component)
{
    ComponentContainer* root = GetRoot();
    if (root != this)
    {
        root->SetFocus(component);
        return;
    }
    if (component == FocusComponent)
        return;
    if (component != nullptr && !IsUsableIn(component, this))
        return;
    DispatchScope scope;
    // The old component loses CF_FOCUSED and hears the loss with the new component as a parameter.
    // The new one then hears the gain with the old component as a parameter.
    Component* old = FocusComponent;
    FocusComponent = component;
    if (old != nullptr)
    {
        old->Flags &= ~CF_FOCUSED;
        old->ProcessEvent(ComponentEvent(CET_FOCUS_LOST));
        old->GenerateEvent(OET_FOCUS_LOST, reinterpret_cast<intptr_t>(component));
    }
    // A handler of the old focus may have moved the focus elsewhere.
    if (component == nullptr || FocusComponent != component)
        return;
    component->Flags |= CF_FOCUSED;
    component->ProcessEvent(ComponentEvent(CET_FOCUS_GAINED));
    component->GenerateEvent(OET_FOCUS_GAINED, reinterpret_cast<intptr_t>(old));
}

Component* ComponentContainer::GetFocus()
{
    return GetRoot()->FocusComponent;
}

void ComponentContainer::QueueComponentEvent(const ComponentEvent& event)
{
    QueuedEvents.push_back(event);
}

void ComponentContainer::ProcessComponentQueue()
{
    // Swapping out the list first means events queued while these run wait for the next call
    // instead of lengthening this loop.
    std::list<ComponentEvent> events;
    events.swap(QueuedEvents);
    for (const ComponentEvent& event : events)
        ProcessEvent(event);
}
} // namespace GUI
