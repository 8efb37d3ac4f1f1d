// GUIGameState: the base of the game's states, a state with a GUI screen; and
// GUIGameStateManager, the state manager that makes, sizes and hands those screens
// to the GUI displayer as states come and go.
//
// The manager reaches the displayer through IStateScreenHost. It uses the host set
// with SetScreenHost, else the "GUI" service when that implements the interface;
// without either, states get no screens (as without a GUI at all).
#pragma once

#include "framework/GameStateManager.h"
#include "framework/IGameState.h"
#include "gui/Component.h"

#include <map>
#include <string>

class IEventQueue;

// What the state manager needs from the GUI displayer.
class IStateScreenHost
{
public:
    virtual ~IStateScreenHost() = default;
    // A new component of the GUI class "Screen"; null when that class is not registered.
    virtual GUI::Component* CreateScreen() = 0;
    // Sizes the screen to the window's client area in GUI units; false when there is
    // no "WindowFrame" (the screen is then neither sized nor added).
    virtual bool FitScreenToWindow(GUI::Component* screen) = 0;
    // Adds the screen as a top-level component; a screen already added is ignored.
    virtual void AddScreen(GUI::Component* screen) = 0;
    // Takes the screen out of the displayer if it is there and deletes it.
    virtual void RemoveScreen(GUI::Component* screen) = 0;
    // If the screen has a focused component, makes it the displayer's focus.
    virtual void FocusScreen(GUI::Component* screen) = 0;
    // The renderer states draw with; may be null.
    virtual XRenderer* GetRenderer() = 0;
};

// A game state with a GUI screen: the base of a program's states (see the top of this file).
class GUIGameState : public IGameState
{
public:
    // Modal, not passive, updated when covered, no screen yet.
    GUIGameState();
    ~GUIGameState() override = default;

    // Posts "App.ChangeState" (text = name, "OldState" = this state) once.
    void ChangeState(const std::string& name);
    // Posts "App.PopState" (Param1 = this state) once.
    void CloseState();

    // The owner-draw handler the manager installs on the screen: calls Display.
    void OnOwnerDraw(const GUI::OutputEvent& event);

    GUI::Component* Screen = nullptr;       // owned through the displayer (or the manager)
    IStateScreenHost* ScreenHost = nullptr; // set with the owner-draw handler; not owned

protected:
    IEventQueue& Queue() const;
};

// Posts "App.PushState" with the name and parameters (the process's queue when null).
void PushState(const std::string& name, const tStateParams& params = {}, IEventQueue* queue = nullptr);

// The state manager that gives each GUIGameState a screen (see the top of this file).
class GUIGameStateManager : public IGameStateManager
{
public:
    // Registers the state events on the queue (the process's when null).
    explicit GUIGameStateManager(IEventQueue* queue = nullptr);
    // Pops every state while the screen handling still exists.
    ~GUIGameStateManager() override;

    // Null: fall back to the "GUI" service. Not owned.
    void SetScreenHost(IStateScreenHost* host) { m_Host = host; }
    IStateScreenHost* ScreenHost() const; // the host in use: the one set, else the "GUI" service, else null

private:
    static void Observe(void* context, const tStateObserverRecord& record);
    void OnObserve(const tStateObserverRecord& record);
    // Creates and sizes a screen for the state; false when the class is missing.
    bool MakeScreen(IStateScreenHost& host, GUIGameState& state, bool& added);

    IStateScreenHost* m_Host = nullptr;
    std::map<IGameState*, GUI::Component*> m_Screens; // screens this manager created
};
