// The process-wide queue of named events. A name is registered once and becomes a
// small id; events are queued for the once-per-frame ProcessEvents or sent at once.
// Every listener sees every event and filters by id. Delivery by ProcessEvents is
// listener-major: the first listener sees all queued events before the second sees
// any. Changes of the listener list and events posted during delivery take effect
// after it.
#pragma once

#include "core/GlobalEvent.h"
#include "core/Service.h"
#include "platform/GlobalMemory.h"

#include <list>
#include <map>
#include <set>
#include <string>

// The interface of the named-event queue, registered as the service "GlobalQueue".
class IEventQueue : public Brellik::Service::Service
{
public:
    // A new name gets the next id (the first ever gets 1); a known name keeps its id.
    virtual int RegisterEvent(const std::string& name) = 0;
    // Forgets the name of the id; an id without a name is ignored.
    virtual void UnregisterEvent(int id) = 0;
    // The id of the name, or -1. Never registers.
    virtual int FindEvent(const std::string& name) = 0;
    // Listeners are not owned. A listener already attached is not attached twice;
    // null is ignored.
    virtual void AddListener(IGlobalEventListener* listener) = 0;
    virtual void RemoveListener(IGlobalEventListener* listener) = 0; // an absent listener is ignored
    // Queues an event of the name with empty text; an unknown name is ignored.
    virtual void PostEvent(const std::string& name, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) = 0;
    // Queues an event with text; an unknown name is logged and ignored.
    virtual void PostEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2,
                           intptr_t p3, intptr_t p4) = 0;
    // Queues a copy of the record with the name's id as type; an unknown name is ignored.
    virtual void PostEvent(const std::string& name, const tGlobalEvent& event) = 0;
    // Queues an unchanged copy.
    virtual void PostEvent(const tGlobalEvent& event) = 0;
    // Delivers at once to every attached listener; an unknown name is ignored.
    virtual void SendEvent(const std::string& name, const tGlobalEvent& event) = 0;
    // The same for an event made of the text and the four values.
    virtual void SendEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2,
                           intptr_t p3, intptr_t p4) = 0;
    // Delivers an unchanged copy at once.
    virtual void SendEvent(const tGlobalEvent& event) = 0;
    // Delivers the queued events (once per frame). Events posted meanwhile wait for
    // the next call. A call from inside delivery is ignored.
    virtual void ProcessEvents() = 0;
};

// The process's event queue behind GetEventQueue (see the top of this file).
class EventQueue : public IGlobalEventListener, public IEventQueue
{
public:
    // Registers "Queue.AddListener" and "Queue.RemoveListener" and attaches itself,
    // so listeners can be attached and removed by posting those events (Param1 = listener).
    EventQueue();
    // Logs the names still registered (besides its own two).
    // Queued events are dropped unseen.
    ~EventQueue() override;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    void ProcessEvent(const tGlobalEvent& event) override;

    int RegisterEvent(const std::string& name) override;
    void UnregisterEvent(int id) override;
    int FindEvent(const std::string& name) override;
    void AddListener(IGlobalEventListener* listener) override;
    void RemoveListener(IGlobalEventListener* listener) override;
    void PostEvent(const std::string& name, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override;
    void PostEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2, intptr_t p3,
                   intptr_t p4) override;
    void PostEvent(const std::string& name, const tGlobalEvent& event) override;
    void PostEvent(const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const std::string& text, intptr_t p1, intptr_t p2, intptr_t p3,
                   intptr_t p4) override;
    void SendEvent(const tGlobalEvent& event) override;
    void ProcessEvents() override;

private:
    template <class T> using tList = std::list<T, Platform::GlobalAllocator<T>>;
    using tListenerSet =
        std::set<IGlobalEventListener*, std::less<>, Platform::GlobalAllocator<IGlobalEventListener*>>;
    using tNameMap =
        std::map<std::string, int, std::less<>, Platform::GlobalAllocator<std::pair<const std::string, int>>>;

    static tGlobalEvent MakeEvent(int type, const std::string& text, intptr_t p1, intptr_t p2, intptr_t p3,
                                  intptr_t p4);
    void Enqueue(const tGlobalEvent& event);
    bool IsListed(const tList<IGlobalEventListener*>& list, IGlobalEventListener* listener) const;
    // Listener changes wait while ProcessEvents or a SendEvent walks the list.
    bool Deferring() const { return m_Delivering || m_SendDepth > 0; }
    void ApplyListenerChanges();

    int m_Counter = 0;
    int m_AddListenerId = 0;
    int m_RemoveListenerId = 0;
    tList<IGlobalEventListener*> m_Listeners;
    tList<IGlobalEventListener*> m_PendingAdd;
    tListenerSet m_PendingRemove;
    tList<tGlobalEvent> m_Events;     // posted outside delivery
    tList<tGlobalEvent> m_LateEvents; // posted during delivery, queued for the next call
    tNameMap m_Names;
    bool m_Delivering = false;
    bool m_ListenersChanged = false;
    int m_SendDepth = 0; // immediate sends running
};

// The queue of the process, created on first use and living until exit.
IEventQueue& GetEventQueue();
