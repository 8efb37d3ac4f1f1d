// The stack of game states and the application events that change it.
//
// IGameStateManager owns the states on its stack (bottom first) and deletes each one
// when it is popped. The current state is the topmost state that is not passive.
// GameStateEvents turns "App.ChangeState", "App.PushState", "App.PopState",
// "App.PopAnyState" and "App.ShutDown" into stack operations; the application
// attaches it to the event queue (or calls Handle from its own listener).
//
// Handles: a state is named in event parameters ("OldState", "State") by its
// address in decimal. A handle read from text is only ever compared against the
// states on the stack, never dereferenced, so a stale or made-up handle pops nothing.
#pragma once

#include "core/EventListener.h"
#include "core/GlobalEvent.h"
#include "framework/IGameState.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class IEventQueue;

// Observer record kinds.
enum : int
{
    STATE_BEFORE_PUSH = 1,
    STATE_AFTER_PUSH = 2, // after Init
    STATE_BEFORE_POP = 3,
    STATE_AFTER_POP = 4, // after Exit, before deletion
};

// What a state observer is told: a STATE_* kind and the state it concerns.
struct tStateObserverRecord
{
    int Kind = 0;                // a STATE_* kind
    IGameState* State = nullptr; // the state it concerns
};

// A function that watches the stack (the GUI manager makes and removes screens so).
using tStateObserver = void (*)(void* context, const tStateObserverRecord& record);

// The stack of game states: pushes, pops, updates and the events of their changes.
class IGameStateManager : public EventListener<GUI::OutputEvent>
{
public:
    // Registers "App.StateInitialized", "App.StateExited", "App.StatePushedOnStack",
    // "App.StateRemovedFromStack" and "App.SendStateParam" on the queue (the
    // process's queue when null).
    explicit IGameStateManager(IEventQueue* queue = nullptr);
    // Pops what is left (PopAnyState) and unregisters the five events.
    ~IGameStateManager() override;
    IGameStateManager(const IGameStateManager&) = delete;
    IGameStateManager& operator=(const IGameStateManager&) = delete;

    // Takes ownership; null is ignored, and so is a state already on the stack.
    void PushState(IGameState* state);
    // Pops the given state, else the current one, else (all passive) the top one.
    void PopState(IGameState* state);
    // Pops the given state, else the one named by "State", else the top one; the
    // new current state gets ReturnedTo(params).
    void PopStateWithParams(const tStateParams& params, IGameState* state);
    // Pops the one named by "State", else the top one.
    void PopAnyState(const tStateParams& params);
    // Pops every state, top first.
    void PopAllStates();

    // Top down: until a modal state has been passed every state gets the elapsed
    // time; below it only passive states and those with UpdateWhenCovered do, the
    // others get 0.
    void UpdateStates(float elapsedSeconds);
    // The current state's FixedUpdate (one fixed step of the main loop).
    void FixedUpdateCurrent();
    // Forwards to the current state; always reported as handled.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    // Every state from the top down gets AppActivated / AppDeactivated.
    void BroadcastActivation(bool active);

    IGameState* CurrentState() const; // the topmost state that is not passive, or null
    IGameState* TopState() const;     // the topmost state, or null
    const std::vector<IGameState*>& States() const { return m_States; } // bottom first
    bool IsOnStack(const IGameState* state) const;                      // true when the state is on the stack
    // The state on the stack whose handle this is, or null.
    IGameState* FindState(uint64_t handle) const;

    // A pair already present and a null callback are ignored.
    void AddStateObserver(tStateObserver callback, void* context);
    void RemoveStateObserver(tStateObserver callback, void* context); // an absent pair is ignored

    // While raised, a pop does not call ReturnedTo (the pop half of a change).
    void RaiseChangeDepth() { ++m_ChangeDepth; }
    void LowerChangeDepth() { --m_ChangeDepth; }      // ends a RaiseChangeDepth
    int ChangeDepth() const { return m_ChangeDepth; } // how many changes are under way

    IEventQueue& Queue() const { return *m_Queue; } // the queue the manager posts on

protected:
    void Notify(int kind, IGameState* state);
    // The common pop of a chosen target; withParams selects the ReturnedTo form.
    void PopTarget(IGameState* target, const tStateParams* params);
    // The state named by the "State" parameter: null when absent or 0; *named tells
    // whether the parameter named anything.
    IGameState* StateFromParam(const tStateParams& params, const char* key, bool* named) const;

    int m_EventIds[5] = {};
    std::vector<IGameState*> m_States; // bottom first; owned
    int m_ChangeDepth = 0;
    struct tObserver
    {
        tStateObserver Callback;
        void* Context;
    };
    std::vector<tObserver> m_Observers;
    IEventQueue* m_Queue;
};

// The text form of a state handle (the state's address in decimal).
std::string StateHandleText(const IGameState* state);
// Decimal, or hexadecimal after "0x" or "#"; 0 means none.
uint64_t ParseStateHandle(const std::string& text);

// Splits "Name(key=value, ...)" into the name and the parameters, which start as a
// copy of base; listed pairs overwrite equal keys. Items are trimmed of spaces at
// both ends and split at their first "="; items without "=" are ignored.
void ParseStateText(const std::string& text, const tStateParams& base, std::string& name,
                    tStateParams& params);

// The application's five events. Registers them on construction and unregisters
// them on destruction.
class GameStateEvents : public IGlobalEventListener
{
public:
    // Called by "App.ShutDown" with the exit code.
    using tShutDownCallback = void (*)(void* context, int exitCode);

    // Registers the five events on the queue (the process's when null) and listens to them.
    explicit GameStateEvents(IGameStateManager& manager, IEventQueue* queue = nullptr);
    ~GameStateEvents() override;
    GameStateEvents(const GameStateEvents&) = delete;
    GameStateEvents& operator=(const GameStateEvents&) = delete;

    // "App.ShutDown" calls this with Param1 as the exit code.
    void SetShutDownCallback(tShutDownCallback callback, void* context);

    void ProcessEvent(const tGlobalEvent& event) override { Handle(event); }
    // True when the event was one of the five.
    bool Handle(const tGlobalEvent& event);

    int ChangeStateId() const { return m_Ids[0]; } // the id of "App.ChangeState"
    int PushStateId() const { return m_Ids[1]; }   // the id of "App.PushState"
    int PopStateId() const { return m_Ids[2]; }    // the id of "App.PopState"
    int PopAnyStateId() const { return m_Ids[3]; } // the id of "App.PopAnyState"
    int ShutDownId() const { return m_Ids[4]; }    // the id of "App.ShutDown"

private:
    void OnChangeState(const tGlobalEvent& event);
    void OnPushState(const tGlobalEvent& event);
    void OnPop(const tGlobalEvent& event, bool any);

    IGameStateManager& m_Manager;
    IEventQueue* m_Queue;
    int m_Ids[5] = {};
    tShutDownCallback m_ShutDown = nullptr;
    void* m_ShutDownContext = nullptr;
};
