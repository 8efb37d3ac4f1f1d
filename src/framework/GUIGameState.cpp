/*
 * Gives game states a GUI screen and keeps that screen in step with the state stack. A
 * GUIGameState leaves the stack by posting events, at most once. GUIGameStateManager watches its
 * own stack and, on each push and pop of a GUIGameState, creates, hands over, focuses or removes
 * the screen through an IStateScreenHost. It remembers in m_Screens the screen it made for each
 * state, so that after Init it can tell whether the state replaced it.
 */
#include "framework/GUIGameState.h"

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "core/Log.h"

GUIGameState::GUIGameState()
{
    Modal = true;
    Passive = false;
    UpdateWhenCovered = true;
    ExitRequested = false;
}

IEventQueue& GUIGameState::Queue() const
{
    return Manager ? Manager->Queue() : GetEventQueue();
}

void GUIGameState::ChangeState(const std::string& name)
{
    // ExitRequested makes a second ChangeState or CloseState post nothing, so one state never
    // causes two pops.
    if (ExitRequested)
        return;
    ExitRequested = true;
    tGlobalEvent event;
    event.Text = name;
    // OldState carries this state's handle, so OnChangeState pops exactly this state (or nothing
    // if it already left) rather than whichever state is current.
    event.Params["OldState"] = StateHandleText(this);
    Queue().PostEvent("App.ChangeState", event);
}

void GUIGameState::CloseState()
{
    if (ExitRequested)
        return;
    ExitRequested = true;
    tGlobalEvent event;
    event.Param1 = reinterpret_cast<intptr_t>(static_cast<IGameState*>(this));
    Queue().PostEvent("App.PopState", event);
}

void GUIGameState::OnOwnerDraw(const GUI::OutputEvent&)
{
    // ScreenHost is only set by the manager after the push and cleared after the pop, so outside
    // that span drawing does nothing.
    if (!ScreenHost)
        return;
    if (XRenderer* renderer = ScreenHost->GetRenderer())
        Display(*renderer);
}

void PushState(const std::string& name, const tStateParams& params, IEventQueue* queue)
{
    tGlobalEvent event;
    event.Text = name;
    event.Params = params;
    (queue ? *queue : GetEventQueue()).PostEvent("App.PushState", event);
}

// ---- GUIGameStateManager ----------------------------------------------------

GUIGameStateManager::GUIGameStateManager(IEventQueue* queue) : IGameStateManager(queue)
{
    AddStateObserver(&GUIGameStateManager::Observe, this);
}

GUIGameStateManager::~GUIGameStateManager()
{
    // Popped here while m_Screens and the observer still exist, so each screen is freed; the base
    // destructor runs later, after the observer is removed.
    const tStateParams none;
    while (!m_States.empty())
        PopAnyState(none);
    RemoveStateObserver(&GUIGameStateManager::Observe, this);
}

IStateScreenHost* GUIGameStateManager::ScreenHost() const
{
    if (m_Host)
        return m_Host;
    return dynamic_cast<IStateScreenHost*>(Brellik::GetEnvironment().GetService("GUI"));
}

void GUIGameStateManager::Observe(void* context, const tStateObserverRecord& record)
{
    static_cast<GUIGameStateManager*>(context)->OnObserve(record);
}

bool GUIGameStateManager::MakeScreen(IStateScreenHost& host, GUIGameState& state, bool& added)
{
    GUI::Component* screen = host.CreateScreen();
    if (!screen)
    {
        LogError("Screen is not a registered GUI class (add GUIScreen to project!)");
        return false;
    }
    state.Screen = screen;
    m_Screens[&state] = screen;
    if (host.FitScreenToWindow(screen))
    {
        host.AddScreen(screen);
        added = true;
    }
    return true;
}

void GUIGameStateManager::OnObserve(const tStateObserverRecord& record)
{
    auto* state = dynamic_cast<GUIGameState*>(record.State);
    if (!state)
        return;
    IStateScreenHost* host = ScreenHost();

    // Handled before the host check because a popped state's screens must be freed even without a
    // host; RemoveScreen deletes through the displayer, else the screen is deleted here.
    if (record.Kind == STATE_AFTER_POP)
    {
        if (state->Screen)
        {
            if (host)
                host->RemoveScreen(state->Screen);
            else
                delete state->Screen; // never handed to a displayer
        }
        // A remembered screen the state replaced and nobody removed yet.
        auto it = m_Screens.find(state);
        if (it != m_Screens.end())
        {
            if (it->second != state->Screen)
            {
                if (host)
                    host->RemoveScreen(it->second);
                else
                    delete it->second;
            }
            m_Screens.erase(it);
        }
        state->Screen = nullptr;
        state->ScreenHost = nullptr;
        return;
    }
    if (!host)
        return;

    if (record.Kind == STATE_BEFORE_PUSH)
    {
        bool added = false;
        if (!state->Screen)
            MakeScreen(*host, *state, added);
        return;
    }
    if (record.Kind != STATE_AFTER_PUSH)
        return;

    bool replaced = false;
    auto it = m_Screens.find(state);
    // Remembered and changed means Init made its own screen and the manager's is dropped; not
    // remembered but present means the state brought its own. Either way the new screen is not in
    // the displayer yet.
    if (it != m_Screens.end())
    {
        if (it->second != state->Screen)
        {
            // The state made its own screen in Init.
            host->RemoveScreen(it->second);
            m_Screens.erase(it);
            replaced = true;
        }
    }
    else if (state->Screen)
        replaced = true; // came with its own screen: not in the displayer yet

    bool added = false;
    // With no screen yet (no host at the before-push step), one is made now; a missing Screen
    // class leaves the state without one.
    if (!state->Screen && !MakeScreen(*host, *state, added))
        return;

    state->Screen->ModifyFlags(GUI::CF_OWNER_DRAW, 0);
    state->ScreenHost = host;
    state->Screen->AddHandler(GUI::OET_OWNER_DRAW, &GUIGameState::OnOwnerDraw, state);
    if (replaced)
        host->AddScreen(state->Screen);
    host->FocusScreen(state->Screen);
}
