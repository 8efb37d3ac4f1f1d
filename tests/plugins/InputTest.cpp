// CtlCore, the input plug-in: keys and mouse from the main window's messages
// through the subclass chain, DirectInput scan codes and key names, held and
// pressed per frame, key objects and rebinding, the input events the GUI gets, the
// alternative layout, and the whole road from SDL events through the message pump.
#include "SoundTestSupport.h" // LoadedPlugin, PluginPresent
#include "VirtualPad.h"
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "core/EventListener.h"
#include "core/SubclassManager.h"
#include "framework/CXFrameApp.h"
#include "framework/LocalRegistry.h"
#include "interfaces/XInput.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using SoundTest::LoadedPlugin;
using SoundTest::PluginPresent;

namespace
{
constexpr const char* kPlugin = "CtlCore.dll";

// lParam of a key message: repeat count 1, PC scan code, extended flag,
// previously-down and released bits.
Platform::LPARAM KeyParam(int scan, bool extended, bool down, bool repeat = false)
{
    uint32_t bits = 1u | (static_cast<uint32_t>(scan & 0xFF) << 16);
    if (extended)
        bits |= 1u << 24;
    if (repeat || !down)
        bits |= 1u << 30;
    if (!down)
        bits |= 1u << 31;
    return static_cast<Platform::LPARAM>(static_cast<int32_t>(bits));
}

Platform::LPARAM Point(int x, int y)
{
    return static_cast<Platform::LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                         (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

Platform::WPARAM WheelParam(int delta)
{
    return static_cast<Platform::WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}

// Keeps every input event, as the GUI displayer would get it.
class RecordingListener : public EventListener<tInputEvent>
{
public:
    bool ProcessEvent(const tInputEvent& event) override
    {
        events.push_back(event);
        return false;
    }
    std::vector<tInputEvent> Take()
    {
        std::vector<tInputEvent> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<tInputEvent> events;
};

// Messages the chain passes on reach the end of it.
std::vector<uint32_t>* g_PassedOn = nullptr;

Platform::LRESULT EndOfChain(Platform::WindowHandle, uint32_t message, Platform::WPARAM, Platform::LPARAM)
{
    if (g_PassedOn)
        g_PassedOn->push_back(message);
    return 0;
}

// A window's subclass chain and a settings registry in a service environment of
// its own, and the loaded input plug-in with a listener attached.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PluginPresent(kPlugin))
            GTEST_SKIP() << "CtlCore.so not built";
        g_PassedOn = &passedOn;
        chain.SetDefaultProc(&EndOfChain);
        environment.SetService("SubclassManager", &chain);
        environment.SetService("GlobalRegistry", &registry);
        input = std::make_unique<LoadedPlugin<XInput>>(kPlugin);
        ASSERT_NE(In(), nullptr);
        ASSERT_TRUE(In()->Initialize(&environment, nullptr));
        In()->AddListener(&listener);
    }
    void TearDown() override
    {
        if (input && In())
            In()->RemoveListener(&listener);
        input.reset();
        environment.RemoveService("GlobalRegistry");
        environment.RemoveService("SubclassManager");
        g_PassedOn = nullptr;
    }

    XInput* In() const { return input->Get(); }
    void Send(uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam)
    {
        chain.Dispatch(nullptr, message, wParam, lParam);
    }
    void Key(int scan, bool extended, bool down, bool repeat = false)
    {
        Send(down ? WM_KEYDOWN : WM_KEYUP, 0, KeyParam(scan, extended, down, repeat));
    }
    void Tap(int scan, bool extended = false)
    {
        Key(scan, extended, true);
        Key(scan, extended, false);
    }

    Brellik::Service::Environment environment;
    Brellik::SubclassManager chain;
    Brellik::LocalRegistry registry;
    std::vector<uint32_t> passedOn;
    RecordingListener listener;
    std::unique_ptr<LoadedPlugin<XInput>> input;
};
} // namespace

TEST_F(InputTest, KeyMessagesGiveDirectInputCodesAndNames)
{
    struct
    {
        int scan;
        bool extended;
        int code;
        const char* name;
    } const keys[] = {
        {0x01, false, 0x01, "Escape"},      {0x1C, false, 0x1C, "Return"},   {0x39, false, 0x39, "Space"},
        {0x1E, false, 0x1E, "A"},           {0x2C, false, 0x2C, "Z"},        {0x0B, false, 0x0B, "0"},
        {0x3D, false, 0x3D, "F3"},          {0x57, false, 0x57, "F11"},      {0x48, true, 0xC8, "Up"},
        {0x50, true, 0xD0, "Down"},         {0x4B, true, 0xCB, "Left"},      {0x4D, true, 0xCD, "Right"},
        {0x53, true, 0xD3, "Delete"},       {0x1C, true, 0x9C, "Num Enter"}, {0x1D, true, 0x9D, "Right Ctrl"},
        {0x48, false, 0x48, "Num 8"},       {0x45, false, 0xC5, "Pause"},    {0x45, true, 0x45, "Num Lock"},
        {0x36, false, 0x36, "Right Shift"}, {0x37, true, 0xB7, "Print"},     {0x35, true, 0xB5, "Num /"},
    };
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.name);
        Key(k.scan, k.extended, true);
        EXPECT_TRUE(In()->IsRawKeyDown(k.code));
        Key(k.scan, k.extended, false);
        EXPECT_FALSE(In()->IsRawKeyDown(k.code));
        const std::vector<tInputEvent> events = listener.Take();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].Kind, INPUT_KEY_DOWN);
        EXPECT_EQ(events[0].KeyCode(), k.code);
        EXPECT_EQ(events[1].Kind, INPUT_KEY_UP);
        EXPECT_EQ(events[1].KeyCode(), k.code);
        EXPECT_EQ(In()->KeyName(In()->KeyFromCode(k.code)), k.name);
    }
    // The frame still sees every message after the input plug-in.
    EXPECT_EQ(passedOn.size(), 2 * std::size(keys));

    // Codes without a key and values that are no key objects (past the last scan code
    // come the pad buttons, then nothing).
    for (int code : {0, -1, static_cast<int>(INPUT_PAD_END), 0x54, 0xFF, 100000})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(In()->KeyName(static_cast<tKeyObject>(code)), "");
        EXPECT_FALSE(In()->IsRawKeyDown(code));
        EXPECT_FALSE(In()->WasRawKeyPressed(code));
        EXPECT_FALSE(In()->IsKeyDown(static_cast<tKeyObject>(code)));
        EXPECT_FALSE(In()->WasKeyPressed(static_cast<tKeyObject>(code)));
    }
    for (int code : {0, -1, static_cast<int>(INPUT_PAD_END), 100000})
        EXPECT_EQ(In()->KeyFromCode(code), 0u) << code;
    // A key message without a scan code changes nothing.
    Send(WM_KEYDOWN, 0x41, 1);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(InputTest, HeldAndPressedFollowTheFrames)
{
    const tKeyObject up = In()->KeyFromCode(0xC8);
    Key(0x48, true, true);
    EXPECT_TRUE(In()->IsKeyDown(up));
    EXPECT_FALSE(In()->WasKeyPressed(up)) << "pressed counts from the next frame's update";

    In()->Update(0.016f);
    EXPECT_TRUE(In()->WasKeyPressed(up));
    EXPECT_TRUE(In()->WasRawKeyPressed(0xC8));
    EXPECT_TRUE(In()->IsRawKeyDown(0xC8));

    // Held over the next frame, with auto-repeat: not pressed again.
    Key(0x48, true, true, true);
    In()->Update(0.016f);
    EXPECT_FALSE(In()->WasKeyPressed(up));
    EXPECT_TRUE(In()->IsKeyDown(up));

    Key(0x48, true, false);
    In()->Update(0.016f);
    EXPECT_FALSE(In()->IsKeyDown(up));
    EXPECT_FALSE(In()->WasKeyPressed(up));

    // A tap between two frames is still a press, but not held.
    Tap(0x39);
    In()->Update(0.016f);
    EXPECT_TRUE(In()->WasRawKeyPressed(0x39));
    EXPECT_FALSE(In()->IsRawKeyDown(0x39));
    In()->Update(0.016f);
    EXPECT_FALSE(In()->WasRawKeyPressed(0x39));

    // Losing the focus lets go of every key, and the GUI hears of it.
    Key(0x1E, false, true);
    listener.Take();
    Send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(In()->IsRawKeyDown(0x1E));
    const std::vector<tInputEvent> events = listener.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, INPUT_KEY_UP);
    EXPECT_EQ(events[0].KeyCode(), 0x1E);
    Send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(InputTest, PressedKeyForRebindingAndItsConsumption)
{
    In()->Update(0.016f);
    EXPECT_EQ(In()->PressedKey(), 0u);

    Tap(0x1F); // S
    Tap(0x11); // W
    In()->Update(0.016f);
    const tKeyObject s = In()->KeyFromCode(0x1F);
    const tKeyObject w = In()->KeyFromCode(0x11);
    EXPECT_EQ(In()->PressedKey(), s) << "the first key of the frame";
    EXPECT_EQ(In()->KeyName(In()->PressedKey()), "S");

    In()->ConsumeKeyPress();
    EXPECT_EQ(In()->PressedKey(), 0u);
    EXPECT_FALSE(In()->WasKeyPressed(s)) << "the bound key does not act as well";
    EXPECT_TRUE(In()->WasKeyPressed(w));

    In()->Update(0.016f);
    EXPECT_EQ(In()->PressedKey(), 0u) << "one frame only";
}

TEST_F(InputTest, ShiftAndCtrlAndTheKeyEventsExtraData)
{
    struct
    {
        int scan;
        bool extended;
        bool shift;
        bool ctrl;
        int32_t extra;
    } const modifiers[] = {
        {0x2A, false, true, false, INPUT_EXTRA_SHIFT},
        {0x36, false, true, false, INPUT_EXTRA_SHIFT},
        {0x1D, false, false, true, INPUT_EXTRA_CTRL},
        {0x1D, true, false, true, INPUT_EXTRA_CTRL},
    };
    for (const auto& m : modifiers)
    {
        SCOPED_TRACE(m.scan + (m.extended ? 0x80 : 0));
        Key(m.scan, m.extended, true);
        EXPECT_EQ(In()->IsShiftDown(), m.shift);
        EXPECT_EQ(In()->IsCtrlDown(), m.ctrl);
        listener.Take();
        Key(0x2F, false, true); // V
        Key(0x2F, false, false);
        Key(m.scan, m.extended, false);
        const std::vector<tInputEvent> events = listener.Take();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].Data, m.extra);
        EXPECT_EQ(events[1].Data, m.extra);
        EXPECT_EQ(events[2].Data, 0) << "the modifier's own up event";
        EXPECT_FALSE(In()->IsShiftDown());
        EXPECT_FALSE(In()->IsCtrlDown());
    }
    // Both at once.
    Key(0x2A, false, true);
    Key(0x1D, false, true);
    listener.Take();
    Key(0x0F, false, true); // Tab
    EXPECT_EQ(listener.Take().at(0).Data, INPUT_EXTRA_CTRL | INPUT_EXTRA_SHIFT);
    Key(0x2A, false, false);
    Key(0x1D, false, false);
    Key(0x0F, false, false);
    In()->Update(0.016f);
    listener.Take();

    // Alt arrives as a system key and is held like any other; a key typed with it
    // (Alt+Enter, the frame's display switch) is held but no press and no GUI key.
    const Platform::LPARAM withAlt = 1 << 29;
    Send(WM_SYSKEYDOWN, 0, KeyParam(0x38, false, true) | withAlt);
    Send(WM_SYSKEYDOWN, 0, KeyParam(0x1C, false, true) | withAlt);
    EXPECT_TRUE(In()->IsRawKeyDown(0x38));
    EXPECT_TRUE(In()->IsRawKeyDown(0x1C));
    std::vector<tInputEvent> altEvents = listener.Take();
    ASSERT_EQ(altEvents.size(), 1u);
    EXPECT_EQ(altEvents[0].KeyCode(), 0x38);
    In()->Update(0.016f);
    EXPECT_TRUE(In()->WasRawKeyPressed(0x38));
    EXPECT_FALSE(In()->WasRawKeyPressed(0x1C));
    EXPECT_EQ(In()->PressedKey(), In()->KeyFromCode(0x38));
    Send(WM_SYSKEYUP, 0, KeyParam(0x1C, false, false) | withAlt);
    // Other keys typed with Alt reach the GUI marked with Alt (Alt+Down drops a
    // combo box's list), still no press for the game.
    listener.Take();
    Send(WM_SYSKEYDOWN, 0, KeyParam(0x50, true, true) | withAlt);
    altEvents = listener.Take();
    ASSERT_EQ(altEvents.size(), 1u);
    EXPECT_EQ(altEvents[0].Kind, INPUT_KEY_DOWN);
    EXPECT_EQ(altEvents[0].KeyCode(), 0xD0);
    EXPECT_EQ(altEvents[0].Data & INPUT_EXTRA_ALT, INPUT_EXTRA_ALT);
    In()->Update(0.016f);
    EXPECT_FALSE(In()->WasRawKeyPressed(0xD0));
    Send(WM_SYSKEYUP, 0, KeyParam(0x50, true, false) | withAlt);
    Send(WM_SYSKEYUP, 0, KeyParam(0x38, false, false) | withAlt);
    EXPECT_FALSE(In()->IsRawKeyDown(0x1C));
    EXPECT_FALSE(In()->IsRawKeyDown(0x38));
}

TEST_F(InputTest, MouseAndCharacterEvents)
{
    Send(WM_MOUSEMOVE, 0, Point(120, 45));
    Send(WM_LBUTTONDOWN, Platform::MK_LBUTTON, Point(121, 46));
    Send(WM_RBUTTONDOWN, Platform::MK_LBUTTON | Platform::MK_RBUTTON, Point(121, 46));
    EXPECT_EQ(In()->MouseButtons(), 3);
    Send(WM_LBUTTONUP, Platform::MK_RBUTTON, Point(-3, 700));
    Send(WM_MOUSEMOVE, Platform::MK_RBUTTON, Point(10, 20));
    Send(WM_RBUTTONUP, 0, Point(10, 20));

    struct
    {
        int x, y, buttons;
    } const moves[] = {{120, 45, 0}, {121, 46, 1}, {121, 46, 3}, {-3, 700, 2}, {10, 20, 2}, {10, 20, 0}};
    std::vector<tInputEvent> events = listener.Take();
    ASSERT_EQ(events.size(), std::size(moves));
    for (size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].Kind, INPUT_MOUSE_MOVE);
        EXPECT_EQ(events[i].X, moves[i].x);
        EXPECT_EQ(events[i].Y, moves[i].y);
        EXPECT_EQ(events[i].Data, moves[i].buttons);
    }
    EXPECT_EQ(In()->MouseX(), 10);
    EXPECT_EQ(In()->MouseY(), 20);
    tPoint point{-1, -1};
    EXPECT_EQ(In()->MousePosition(point), (tPoint{10, 20}));
    EXPECT_EQ(point, (tPoint{10, 20}));
    EXPECT_EQ(In()->MouseButtons(), 0);

    // Wheel notches at the last mouse position, one event each, within bounds.
    struct
    {
        int delta;
        int32_t kind;
        size_t count;
    } const wheels[] = {{120, INPUT_WHEEL_UP, 1},      {-360, INPUT_WHEEL_DOWN, 3}, {30, INPUT_WHEEL_UP, 1},
                        {-32768, INPUT_WHEEL_DOWN, 8}, {32767, INPUT_WHEEL_UP, 8},  {0, 0, 0}};
    for (const auto& w : wheels)
    {
        SCOPED_TRACE(w.delta);
        Send(WM_MOUSEWHEEL, WheelParam(w.delta), Point(999, 999));
        events = listener.Take();
        ASSERT_EQ(events.size(), w.count);
        for (const tInputEvent& e : events)
        {
            EXPECT_EQ(e.Kind, w.kind);
            EXPECT_EQ(e.X, 10);
            EXPECT_EQ(e.Y, 20);
        }
    }

    // Characters as the window gets them, UTF-16 units, control characters included.
    for (uint16_t c : {uint16_t('a'), uint16_t(0xE9), uint16_t(0x20AC), uint16_t(0xD83D), uint16_t(8)})
        Send(WM_CHAR, c, 1);
    events = listener.Take();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].Kind, INPUT_CHAR);
    EXPECT_EQ(events[0].Character(), 'a');
    EXPECT_EQ(events[1].Character(), 0xE9);
    EXPECT_EQ(events[2].Character(), 0x20AC);
    EXPECT_EQ(events[3].Character(), 0xD83D);
    EXPECT_EQ(events[4].Character(), 8);
    // Alt+key characters belong to the frame (Alt+Enter), not to the GUI.
    Send(WM_SYSCHAR, 13, 1);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(InputTest, ReleaseLeavesTheChainAndInitialiseComesBack)
{
    // What the frame does while the console is open.
    Key(0x1E, false, true);
    In()->Release();
    const std::vector<std::string> names = chain.HandlerNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "CtlCore"), names.end());
    EXPECT_FALSE(In()->IsRawKeyDown(0x1E)) << "nothing stays held";
    listener.Take();

    Tap(0x30);
    In()->Update(0.0f);
    EXPECT_FALSE(In()->WasRawKeyPressed(0x30));
    EXPECT_TRUE(listener.Take().empty());
    In()->Release(); // twice is harmless

    ASSERT_TRUE(In()->Initialize(&environment, nullptr));
    Tap(0x30);
    In()->Update(0.0f);
    EXPECT_TRUE(In()->WasRawKeyPressed(0x30));
    EXPECT_EQ(listener.Take().size(), 2u) << "listeners stay attached across a release";

    // A second initialise does not join the chain twice.
    ASSERT_TRUE(In()->Initialize(&environment, nullptr));
    Tap(0x30);
    EXPECT_EQ(listener.Take().size(), 2u);
}

TEST_F(InputTest, ReleasedFromInsideAnEventStillPassesTheMessageOn)
{
    class Releaser : public EventListener<tInputEvent>
    {
    public:
        explicit Releaser(XInput* input) : input(input) {}
        bool ProcessEvent(const tInputEvent& event) override
        {
            if (event.Kind == INPUT_KEY_DOWN)
                input->Release();
            return false;
        }
        XInput* input;
    } releaser(In());
    In()->AddListener(&releaser);
    passedOn.clear();
    Key(0x57, false, true); // F11 opens the console
    EXPECT_EQ(passedOn, std::vector<uint32_t>{WM_KEYDOWN});
    Key(0x57, false, false);
    EXPECT_EQ(passedOn.size(), 2u);
    EXPECT_EQ(listener.Take().size(), 1u) << "no key up after the release";
    In()->RemoveListener(&releaser);
}

TEST_F(InputTest, AlternativeLayoutOnlyWithItsSetting)
{
    const int defaults[] = {203, 205, 200, 208, 57};
    const int alternatives[] = {219, 220, 221, 222, 223};
    EXPECT_FALSE(In()->UseAlternativeKeys());
    for (int code : defaults)
        EXPECT_EQ(In()->KeyFromCode(code), static_cast<tKeyObject>(code));
    EXPECT_EQ(In()->KeyName(In()->KeyFromCode(221)), "Menu") << "without the setting, 221 is its own key";

    registry.SetValue("Input.AlternativeKeys", "1");
    EXPECT_TRUE(In()->UseAlternativeKeys());
    std::vector<std::string> alternativeNames;
    for (int code : alternatives)
        alternativeNames.push_back(In()->KeyName(In()->KeyFromCode(code)));
    EXPECT_EQ(alternativeNames, (std::vector<std::string>{"A", "D", "W", "S", "E"}));
    // A bound alternative key is held like any key.
    Key(0x11, false, true);
    EXPECT_TRUE(In()->IsKeyDown(In()->KeyFromCode(221)));

    registry.SetValue("Input.AlternativeKeys", "0");
    EXPECT_FALSE(In()->UseAlternativeKeys());
}

TEST(InputPluginTest, InitialiseNeedsTheWindowsSubclassChain)
{
    if (!PluginPresent(kPlugin))
        GTEST_SKIP() << "CtlCore.so not built";
    LogCapture log;
    LoadedPlugin<XInput> input(kPlugin);
    ASSERT_NE(input.Get(), nullptr);
    Brellik::Service::Environment empty;
    EXPECT_FALSE(input->Initialize(&empty, nullptr));
    EXPECT_TRUE(log.Contains("CtlCore::Initialize No SubclassManager found"));
    EXPECT_FALSE(input->Initialize(nullptr, nullptr));
    input->Update(0.016f);
    EXPECT_EQ(input->PressedKey(), 0u);
}

// SDL key, text and mouse events through the platform's message pump and a
// window's subclass chain, as in the running game.
namespace
{
Brellik::SubclassManager* g_WindowChain = nullptr;

Platform::LRESULT ChainWindowProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                                  Platform::LPARAM lParam)
{
    if (message == WM_NCCREATE || !g_WindowChain)
        return Platform::DefWindowProc(window, message, wParam, lParam);
    return g_WindowChain->Dispatch(window, message, wParam, lParam);
}
} // namespace

TEST_F(InputTest, SdlEventsThroughTheMessagePump)
{
    if (!Platform::InitVideo())
        GTEST_SKIP() << "no video driver";
    Platform::WindowHandle window =
        Platform::CreateWindow("CtlCore test", 0, 0, 320, 200, &ChainWindowProc, nullptr);
    if (!window)
        GTEST_SKIP() << "no window";
    g_WindowChain = &chain;
    Platform::FlushMessages();
    listener.Take();
    auto pump = []
    {
        Platform::tMsg msg;
        while (Platform::PeekMessage(msg, true))
        {
            Platform::TranslateMessage(msg);
            Platform::DispatchMessage(msg);
        }
    };

    // USB HID usage ids: 82 Up, 80 Left, 44 Space, 4 A, 60 F3, 88 keypad Enter, 225 left Shift.
    struct
    {
        int scancode;
        int code;
    } const keys[] = {{82, 0xC8}, {80, 0xCB}, {44, 0x39}, {4, 0x1E}, {60, 0x3D}, {88, 0x9C}};
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.code);
        ASSERT_TRUE(Platform::SimulateKey(window, k.scancode, true));
        pump();
        EXPECT_TRUE(In()->IsRawKeyDown(k.code));
        In()->Update(0.016f);
        EXPECT_TRUE(In()->WasRawKeyPressed(k.code));
        ASSERT_TRUE(Platform::SimulateKey(window, k.scancode, false));
        pump();
        EXPECT_FALSE(In()->IsRawKeyDown(k.code));
    }
    ASSERT_TRUE(Platform::SimulateKey(window, 225, true, Platform::MK_SHIFT));
    pump();
    EXPECT_TRUE(In()->IsShiftDown());
    ASSERT_TRUE(Platform::SimulateKey(window, 225, false));
    pump();
    listener.Take();

    // Ctrl with a letter types its control character for the letter the layout puts
    // there (the level editor's Ctrl+Z is 26 wherever Z is); no other character.
    ASSERT_TRUE(Platform::SimulateKey(window, 29, true, Platform::MK_CONTROL));
    pump();
    ASSERT_TRUE(Platform::SimulateKey(window, 29, false));
    pump();
    std::vector<uint16_t> typed;
    for (const tInputEvent& e : listener.Take())
        if (e.Kind == INPUT_CHAR)
            typed.push_back(e.Character());
    EXPECT_EQ(typed, std::vector<uint16_t>{26});

    ASSERT_TRUE(Platform::SimulateText(window, "h\xC3\xA9"));
    ASSERT_TRUE(Platform::SimulateMouseMove(window, 33, 44));
    ASSERT_TRUE(Platform::SimulateWheel(window, -1));
    pump();
    std::vector<tInputEvent> events = listener.Take();
    std::vector<int32_t> kinds;
    for (const tInputEvent& e : events)
        kinds.push_back(e.Kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{INPUT_CHAR, INPUT_CHAR, INPUT_MOUSE_MOVE, INPUT_WHEEL_DOWN}));
    if (events.size() == 4)
    {
        EXPECT_EQ(events[0].Character(), 'h');
        EXPECT_EQ(events[1].Character(), 0xE9);
        EXPECT_EQ(events[2].X, 33);
        EXPECT_EQ(events[2].Y, 44);
    }
    EXPECT_EQ(In()->MouseX(), 33);

    g_WindowChain = nullptr;
    Platform::DestroyWindow(window);
    Platform::FlushMessages();
}

// Loaded by the frame: registered as "Input", fed by the main window's subclass
// chain, let go while the console is open, and gone after FreePlugins.
namespace
{
class FrameApp : public Brellik::Gamebase::CXFrameApp
{
public:
    void UpdateFrame(float) override {}
};

bool ChainHas(Brellik::ISubclassManager& chain, const std::string& name)
{
    auto* manager = dynamic_cast<Brellik::SubclassManager*>(&chain);
    if (!manager)
        return false;
    const std::vector<std::string> names = manager->HandlerNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

TEST(InputFrameTest, TheFrameLoadsItAndTheConsoleReleasesIt)
{
    if (!PluginPresent(kPlugin))
        GTEST_SKIP() << "CtlCore.so not built";
    Brellik::IEnvironment& environment = Brellik::GetEnvironment();
    FrameApp app;
    auto* chain = environment.GetServiceAs<Brellik::ISubclassManager>("SubclassManager");
    ASSERT_NE(chain, nullptr);
    XInput* input = app.LoadInput(SoundTest::PluginPath("CtlCore.dll").c_str());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(environment.GetServiceAs<XInput>("Input"), input);
    EXPECT_TRUE(ChainHas(*chain, "CtlCore"));

    chain->Dispatch(nullptr, WM_KEYDOWN, 0, KeyParam(0x3D, false, true)); // F3
    app.Input()->Update(0.016f);
    EXPECT_TRUE(input->WasRawKeyPressed(0x3D));

    app.ToggleConsole();
    EXPECT_FALSE(ChainHas(*chain, "CtlCore"));
    EXPECT_FALSE(input->IsRawKeyDown(0x3D));
    app.ToggleConsole();
    EXPECT_TRUE(ChainHas(*chain, "CtlCore"));

    app.FreePlugins();
    EXPECT_EQ(environment.GetService("Input"), nullptr);
    EXPECT_FALSE(ChainHas(*chain, "CtlCore"));
}

// A pad plugged in while the game runs: its buttons are key objects of their own
// (never a DirectInput scan code), held and pressed per frame like keys, the
// rebinding's pressed key when no key was pressed, with "Pad ..." names; the left
// stick leans the D-pad beyond its dead zone; pulling the pad out lets go of
// everything, and plugging it in again works again.
TEST_F(InputTest, GamepadButtonsStickAndHotPlugging)
{
    VirtualPad pad(input->Library());
    if (!pad.Plugged())
        GTEST_SKIP() << "no virtual joystick in this SDL";
    for (int code = 1; code < 256; ++code)
        for (int button = INPUT_PAD_A; button < INPUT_PAD_END; ++button)
            ASSERT_NE(In()->KeyFromCode(code), In()->KeyFromCode(button)) << code << " " << button;

    In()->Update(0.016f); // sees the pad plugged in
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    In()->Update(0.016f);
    const tKeyObject x = In()->KeyFromCode(INPUT_PAD_X);
    EXPECT_TRUE(In()->WasKeyPressed(x));
    EXPECT_TRUE(In()->IsKeyDown(x));
    EXPECT_EQ(In()->PressedKey(), x);
    EXPECT_EQ(In()->KeyName(In()->PressedKey()), "Pad X");
    EXPECT_EQ(In()->KeyName(In()->KeyFromCode(INPUT_PAD_START)), "Pad Start");
    EXPECT_EQ(In()->KeyName(In()->KeyFromCode(0x39)), "Space");
    In()->ConsumeKeyPress();
    EXPECT_FALSE(In()->WasKeyPressed(x));
    In()->Update(0.016f);
    EXPECT_FALSE(In()->WasRawKeyPressed(INPUT_PAD_X)) << "pressed for one frame";
    EXPECT_TRUE(In()->IsRawKeyDown(INPUT_PAD_X));

    // A key pressed in the same frame comes first for rebinding.
    pad.Button(SDL_CONTROLLER_BUTTON_X, false);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Tap(0x1F);
    In()->Update(0.016f);
    EXPECT_EQ(In()->PressedKey(), In()->KeyFromCode(0x1F));
    EXPECT_TRUE(In()->WasRawKeyPressed(INPUT_PAD_A));
    EXPECT_FALSE(In()->IsRawKeyDown(INPUT_PAD_X));

    struct
    {
        int x, y;
        bool left, right, up, down;
    } const leans[] = {
        {0, 0, false, false, false, false},        {-7999, 0, false, false, false, false},
        {-20000, 0, true, false, false, false},    {20000, 0, false, true, false, false},
        {0, -20000, false, false, true, false},    {3000, 30000, false, false, false, true},
        {-32768, 32767, true, false, false, true},
    };
    for (const auto& lean : leans)
    {
        SCOPED_TRACE(::testing::Message() << "stick " << lean.x << ", " << lean.y);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, lean.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, lean.y);
        In()->Update(0.016f);
        EXPECT_EQ(In()->IsRawKeyDown(INPUT_PAD_LEFT), lean.left);
        EXPECT_EQ(In()->IsRawKeyDown(INPUT_PAD_RIGHT), lean.right);
        EXPECT_EQ(In()->IsRawKeyDown(INPUT_PAD_UP), lean.up);
        EXPECT_EQ(In()->IsRawKeyDown(INPUT_PAD_DOWN), lean.down);
    }
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    In()->Update(0.016f);
    EXPECT_TRUE(In()->WasRawKeyPressed(INPUT_PAD_RIGHT_TRIGGER));

    pad.Unplug();
    In()->Update(0.016f);
    for (int button = INPUT_PAD_A; button < INPUT_PAD_END; ++button)
        EXPECT_FALSE(In()->IsRawKeyDown(button)) << button;

    pad.Plug();
    ASSERT_TRUE(pad.Plugged());
    In()->Update(0.016f);
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    In()->Update(0.016f);
    EXPECT_TRUE(In()->WasRawKeyPressed(INPUT_PAD_START));
}
