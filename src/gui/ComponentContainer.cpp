// ComponentContainer: the tree of components (adding, removing, deleting and the
// deletes held back while an event is delivered), places on screen, hit tests, tab
// order and the update pass. Events, capture and focus are in ComponentEvents.cpp.
#include "gui/ComponentContainer.h"

#include "core/Log.h"
#include "gui/Component.h"

#include <algorithm>

namespace GUI
{
namespace
{
// Deliveries in progress anywhere in the GUI. Deleted components are destroyed only
// while this is 0: a handler may delete the component whose event is on the stack.
int sDispatchDepth = 0;

// True when node is container or lies below it (following Parent links).
bool IsWithin(const ComponentContainer* node, const ComponentContainer* container)
{
    for (const ComponentContainer* c = node; c != nullptr; c = c->GetParent())
        if (c == container)
            return true;
    return false;
}
} // namespace

ComponentContainer::DispatchScope::DispatchScope()
{
    ++sDispatchDepth;
}

ComponentContainer::DispatchScope::~DispatchScope()
{
    --sDispatchDepth;
}

bool ComponentContainer::IsDispatching()
{
    return sDispatchDepth > 0;
}

ComponentContainer::ComponentContainer() = default;

ComponentContainer::~ComponentContainer()
{
    DestroyChildren();
}

void ComponentContainer::DestroyChildren()
{
    // Handlers may add children during the teardown; they go in a further round.
    // The bound keeps a handler that always adds one from looping forever.
    for (int round = 0; round < 8 && (!Children.empty() || !PendingDeletes.empty()); ++round)
    {
        std::vector<Component*> children = Children;
        for (Component* child : children)
        {
            // A marked child that is not pending (its mark set by hand) must still go.
            if (child->IsDeleted() &&
                std::find(PendingDeletes.begin(), PendingDeletes.end(), child) == PendingDeletes.end())
                PendingDeletes.push_back(child);
            Delete(child);
        }
        FlushDeletesNow();
    }
}

bool ComponentContainer::HasChild(const Component* child) const
{
    return std::find(Children.begin(), Children.end(), child) != Children.end();
}

void ComponentContainer::UnlinkChild(Component* child)
{
    auto it = std::find(Children.begin(), Children.end(), child);
    if (it != Children.end())
        Children.erase(it);
    PendingDeletes.erase(std::remove(PendingDeletes.begin(), PendingDeletes.end(), child),
                         PendingDeletes.end());
    if (HoveredChild == child)
        HoveredChild = nullptr;
    if (ModalComponent == child)
        ModalComponent = nullptr;
}

void ComponentContainer::ForgetSubtree(Component* component, bool notify)
{
    if (component == nullptr)
        return;
    if (HoveredChild == component)
        HoveredChild = nullptr;
    if (ModalComponent == component)
        ModalComponent = nullptr;

    ComponentContainer* root = GetRoot();
    auto inside = [&](Component* c) { return c != nullptr && IsWithin(c, component); };

    if (inside(root->ModalComponent))
    {
        if (notify)
            root->SetModalComponent(nullptr);
        root->ModalComponent = nullptr;
    }
    if (inside(root->FocusComponent))
    {
        if (notify)
            root->SetFocus(nullptr);
        if (inside(root->FocusComponent))
        {
            root->FocusComponent->Flags &= ~CF_FOCUSED;
            root->FocusComponent = nullptr;
        }
    }
    if (inside(root->MovingComponent))
    {
        root->MovingComponent->Flags &= ~CF_MOVING;
        root->MovingComponent = nullptr;
    }
    if (inside(root->DragComponent))
    {
        // Without its image the drag is over.
        root->DragComponent->Flags &= ~CF_MOVING;
        root->DragComponent = nullptr;
        root->DragSource = nullptr;
    }
    if (inside(root->DragSource))
        root->DragSource = nullptr;
    if (inside(root->CaptureComponent))
    {
        if (notify)
            root->ReleaseCapture();
        if (inside(root->CaptureComponent))
            root->CaptureComponent = nullptr;
    }
}

void ComponentContainer::Add(Component* child)
{
    // A deleted component is ignored everywhere; attaching one would keep it forever.
    if (child == nullptr || child->IsDeleted())
        return;
    if (child->Parent != nullptr)
    {
        LogError("Component already has parent!");
        return;
    }
    if (static_cast<ComponentContainer*>(child) == this)
    {
        LogError("Tried to add component to itself!");
        return;
    }
    if (IsWithin(this, child))
    {
        // Would make a cycle: the tree walks up and down would never end.
        LogError("ComponentContainer::Add Tried to add a component to its own descendant!");
        return;
    }
    FlushDeletes();
    child->Parent = this;
    Children.push_back(child);
    child->ProcessEvent(ComponentEvent(CET_ADDED));
}

void ComponentContainer::Remove(Component* child)
{
    // A deleted child stays until the flush destroys it: nobody may take it away.
    if (child == nullptr || child->IsDeleted() || !HasChild(child))
        return;
    ForgetSubtree(child, true);
    if (child->IsDeleted() || !HasChild(child))
        return; // a focus or capture handler deleted it or took it away meanwhile
    UnlinkChild(child);
    child->ParentComponent = nullptr;
    child->Parent = nullptr;
    child->ProcessEvent(ComponentEvent(CET_REMOVED));
}

void ComponentContainer::RemoveAllChildren()
{
    std::vector<Component*> children = Children;
    for (Component* child : children)
    {
        // Marked children stay for the flush that destroys them.
        if (child->IsDeleted())
            continue;
        ForgetSubtree(child, false);
        UnlinkChild(child);
        child->ParentComponent = nullptr;
        child->Parent = nullptr;
    }
}

void ComponentContainer::Delete(Component* child)
{
    if (child == nullptr || child->IsDeleted() || !HasChild(child))
        return;
    child->Notify(OET_DELETED);
    if (child->IsDeleted() || !HasChild(child))
        return; // deleted or taken away by a handler
    ForgetSubtree(child, true);
    child->RemoveAllListeners();
    PendingDeletes.push_back(child);
    child->Flags |= CF_DELETED;
}

void ComponentContainer::DeleteChildren(bool onlyHidden)
{
    std::vector<Component*> children = Children;
    for (Component* child : children)
        if (!onlyHidden || child->IsHidden())
            Delete(child);
    FlushDeletes();
}

void ComponentContainer::ToggleChildrenVisibility()
{
    for (Component* child : Children)
        if (!child->IsDeleted())
            child->Flags ^= CF_HIDDEN;
}

void ComponentContainer::EnableInput(bool enable)
{
    InputBlocked = !enable;
}

ComponentContainer* ComponentContainer::GetRoot()
{
    ComponentContainer* c = this;
    while (c->Parent != nullptr)
        c = c->Parent;
    return c;
}

void ComponentContainer::ScreenToClient(tPoint& point, Component* component)
{
    for (Component* c = component; c != nullptr; c = c->ParentComponent)
    {
        point.X -= c->X + c->ClientRect.Left;
        point.Y -= c->Y + c->ClientRect.Top;
    }
}

void ComponentContainer::ScreenToComponent(tPoint& point, Component* component)
{
    if (component == nullptr)
        return;
    point.X -= component->X;
    point.Y -= component->Y;
    for (Component* c = component->ParentComponent; c != nullptr; c = c->ParentComponent)
    {
        point.X -= c->X + c->ClientRect.Left;
        point.Y -= c->Y + c->ClientRect.Top;
    }
}

void ComponentContainer::ClientToScreenRect(tRect& rect, Component* component)
{
    tPoint offset{0, 0};
    ClientToScreen(offset, component);
    rect.Offset(offset.X, offset.Y);
}

void ComponentContainer::ClientToScreen(tPoint& point, Component* component)
{
    for (Component* c = component; c != nullptr; c = c->ParentComponent)
    {
        point.X += c->X + c->ClientRect.Left;
        point.Y += c->Y + c->ClientRect.Top;
    }
}

void ComponentContainer::GetClientRect(tRect& rect)
{
    rect = tRect{0, 0, ClientRect.Width(), ClientRect.Height()};
}

void ComponentContainer::GetClientOffset(tPoint& point)
{
    point = tPoint{ClientRect.Left, ClientRect.Top};
}

Component* ComponentContainer::ComponentAt(tPoint point, bool deep, bool skipNoHit)
{
    const uint32_t skip = CF_HIDDEN | CF_DELETED | (skipNoHit ? CF_NO_HIT : 0u);
    ComponentContainer* container = this;
    Component* found = nullptr;
    for (;;)
    {
        Component* hit = nullptr;
        for (auto it = container->Children.rbegin(); it != container->Children.rend(); ++it)
        {
            Component* c = *it;
            if ((c->Flags & skip) == 0 && c->IsInside(tPoint{point.X - c->X, point.Y - c->Y}))
            {
                hit = c;
                break;
            }
        }
        if (hit == nullptr)
            return found;
        found = hit;
        if (!deep)
            return found;
        point.X -= hit->X + hit->ClientRect.Left;
        point.Y -= hit->Y + hit->ClientRect.Top;
        container = hit;
    }
}

bool ComponentContainer::IsDescendantOf(const Component* component, const Component* ancestor)
{
    if (component == nullptr || ancestor == nullptr)
        return false;
    // Owner links can form cycles (a component owned by its own child after a
    // re-parenting), so walk with a visited list instead of following blindly.
    std::vector<const Component*> visited;
    std::vector<const Component*> pending{component};
    while (!pending.empty())
    {
        const Component* c = pending.back();
        pending.pop_back();
        for (const Component* next : {c->ParentComponent, c->Owner})
        {
            if (next == nullptr || std::find(visited.begin(), visited.end(), next) != visited.end())
                continue;
            if (next == ancestor)
                return true;
            visited.push_back(next);
            pending.push_back(next);
        }
    }
    return false;
}

tRect ComponentContainer::GetScreenRect(const Component* component)
{
    if (component == nullptr)
        return tRect{};
    tRect rect{0, 0, component->Width, component->Height};
    rect.Offset(component->X, component->Y);
    for (const Component* c = component->ParentComponent; c != nullptr; c = c->ParentComponent)
        rect.Offset(c->X + c->ClientRect.Left, c->Y + c->ClientRect.Top);
    return rect;
}

void ComponentContainer::CollectTabStops(Component* current, bool backwards, bool& passed,
                                         Component*& afterCurrent, Component*& first)
{
    const size_t count = Children.size();
    for (size_t n = 0; n < count && afterCurrent == nullptr; ++n)
    {
        Component* child = Children[backwards ? count - 1 - n : n];
        const bool holdsCurrent = current != nullptr && IsWithin(current, child);
        if (child->IsHidden() || child->IsDeleted())
        {
            if (holdsCurrent)
                passed = true;
            continue;
        }
        if (child == current)
            passed = true;
        if ((child->Flags & CF_TAB_STOP) != 0)
        {
            if (child == current || child->IsInputDead())
                continue;
            if (passed)
                afterCurrent = child;
            else if (first == nullptr)
                first = child;
            continue;
        }
        if (!child->IsInputDead())
            child->CollectTabStops(current, backwards, passed, afterCurrent, first);
        else if (holdsCurrent)
            passed = true;
    }
}

Component* ComponentContainer::NextFocusable(Component* current, bool backwards)
{
    if (Children.empty())
        return nullptr;
    bool passed = false;
    Component* afterCurrent = nullptr;
    Component* first = nullptr;
    CollectTabStops(current, backwards, passed, afterCurrent, first);
    if (afterCurrent != nullptr)
        return afterCurrent;
    if (first != nullptr)
        return first;
    return current;
}

void ComponentContainer::FlushDeletes()
{
    if (sDispatchDepth > 0)
        return;
    FlushDeletesNow();
}

void ComponentContainer::FlushDeletesNow()
{
    std::vector<Component*> children = Children;
    for (Component* child : children)
        if (!child->IsDeleted() && HasChild(child))
            child->FlushDeletesNow();
    while (!PendingDeletes.empty())
    {
        std::vector<Component*> pending;
        pending.swap(PendingDeletes);
        for (Component* child : pending)
        {
            UnlinkChild(child);
            // Destructors may fire handlers; anything they delete waits for the next round.
            DispatchScope scope;
            delete child;
        }
    }
}

void ComponentContainer::VisitForUpdate(Component* component, float elapsedSeconds)
{
    component->Update(elapsedSeconds);
    size_t i = 0;
    while (i < component->Children.size())
    {
        Component* child = component->Children[i];
        if (!child->IsDeleted())
            VisitForUpdate(child, elapsedSeconds);
        i = NextIndexAfter(component->Children, child, i);
    }
    if (!component->IsDeleted())
    {
        component->EventListener<ComponentEvent>::ProcessQueuedEvents();
        component->ProcessComponentQueue();
    }
}

size_t ComponentContainer::NextIndexAfter(const std::vector<Component*>& children, Component* visited,
                                          size_t index)
{
    // Children added or removed by the visit shift the vector: continue after the
    // visited child wherever it is now, or at its old place when it is gone.
    auto it = std::find(children.begin(), children.end(), visited);
    if (it != children.end())
        return static_cast<size_t>(it - children.begin()) + 1;
    return index;
}

void ComponentContainer::UpdateTree(float elapsedSeconds)
{
    {
        DispatchScope scope;
        size_t i = 0;
        while (i < Children.size())
        {
            Component* child = Children[i];
            if (!child->IsDeleted())
                VisitForUpdate(child, elapsedSeconds);
            i = NextIndexAfter(Children, child, i);
        }
        ProcessComponentQueue();
    }
    FlushDeletes();
}
} // namespace GUI
