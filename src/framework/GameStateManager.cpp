/*
 * Implements the state stack and the handling of the application's state events. PushState and
 * PopTarget tell the observers before and after each change, so the GUI manager can attach or free
 * screens, and post App.StateInitialized or App.StateExited. GameStateEvents turns each incoming
 * event into a name, parameters and an optional target, then calls the manager. A change raises
 * the change depth so its pop half does not wake the state below.
 */
#include "framework/GameStateManager.h"

#include "core/EventQueue.h"
#include "core/Log.h"
#include "io/DebugService.h"
#include "text/NumberText.h"

#include <algorithm>

namespace
{
const char* const ManagerEvents[5] = {"App.StateInitialized", "App.StateExited", "App.StatePushedOnStack",
                                      "App.StateRemovedFromStack", "App.SendStateParam"};
// The index order is the dispatch order of GameStateEvents::Handle and of its id getters: 0 is
// ChangeState, 4 is ShutDown.
const char* const ApplicationEvents[5] = {"App.ChangeState", "App.PushState", "App.PopState",
                                          "App.PopAnyState", "App.ShutDown"};

std::string TrimSpaces(const std::string& text)
{
    // Only ' ' is trimmed; an empty or all-space item gives an empty string, which has no '=' and
    // is ignored.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
} // namespace

std::string StateHandleText(const IGameState* state)
{
    return UIntToText(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(state)));
}

uint64_t ParseStateHandle(const std::string& text)
{
    return static_cast<uint64_t>(TextToInt(text));
}

void ParseStateText(const std::string& text, const tStateParams& base, std::string& name,
                    tStateParams& params)
{
    // Example: "GSMenu( a=1 ,b=2)" with base {c=3} gives name GSMenu and params {a=1, b=2, c=3};
    // text without '(' is all name.
    params = base;
    const size_t open = text.find('(');
    if (open == std::string::npos)
    {
        name = text;
        return;
    }
    name = text.substr(0, open);
    const size_t close = text.find(')', open + 1);
    // An unclosed list keeps the name before '(' and only the base parameters.
    if (close == std::string::npos)
        return;
    const std::string list = text.substr(open + 1, close - open - 1);
    size_t start = 0;
    while (true)
    {
        const size_t comma = list.find(',', start);
        const std::string item =
            TrimSpaces(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const size_t equals = item.find('=');
        // Split at the first '=', so "k=a=b" sets k to "a=b"; spaces around '=' stay in the key
        // and value.
        if (equals != std::string::npos)
            params[item.substr(0, equals)] = item.substr(equals + 1);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// ---- IGameStateManager ------------------------------------------------------

IGameStateManager::IGameStateManager(IEventQueue* queue) : m_Queue(queue ? queue : &GetEventQueue())
{
    for (int i = 0; i < 5; ++i)
        m_EventIds[i] = m_Queue->RegisterEvent(ManagerEvents[i]);
}

IGameStateManager::~IGameStateManager()
{
    const tStateParams none;
    while (!m_States.empty())
        PopAnyState(none);
    for (int id : m_EventIds)
        m_Queue->UnregisterEvent(id);
}

void IGameStateManager::AddStateObserver(tStateObserver callback, void* context)
{
    if (!callback)
        return;
    for (const tObserver& o : m_Observers)
        if (o.Callback == callback && o.Context == context)
            return;
    m_Observers.push_back(tObserver{callback, context});
}

void IGameStateManager::RemoveStateObserver(tStateObserver callback, void* context)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [&](const tObserver& o)
                                     { return o.Callback == callback && o.Context == context; }),
                      m_Observers.end());
}

void IGameStateManager::Notify(int kind, IGameState* state)
{
    const tStateObserverRecord record{kind, state};
    const std::vector<tObserver> observers = m_Observers; // an observer may leave meanwhile
    for (const tObserver& o : observers)
        o.Callback(o.Context, record);
}

bool IGameStateManager::IsOnStack(const IGameState* state) const
{
    return state && std::find(m_States.begin(), m_States.end(), state) != m_States.end();
}

IGameState* IGameStateManager::FindState(uint64_t handle) const
{
    if (handle == 0)
        return nullptr;
    for (IGameState* state : m_States)
        if (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(state)) == handle)
            return state;
    return nullptr;
}

IGameState* IGameStateManager::CurrentState() const
{
    for (auto it = m_States.rbegin(); it != m_States.rend(); ++it)
        if (!(*it)->Passive)
            return *it;
    return nullptr;
}

IGameState* IGameStateManager::TopState() const
{
    return m_States.empty() ? nullptr : m_States.back();
}

IGameState* IGameStateManager::StateFromParam(const tStateParams& params, const char* key, bool* named) const
{
    *named = false;
    auto it = params.find(key);
    if (it == params.end())
        return nullptr;
    const uint64_t handle = ParseStateHandle(it->second);
    if (handle == 0)
        return nullptr;
    *named = true;
    IGameState* state = FindState(handle);
    if (!state)
        LogWarning("GameStateManager: %s=%s names no state on the stack; nothing popped", key,
                   it->second.c_str());
    return state;
}

void IGameStateManager::PushState(IGameState* state)
{
    if (!state)
        return;
    if (IsOnStack(state))
    {
        LogError("GameStateManager::PushState state %s is already on the stack", state->Name.c_str());
        return;
    }
    Brellik::Debug::ChannelLog("states", "push %s", state->Name.c_str());
    // Before the state joins the stack, so an observer can give it a screen that Init then finds.
    Notify(STATE_BEFORE_PUSH, state);
    // The old current state is told before the push, since afterwards CurrentState would return
    // the new one.
    if (IGameState* current = CurrentState())
        current->Covered();
    m_States.push_back(state);
    // Set before Init so Init can already post on the manager's queue.
    state->Manager = this;
    state->Init();
    Notify(STATE_AFTER_PUSH, state);
    m_Queue->PostEvent("App.StateInitialized", state->Name, 0, 0, 0, 0);
}

void IGameStateManager::PopTarget(IGameState* target, const tStateParams* params)
{
    Brellik::Debug::ChannelLog("states", "pop %s", target->Name.c_str());
    Notify(STATE_BEFORE_POP, target);
    // Precondition: target is on the stack; every caller picks it from the stack or checks
    // IsOnStack first.
    m_States.erase(std::find(m_States.begin(), m_States.end(), target));
    target->Exit();
    m_Queue->PostEvent("App.StateExited", target->Name, 0, 0, 0, 0);
    // Observers run after Exit and before delete, so they can still reach the state and free its
    // screen.
    Notify(STATE_AFTER_POP, target);
    delete target;
    // During a change the state below is not woken between the pop and the replacement's push;
    // only a plain pop calls ReturnedTo.
    if (m_ChangeDepth == 0)
    {
        if (IGameState* current = CurrentState())
        {
            if (params)
                current->ReturnedTo(*params);
            else
                current->ReturnedTo();
        }
    }
}

void IGameStateManager::PopState(IGameState* state)
{
    if (state && !IsOnStack(state))
    {
        LogWarning("GameStateManager::PopState the state is not on the stack; nothing popped");
        return;
    }
    // Without an argument: the current state, else the top one when all are passive; an empty
    // stack pops nothing.
    IGameState* target = state ? state : CurrentState();
    if (!target)
        target = TopState();
    if (target)
        PopTarget(target, nullptr);
}

void IGameStateManager::PopStateWithParams(const tStateParams& params, IGameState* state)
{
    IGameState* target = nullptr;
    if (state)
    {
        if (!IsOnStack(state))
        {
            LogWarning("GameStateManager::PopStateWithParams the state is not on the stack; nothing popped");
            return;
        }
        target = state;
    }
    else
    {
        bool named = false;
        target = StateFromParam(params, "State", &named);
        if (named && !target)
            return;
        if (!target)
            target = TopState();
    }
    if (target)
        PopTarget(target, &params);
}

void IGameStateManager::PopAnyState(const tStateParams& params)
{
    if (m_States.empty())
        return;
    bool named = false;
    IGameState* target = StateFromParam(params, "State", &named);
    if (named && !target)
        return;
    // Without a usable "State" the top state is popped even when it is passive, unlike PopState.
    PopTarget(target ? target : TopState(), nullptr);
}

void IGameStateManager::PopAllStates()
{
    while (!m_States.empty())
    {
        IGameState* target = CurrentState();
        // Each pass removes the current state, or the top one when only passive states are left,
        // so the loop always shrinks the stack.
        PopTarget(target ? target : TopState(), nullptr);
    }
}

void IGameStateManager::UpdateStates(float elapsedSeconds)
{
    // Example, bottom to top A(UpdateWhenCovered), B, C(Modal): C gets the elapsed time and sets
    // modalPassed, B gets 0, A gets the elapsed time.
    bool modalPassed = false;
    // By index from the top: states post stack changes as events, but an index walk
    // stays in bounds even if one does not.
    for (size_t i = m_States.size(); i-- > 0;)
    {
        // An Update that changes the stack at once can shrink it below i; such indices are
        // skipped.
        if (i >= m_States.size())
            continue;
        IGameState* state = m_States[i];
        if (!modalPassed || state->Passive || state->UpdateWhenCovered)
            state->Update(elapsedSeconds);
        else
            state->Update(0.0f);
        if (state->Modal)
            modalPassed = true;
    }
}

void IGameStateManager::FixedUpdateCurrent()
{
    if (IGameState* current = CurrentState())
        current->FixedUpdate();
}

bool IGameStateManager::ProcessEvent(const GUI::OutputEvent& event)
{
    if (IGameState* current = CurrentState())
        current->ProcessEvent(event);
    return true;
}

void IGameStateManager::BroadcastActivation(bool active)
{
    for (size_t i = m_States.size(); i-- > 0;)
    {
        if (i >= m_States.size())
            continue;
        if (active)
            m_States[i]->AppActivated();
        else
            m_States[i]->AppDeactivated();
    }
}

// ---- GameStateEvents --------------------------------------------------------

GameStateEvents::GameStateEvents(IGameStateManager& manager, IEventQueue* queue)
    : m_Manager(manager), m_Queue(queue ? queue : &GetEventQueue())
{
    for (int i = 0; i < 5; ++i)
        m_Ids[i] = m_Queue->RegisterEvent(ApplicationEvents[i]);
}

GameStateEvents::~GameStateEvents()
{
    m_Queue->RemoveListener(this);
    for (int id : m_Ids)
        m_Queue->UnregisterEvent(id);
}

void GameStateEvents::SetShutDownCallback(tShutDownCallback callback, void* context)
{
    m_ShutDown = callback;
    m_ShutDownContext = context;
}

bool GameStateEvents::Handle(const tGlobalEvent& event)
{
    if (event.Type == m_Ids[0])
        OnChangeState(event);
    else if (event.Type == m_Ids[1])
        OnPushState(event);
    else if (event.Type == m_Ids[2])
        OnPop(event, false);
    else if (event.Type == m_Ids[3])
        OnPop(event, true);
    else if (event.Type == m_Ids[4])
    {
        // Without a callback the shutdown event does nothing but is still reported as handled.
        if (m_ShutDown)
            m_ShutDown(m_ShutDownContext, static_cast<int>(event.Param1));
    }
    else
        return false;
    return true;
}

void GameStateEvents::OnChangeState(const tGlobalEvent& event)
{
    // A state object in Param1 replaces the current state; one already on the stack is refused.
    if (event.Param1)
    {
        auto* state = reinterpret_cast<IGameState*>(event.Param1);
        if (m_Manager.IsOnStack(state))
        {
            LogError("XFrameApp: ChangeState to a state that is already on the stack ignored");
            return;
        }
        state->Params = event.Params;
        // The raised depth keeps the state below from getting ReturnedTo between the pop and the
        // push.
        m_Manager.RaiseChangeDepth();
        m_Manager.PopState(nullptr);
        m_Manager.PushState(state);
        m_Manager.LowerChangeDepth();
        return;
    }
    if (event.Text.empty())
    {
        LogError("XFrameApp: ChangeState event without set state encountered!");
        return;
    }
    std::string name;
    tStateParams params;
    ParseStateText(event.Text, event.Params, name, params);
    IGameState* state = CreateState(name);
    if (!state)
    {
        LogWarning("XFrameApp: Trying to change to unregistered state %s", event.Text.c_str());
        return;
    }
    state->Params = params;

    IGameState* old = nullptr;
    bool stale = false;
    // OldState chooses the state to replace; when absent or 0, PopState(nullptr) replaces the
    // current state.
    auto it = params.find("OldState");
    if (it != params.end())
    {
        const uint64_t handle = ParseStateHandle(it->second);
        old = m_Manager.FindState(handle);
        // Stale means the handle named a state that has already left the stack.
        stale = handle != 0 && !old;
    }
    m_Manager.RaiseChangeDepth();
    if (stale)
        // The state that asked to be replaced is gone already: replacing whatever is
        // current now would drop a state nobody asked to leave.
        LogWarning("XFrameApp: ChangeState: old state %s is no longer on the stack", it->second.c_str());
    else
        m_Manager.PopState(old);
    // The new state is pushed in every case, even when nothing was popped.
    m_Manager.PushState(state);
    m_Manager.LowerChangeDepth();
}

void GameStateEvents::OnPushState(const tGlobalEvent& event)
{
    if (event.Param1)
    {
        auto* state = reinterpret_cast<IGameState*>(event.Param1);
        if (m_Manager.IsOnStack(state))
        {
            LogError("XFrameApp: PushState of a state that is already on the stack ignored");
            return;
        }
        for (const auto& [key, value] : event.Params)
            state->Params.emplace(key, value); // keys already there keep their values
        m_Manager.PushState(state);
        return;
    }
    // An event with neither a state nor a name is ignored without a log.
    if (event.Text.empty())
        return;
    std::string name;
    tStateParams params;
    ParseStateText(event.Text, event.Params, name, params);
    IGameState* state = CreateState(name);
    if (!state)
    {
        LogWarning("XFrameApp: Trying to push unregistered state %s", name.c_str());
        return;
    }
    state->Params = params;
    m_Manager.PushState(state);
}

void GameStateEvents::OnPop(const tGlobalEvent& event, bool any)
{
    tStateParams params;
    // Parameters are read from the text only when there is text and no state pointer; the name
    // part of the text is discarded.
    if (event.Param1 || event.Text.empty())
        params = event.Params;
    else
    {
        std::string unused;
        ParseStateText(event.Text, event.Params, unused, params);
    }
    // App.PopAnyState ignores Param1 and chooses by "State", else the top state.
    if (any)
        m_Manager.PopAnyState(params);
    else
        m_Manager.PopStateWithParams(params, reinterpret_cast<IGameState*>(event.Param1));
}
