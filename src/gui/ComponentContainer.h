// GUI::ComponentContainer: the part every element of the GUI tree shares with the
// root. It owns its children, routes mouse input to them, and in the root keeps the
// per-tree state: focus, mouse capture, modal component, moving component and the
// drag-and-drop in progress.
//
// Ownership: a container owns its Children and destroys them; Delete only marks a
// child and the next flush destroys it. Flushes never run while an event is being
// dispatched anywhere in the GUI (a handler may delete the very component whose
// event it handles), they wait for the next flush point outside dispatch.
// Listeners attached through AddListener are not owned.
#pragma once

#include "core/EventListener.h"
#include "core/EventProducer.h"
#include "interfaces/Geometry.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <list>
#include <vector>

namespace GUI
{
class Component;

// The tree part of a component: children, focus, capture, modal component, routing of
// component events to children and of output events to listeners.
class ComponentContainer : public EventProducer<OutputEvent>, public EventListener<OutputEvent>
{
public:
    ComponentContainer();
    ~ComponentContainer() override;
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // The producer operations (AddListener ... ProcessQueuedEvents) come first, from
    // EventProducer<OutputEvent>. The order of the following virtual operations is
    // shared by every component class.

    // Attaches a child on top. Null is ignored; a child with a parent, this
    // container itself or one of its ancestors is refused with an error.
    virtual void Add(Component* child);
    // Detaches a child (the caller owns it afterwards) and tells it CET_REMOVED.
    virtual void Remove(Component* child);
    // Detaches every child that is not marked deleted; the caller owns them.
    virtual void RemoveAllChildren();
    // Marks a child for deletion at the next flush.
    virtual void Delete(Component* child);
    // Delete every child (or only the hidden ones), then flush.
    virtual void DeleteChildren(bool onlyHidden);
    // Hides every visible child that is not deleted and shows every hidden one.
    virtual void ToggleChildrenVisibility();
    // While disabled every incoming component event is swallowed.
    virtual void EnableInput(bool enable);
    // The top of the tree (the displayer for components on screen).
    virtual ComponentContainer* GetRoot();
    // Mouse input outside the modal component (and what it owns) is ignored.
    virtual void SetModalComponent(Component* component);
    // True when a modal component is set and the component is neither in it nor around it.
    virtual bool IsBlockedByModal(Component* component);
    // Handlers of component for the type, then this object's listeners. True when a
    // listener returned true.
    virtual bool SendLocalEvent(Component* component, int32_t id, int32_t type, intptr_t p1 = 0,
                                intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
    // The root's listeners, then SendLocalEvent.
    virtual void BroadcastEvent(Component* component, int32_t id, int32_t type, intptr_t p1 = 0,
                                intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
    // Routes mouse events to the child under the point. True when handled.
    virtual bool ProcessEvent(const ComponentEvent& event);
    // Sends the mouse to the component until ReleaseCapture, wherever the mouse is (kept by the root).
    virtual void SetCapture(Component* component);
    // Ends the capture.
    virtual void ReleaseCapture();
    // Conversions between the root's space ("screen") and a component's.
    virtual void ScreenToClient(tPoint& point, Component* component);
    // From the root's space to the component's outer coordinates (its top-left corner is 0, 0).
    virtual void ScreenToComponent(tPoint& point, Component* component);
    // Moves a rectangle from the component's client coordinates into the root's space.
    virtual void ClientToScreenRect(tRect& rect, Component* component);
    // From the component's client coordinates into the root's space.
    virtual void ClientToScreen(tPoint& point, Component* component);
    // (0, 0, client width, client height).
    virtual void GetClientRect(tRect& rect);
    // (ClientRect.Left, ClientRect.Top).
    virtual void GetClientOffset(tPoint& point);
    // Gives the keyboard focus to the component (kept by the root); null takes it away.
    virtual void SetFocus(Component* component);
    // The component with the keyboard focus, or null.
    virtual Component* GetFocus();

    // Output events addressed to a container as a listener: ignored by default.
    using EventListener<OutputEvent>::ProcessEvent;
    // Ignored by default: false.
    bool ProcessEvent(const OutputEvent& event) override;

    // Non-virtual helpers used across the toolkit.

    // Topmost visible child under a point in this container's client coordinates;
    // deep descends into the children. skipNoHit ignores CF_NO_HIT components.
    Component* ComponentAt(tPoint point, bool deep, bool skipNoHit);
    // True when ancestor is reachable from component through ParentComponent and
    // Owner links.
    static bool IsDescendantOf(const Component* component, const Component* ancestor);
    // The outer rectangle of a component in the root's space.
    static tRect GetScreenRect(const Component* component);
    // Next tab stop after current (or before it, backwards) among this container's
    // children, wrapping around; current when nothing else qualifies; null when
    // there are no children.
    Component* NextFocusable(Component* current, bool backwards);
    // Destroys the children marked for deletion, children's first. Waits while an
    // event is being dispatched.
    void FlushDeletes();
    // Per-frame pass of the root: Update on every component depth first, each
    // component's queued events after its children, then this container's
    // QueuedEvents, then a flush.
    void UpdateTree(float elapsedSeconds);
    // Events for deferred processing by UpdateTree.
    void QueueComponentEvent(const ComponentEvent& event);
    // Processes the events queued with QueueComponentEvent, in order.
    void ProcessComponentQueue();

    ComponentContainer* GetParent() const { return Parent; } // null for the root
    // In drawing order, the topmost last.
    const std::vector<Component*>& GetChildren() const { return Children; }
    // The component that receives the mouse while captured, or null.
    Component* GetCaptureComponent() const { return CaptureComponent; }
    // The component outside which mouse input is ignored, or null.
    Component* GetModalComponent() const { return ModalComponent; }
    // The component being moved with the mouse, or null.
    Component* GetMovingComponent() const { return MovingComponent; }
    Component* GetDragComponent() const { return DragComponent; } // the component being dragged, or null
    Component* GetDragSource() const { return DragSource; }       // where the current drag started, or null
    Component* GetHoveredChild() const { return HoveredChild; }   // the child under the mouse, or null
    bool IsInputEnabled() const { return !InputBlocked; }         // false while EnableInput(false) holds
    // True while a component event or an output event is being delivered.
    static bool IsDispatching();

protected:
    friend class Component;

    // Marks the span of one delivery; flushes wait until none is running.
    class DispatchScope
    {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    bool HasChild(const Component* child) const;
    // Drops every reference the root and this container hold to component or a
    // component inside it; notify sends the focus and capture notifications.
    void ForgetSubtree(Component* component, bool notify);
    void UnlinkChild(Component* child);
    // Deletes all children and destroys them at once (destructors).
    void DestroyChildren();
    void VisitForUpdate(Component* component, float elapsedSeconds);
    static size_t NextIndexAfter(const std::vector<Component*>& children, Component* visited, size_t index);
    // FlushDeletes without waiting for the dispatch to end (destructors).
    void FlushDeletesNow();
    bool RouteInRoot(const ComponentEvent& event, bool& result);
    void CollectTabStops(Component* current, bool backwards, bool& passed, Component*& afterCurrent,
                         Component*& first);

public:
    // Fields are open to the displayer and the widgets, as in the rest of the toolkit.
    Component* HoveredChild = nullptr;
    ComponentContainer* Parent = nullptr;   // the container this one is a child of; null for the root
    Component* CaptureComponent = nullptr;  // the component that has the mouse captured (root only), or null
    Component* ModalComponent = nullptr;    // the modal component (root only), or null
    Component* FocusComponent = nullptr;    // the component with the keyboard focus (root only), or null
    tRect ClientRect;                       // the client area in outer coordinates
    bool InputBlocked = false;              // true while EnableInput(false) holds
    int32_t LastMouseButtons = 0;           // the mouse buttons at the last mouse event
    std::list<ComponentEvent> QueuedEvents; // component events waiting for ProcessComponentQueue
    Component* MovingComponent = nullptr;   // the component being moved with the mouse, or null
    Component* DragComponent = nullptr;     // the component being dragged, or null
    Component* DragSource = nullptr;        // where the current drag started, or null
    std::vector<Component*> Children;       // in drawing order, the topmost last; owned
    std::vector<Component*> PendingDeletes; // children marked deleted, destroyed at the next flush
};
} // namespace GUI
