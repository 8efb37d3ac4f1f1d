// The receiving side of the typed event fan-out (core/EventProducer.h): a listener
// handles records at once (ProcessEvent) or keeps them in its inbox until it
// processes its queue.
#pragma once

#include <list>
#include <utility>

// Receives records of type T from an event producer.
template <class T> class IEventListener
{
public:
    virtual ~IEventListener() = default;
    // Keeps a copy for ProcessQueuedEvents.
    virtual void QueueEvent(const T& event) = 0;
    // True when the record was handled.
    virtual bool ProcessEvent(const T& event) = 0;
    // Hands the inbox to ProcessEvent in order, stopping after the first handled record.
    virtual void ProcessQueuedEvents() = 0;
};

// A listener with an inbox: queued records wait there until ProcessQueuedEvents.
template <class T> class EventListener : public IEventListener<T>
{
public:
    // Keeps a copy in the inbox.
    void QueueEvent(const T& event) override { m_Inbox.push_back(event); }

    void ProcessQueuedEvents() override
    {
        while (!m_Inbox.empty())
        {
            // Taken out first: ProcessEvent may queue more records.
            T event = std::move(m_Inbox.front());
            m_Inbox.pop_front();
            if (this->ProcessEvent(event))
                break; // the rest waits for the next call
        }
    }

protected:
    std::list<T> m_Inbox;
};
