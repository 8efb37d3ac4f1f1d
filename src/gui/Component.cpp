/*
 * Gives GUI components their base behaviour: membership in a component tree, a process-wide
 * intrusive list of every live component, event dispatch with default reactions to input, and
 * per-type handler lists. Events enter through ProcessEvent, which handles tree events itself,
 * gives the container's ProcessEvent the first chance, and then runs HandleOwnEvent. Setters such
 * as SetSize, Move, Enable and SetCaption send events through ProcessEvent rather than writing
 * fields, so a subclass can intercept them. The live list lets a dying component clear the Owner
 * pointers others hold to it.
 */
#include "gui/Component.h"
#include "gui/GUIComponent.h"

#include "core/Log.h"

#include <algorithm>
#include <iterator>

namespace GUI
{
namespace
{
bool IsInputEvent(int32_t type)
{
    // This relies on the mouse events from CET_MOUSE_ENTER to CET_NC_RBUTTON_UP and the key events
    // from CET_KEY_DOWN to CET_CHAR being contiguous in the enum.
    return (type >= CET_MOUSE_ENTER && type <= CET_NC_RBUTTON_UP) ||
           (type >= CET_KEY_DOWN && type <= CET_CHAR);
}

// The tree keeps CF_DELETED itself: setting it from outside would leave a zombie
// that is never destroyed, clearing it would revive a component about to be freed.
constexpr uint32_t TreeOwnedFlags = CF_DELETED;

// State that belongs to one place in one tree and means nothing in a copy.
constexpr uint32_t TransientFlags = CF_FOCUSED | CF_MOUSE_OVER | CF_MOVING | CF_DELETED;
} // namespace

void Component::LinkLive()
{
    // Pushes this at the head of the static list, so linking costs the same however many
    // components exist; each constructor links once.
    NextLive = sFirstLive;
    if (sFirstLive != nullptr)
        sFirstLive->PrevLive = this;
    sFirstLive = this;
}

void Component::UnlinkLive()
{
    // A null PrevLive marks the head, so the head pointer moves on to the next component.
    if (PrevLive != nullptr)
        PrevLive->NextLive = NextLive;
    else
        sFirstLive = NextLive;
    if (NextLive != nullptr)
        NextLive->PrevLive = PrevLive;
    PrevLive = NextLive = nullptr;
}

Component::Component(int32_t id) : ID(id)
{
    ClassName = "Component";
    LinkLive();
    RecalcClientRect();
}

Component::Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : X(x), Y(y), Width(width), Height(height), ID(id)
{
    ClassName = "Component";
    LinkLive();
    // RecalcClientRect runs after the size fields are set, because the client rect is derived from
    // Width, Height and Edge.
    RecalcClientRect();
}

Component::Component(const std::string& caption) : Caption(caption)
{
    ClassName = "Component";
    LinkLive();
    RecalcClientRect();
}

// The copy keeps the original's Owner, Font and handler lists, which share the same handler
// objects through shared_ptr. It starts outside any tree, since the base parts are default-built.
// Flags lose the transient bits, and the copy joins the live list as a new component.
Component::Component(const Component& other)
    : ComponentContainer(), ICloneAble(), EventListener<ComponentEvent>(), Edge(other.Edge),
      Style(other.Style), X(other.X), Y(other.Y), DragX(other.DragX), DragY(other.DragY), Width(other.Width),
      Height(other.Height), Flags(other.Flags & ~TransientFlags), Caption(other.Caption), ID(other.ID),
      HottipID(other.HottipID), TextAlignment(other.TextAlignment), Owner(other.Owner), Font(other.Font),
      Handlers(other.Handlers)
{
    ClassName = other.ClassName;
    std::copy(std::begin(other.Colors), std::end(other.Colors), std::begin(Colors));
    std::copy(std::begin(other.ColorSet), std::end(other.ColorSet), std::begin(ColorSet));
    ClientRect = other.ClientRect;
    InputBlocked = other.InputBlocked;
    LinkLive();
}

Component::~Component()
{
    // Children first, while this is still a whole Component they can look up to.
    DestroyChildren();
    // Destroyed directly while attached: leave no pointer to it behind.
    if (ComponentContainer* parent = Parent)
    {
        // The parent forgets this subtree before the child link is cut; Remove uses the same
        // order.
        parent->ForgetSubtree(this, false);
        parent->UnlinkChild(this);
        Parent = nullptr;
    }
    UnlinkLive();
    // Whatever this owned (pop-ups, former children kept elsewhere) has no owner now.
    for (Component* c = sFirstLive; c != nullptr; c = c->NextLive)
        if (c->Owner == this)
            c->Owner = nullptr;
}

ICloneAble* Component::Clone() const
{
    auto* copy = new Component(*this);
    // The copy constructor copied the original's ClassName, which a subclass may have changed; a
    // plain Component clone reports itself as one.
    copy->ClassName = "Component";
    return copy;
}

void Component::Add(Component* child)
{
    // Null, deleted and already-present children are ignored silently; only adding the component
    // to itself is logged.
    if (child == nullptr || child->IsDeleted() || HasChild(child))
        return;
    if (child == this)
    {
        LogError("Tried to add component to itself!");
        return;
    }
    ComponentContainer::Add(child);
    // The container's Add may refuse the child, and the child's Parent link is the only sign
    // checked for that.
    if (child->Parent != this)
        return; // refused
    child->ParentComponent = this;
    // An existing Owner is kept, so a component moved between parents stays owned by whoever owned
    // it first.
    if (child->Owner == nullptr)
        child->Owner = this;
}

void Component::Remove(Component* child)
{
    if (child == nullptr || child->IsDeleted() || !HasChild(child))
        return;
    ForgetSubtree(child, false);
    UnlinkChild(child);
    child->ParentComponent = nullptr;
    child->Parent = nullptr;
}

void Component::RemoveAllChildren()
{
    // Iterates a copy because Delete may change Children; the queued deletions are flushed
    // together afterwards.
    std::vector<Component*> children = Children;
    for (Component* child : children)
        Delete(child);
    FlushDeletes();
}

bool Component::IsInputDead() const
{
    // A disabled or deleted ancestor blocks input too, so disabling a panel silences every
    // component inside it.
    for (const Component* c = this; c != nullptr; c = c->ParentComponent)
        if ((c->Flags & (CF_DISABLED | CF_DELETED)) != 0)
            return true;
    return false;
}

bool Component::IsBeingDeleted() const
{
    for (const Component* c = this; c != nullptr; c = c->ParentComponent)
        if ((c->Flags & CF_DELETED) != 0)
            return true;
    return false;
}

void Component::RequestFocus()
{
    // Only an attached component whose input is alive can take focus, and the root decides where
    // it lands.
    if (Parent != nullptr && !IsInputDead())
        GetRoot()->SetFocus(this);
}

bool Component::ProcessEvent(const ComponentEvent& event)
{
    DispatchScope scope;
    if (IsDeleted())
        return false;
    // Only input events are dropped for dead components; tree events such as CET_ADDED still get
    // through.
    if (IsInputEvent(event.Type) && IsInputDead())
        return false;
    switch (event.Type)
    {
    case CET_ADDED:
        Notify(OET_ADDED);
        return false;
    case CET_REMOVED:
        Notify(OET_REMOVED);
        return false;
    case CET_DESTROY:
        if (Parent != nullptr)
        {
            GenerateEvent(OET_DESTROY_REQUESTED, event.Value);
            // Parent is tested again because a listener of OET_DESTROY_REQUESTED may already have
            // detached this component.
            if (Parent != nullptr)
                Parent->Delete(this);
        }
        return false;
    default:
        break;
    }
    // A true from the container's dispatch ends processing; otherwise the component reacts on its
    // own.
    if (ComponentContainer::ProcessEvent(event))
        return true;
    return HandleOwnEvent(event);
}

bool Component::HandleOwnEvent(const ComponentEvent& event)
{
    // While CF_MOVING is set, mouse moves, wheel and button-down events produce no output events.
    const bool moving = (Flags & CF_MOVING) != 0;
    switch (event.Type)
    {
    case CET_MOUSE_ENTER:
        GenerateEvent(OET_MOUSE_ENTER);
        return false;
    case CET_MOUSE_LEAVE:
        GenerateEvent(OET_MOUSE_LEAVE);
        return false;
    case CET_MOUSE_MOVE:
        if (moving)
            return false;
        // Entry is detected on the first move inside the bounds; the made-up CET_MOUSE_ENTER goes
        // through ProcessEvent so containers and subclasses see it.
        if ((Flags & CF_MOUSE_OVER) == 0 && IsInside(tPoint{event.X, event.Y}))
        {
            Flags |= CF_MOUSE_OVER;
            ProcessEvent(ComponentEvent(CET_MOUSE_ENTER, event.X, event.Y));
        }
        GenerateEvent(OET_MOUSE_MOVE, event.X, event.Y, event.MouseButtons, event.Value);
        // A left-button move starts a drag only on a drag source, and only while the root has no
        // drag running; the drag then consumes the event.
        if ((event.MouseButtons & MOUSE_LEFT) != 0 && (Flags & CF_DRAG_SOURCE) != 0 && !IsDeleted() &&
            GetRoot()->DragComponent == nullptr)
            return StartDrag(event);
        return false;
    case CET_MOUSE_WHEEL:
        if (!moving)
            GenerateEvent(OET_MOUSE_WHEEL, event.X, event.Y, event.MouseButtons, event.Value);
        return false;
    case CET_LBUTTON_DOWN:
    case CET_RBUTTON_DOWN:
    {
        if (moving)
            return false;
        GenerateEvent(event.Type == CET_LBUTTON_DOWN ? OET_LBUTTON_DOWN : OET_RBUTTON_DOWN, event.X, event.Y,
                      event.MouseButtons, event.Value);
        // A click over a child returns false and leaves focus alone; a left click on the
        // component's own area returns true, and a right click never does.
        const bool childUnder = ComponentAt(tPoint{event.X, event.Y}, false, false) != nullptr;
        if (!childUnder && (Flags & CF_NO_CLICK_FOCUS) == 0)
            RequestFocus();
        return event.Type == CET_LBUTTON_DOWN && !childUnder;
    }
    case CET_LBUTTON_UP:
        GenerateEvent(OET_LBUTTON_UP, event.X, event.Y, event.MouseButtons, event.Value);
        return false;
    case CET_RBUTTON_UP:
        GenerateEvent(OET_RBUTTON_UP, event.X, event.Y, event.MouseButtons, event.Value);
        return false;
    case CET_NC_MOUSE_MOVE:
        if (moving)
            return false;
        if ((Flags & CF_MOUSE_OVER) == 0)
        {
            Flags |= CF_MOUSE_OVER;
            ProcessEvent(ComponentEvent(CET_MOUSE_ENTER, event.X, event.Y));
        }
        // Any button held over the frame takes focus unless CF_NO_CLICK_FOCUS is set.
        if (event.MouseButtons != 0 && (Flags & CF_NO_CLICK_FOCUS) == 0)
            RequestFocus();
        // A left press on the frame of a CF_MOVABLE component starts moving it: the grab point is
        // stored in root coordinates in DragX and DragY, and the root records the moving
        // component.
        if ((event.MouseButtons & MOUSE_LEFT) != 0 && (Flags & CF_MOVABLE) != 0 && !IsDeleted())
        {
            Flags |= CF_MOVING;
            const tPoint root = OuterPointToRoot(tPoint{event.X, event.Y});
            DragX = root.X;
            DragY = root.Y;
            GetRoot()->MovingComponent = this;
            return true;
        }
        return false;
    case CET_KEY_DOWN:
        GenerateEvent(OET_KEY_DOWN, event.Key);
        return false;
    case CET_KEY_UP:
        GenerateEvent(OET_KEY_UP, event.Key);
        return false;
    case CET_CHAR:
        GenerateEvent(OET_CHAR, event.Key);
        return false;
    case CET_FOCUS_LOST:
        Notify(OET_FOCUS_LOST, 0);
        return false;
    case CET_SET_SIZE:
        Width = event.X;
        Height = event.Y;
        RecalcClientRect();
        return true;
    case CET_SET_POSITION:
        X = event.X;
        Y = event.Y;
        // Listeners receive the new position as the first two parameters of OET_MOVED.
        Notify(OET_MOVED, X, Y);
        return true;
    case CET_CLOSE:
    {
        ComponentContainer* root = GetRoot();
        // A closing modal component first releases the root's modal state, then listeners hear
        // OET_DELETED.
        if (root->ModalComponent == this)
            root->SetModalComponent(nullptr);
        GenerateEvent(OET_DELETED);
        return false;
    }
    case CET_ENABLE:
        if (event.Value != 0)
            Flags &= ~CF_DISABLED;
        else
            Flags |= CF_DISABLED;
        return false;
    case CET_SET_CLIENT_SIZE:
    {
        tSize size{event.X, event.Y};
        // The requested client size is grown into the outer size: 100x50 with 2-pixel edges on
        // every side becomes 104x54.
        AdjustSize(size, true);
        Width = size.Width;
        Height = size.Height;
        RecalcClientRect();
        return true;
    }
    case CET_SET_CAPTION:
    {
        // Value is a C string pointer that is valid only during this call, so the caption is
        // copied out at once; a null pointer clears it.
        const char* text = reinterpret_cast<const char*>(event.Value);
        Caption = text != nullptr ? text : "";
        return true;
    }
    default:
        return false;
    }
}

bool Component::StartDrag(const ComponentEvent& event)
{
    // The drag image is asked for first through a CET_QUERY_DRAG event, then from listeners
    // through OET_DRAG_QUERY. The event counts as consumed even when nobody offers an image.
    ComponentContainer* root = GetRoot();
    tDragInfo info;
    ComponentEvent query(CET_QUERY_DRAG);
    query.Value = reinterpret_cast<intptr_t>(&info);
    ProcessEvent(query);
    if (info.Image == nullptr)
    {
        info.X = event.X;
        info.Y = event.Y;
        GenerateEvent(OET_DRAG_QUERY, reinterpret_cast<intptr_t>(&info));
        // The mouse position is lent to listeners only during their query; afterwards the offset
        // is zero, so an image found this way is placed exactly at the mouse.
        info.X = 0;
        info.Y = 0;
    }
    if (info.Image == nullptr)
        return true;

    Component* image = info.Image;
    info.Source = this;
    root->Add(image);
    if (image->Parent != root)
        return true; // the image belongs elsewhere; Add said why
    // The image follows the mouse and is excluded from hit tests, so it cannot become the drop
    // target under itself.
    image->Flags |= CF_MOVING | CF_NO_HIT;
    root->DragComponent = image;
    root->DragSource = this;
    DragX = info.X;
    DragY = info.Y;
    const tPoint mouse = ClientPointToRoot(tPoint{event.X, event.Y});
    // The image is placed at the mouse in root coordinates plus the offset from info.
    image->Move(mouse.X + info.X, mouse.Y + info.Y);
    GenerateEvent(OET_DRAG_STARTED, reinterpret_cast<intptr_t>(&info));
    return true;
}

tPoint Component::ClientPointToRoot(tPoint point) const
{
    // Adds each ancestor's position and client offset: the point (5,5) in a child at (10,20) with
    // client offset (2,2), under a root at (0,0) with client offset (1,1), becomes (18,28).
    for (const Component* c = this; c != nullptr; c = c->ParentComponent)
    {
        point.X += c->X + c->ClientRect.Left;
        point.Y += c->Y + c->ClientRect.Top;
    }
    return point;
}

tPoint Component::OuterPointToRoot(tPoint point) const
{
    // Outer points count from the component's top-left corner, not its client area, so the origin
    // of its screen rect is added.
    const tRect rect = GetScreenRect(this);
    return tPoint{point.X + rect.Left, point.Y + rect.Top};
}

// Searches depth-first, this component before its children; a deleted subtree is never searched.
Component* Component::FindComponent(int32_t id)
{
    if (IsDeleted())
        return nullptr;
    if (ID == id)
        return this;
    for (Component* child : Children)
        if (Component* found = child->FindComponent(id))
            return found;
    return nullptr;
}

bool Component::Notify(int32_t type, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    // Unlike GenerateEvent, Notify has no deleted check and returns the sender's result.
    return SendLocalEvent(this, ID, type, p1, p2, p3, p4);
}

void Component::GenerateEvent(int32_t type, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    if (IsDeleted())
        return;
    BroadcastEvent(this, ID, type, p1, p2, p3, p4);
}

std::string Component::GetCaption()
{
    return Caption;
}

uint32_t Component::ModifyStyle(uint32_t add, uint32_t remove)
{
    Style = (Style & ~remove) | add;
    ComponentEvent event(CET_STYLE_CHANGED);
    event.Subject = this;
    // Subject names the changed component, so containers that see the event can tell whose style
    // changed.
    ProcessEvent(event);
    return Style;
}

uint32_t Component::ModifyFlags(uint32_t add, uint32_t remove)
{
    // CF_DELETED is masked out of both sets: add = CF_DELETED | CF_HIDDEN only sets CF_HIDDEN.
    add &= ~TreeOwnedFlags;
    remove &= ~TreeOwnedFlags;
    Flags = (Flags & ~remove) | add;
    ComponentEvent event(CET_FLAGS_CHANGED);
    event.Subject = this;
    ProcessEvent(event);
    return Flags;
}

uint32_t Component::ModifyEdge(uint32_t add, uint32_t remove)
{
    Edge = (Edge & ~remove) | add;
    // The client rect is recomputed before the change event, so handlers already see the new
    // geometry.
    RecalcClientRect();
    ComponentEvent event(CET_EDGE_CHANGED);
    event.Subject = this;
    ProcessEvent(event);
    return Edge;
}

void Component::SetTextAlignment(int32_t value)
{
    TextAlignment = value;
}

void Component::AdjustSize(tSize& size, bool grow)
{
    // Uses the same side numbers RecalcClientRect uses: 3 and 4 across, 1 and 6 down.
    const int32_t horizontal = GetEdgeWidth(3) + GetEdgeWidth(4);
    const int32_t vertical = GetEdgeHeight(1) + GetEdgeHeight(6);
    if (grow)
    {
        size.Width += horizontal;
        size.Height += vertical;
    }
    else
    {
        size.Width -= horizontal;
        size.Height -= vertical;
    }
}

void Component::RecalcClientRect()
{
    // With 2-pixel edges, a 100x50 component gets the values 2, 2, 98, 48.
    ClientRect = tRect{GetEdgeWidth(3), GetEdgeHeight(1), Width - GetEdgeWidth(4), Height - GetEdgeHeight(6)};
}

void Component::Update(float) {}

bool Component::IsInsideClient(tPoint point)
{
    return point.X >= 0 && point.X < ClientRect.Width() && point.Y >= 0 && point.Y < ClientRect.Height();
}

bool Component::IsMouseOver()
{
    return (Flags & CF_MOUSE_OVER) != 0;
}

bool Component::IsInside(tPoint point)
{
    return point.X >= 0 && point.X < Width && point.Y >= 0 && point.Y < Height;
}

void Component::SetSize(int32_t width, int32_t height)
{
    ProcessEvent(ComponentEvent(CET_SET_SIZE, width, height));
}

void Component::SetCaption(const std::string& caption)
{
    // The event carries a pointer; copy first in case caption is Caption itself.
    const std::string text = caption;
    ComponentEvent event(CET_SET_CAPTION);
    event.Value = reinterpret_cast<intptr_t>(text.c_str());
    ProcessEvent(event);
}

void Component::SetCaption(const char* caption)
{
    SetCaption(std::string(caption != nullptr ? caption : ""));
}

int Component::GetEdgeWidth(int)
{
    // The side is ignored: bit 0x2 gives 1, otherwise bit 0x1 or 0x4 gives 2, otherwise 1; Edge
    // 0x6 gives 1 because 0x2 is tested first.
    if ((Edge & 0x2) != 0)
        return 1;
    if ((Edge & 0x5) != 0)
        return 2;
    return 1;
}

int Component::GetEdgeHeight(int side)
{
    return GetEdgeWidth(side);
}

void Component::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment*)
{
    if (element != nullptr)
        GUI::ParseBaseAttributes(*this, *element);
}

void Component::WriteXML(Brellik::Strings::XMLElement* element)
{
    if (element != nullptr)
        GUI::WriteBaseAttributes(*this, *element);
}

void Component::SetFont(XFont* font)
{
    Font = font;
}

void Component::Move(int32_t x, int32_t y)
{
    ProcessEvent(ComponentEvent(CET_SET_POSITION, x, y));
}

void Component::Enable(bool enable)
{
    ComponentEvent event(CET_ENABLE);
    event.Value = enable ? 1 : 0;
    ProcessEvent(event);
}

void Component::Hide()
{
    // The component is hidden even when unattached or nothing has focus; only the focus move below
    // needs a parent.
    Flags |= CF_HIDDEN;
    ComponentContainer* root = GetRoot();
    Component* focus = root->FocusComponent;
    if (focus == nullptr || Parent == nullptr)
        return;
    bool inside = false;
    for (const Component* c = focus; c != nullptr && !inside; c = c->ParentComponent)
        inside = c == this;
    if (!inside)
        return;
    // If focus lies inside this subtree, it moves to the parent's next focusable component; when
    // no other is found, focus stays where it is.
    Component* next = Parent->NextFocusable(focus, false);
    if (next != nullptr && next != focus)
        root->SetFocus(next);
}

void Component::SetClientSize(int32_t width, int32_t height)
{
    ProcessEvent(ComponentEvent(CET_SET_CLIENT_SIZE, width, height));
}

void Component::AddHandlerEntry(int32_t type, std::shared_ptr<Handler> handler)
{
    std::vector<std::shared_ptr<Handler>>& list = Handlers[type];
    // A handler that is Same as a stored one is dropped, so adding it twice still calls it once.
    for (const std::shared_ptr<Handler>& existing : list)
        if (existing->Same(*handler))
            return;
    list.push_back(std::move(handler));
}

void Component::RemoveHandlerEntry(int32_t type, const Handler& probe)
{
    auto it = Handlers.find(type);
    if (it == Handlers.end())
        return;
    std::vector<std::shared_ptr<Handler>>& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::shared_ptr<Handler>& h) { return h->Same(probe); }),
               list.end());
    // Empty lists are erased, so the map only holds types that still have handlers.
    if (list.empty())
        Handlers.erase(it);
}

void Component::RemoveHandlers(const void* object)
{
    for (auto it = Handlers.begin(); it != Handlers.end();)
    {
        std::vector<std::shared_ptr<Handler>>& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::shared_ptr<Handler>& h) { return h->Object() == object; }),
                   list.end());
        // Removes every handler bound to the object, for every event type.
        it = list.empty() ? Handlers.erase(it) : std::next(it);
    }
}

void Component::CallHandlers(const OutputEvent& event)
{
    auto it = Handlers.find(event.Type);
    if (it == Handlers.end())
        return;
    // Handlers may register or remove handlers while they run: walk a copy and skip
    // the ones removed meanwhile (their objects may be gone).
    const std::vector<std::shared_ptr<Handler>> snapshot = it->second;
    for (const std::shared_ptr<Handler>& handler : snapshot)
    {
        auto live = Handlers.find(event.Type);
        // If every handler of the type was removed during a call, the walk stops.
        if (live == Handlers.end())
            return;
        // Membership is checked by shared_ptr identity, so a handler removed and added again as a
        // new object in the meantime is skipped in this pass.
        if (std::find(live->second.begin(), live->second.end(), handler) == live->second.end())
            continue;
        handler->Call(event);
    }
}
} // namespace GUI
