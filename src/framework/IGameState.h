// The game state interface and the process-wide registry of state classes. States
// live on the stack of the state manager (framework/GameStateManager.h), which owns
// them; they never call the stack, they post "App.ChangeState", "App.PushState",
// "App.PopState", "App.PopAnyState" or "App.ShutDown" on the event queue.
#pragma once

#include <map>
#include <string>
#include <vector>

class XRenderer;
class IGameStateManager;

namespace GUI
{
struct OutputEvent;
}

// Parameters handed to a state by the events that created, pushed or returned to it.
using tStateParams = std::map<std::string, std::string>;

// An object the registry can copy (states are made by cloning).
class ICloneAble
{
public:
    virtual ~ICloneAble() = default;
    virtual ICloneAble* Clone() const = 0; // a new object of the same class; the caller owns it
};

// One screen of the program (menu, play, options ...) on the state stack.
class IGameState : public ICloneAble
{
public:
    // Virtual operations in their fixed order.
    ~IGameState() override = default;
    ICloneAble* Clone() const override = 0; // a new state of the same class; the caller owns it
    virtual void Init() {}                  // pushed: set up (the screen exists for a GUIGameState)
    virtual void Exit() {}                  // leaving the stack; it is deleted afterwards
    // Draws the state (a GUIGameState: when its screen is drawn).
    virtual void Display(XRenderer& renderer) = 0;
    // Every frame with the elapsed seconds (0 while covered by a modal state).
    virtual void Update(float /*elapsedSeconds*/) {}
    virtual void FixedUpdate() {} // every fixed step of 0.05 s, while it is the current state
    virtual void Covered() {}     // another state was pushed over it
    // After "App.PopState": the event's parameters. Calls ReturnedTo() unless overridden.
    virtual void ReturnedTo(const tStateParams& /*params*/) { ReturnedTo(); }
    virtual void ReturnedTo() {}
    virtual void AppDeactivated() {} // the program lost the focus
    virtual void AppActivated() {}   // the program has the focus again
    // A GUI action while it is the current state; true when handled.
    virtual bool ProcessEvent(const GUI::OutputEvent& /*event*/) { return false; }

    std::string Name;                     // the class name it was created under
    bool ExitRequested = false;           // ChangeState/CloseState posted already
    IGameStateManager* Manager = nullptr; // set when pushed; not owned
    tStateParams Params;                  // the parameters it was made, pushed or returned to with
    bool Modal = false;             // states below get zero elapsed time
    bool Passive = false;           // never the current state
    bool UpdateWhenCovered = false; // real elapsed time even below a modal state
};

// Creates a new state of a registered class; the caller owns it.
using tStateFactory = IGameState* (*)();

// Registers a factory under a class name ("GSMenu"); a name registered again gets
// the new factory. Safe from static initialisers (the registry is made on first use).
void RegisterStateClass(const std::string& name, tStateFactory factory);
// Null for an unregistered name; otherwise a new state with Name set.
IGameState* CreateState(const std::string& name);
bool IsStateClassRegistered(const std::string& name); // true when the name is registered
// The registered names in order.
std::vector<std::string> RegisteredStateClasses();

// Registers a state class from a static initialiser:
//   static StateClassRegistration<CGSMenu> registerMenu("GSMenu");
template <class T> struct StateClassRegistration
{
    // Registers T under the name.
    explicit StateClassRegistration(const char* name)
    {
        RegisterStateClass(name, []() -> IGameState* { return new T(); });
    }
};
