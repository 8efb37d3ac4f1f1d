// Direct fan-out of one record type from a producer to the listeners attached to
// it (frame events, GUI output events). Listeners are not owned. Changes of the
// listener list made while a send runs take effect when the outermost send (or
// queue processing) ends, so the list never changes under a running walk. A
// listener removed during a walk is not called again by it: its owner may have
// deleted it already.
#pragma once

#include "core/EventListener.h"

#include <algorithm>
#include <cstdint>
#include <list>

// Sends records of type T to its listeners, at once or through their inboxes.
template <class T> class IEventProducer
{
public:
    virtual ~IEventProducer() = default;
    // A listener already attached, or null, is ignored.
    virtual void AddListener(IEventListener<T>* listener) = 0;
    // An absent listener is ignored.
    virtual void RemoveListener(IEventListener<T>* listener) = 0;
    // During a send this also ends the send after the current listener.
    virtual void RemoveAllListeners() = 0;
    // Queues a copy with every listener (QueueEvent), in list order.
    virtual void PostEvent(const T& event) = 0;
    // Hands the record to every listener now; true when one of them handled it.
    virtual bool SendEvent(const T& event) = 0;
    // Lets every listener process its inbox.
    virtual void ProcessQueuedEvents() = 0;
};

// The usual producer: a list of listeners that may change while a record is sent.
template <class T> class EventProducer : public IEventProducer<T>
{
public:
    // A listener of this producer.
    using tListener = IEventListener<T>;

    void AddListener(tListener* listener) override
    {
        // One removed during this walk may come back (even as a new object at the
        // same address): it joins after the removal is applied.
        if (!listener || (Contains(m_Listeners, listener) && !Contains(m_PendingRemove, listener)))
            return;
        if (m_SendDepth > 0)
        {
            if (!Contains(m_PendingAdd, listener))
                m_PendingAdd.push_back(listener);
            m_ListenersChanged = true;
            return;
        }
        m_Listeners.push_back(listener);
    }

    void RemoveListener(tListener* listener) override
    {
        if (m_SendDepth > 0)
        {
            // One added during this send has not joined yet: just forget it.
            if (Contains(m_PendingAdd, listener))
                m_PendingAdd.remove(listener);
            else if (Contains(m_Listeners, listener) && !Contains(m_PendingRemove, listener))
                m_PendingRemove.push_back(listener);
            m_ListenersChanged = true;
            return;
        }
        m_Listeners.remove(listener);
    }

    // Detaches every listener; during a send the detaching waits until it ends.
    void RemoveAllListeners() override
    {
        if (m_SendDepth > 0)
        {
            m_PendingAdd.clear();
            for (tListener* listener : m_Listeners)
                if (!Contains(m_PendingRemove, listener))
                    m_PendingRemove.push_back(listener);
            m_ListenersChanged = true;
            m_Stop = true;
            return;
        }
        m_Listeners.clear();
    }

    // Queues a copy with every listener, in list order.
    void PostEvent(const T& event) override
    {
        for (tListener* listener : m_Listeners)
            listener->QueueEvent(event);
    }

    // Hands the record to every listener in list order until one handles it.
    bool SendEvent(const T& event) override
    {
        bool handled = false;
        ++m_SendDepth;
        m_ListenersChanged = false;
        for (tListener* listener : m_Listeners)
        {
            if (Contains(m_PendingRemove, listener))
                continue;
            if (listener->ProcessEvent(event))
                handled = true;
            if (m_Stop)
                break;
        }
        EndWalk();
        return handled;
    }

    void ProcessQueuedEvents() override
    {
        ++m_SendDepth;
        for (tListener* listener : m_Listeners)
        {
            m_ListenersChanged = false;
            // A listener removed meanwhile may be on its way out: leave it alone.
            if (!Contains(m_PendingRemove, listener))
                listener->ProcessQueuedEvents();
        }
        EndWalk();
    }

protected:
    static bool Contains(const std::list<tListener*>& list, tListener* listener)
    {
        return std::find(list.begin(), list.end(), listener) != list.end();
    }

    // Leaves a send or queue walk; the outermost one applies the recorded changes.
    void EndWalk()
    {
        if (--m_SendDepth > 0)
            return;
        m_Stop = false;
        if (m_PendingAdd.empty() && m_PendingRemove.empty())
            return;
        // Removals first, so that a listener re-attached during the walk stays.
        for (tListener* listener : m_PendingRemove)
            m_Listeners.remove(listener);
        m_PendingRemove.clear();
        m_Listeners.splice(m_Listeners.end(), m_PendingAdd);
        m_ListenersChanged = false;
    }

    std::list<tListener*> m_Listeners;
    std::list<tListener*> m_PendingAdd;
    std::list<tListener*> m_PendingRemove;
    bool m_ListenersChanged = false;
    bool m_Stop = false;
    int32_t m_SendDepth = 0;
};
