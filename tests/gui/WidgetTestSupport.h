// Helpers for the widget tests: a displayer with a recording renderer and one
// screen, a recorder of every broadcast output event, a clock the test steps by
// hand, a clipboard in memory, and short ways to drive the mouse and keyboard
// through the displayer's input conversion.
#pragma once

#include "gui/ComponentTestSupport.h"
#include "gui/GUITestSupport.h"
#include "gui/GUIEdit.h"
#include "gui/GUIWidgetSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace GuiTest
{
// One counter in a function-local static, shared by every fixture; tests set Now() directly, and
// Read is the form installed as the GUI tick source.
struct FakeClock
{
    static uint64_t& Now()
    {
        static uint64_t now = 0;
        return now;
    }
    static uint64_t Read() { return Now(); }
};

// Clipboard text in memory. Set always stores the text and reports success.
struct FakeClipboard
{
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static std::string Get() { return Text(); }
    static bool Set(const std::string& text)
    {
        Text() = text;
        return true;
    }
};

struct WidgetFixture : DisplayerFixture
{
    WidgetFixture()
    {
        // The statics outlive each test, so the clock is reset to a fixed start and the clipboard
        // is emptied before they are installed.
        FakeClock::Now() = 100000;
        GUI::SetTickSource(&FakeClock::Read);
        FakeClipboard::Text().clear();
        GUI::SetClipboardFunctions(&FakeClipboard::Get, &FakeClipboard::Set);
        // An 800x600 root that the panel, dialog and pull-in numbers are measured against.
        screen = new GUIComponent(0, 0, 800, 600);
        displayer.Add(screen);
        displayer.AddListener(&recorder);
        font = Font();
    }
    ~WidgetFixture()
    {
        // Detaches the recorder and passes nullptr to both hook setters, so later tests do not
        // reach this fixture's statics.
        displayer.RemoveListener(&recorder);
        GUI::SetTickSource(nullptr);
        GUI::SetClipboardFunctions(nullptr, nullptr);
    }

    // Adds a widget to the screen (or another parent) and hands it back typed.
    template <class T> T* Put(T* widget, GUI::Component* parent = nullptr)
    {
        (parent != nullptr ? parent : screen)->Add(widget);
        return widget;
    }

    // The button mask travels with each move; a press or release is the mask changing between
    // moves, so Click is move, move holding left, move released.
    void MouseAt(int x, int y, int buttons = 0)
    {
        displayer.ProcessEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, x, y, buttons));
    }
    void Click(int x, int y)
    {
        MouseAt(x, y);
        MouseAt(x, y, GUI::MOUSE_LEFT);
        MouseAt(x, y);
    }
    void Wheel(int x, int y, bool up)
    {
        displayer.ProcessEvent(tInputEvent::Mouse(up ? INPUT_WHEEL_UP : INPUT_WHEEL_DOWN, x, y, 0));
    }
    void KeyDown(uint16_t code, int32_t extra = 0)
    {
        displayer.ProcessEvent(tInputEvent::Key(INPUT_KEY_DOWN, code, extra));
    }
    void KeyUp(uint16_t code, int32_t extra = 0)
    {
        displayer.ProcessEvent(tInputEvent::Key(INPUT_KEY_UP, code, extra));
    }
    void Type(const std::string& text)
    {
        // The cast to uint8_t keeps bytes above 127 from being sign-extended.
        for (char c : text)
            displayer.ProcessEvent(tInputEvent::Char(static_cast<uint8_t>(c)));
    }
    void Draw()
    {
        // Clears the recorded calls first, so Drew and DrewPrefix see only this frame.
        renderer.Clear();
        displayer.Display();
    }

    // Output event types of the given codes only, in order.
    std::vector<int32_t> Types(std::initializer_list<int32_t> keep, const GUI::Component* from = nullptr) const
    {
        std::vector<int32_t> out;
        for (const GUI::OutputEvent& e : recorder.events)
            if (std::find(keep.begin(), keep.end(), e.Type) != keep.end() &&
                (from == nullptr || e.Component == from))
                out.push_back(e.Type);
        return out;
    }
    std::vector<intptr_t> Params(int32_t type, const GUI::Component* from = nullptr) const
    {
        // Collects only Param1 of the matching events, in the order they were sent.
        std::vector<intptr_t> out;
        for (const GUI::OutputEvent& e : recorder.events)
            if (e.Type == type && (from == nullptr || e.Component == from))
                out.push_back(e.Param1);
        return out;
    }
    bool Drew(const std::string& call) const
    {
        // Needs an exact match of the whole formatted call, colors included.
        return std::find(renderer.calls.begin(), renderer.calls.end(), call) != renderer.calls.end();
    }
    bool DrewPrefix(const std::string& prefix) const { return !renderer.Matching(prefix).empty(); }

    GUIComponent* screen = nullptr;
    Recorder recorder;
    XFont* font = nullptr;
};

// An image section over one shared static texture, with the far UV corner at 1, 1.
inline tImageSection TestSection(int32_t w, int32_t h)
{
    static XTexture texture;
    tImageSection s;
    s.Texture = &texture;
    s.Width = w;
    s.Height = h;
    s.U1 = 1.0f;
    s.V1 = 1.0f;
    return s;
}
} // namespace GuiTest
