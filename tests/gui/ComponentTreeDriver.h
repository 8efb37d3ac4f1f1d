// Drives a component tree with a stream of operations read from bytes: building,
// deleting, detaching, mouse and key input, focus, capture, modal components,
// drags and handlers that change the tree from inside an event. After every step
// it checks that the root and the containers point only at live components of the
// tree. Used by a seeded test and by the fuzz target fuzz/gui_component_tree.cpp.
#pragma once

#include "gui/Component.h"
#include "gui/ComponentContainer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GuiDriver
{
using namespace GUI;

class Driver;

// A component whose events can trigger a change of the tree, and which leaves the
// driver's list of live components when it is destroyed.
class DrivenComponent : public Component
{
public:
    DrivenComponent(Driver* driver, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id);
    ~DrivenComponent() override;
    bool ProcessEvent(const ComponentEvent& event) override;

    Driver* driver;
    uint8_t reaction = 0; // what to do on the next input event (0: nothing)
};

class Driver
{
public:
    Driver(const uint8_t* data, size_t size) : data(data), size(size) {}
    ~Driver()
    {
        // Detached components belong to the driver; the root owns the rest.
        std::vector<Component*> orphans;
        for (Component* c : alive)
            if (c->GetParent() == nullptr)
                orphans.push_back(c);
        for (Component* c : orphans)
            if (IsAlive(c) && c->GetParent() == nullptr)
                delete c;
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs every operation; returns the first broken rule, or empty.
    std::string Run()
    {
        while (pos < size && error.empty())
        {
            Step();
            Check();
        }
        if (error.empty())
        {
            root.UpdateTree(0.0f);
            Check();
        }
        return error;
    }

    uint8_t Next() { return pos < size ? data[pos++] : 0; }
    bool IsAlive(const Component* c) const { return std::find(alive.begin(), alive.end(), c) != alive.end(); }
    // A live component chosen by the next byte, or null (also when none lives).
    Component* Pick()
    {
        const uint8_t b = Next();
        if (alive.empty() || b == 0xFF)
            return nullptr;
        return alive[b % alive.size()];
    }
    ComponentContainer* PickContainer()
    {
        Component* c = Pick();
        return c != nullptr ? static_cast<ComponentContainer*>(c) : &root;
    }
    DrivenComponent* Create()
    {
        const int32_t x = Next() % 120;
        const int32_t y = Next() % 120;
        const int32_t w = Next() % 80;
        const int32_t h = Next() % 80;
        auto* c = new DrivenComponent(this, x, y, w, h, ++lastId);
        static constexpr uint32_t flagChoices[] = {CF_TAB_STOP, CF_MOVABLE, CF_DRAG_SOURCE,    CF_DROP_TARGET,
                                                   CF_NO_HIT,   CF_HIDDEN,  CF_NO_CLICK_FOCUS, CF_DISABLED};
        const uint8_t bits = Next();
        for (size_t i = 0; i < 8; ++i)
            if (bits & (1u << i))
                c->Flags |= flagChoices[i];
        c->Edge = Next() & 0x7;
        c->RecalcClientRect();
        return c;
    }
    void Attach(Component* c)
    {
        ComponentContainer* parent = PickContainer();
        parent->Add(c);
    }

    // Reaction of a driven component to an input event: changes made from inside
    // the dispatch.
    void React(DrivenComponent* self, uint8_t reaction)
    {
        switch (reaction % 6)
        {
        case 1:
            if (self->GetParent() != nullptr)
                self->GetParent()->Delete(self);
            break;
        case 2:
            root.Add(Create()); // Add flushes when it may
            break;
        case 3:
            if (self->GetParent() != nullptr)
                self->GetParent()->Remove(self);
            break;
        case 4:
            self->RemoveAllChildren();
            break;
        case 5:
            root.DeleteChildren(true);
            break;
        default:
            break;
        }
    }

    void Step()
    {
        const uint8_t op = Next();
        switch (op % 20)
        {
        case 0:
        case 1:
            Attach(Create());
            break;
        case 2:
            if (Component* c = Pick(); c != nullptr && c->GetParent() != nullptr)
                c->GetParent()->Delete(c);
            break;
        case 3:
            if (Component* c = Pick(); c != nullptr && c->GetParent() != nullptr)
                c->GetParent()->Remove(c);
            break;
        case 4:
        case 5:
        case 6:
        {
            static constexpr int32_t types[] = {CET_MOUSE_MOVE,  CET_MOUSE_MOVE,   CET_LBUTTON_DOWN,
                                                CET_LBUTTON_UP,  CET_RBUTTON_DOWN, CET_RBUTTON_UP,
                                                CET_MOUSE_WHEEL, CET_MOUSE_LEAVE};
            const int32_t type = types[Next() % 8];
            const int32_t x = Next() % 200;
            const int32_t y = Next() % 200;
            root.ProcessEvent(ComponentEvent(type, x, y, Next() % 4, 1));
            break;
        }
        case 7:
            if (Component* focus = root.GetFocus())
            {
                ComponentEvent key(CET_KEY_DOWN + Next() % 3);
                key.Key = Next();
                focus->ProcessEvent(key);
            }
            break;
        case 8:
            root.SetFocus(Pick());
            break;
        case 9:
            if (Component* c = Pick())
                root.SetCapture(c);
            else
                root.ReleaseCapture();
            break;
        case 10:
            root.SetModalComponent(Pick());
            break;
        case 11:
            if (auto* c = static_cast<DrivenComponent*>(Pick()))
                c->Hide();
            else
                root.ToggleChildrenVisibility();
            break;
        case 12:
            if (Component* c = Pick())
                c->Enable(Next() & 1);
            break;
        case 13:
            root.UpdateTree(0.016f);
            break;
        case 14:
            if (Component* c = Pick())
                c->ProcessEvent(ComponentEvent((Next() & 1) ? CET_DESTROY : CET_CLOSE));
            break;
        case 15:
            if (auto* c = static_cast<DrivenComponent*>(Pick()))
                c->reaction = Next();
            break;
        case 16:
            PickContainer()->RemoveAllChildren();
            break;
        case 17:
        {
            ComponentContainer* container = PickContainer();
            if (Component* next = container->NextFocusable(root.GetFocus(), Next() & 1))
                root.SetFocus(next);
            break;
        }
        case 18:
            // Put a detached component back somewhere.
            for (Component* c : alive)
                if (c->GetParent() == nullptr)
                {
                    Attach(c);
                    break;
                }
            break;
        case 19:
            if (Component* c = Pick())
            {
                c->Move(Next() % 150, Next() % 150);
                c->SetSize(Next() % 90, Next() % 90);
            }
            break;
        }
    }

    // Every reference the tree keeps must lead to a live, attached component.
    void Check()
    {
        auto usable = [&](const Component* c, const char* what)
        {
            if (c == nullptr)
                return;
            if (!IsAlive(c))
                Fail(std::string(what) + " points at a destroyed component");
            else if (const_cast<Component*>(c)->GetRoot() != &root)
                Fail(std::string(what) + " points outside the tree");
        };
        usable(root.GetFocus(), "focus");
        usable(root.GetCaptureComponent(), "capture");
        usable(root.GetModalComponent(), "modal");
        usable(root.GetMovingComponent(), "moving");
        usable(root.GetDragComponent(), "drag image");
        usable(root.GetDragSource(), "drag source");
        CheckContainer(root);
        for (Component* c : alive)
            CheckContainer(*c);
    }
    void CheckContainer(const ComponentContainer& container)
    {
        const auto& children = container.GetChildren();
        if (container.HoveredChild != nullptr &&
            std::find(children.begin(), children.end(), container.HoveredChild) == children.end())
            Fail("hovered child is not a child");
        for (Component* child : children)
        {
            if (!IsAlive(child))
                Fail("a destroyed component is still a child");
            else if (child->GetParent() != &container)
                Fail("a child names another parent");
            else if (std::count(children.begin(), children.end(), child) != 1)
                Fail("a child is listed twice");
        }
    }
    void Fail(const std::string& what)
    {
        if (error.empty())
            error = what + " (after byte " + std::to_string(pos) + ")";
    }

    // Declared before the root: components leave this list while the root destroys them.
    std::vector<Component*> alive;
    ComponentContainer root;
    std::string error;

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    int32_t lastId = 0;
};

inline DrivenComponent::DrivenComponent(Driver* d, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id)
    : Component(x, y, w, h, id), driver(d)
{
    driver->alive.push_back(this);
}

inline DrivenComponent::~DrivenComponent()
{
    // Children go first (they may look up to this), then leave the list.
    DestroyChildren();
    auto& alive = driver->alive;
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

inline bool DrivenComponent::ProcessEvent(const ComponentEvent& event)
{
    if (event.Type == CET_QUERY_DRAG && (reaction & 0x80) != 0)
    {
        // Offer a fresh image, or (badly) one that already lives in the tree.
        auto* info = reinterpret_cast<tDragInfo*>(event.Value);
        info->Image = (reaction & 0x40) != 0 ? driver->Pick() : driver->Create();
    }
    else if (reaction != 0 && event.Type >= CET_MOUSE_ENTER && event.Type <= CET_NC_RBUTTON_UP)
    {
        const uint8_t r = reaction;
        reaction = 0;
        driver->React(this, r);
    }
    return Component::ProcessEvent(event);
}
} // namespace GuiDriver
