// The record of a named event and the interface of those who receive them
// (core/EventQueue.h delivers them).
#pragma once

#include <cstdint>
#include <map>
#include <string>

// One named event as the queue delivers it.
struct tGlobalEvent
{
    int32_t Type = 0; // the id RegisterEvent gave the event's name
    // Pointer-sized so that a value can carry an object (a state, a listener).
    intptr_t Param1 = 0;
    intptr_t Param2 = 0;                       // meaning by event
    intptr_t Param3 = 0;                       // meaning by event
    intptr_t Param4 = 0;                       // meaning by event
    std::string Text;                          // free text, e.g. a state name
    std::map<std::string, std::string> Params; // named parameters
};

// Receives every event of the event queue it listens to.
class IGlobalEventListener
{
public:
    virtual ~IGlobalEventListener() = default;
    // Sees every event of the queue; filter by Type.
    virtual void ProcessEvent(const tGlobalEvent& event) = 0;

    // Set by the queue when this listener is removed while events are delivered;
    // such a listener gets no more immediate sends.
    bool m_Removed = false;
};
