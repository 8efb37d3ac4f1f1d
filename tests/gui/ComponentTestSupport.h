// Helpers for the component model tests: a listener that records output events,
// a component that records the component events it receives, and short ways to
// send mouse and key events into a tree.
#pragma once

#include "gui/Component.h"
#include "gui/ComponentContainer.h"

#include <functional>
#include <string>
#include <vector>

namespace GuiTest
{
using namespace GUI;

// Records every output event it hears, in order.
class Recorder : public EventListener<OutputEvent>
{
public:
    bool ProcessEvent(const OutputEvent& event) override
    {
        events.push_back(event);
        if (onEvent)
            onEvent(event);
        return handled;
    }
    int Count(int32_t type, const Component* from = nullptr) const
    {
        int n = 0;
        for (const OutputEvent& e : events)
            if (e.Type == type && (from == nullptr || e.Component == from))
                ++n;
        return n;
    }
    const OutputEvent* Last(int32_t type) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->Type == type)
                return &*it;
        return nullptr;
    }
    void Clear() { events.clear(); }

    std::vector<OutputEvent> events;
    std::function<void(const OutputEvent&)> onEvent;
    bool handled = false;
};

// A component that notes the component events that reach it (after the deleted
// check, so a deleted probe notes nothing) and can answer a drag query.
class Probe : public Component
{
public:
    Probe(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id = 0) : Component(x, y, w, h, id) {}
    ~Probe() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    bool ProcessEvent(const ComponentEvent& event) override
    {
        if (!IsDeleted())
            received.push_back(event);
        if (event.Type == CET_QUERY_DRAG && dragImage != nullptr)
        {
            auto* info = reinterpret_cast<tDragInfo*>(event.Value);
            info->Image = dragImage;
            info->X = dragOffsetX;
            info->Y = dragOffsetY;
            dragImage = nullptr;
        }
        if (onEvent)
            onEvent(event);
        return Component::ProcessEvent(event);
    }
    void Update(float elapsedSeconds) override
    {
        updates.push_back(elapsedSeconds);
        if (onUpdate)
            onUpdate();
    }

    // The last received event of a type, or null.
    const ComponentEvent* LastOf(int32_t type) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->Type == type)
                return &*it;
        return nullptr;
    }
    int CountOf(int32_t type) const
    {
        int n = 0;
        for (const ComponentEvent& e : received)
            n += e.Type == type ? 1 : 0;
        return n;
    }

    std::vector<ComponentEvent> received;
    std::vector<float> updates;
    std::function<void(const ComponentEvent&)> onEvent;
    std::function<void()> onUpdate;
    Component* dragImage = nullptr;
    int32_t dragOffsetX = 0;
    int32_t dragOffsetY = 0;
    bool* destroyed = nullptr;
};

inline bool Mouse(ComponentContainer& target, int32_t type, int32_t x, int32_t y, int32_t buttons = 0)
{
    return target.ProcessEvent(ComponentEvent(type, x, y, buttons));
}

inline bool Key(ComponentContainer& target, int32_t type, uint16_t key)
{
    ComponentEvent event(type);
    event.Key = key;
    return target.ProcessEvent(event);
}
} // namespace GuiTest
