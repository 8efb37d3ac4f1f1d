/*
 * Implements the process-wide named-event queue. Names map to ids counted up from 1, and events
 * are either queued or sent at once. While a walk runs, listener changes are parked in
 * m_PendingAdd and m_PendingRemove, and whichever of SendEvent or ProcessEvents ends with
 * Deferring() false applies them through ApplyListenerChanges. The queue attaches itself as a
 * listener, so delivering Queue.AddListener or Queue.RemoveListener with a listener pointer in
 * Param1 attaches or detaches that listener.
 */
#include "core/EventQueue.h"

#include "core/Log.h"

#include <algorithm>

IEventQueue& GetEventQueue()
{
    // A function-local static, built on the first call and destroyed at exit.
    static EventQueue queue;
    return queue;
}

EventQueue::EventQueue()
{
    // m_Counter starts at 0, so on this object the queue's own names take ids 1 and 2.
    m_AddListenerId = RegisterEvent("Queue.AddListener");
    m_RemoveListenerId = RegisterEvent("Queue.RemoveListener");
    // Nothing is being delivered yet, so the queue joins m_Listeners at once and from then on
    // handles its two ids in ProcessEvent.
    AddListener(this);
}

EventQueue::~EventQueue()
{
    // Its own names are dropped first, so the log below lists only names that other code left
    // registered.
    UnregisterEvent(m_AddListenerId);
    UnregisterEvent(m_RemoveListenerId);
    if (!m_Names.empty())
    {
        LogInfo("EventQueue %d Events not unregistered!", static_cast<int>(m_Names.size()));
        for (const auto& entry : m_Names)
            LogInfo("Event %s", entry.first.c_str());
    }
}

void EventQueue::ProcessEvent(const tGlobalEvent& event)
{
    // Any other id is ignored. During delivery these calls land in the pending lists rather than
    // changing m_Listeners.
    if (event.Type == m_AddListenerId)
        AddListener(reinterpret_cast<IGlobalEventListener*>(event.Param1));
    else if (event.Type == m_RemoveListenerId)
        RemoveListener(reinterpret_cast<IGlobalEventListener*>(event.Param1));
}

int EventQueue::RegisterEvent(const std::string& name)
{
    auto found = m_Names.find(name);
    if (found != m_Names.end())
        return found->second;
    // Ids are never reused: if 4 was the last id handed out, the next new name gets 5 even after
    // id 3 is unregistered.
    ++m_Counter;
    m_Names.emplace(name, m_Counter);
    return m_Counter;
}

void EventQueue::UnregisterEvent(int id)
{
    // The map is keyed by name, so an id needs a linear search.
    for (auto it = m_Names.begin(); it != m_Names.end(); ++it)
    {
        if (it->second == id)
        {
            m_Names.erase(it);
            return;
        }
    }
}

int EventQueue::FindEvent(const std::string& name)
{
    auto found = m_Names.find(name);
    // -1 cannot clash with a real id, since ids start at 1.
    return found == m_Names.end() ? -1 : found->second;
}

bool EventQueue::IsListed(const tList<IGlobalEventListener*>& list, IGlobalEventListener* listener) const
{
    return std::find(list.begin(), list.end(), listener) != list.end();
}

void EventQueue::AddListener(IGlobalEventListener* listener)
{
    // A listener removed during this delivery may be attached again, or a new one
    // may have been allocated at its address: it joins after the removal.
    if (!listener || (IsListed(m_Listeners, listener) && !m_PendingRemove.count(listener)))
        return;
    if (Deferring())
    {
        if (!IsListed(m_PendingAdd, listener))
            m_PendingAdd.push_back(listener);
        m_ListenersChanged = true;
        return;
    }
    // Clears a flag that a deferred RemoveListener may have set, so SendEvent does not skip this
    // listener.
    listener->m_Removed = false;
    m_Listeners.push_back(listener);
}

void EventQueue::RemoveListener(IGlobalEventListener* listener)
{
    if (!listener)
        return;
    if (Deferring())
    {
        // The flag lets SendEvent skip the listener at once, and the set keeps its address for
        // ApplyListenerChanges.
        listener->m_Removed = true;
        m_ListenersChanged = true;
        m_PendingAdd.remove(listener); // attached during this delivery: forget it
        m_PendingRemove.insert(listener);
        return;
    }
    m_Listeners.remove(listener);
}

void EventQueue::ApplyListenerChanges()
{
    if (m_PendingAdd.empty() && m_PendingRemove.empty())
    {
        m_ListenersChanged = false;
        return;
    }
    // Removed listeners may be gone already: compare addresses only. Removals go
    // first: whatever is still pending to be added was attached after them.
    m_Listeners.remove_if([this](IGlobalEventListener* l) { return m_PendingRemove.count(l) != 0; });
    m_PendingRemove.clear();
    for (IGlobalEventListener* listener : m_PendingAdd)
    {
        // An address already present is skipped, so each listener appears in the list once.
        if (!IsListed(m_Listeners, listener))
        {
            listener->m_Removed = false;
            m_Listeners.push_back(listener);
        }
    }
    m_PendingAdd.clear();
    m_ListenersChanged = false;
}

tGlobalEvent EventQueue::MakeEvent(int type, const std::string& text, intptr_t p1, intptr_t p2, intptr_t p3,
                                   intptr_t p4)
{
    tGlobalEvent event;
    event.Type = type;
    event.Param1 = p1;
    event.Param2 = p2;
    event.Param3 = p3;
    event.Param4 = p4;
    event.Text = text;
    return event;
}

// During ProcessEvents new events go to m_LateEvents, so the m_Events list being walked never
// grows mid-walk.
void EventQueue::Enqueue(const tGlobalEvent& event)
{
    (m_Delivering ? m_LateEvents : m_Events).push_back(event);
}

void EventQueue::PostEvent(const std::string& name, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    int id = FindEvent(name);
    if (id < 0)
        return;
    // Unlike the text overload, an unknown name is dropped without logging.
    Enqueue(MakeEvent(id, std::string(), p1, p2, p3, p4));
}

void EventQueue::PostEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2,
                           intptr_t p3, intptr_t p4)
{
    int id = FindEvent(name);
    if (id < 0)
    {
        LogInfo("Event %s not found (%d Events registered)", name.c_str(), static_cast<int>(m_Names.size()));
        return;
    }
    Enqueue(MakeEvent(id, text, p1, p2, p3, p4));
}

void EventQueue::PostEvent(const std::string& name, const tGlobalEvent& event)
{
    int id = FindEvent(name);
    if (id < 0)
        return;
    tGlobalEvent copy = event;
    copy.Type = id;
    Enqueue(copy);
}

void EventQueue::PostEvent(const tGlobalEvent& event)
{
    Enqueue(event);
}

void EventQueue::SendEvent(const std::string& name, const tGlobalEvent& event)
{
    int id = FindEvent(name);
    if (id < 0)
        return;
    tGlobalEvent copy = event;
    copy.Type = id;
    SendEvent(copy);
}

void EventQueue::SendEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2,
                           intptr_t p3, intptr_t p4)
{
    int id = FindEvent(name);
    if (id < 0)
        return;
    SendEvent(MakeEvent(id, text, p1, p2, p3, p4));
}

void EventQueue::SendEvent(const tGlobalEvent& event)
{
    // Nested sends raise the depth. Pending changes are applied only once it is back to zero and
    // no ProcessEvents is running.
    ++m_SendDepth;
    for (IGlobalEventListener* listener : m_Listeners)
    {
        // The set is asked first: a removed listener may already be destroyed.
        if (!m_PendingRemove.count(listener) && !listener->m_Removed)
            listener->ProcessEvent(event);
    }
    --m_SendDepth;
    if (!Deferring())
        ApplyListenerChanges();
}

void EventQueue::ProcessEvents()
{
    if (m_Delivering)
        return; // a listener asked again: the running delivery already covers the queue
    m_Delivering = true;
    for (IGlobalEventListener* listener : m_Listeners)
    {
        if (m_PendingRemove.count(listener))
            continue;
        for (const tGlobalEvent& event : m_Events)
        {
            listener->ProcessEvent(event);
            // A listener removed while it handles an event gets no further events from this
            // delivery.
            if (m_ListenersChanged && m_PendingRemove.count(listener))
                break;
        }
    }
    m_Events.clear();
    // Late events become the queue for the next call, in posting order.
    m_Events.splice(m_Events.end(), m_LateEvents);
    m_Delivering = false;
    // Called from inside an immediate send: that send walks the list and applies the
    // changes when it returns.
    if (!Deferring())
        ApplyListenerChanges();
}
