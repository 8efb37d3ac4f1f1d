// GUI::Component: one element of the GUI tree. Adds geometry, caption, identifier,
// state flags, colours, the handling of component events and the output events
// every component generates, and per-type output handlers.
//
// Ownership: the parent container owns a component once it is added; the font,
// the owner, listeners and handler objects are not owned. A handler object must
// stay alive while registered (or unregister with RemoveHandlers).
#pragma once

#include "gui/ComponentContainer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XFont;

namespace Brellik
{
class IEnvironment;
}

namespace Brellik::Strings
{
class XMLElement;
}

namespace GUI
{
// Interface of objects a factory can copy.
class ICloneAble
{
public:
    virtual ~ICloneAble() = default;
    // A new object of the same class with the same configuration; the caller owns it.
    virtual ICloneAble* Clone() const = 0;

    // Factory class name of the object.
    std::string ClassName;
};

// Number of entries of the colour table (the colour indices of the skin).
inline constexpr int ComponentColorCount = 34;

// A GUI component: a rectangle in its parent with a caption, flags, colours and children,
// configured from its description and drawn by the displayer (widgets derive from GUIComponent).
class Component : public ComponentContainer, public ICloneAble, public EventListener<ComponentEvent>
{
public:
    // A component with that ID at (0, 0) of size 0 x 0.
    explicit Component(int32_t id = 0);
    // A component at (x, y) in its parent's client area, of that size.
    Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id = 0);
    // A component with that caption.
    explicit Component(const std::string& caption);
    ~Component() override;

    // Returns a new Component (an ICloneAble* so that no extra virtual slot is
    // needed for a covariant result); CloneComponent gives it typed.
    ICloneAble* Clone() const override;
    // Clone, typed.
    Component* CloneComponent() const { return static_cast<Component*>(Clone()); }

    // Container operations with a component's own behaviour.
    void Add(Component* child) override;
    // Detaches silently (no CET_REMOVED).
    void Remove(Component* child) override;
    // Deletes all children at once.
    void RemoveAllChildren() override;
    // The container's ProcessEvent overloads stay callable beside this one.
    using ComponentContainer::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;

    // Operations every component adds, in this order.
    virtual Component* FindComponent(int32_t id);
    // The component's handlers for the type, then its own listeners; true when a listener handled it.
    virtual bool Notify(int32_t type, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
    // The root's listeners, then Notify; nothing once the component is deleted.
    virtual void GenerateEvent(int32_t type, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0,
                               intptr_t p4 = 0);
    virtual std::string GetCaption(); // the caption as drawn
    // Sets the style bits in add and clears those in remove (tells the component); the new style.
    virtual uint32_t ModifyStyle(uint32_t add, uint32_t remove);
    // Sets the state flags in add and clears those in remove (tells the component); the new flags.
    virtual uint32_t ModifyFlags(uint32_t add, uint32_t remove);
    // The alignment bits of the caption: 1 left, 2 right, 3 centred; 4 top, 8 bottom, 12 centred.
    virtual void SetTextAlignment(int32_t value);
    // Grows (or shrinks) a client size by the edges into an outer size.
    virtual void AdjustSize(tSize& size, bool grow);
    // ClientRect from the size and the edges.
    virtual void RecalcClientRect();
    // Called once per frame by the displayer with the elapsed seconds (timers, animations).
    virtual void Update(float elapsedSeconds);
    // True when the point, in client coordinates, lies in the client area.
    virtual bool IsInsideClient(tPoint point);
    // True while the mouse is over the component.
    virtual bool IsMouseOver();
    // True when the point, relative to the top-left corner, lies in the component.
    virtual bool IsInside(tPoint point);
    // Sets the outer size (event CET_SET_SIZE, which widgets may refine).
    virtual void SetSize(int32_t width, int32_t height);
    // Sets the caption (event CET_SET_CAPTION).
    virtual void SetCaption(const std::string& caption);
    // The same for a C string; null gives an empty caption.
    virtual void SetCaption(const char* caption);
    // Side numbers are the edge piece indices: 1 top, 3 left, 4 right, 6 bottom.
    virtual int GetEdgeWidth(int side);
    // Height of the edge piece of that side, in pixels.
    virtual int GetEdgeHeight(int side);
    // Reads the base attributes of a description element ("X", "Caption", "Flags",
    // colours ...); widgets read their own after these. Null is ignored.
    virtual void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment);
    // Writes the base attributes into a description element; null is ignored.
    virtual void WriteXML(Brellik::Strings::XMLElement* element);
    // The font captions are drawn with; null draws no text. The renderer owns it.
    virtual void SetFont(XFont* font);

    // Queued component events (QueueEvent) are processed by the update pass.
    using EventListener<ComponentEvent>::QueueEvent;
    using EventListener<OutputEvent>::QueueEvent;

    // Non-virtual operations.
    void Move(int32_t x, int32_t y);
    // Enables or disables the component (event CET_ENABLE); disabled components take no input.
    void Enable(bool enable);
    // Hides the component; a focus in it moves to the next tab stop of the parent.
    void Hide();
    // Sets the edge bits in add and clears those in remove; the client area follows. The new edge bits.
    uint32_t ModifyEdge(uint32_t add, uint32_t remove);
    // Sets the size so that the client area gets this size.
    void SetClientSize(int32_t width, int32_t height);
    bool IsHidden() const { return (Flags & CF_HIDDEN) != 0; } // hidden components are neither drawn nor hit
    bool IsDisabled() const { return (Flags & CF_DISABLED) != 0; } // true after Enable(false)
    // True once deleted; it goes at the next flush.
    bool IsDeleted() const { return (Flags & CF_DELETED) != 0; }
    // Disabled or deleted itself or in an ancestor (by ParentComponent).
    bool IsInputDead() const;
    // Deleted itself or in an ancestor: destroyed at the next flush.
    bool IsBeingDeleted() const;
    // Asks the root for the focus when the component may have it.
    void RequestFocus();
    // Calls `visit` for every component alive in the process, in or out of a tree.
    // The visit must not create or destroy components.
    template <class F> static void ForEachLive(F visit)
    {
        for (Component* component = sFirstLive; component != nullptr; component = component->NextLive)
            visit(*component);
    }

    // Per-type output handlers: member function (taking const OutputEvent&) and
    // object, called by SendLocalEvent before the listeners, in registration order.
    // Registering the same pair twice for a type is ignored.
    template <class T, class R> void AddHandler(int32_t type, R (T::*function)(const OutputEvent&), T* object)
    {
        AddHandlerEntry(type, std::make_shared<MemberHandler<T, R>>(function, object));
    }
    // Removes the handler registered with that type, function and object.
    template <class T, class R>
    void RemoveHandler(int32_t type, R (T::*function)(const OutputEvent&), T* object)
    {
        MemberHandler<T, R> probe(function, object);
        RemoveHandlerEntry(type, probe);
    }
    // Every handler registered with this object, for all types.
    void RemoveHandlers(const void* object);
    // Calls the handlers registered for the event's type.
    void CallHandlers(const OutputEvent& event);

    // Fields, in the order of the description (open to the displayer and widgets).
    uint32_t Edge = 0;                         // EDGE_* bits: which edges are drawn, raised or sunken
    uint32_t Style = 0;                        // widget style bits (BS_*, LBS_*, ...)
    int32_t X = 0;                             // position of the outer rectangle in the parent's client area
    int32_t Y = 0;                             // position of the outer rectangle in the parent's client area
    int32_t DragX = 0;                         // where a drag with the mouse started
    int32_t DragY = 0;                         // where a drag with the mouse started
    int32_t Width = 0;                         // outer width in pixels
    int32_t Height = 0;                        // outer height in pixels
    uint32_t Flags = 0;                        // CF_* state flags
    std::string Caption;                       // the text drawn; see GetCaption
    int32_t ID = 0;                            // the component's ID in descriptions and events
    int32_t HottipID = -1;                     // ID of the text of its hot tip; -1: none
    int32_t TextAlignment = 15;                // alignment bits of the caption (see SetTextAlignment)
    uint32_t Colors[ComponentColorCount] = {}; // the 34 colours (ARGB), by colour index
    bool ColorSet[ComponentColorCount] = {};   // which colours were set (the others come from the defaults)
    Component* ParentComponent = nullptr;      // the parent as a component; null for a top-level one
    // The component this one belongs to without being its child (a drop-down list), or null.
    Component* Owner = nullptr;
    XFont* Font = nullptr; // the caption's font; owned by the renderer

protected:
    // Copies the configuration of another component: everything but the tree
    // (children, parents, root references), listeners and queued events. A copy
    // owning the same children would destroy them twice.
    Component(const Component& other);

    struct Handler
    {
        virtual ~Handler() = default;
        virtual void Call(const OutputEvent& event) const = 0;
        virtual bool Same(const Handler& other) const = 0;
        virtual const void* Object() const = 0;
    };
    template <class T, class R> struct MemberHandler final : Handler
    {
        MemberHandler(R (T::*f)(const OutputEvent&), T* o) : function(f), object(o) {}
        void Call(const OutputEvent& event) const override { (object->*function)(event); }
        bool Same(const Handler& other) const override
        {
            auto* o = dynamic_cast<const MemberHandler*>(&other);
            return o != nullptr && o->function == function && o->object == object;
        }
        const void* Object() const override { return object; }
        R (T::*function)(const OutputEvent&);
        T* object;
    };
    void AddHandlerEntry(int32_t type, std::shared_ptr<Handler> handler);
    void RemoveHandlerEntry(int32_t type, const Handler& probe);

    // Own handling of one event after the container routing.
    bool HandleOwnEvent(const ComponentEvent& event);
    bool StartDrag(const ComponentEvent& event);
    // A point in this component's client (or outer) coordinates in the root's space.
    tPoint ClientPointToRoot(tPoint point) const;
    tPoint OuterPointToRoot(tPoint point) const;

public:
    // The handlers by output event type.
    std::map<int32_t, std::vector<std::shared_ptr<Handler>>> Handlers;

private:
    // Every live component, so that a component going away can clear the Owner
    // links that point at it (Owner outlives removal and is set by hand for pop-ups).
    void LinkLive();
    void UnlinkLive();
    Component* PrevLive = nullptr;
    Component* NextLive = nullptr;
    static inline Component* sFirstLive = nullptr; // head of the list of live components
};
} // namespace GUI
