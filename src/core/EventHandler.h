// The callback form of the typed event fan-out: handlers are (context object,
// member function) pairs instead of listener objects. Changes of the handler list
// made while a send runs take effect when the outermost send (or queue processing)
// ends, so a handler may remove itself (or others) from inside its call. A pair
// removed during a walk is not called again by it: its object may be gone.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <type_traits>
#include <utility>

namespace Brellik
{
// Calls member functions of other objects with records of type T, at once or queued.
template <class T> class IEventHandler
{
public:
    // A member function bound to its object; equal when object and function are.
    class Handler
    {
    public:
        // The object may be of a class derived from the function's class.
        template <class C, class M>
        requires std::is_base_of_v<M, C> Handler(C* context, void (M::*function)(const T&))
            : m_Context(static_cast<M*>(context)), m_Invoke(&Invoke<M>)
        {
            static_assert(sizeof(function) <= sizeof(m_Function), "member function pointer too large");
            std::memcpy(m_Function, &function, sizeof(function));
        }

        // Calls the function on its object.
        void operator()(const T& event) const { m_Invoke(m_Context, m_Function, event); }
        // True for the same object and function.
        bool operator==(const Handler& other) const
        {
            return m_Context == other.m_Context && m_Invoke == other.m_Invoke &&
                   std::memcmp(m_Function, other.m_Function, sizeof(m_Function)) == 0;
        }
        void* Context() const { return m_Context; } // the object the function is called on

    private:
        template <class C> static void Invoke(void* context, const unsigned char* stored, const T& event)
        {
            void (C::*function)(const T&);
            std::memcpy(&function, stored, sizeof(function));
            (static_cast<C*>(context)->*function)(event);
        }

        void* m_Context;
        void (*m_Invoke)(void*, const unsigned char*, const T&);
        unsigned char m_Function[2 * sizeof(void*)] = {};
    };

    virtual ~IEventHandler() = default;
    // A pair already present is ignored.
    virtual void AddEventHandler(const Handler& handler) = 0;
    // An absent pair is ignored.
    virtual void RemoveEventHandler(const Handler& handler) = 0;
    // During a send this also ends the send after the current handler.
    virtual void RemoveAllEventHandlers() = 0;
    // Keeps a copy for ProcessQueuedEvents.
    virtual void QueueEvent(const T& event) = 0;
    // Calls every handler now. Always false.
    virtual bool SendEvent(const T& event) = 0;
    // Hands every queued record, in order, to every handler.
    virtual void ProcessQueuedEvents() = 0;

    // Adds the object's member function as a handler.
    template <class C, class M> void AddEventHandler(C* context, void (M::*function)(const T&))
    {
        AddEventHandler(Handler(context, function));
    }
    // Removes the object's member function.
    template <class C, class M> void RemoveEventHandler(C* context, void (M::*function)(const T&))
    {
        RemoveEventHandler(Handler(context, function));
    }
};

// The usual handler list: it may change while a record is being handed out.
template <class T> class EventHandler : public IEventHandler<T>
{
public:
    // A bound member function, as IEventHandler defines it.
    using Handler = typename IEventHandler<T>::Handler;
    using IEventHandler<T>::AddEventHandler;
    using IEventHandler<T>::RemoveEventHandler;

    void AddEventHandler(const Handler& handler) override
    {
        // A pair removed during this walk may come back (even for a new object at
        // the same address): it joins after the removal is applied.
        if (Contains(m_Handlers, handler) && !Contains(m_PendingRemove, handler))
            return;
        if (m_SendDepth > 0)
        {
            if (!Contains(m_PendingAdd, handler))
                m_PendingAdd.push_back(handler);
            m_Changed = true;
            return;
        }
        m_Handlers.push_back(handler);
    }

    // Removes the pair; during a send the removal waits until the send ends.
    void RemoveEventHandler(const Handler& handler) override
    {
        if (m_SendDepth > 0)
        {
            if (Contains(m_PendingAdd, handler))
                m_PendingAdd.remove(handler);
            else if (Contains(m_Handlers, handler) && !Contains(m_PendingRemove, handler))
                m_PendingRemove.push_back(handler);
            m_Changed = true;
            return;
        }
        m_Handlers.remove(handler);
    }

    // Removes every handler; during a send this ends the send after the current handler.
    void RemoveAllEventHandlers() override
    {
        if (m_SendDepth > 0)
        {
            m_PendingAdd.clear();
            for (const Handler& handler : m_Handlers)
                if (!Contains(m_PendingRemove, handler))
                    m_PendingRemove.push_back(handler);
            m_Changed = true;
            m_Stop = true;
            return;
        }
        m_Handlers.clear();
    }

    // Keeps a copy for ProcessQueuedEvents.
    void QueueEvent(const T& event) override { m_Queued.push_back(event); }

    // Calls every handler now, in order. Always false.
    bool SendEvent(const T& event) override
    {
        ++m_SendDepth;
        m_Changed = false;
        for (const Handler& handler : m_Handlers)
        {
            if (Contains(m_PendingRemove, handler))
                continue;
            handler(event);
            if (m_Stop)
                break;
        }
        EndWalk();
        return false;
    }

    // Hands every queued record, in order, to every handler.
    void ProcessQueuedEvents() override
    {
        ++m_SendDepth;
        while (!m_Queued.empty())
        {
            T event = std::move(m_Queued.front());
            m_Queued.pop_front();
            for (const Handler& handler : m_Handlers)
            {
                m_Changed = false;
                if (!Contains(m_PendingRemove, handler))
                    handler(event);
            }
        }
        EndWalk();
    }

protected:
    static bool Contains(const std::list<Handler>& list, const Handler& handler)
    {
        for (const Handler& entry : list)
            if (entry == handler)
                return true;
        return false;
    }

    void EndWalk()
    {
        if (--m_SendDepth > 0)
            return;
        m_Stop = false;
        if (m_PendingAdd.empty() && m_PendingRemove.empty())
            return;
        // Removals first, so that a pair added again during the walk stays.
        for (const Handler& handler : m_PendingRemove)
            m_Handlers.remove(handler);
        m_PendingRemove.clear();
        m_Handlers.splice(m_Handlers.end(), m_PendingAdd);
        m_Changed = false;
    }

    std::list<T> m_Queued;
    std::list<Handler> m_Handlers;
    std::list<Handler> m_PendingAdd;
    std::list<Handler> m_PendingRemove;
    bool m_Changed = false;
    bool m_Stop = false;
    int32_t m_SendDepth = 0;
};
} // namespace Brellik
