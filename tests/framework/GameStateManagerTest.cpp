// The state stack, the application's state events and the screens of GUI states.
#include "framework/GameStateManager.h"
#include "framework/GUIGameState.h"

#include "common/LogCapture.h"
#include "core/EventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Shared by every TraceState, so a trace records calls across all states in the order the manager
// made them; tests clear it just before the part they check, which keeps setup pushes out of the
// expected lists.
std::vector<std::string> g_Trace;

// Records every call as "<name>.<operation>".
class TraceState : public GUIGameState
{
public:
    explicit TraceState(std::string label = "") : label(std::move(label)) {}
    // Recording the destructor shows when the manager deletes a state; in every expected trace
    // "Deleted" follows that state's "Exit".
    ~TraceState() override { Note("Deleted"); }
    // A clone keeps only the label; Name, flags and Params of the original are not copied here.
    ICloneAble* Clone() const override { return new TraceState(label); }
    void Init() override { Note("Init"); }
    void Exit() override { Note("Exit"); }
    void Display(XRenderer&) override { Note("Display"); }
    // std::to_string(0.5f) gives "0.500000" and the substr keeps "0.50", so traces compare elapsed
    // time to two decimals and a zero shows as "0.00".
    void Update(float elapsed) override { Note("Update " + std::to_string(elapsed).substr(0, 4)); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Covered() override { Note("Covered"); }
    // Each pair is written as "k=v;" inside brackets, so a pop with parameters traces
    // "ReturnedTo(Result=ok;)", one with an empty list traces "ReturnedTo()", and the overload
    // without parameters traces plain "ReturnedTo"; the tests use this to tell which overload the
    // manager called.
    void ReturnedTo(const tStateParams& params) override
    {
        std::string text = "ReturnedTo(";
        for (const auto& [k, v] : params)
            text += k + "=" + v + ";";
        Note(text + ")");
    }
    void ReturnedTo() override { Note("ReturnedTo"); }
    void AppActivated() override { Note("Activated"); }
    bool ProcessEvent(const GUI::OutputEvent&) override
    {
        Note("ProcessEvent");
        return true;
    }
    void Note(const std::string& what) { g_Trace.push_back(Label() + "." + what); }
    // States made by the registered factories have an empty label, so they trace under the Name
    // the manager gives them, such as "GSTestA".
    std::string Label() const { return label.empty() ? Name : label; }

    std::string label;
};

// Its constructor runs during static initialisation, before any test, so the names "GSTestA" and
// "GSTestB" can be used in state events; any other name counts as unregistered.
struct RegisterTestStates
{
    RegisterTestStates()
    {
        RegisterStateClass("GSTestA", []() -> IGameState* { return new TraceState(); });
        RegisterStateClass("GSTestB", []() -> IGameState* { return new TraceState(); });
    }
} g_Register;

// Collects the events of the queue by name.
struct EventRecorder : IGlobalEventListener
{
    IEventQueue* queue = nullptr;
    std::vector<std::string> seen;
    // Only these five events are recorded, as "<event name> <event text>"; App.PopAnyState and
    // App.ShutDown do not show up in seen.
    void ProcessEvent(const tGlobalEvent& event) override
    {
        for (const char* name :
             {"App.StateInitialized", "App.StateExited", "App.ChangeState", "App.PopState", "App.PushState"})
            if (event.Type == queue->FindEvent(name))
                seen.push_back(std::string(name) + " " + event.Text);
    }
};

class StateStack : public ::testing::Test
{
protected:
    // The recorder must get the queue pointer before any event is delivered, because ProcessEvent
    // dereferences it for every event.
    StateStack()
    {
        g_Trace.clear();
        recorder.queue = &queue;
        queue.AddListener(&events);
        queue.AddListener(&recorder);
        // The shut-down callback writes its exit code through the context pointer into exitCode,
        // which stays -1 until an App.ShutDown event arrives.
        events.SetShutDownCallback([](void* context, int code) { *static_cast<int*>(context) = code; },
                                   &exitCode);
    }

    // Builds the state here instead of through the registry and pushes it straight onto the
    // manager, which then owns and later deletes it; no App.PushState event is posted, but the
    // manager still posts App.StateInitialized. By default a state is not passive, is modal and
    // updates when covered.
    TraceState* Push(const std::string& label, bool passive = false, bool modal = true, bool covered = true)
    {
        auto* state = new TraceState(label);
        state->Name = label;
        state->Passive = passive;
        state->Modal = modal;
        state->UpdateWhenCovered = covered;
        manager.PushState(state);
        return state;
    }
    // Processing right after posting makes the effect visible when Post returns; events the
    // manager posts while handling this one may need a further ProcessEvents call.
    void Post(const std::string& name, const std::string& text, intptr_t param1 = 0, tStateParams params = {})
    {
        tGlobalEvent event;
        event.Text = text;
        event.Param1 = param1;
        event.Params = std::move(params);
        queue.PostEvent(name, event);
        queue.ProcessEvents();
    }
    // Lists the stack from the bottom state to the top; the cast relies on every state in these
    // tests being a TraceState.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (IGameState* s : manager.States())
            names.push_back(static_cast<TraceState*>(s)->Label());
        return names;
    }

    // Declared first so it is built before the manager and the event handler that take its
    // address, and destroyed after them.
    EventQueue queue;
    GUIGameStateManager manager{&queue};
    GameStateEvents events{manager, &queue};
    EventRecorder recorder;
    int exitCode = -1;
};
} // namespace

// The cases show the rules: base parameters are copied first and the bracket list overrides them;
// keys and values are not trimmed; a pair splits at its first '='; empty items and items without
// '=' are dropped while an empty key is kept; a list without ')' is ignored; only the first
// bracket group counts.
TEST(StateText, ParsesNameAndParameters)
{
    struct Case
    {
        std::string text;
        std::string name;
        tStateParams params;
    };
    const tStateParams base{{"Level", "1"}, {"Keep", "k"}};
    const Case cases[] = {
        {"GSGame", "GSGame", base},
        {"GSGame(Level=2, Mode = x)", "GSGame", {{"Level", "2"}, {"Keep", "k"}, {"Mode ", " x"}}},
        {"GSGame(a=b=c,,noequals, =v)", "GSGame", {{"Level", "1"}, {"Keep", "k"}, {"a", "b=c"}, {"", "v"}}},
        {"GSGame(Level=9", "GSGame", base}, // no closing bracket: no list
        {"(x=1)", "", {{"Level", "1"}, {"Keep", "k"}, {"x", "1"}}},
        {"GS(x=1)(y=2)", "GS", {{"Level", "1"}, {"Keep", "k"}, {"x", "1"}}},
    };
    for (const Case& c : cases)
    {
        std::string name;
        tStateParams params;
        ParseStateText(c.text, base, name, params);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(params, c.params) << c.text;
    }
    // Handles parse as hexadecimal after "0x" or "#" and as decimal otherwise; text that does not
    // parse gives 0.
    EXPECT_EQ(ParseStateHandle("0x10"), 16u);
    EXPECT_EQ(ParseStateHandle("#ff"), 255u);
    EXPECT_EQ(ParseStateHandle("123"), 123u);
    EXPECT_EQ(ParseStateHandle("none"), 0u);
}

TEST_F(StateStack, ChangeStateByTextMergesParameters)
{
    Push("Menu");
    g_Trace.clear();
    // The event's Params act as the base, so "From" survives and "Level" goes from 1 to 2 because
    // of the text.
    Post("App.ChangeState", "GSTestA(Level=2, Mode = x)", 0, {{"From", "menu"}, {"Level", "1"}});

    ASSERT_EQ(Names(), (std::vector<std::string>{"GSTestA"}));
    EXPECT_EQ(manager.TopState()->Params, (tStateParams{{"From", "menu"}, {"Level", "2"}, {"Mode ", " x"}}));
    // The old state is exited and deleted before the new one's Init.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Menu.Exit", "Menu.Deleted", "GSTestA.Init"}));
}

// The change warning quotes the whole text, while the push warning names only the state, followed
// by a newline; an empty change text is logged as an error.
TEST_F(StateStack, UnregisteredNamesLeaveTheStack)
{
    LogCapture log;
    Push("Menu");
    Post("App.ChangeState", "GSNowhere(a=1)");
    Post("App.PushState", "GSNowhere(a=1)");
    Post("App.ChangeState", "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Menu"}));
    EXPECT_TRUE(log.Contains("[Warning]XFrameApp: Trying to change to unregistered state GSNowhere(a=1)"));
    EXPECT_TRUE(log.Contains("[Warning]XFrameApp: Trying to push unregistered state GSNowhere\n"));
    EXPECT_TRUE(log.Contains("[Error]XFrameApp: ChangeState event without set state encountered!"));
}

TEST_F(StateStack, CallOrderOfPushPopAndChange)
{
    Push("A");
    Post("App.PushState", "GSTestB(x=1)");
    // A registered state made from text gets its Params only from the bracket list.
    TraceState* b = static_cast<TraceState*>(manager.TopState());
    EXPECT_EQ(b->Params, (tStateParams{{"x", "1"}}));
    // B replaces itself by GSTestA: A is covered again but never returned to.
    b->ChangeState("GSTestA");
    queue.ProcessEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "GSTestA"}));
    // Closing the top returns to A with the event's parameters.
    Post("App.PopState", "(Result=ok)");
    queue.ProcessEvents(); // what the pop posted during delivery

    // Replacing B covers A a second time without returning to it in between.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{
                           "A.Init", "A.Covered", "GSTestB.Init",                          // push
                           "GSTestB.Exit", "GSTestB.Deleted", "A.Covered", "GSTestA.Init", // change
                           "GSTestA.Exit", "GSTestA.Deleted", "A.ReturnedTo(Result=ok;)",  // pop
                       }));
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"App.StateInitialized A", "App.PushState GSTestB(x=1)",
                                        "App.StateInitialized GSTestB", "App.ChangeState GSTestA",
                                        "App.StateExited GSTestB", "App.StateInitialized GSTestA",
                                        "App.PopState (Result=ok)", "App.StateExited GSTestA"}));
}

TEST_F(StateStack, ChangeAndCloseRequestsPostOnce)
{
    TraceState* a = Push("A");
    // Only the first request of a state is acted on: the later change and the close are dropped,
    // so GSTestB ends up on the stack instead of GSTestA and nothing is closed.
    a->ChangeState("GSTestB");
    a->ChangeState("GSTestA");
    a->CloseState();
    queue.ProcessEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"GSTestB"}));

    auto* b = static_cast<TraceState*>(manager.TopState());
    // Two close requests from the same state still leave an empty stack.
    b->CloseState();
    b->CloseState();
    queue.ProcessEvents();
    EXPECT_TRUE(manager.States().empty());
}

TEST_F(StateStack, PassiveTopStateIsSkippedButPoppedByAPlainPop)
{
    Push("A");
    Push("P", /*passive*/ true);
    g_Trace.clear();
    // With the passive P on top, fixed updates and GUI events go to A, the current state beneath
    // it.
    manager.FixedUpdateCurrent();
    manager.ProcessEvent(GUI::OutputEvent{});
    // Pushing B covers A but gives P no Covered call, and B becomes the current state.
    Push("B");
    EXPECT_EQ(manager.CurrentState(), manager.TopState());
    Post("App.PopState", ""); // pops B
    EXPECT_EQ(static_cast<TraceState*>(manager.CurrentState())->Label(), "A");
    // A plain pop takes P although it is passive, and A is returned to a second time.
    Post("App.PopState", ""); // the passive top
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"A.FixedUpdate", "A.ProcessEvent", "A.Covered", "B.Init",
                                                 "B.Exit", "B.Deleted", "A.ReturnedTo()", "P.Exit",
                                                 "P.Deleted", "A.ReturnedTo()"}));
}

TEST_F(StateStack, PopAllPopsCurrentStatesFirst)
{
    Push("A");
    Push("P", true);
    Push("B");
    g_Trace.clear();
    manager.PopAllStates();
    // The current state first, the passive one once it is alone.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"B.Exit", "B.Deleted", "A.ReturnedTo", "A.Exit", "A.Deleted",
                                                 "P.Exit", "P.Deleted"}));
    EXPECT_TRUE(manager.States().empty());
}

TEST_F(StateStack, ModalStateGivesStatesBelowNoTime)
{
    Push("A", false, /*modal*/ false, /*updateWhenCovered*/ false);
    Push("Keep", false, false, true);
    Push("Pass", true, false, false);
    Push("M", false, true, false);
    Push("Top", false, false, false);
    g_Trace.clear();
    // The update runs from the top state down; only A, which is neither passive nor modal and does
    // not update when covered, gets an elapsed time of zero.
    manager.UpdateStates(0.5f);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Top.Update 0.50", "M.Update 0.50", "Pass.Update 0.50",
                                                 "Keep.Update 0.50", "A.Update 0.00"}));
}

TEST_F(StateStack, PoppingTheLastStateReturnsToNobody)
{
    TraceState* a = Push("A");
    // Param1 carries the state to pop; when the last state goes, nothing is returned to, so the
    // trace shows no ReturnedTo.
    Post("App.PopState", "", reinterpret_cast<intptr_t>(static_cast<IGameState*>(a)));
    EXPECT_TRUE(manager.States().empty());
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"A.Init", "A.Exit", "A.Deleted"}));
    // Popping an empty stack, plainly or with App.PopAnyState, leaves it empty without failing.
    Post("App.PopState", "");
    Post("App.PopAnyState", "");
    EXPECT_TRUE(manager.States().empty());
}

TEST_F(StateStack, HandlesInParametersChooseTheState)
{
    TraceState* a = Push("A");
    Push("B");
    Push("C");
    // App.PopAnyState with a State handle in the text removes A from the bottom of the stack, not
    // the top.
    Post("App.PopAnyState", "(State=" + StateHandleText(a) + ")");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));

    // A handle naming no state on the stack pops nothing (and is never followed).
    LogCapture log;
    // The handle is read from the event's Params here and from the text on the next line; both
    // name no state, so nothing is popped and each logs once.
    Post("App.PopState", "", 0, {{"State", "12345"}});
    Post("App.PopAnyState", "(State=#DEAD)");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(log.Count("names no state on the stack"), 2u);

    // A replace request from a state that is gone does not replace the current one.
    g_Trace.clear();
    // The OldState handle names A, which is already gone, so GSTestA is pushed on top and C stays.
    Post("App.ChangeState", "GSTestA", 0, {{"OldState", StateHandleText(a)}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "GSTestA"}));
    EXPECT_TRUE(log.Contains("is no longer on the stack"));
}

TEST_F(StateStack, StateObjectsInEvents)
{
    Push("A");
    auto* b = new TraceState("B");
    b->Params = {{"own", "1"}, {"x", "keep"}};
    // With a state object in Param1 the text is ignored; the event's parameters are merged into
    // the state's own without overwriting them, so "x" keeps "keep" while "y" is added.
    Post("App.PushState", "ignored", reinterpret_cast<intptr_t>(static_cast<IGameState*>(b)),
         {{"x", "new"}, {"y", "2"}});
    EXPECT_EQ(b->Params, (tStateParams{{"own", "1"}, {"x", "keep"}, {"y", "2"}}));

    auto* c = new TraceState("C");
    c->Params = {{"old", "gone"}};
    // On a change, by contrast, the state's own parameters are replaced by the event's, and C
    // replaces B.
    Post("App.ChangeState", "", reinterpret_cast<intptr_t>(static_cast<IGameState*>(c)), {{"z", "3"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(c->Params, (tStateParams{{"z", "3"}}));

    // A state already on the stack is not pushed twice.
    LogCapture log;
    // Both the push and the change of C, which is already on the stack, are refused and each is
    // logged.
    Post("App.PushState", "", reinterpret_cast<intptr_t>(static_cast<IGameState*>(c)));
    Post("App.ChangeState", "", reinterpret_cast<intptr_t>(static_cast<IGameState*>(c)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(log.Count("already on the stack"), 2u);
}

TEST_F(StateStack, ShutDownAndActivation)
{
    Push("A");
    Push("B");
    g_Trace.clear();
    // Activation reaches the top state first and then the states below it.
    manager.BroadcastActivation(true);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"B.Activated", "A.Activated"}));
    // Param1 of App.ShutDown becomes the code passed to the shut-down callback.
    Post("App.ShutDown", "", 3);
    EXPECT_EQ(exitCode, 3);
}

TEST_F(StateStack, ObserversSeeFourKindsInOrder)
{
    std::vector<std::string> seen;
    // Each record is noted as its Kind and whether the state had a manager at that moment.
    auto observe = [](void* context, const tStateObserverRecord& r)
    {
        static_cast<std::vector<std::string>*>(context)->push_back(
            std::to_string(r.Kind) + " " + std::to_string(r.State->Manager != nullptr));
    };
    manager.AddStateObserver(observe, &seen);
    Push("A");
    manager.PopState(nullptr);
    // One push and one pop give four records of kinds 1 to 4; only the first sees a state that has
    // no manager yet.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 0", "2 1", "3 1", "4 1"}));
}

TEST(StateManagerLifetime, DestructorPopsWhatIsLeft)
{
    EventQueue queue;
    g_Trace.clear();
    {
        // Destroying the manager pops what is left, top first, as PopAllStates does, and the state
        // events it registered with the queue can no longer be found afterwards.
        IGameStateManager manager(&queue);
        manager.PushState(new TraceState("A"));
        manager.PushState(new TraceState("B"));
        EXPECT_NE(queue.FindEvent("App.SendStateParam"), -1);
    }
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"A.Init", "A.Covered", "B.Init", "B.Exit", "B.Deleted",
                                                 "A.ReturnedTo", "A.Exit", "A.Deleted"}));
    EXPECT_EQ(queue.FindEvent("App.StateInitialized"), -1);
}

// ---- screens ----------------------------------------------------------------

namespace
{
// Screens that are added stay with the host: RemoveScreen deletes them and the destructor deletes
// any still added. haveClass and haveFrame let a test make screen creation or window fitting fail.
class FakeHost : public IStateScreenHost
{
public:
    bool haveClass = true;
    bool haveFrame = true;
    std::vector<GUI::Component*> added;
    std::vector<std::string> calls;

    ~FakeHost() override
    {
        for (GUI::Component* c : added)
            delete c;
    }
    GUI::Component* CreateScreen() override
    {
        calls.push_back("Create");
        return haveClass ? new GUI::Component() : nullptr;
    }
    bool FitScreenToWindow(GUI::Component* screen) override
    {
        if (!haveFrame)
            return false;
        screen->SetSize(800, 600);
        return true;
    }
    // Adding the same screen twice keeps a single entry.
    void AddScreen(GUI::Component* screen) override
    {
        if (std::find(added.begin(), added.end(), screen) == added.end())
            added.push_back(screen);
    }
    void RemoveScreen(GUI::Component* screen) override
    {
        calls.push_back("Remove");
        added.erase(std::remove(added.begin(), added.end(), screen), added.end());
        delete screen;
    }
    void FocusScreen(GUI::Component*) override { calls.push_back("Focus"); }
    XRenderer* GetRenderer() override { return reinterpret_cast<XRenderer*>(this); } // only passed through
};

// Makes its own screen in Init, so a screen the manager prepared before Init is no longer used.
class OwnScreenState : public TraceState
{
public:
    using TraceState::TraceState;
    void Init() override
    {
        TraceState::Init();
        Screen = new GUI::Component();
    }
};
} // namespace

TEST_F(StateStack, ScreensAreMadeDrawnAndRemoved)
{
    FakeHost host;
    // With a host set, each pushed state gets a screen that is created, sized to the window, added
    // and marked for owner drawing.
    manager.SetScreenHost(&host);
    TraceState* a = Push("A");
    ASSERT_NE(a->Screen, nullptr);
    EXPECT_EQ(host.added, (std::vector<GUI::Component*>{a->Screen}));
    EXPECT_EQ(a->Screen->Width, 800);
    EXPECT_NE(a->Screen->Flags & GUI::CF_OWNER_DRAW, 0u);

    g_Trace.clear();
    GUI::OutputEvent draw;
    draw.Type = GUI::OET_OWNER_DRAW;
    // An owner-draw event on the screen reaches the state's Display with the host's renderer.
    a->Screen->CallHandlers(draw);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"A.Display"}));

    // A state that makes its own screen in Init: the prepared one goes.
    auto* own = new OwnScreenState("Own");
    manager.PushState(own);
    ASSERT_NE(own->Screen, nullptr);
    // The screen prepared for Own has been removed, and only the screen Own made itself stays
    // added.
    EXPECT_EQ(host.added, (std::vector<GUI::Component*>{a->Screen, own->Screen}));

    manager.PopAllStates();
    EXPECT_TRUE(host.added.empty());
    // The calls come from pushing A, pushing Own (including removal of its prepared screen) and
    // popping both states.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"Create", "Focus", "Create", "Remove", "Focus", "Remove", "Remove"}));
}

TEST_F(StateStack, ScreensWithoutTheScreenClassOrWindow)
{
    FakeHost host;
    host.haveClass = false;
    manager.SetScreenHost(&host);
    LogCapture log;
    TraceState* a = Push("A");
    EXPECT_EQ(a->Screen, nullptr);
    // When the host cannot create a screen, the state has none and the error is logged.
    EXPECT_TRUE(log.Contains("[Error]Screen is not a registered GUI class (add GUIScreen to project!)"));

    // Without a window frame the screen is made but not shown; popping still frees it.
    host.haveClass = true;
    host.haveFrame = false;
    // With fitting failing, the screen is made but never added, so the host does not free it;
    // PopAllStates has to.
    TraceState* b = Push("B");
    ASSERT_NE(b->Screen, nullptr);
    EXPECT_TRUE(host.added.empty());
    manager.PopAllStates();
}

TEST_F(StateStack, WithoutAGuiStatesHaveNoScreens)
{
    // Without SetScreenHost no screen is prepared for a state.
    TraceState* a = Push("A");
    EXPECT_EQ(a->Screen, nullptr);
    auto* own = new OwnScreenState("Own");
    manager.PushState(own);
    manager.PopAllStates(); // the self-made screen is freed (checked by the leak sanitizer)
}
