// An input interface for tests, scripted by the test: keys held or pressed this frame
// by raw scan code or by key binding, Shift/Ctrl, mouse position and buttons.
// While it lives it is the "Input" service, and the key bindings the game reads
// (GameKeyBinding, through the "GlobalRegistry" frame) are Bindings(): those of
// the frame already registered, else of a bare frame it registers itself.
//
//   ScriptedInput input;                      // Left 203, Right 205, Up 200, Down 208, Action 57
//   input.HoldBinding(BINDING_UP);            // held until released
//   input.PressBinding(BINDING_ACTION);       // pressed this frame (and held)
//   ... run a frame ...
//   input.NextFrame();                        // pressed marks gone, held keys stay
//
// Key objects are the raw code plus KeyObjectBase, so code that passes a raw code
// where a key object belongs (or the other way round) finds nothing. The frame's
// per-frame Update only counts: the script decides what a frame sees.
#pragma once

#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "interfaces/KeyBindings.h"
#include "interfaces/XInput.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

class ScriptedInput : public XInput
{
public:
    static constexpr tKeyObject KeyObjectBase = 0x1000;
    // The default codes of the five bindings (arrow keys and Space).
    static constexpr int DefaultCodes[5] = {203, 205, 200, 208, 57};

    bool Shift = false;
    bool Ctrl = false;
    int MouseXPos = 0;
    int MouseYPos = 0;
    int Buttons = 0;              // 1 left, 2 right
    bool AlternativeKeys = false; // what UseAlternativeKeys reports
    bool InitializeResult = true; // what Initialize returns
    int InitializeCalls = 0;
    int ReleaseCalls = 0;
    int ConsumeCalls = 0;
    int FrameUpdates = 0;

    // Registers as "Input" (replacing a leftover registration), finds or registers
    // the "GlobalRegistry" frame and binds the default codes to the bindings that
    // have no key yet.
    explicit ScriptedInput(bool registerService = true) : registered(registerService)
    {
        Brellik::IEnvironment& environment = Brellik::GetEnvironment();
        frame = environment.GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
        if (frame == nullptr)
        {
            ownFrame = std::make_unique<Brellik::Gamebase::Framework>();
            environment.RemoveService("GlobalRegistry");
            environment.SetService("GlobalRegistry", static_cast<Brellik::LocalRegistry*>(ownFrame.get()));
            frame = ownFrame.get();
        }
        for (int index = 0; index < 5; ++index)
            if (!Bindings().HasKeyBinding(index))
                Bindings().SetKeyBinding(index, KeyFromCode(DefaultCodes[index]));
        if (registered)
        {
            environment.RemoveService("Input");
            environment.SetService("Input", this);
        }
    }
    ~ScriptedInput() override
    {
        Brellik::IEnvironment& environment = Brellik::GetEnvironment();
        if (registered && environment.GetService("Input") == this)
            environment.RemoveService("Input");
        if (ownFrame &&
            environment.GetService("GlobalRegistry") ==
                static_cast<Brellik::IService*>(static_cast<Brellik::LocalRegistry*>(ownFrame.get())))
            environment.RemoveService("GlobalRegistry");
    }

    // The bindings the game reads while this input lives.
    Brellik::Gamebase::KeyBindings& Bindings() { return frame->Settings().Bindings; }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // ---- the script -----------------------------------------------------------
    void Hold(int code) { held.insert(code); }
    // Went down this frame; also held until Release.
    void Press(int code)
    {
        held.insert(code);
        pressed.insert(code);
        lastPressed = code;
    }
    void Release(int code)
    {
        held.erase(code);
        pressed.erase(code);
    }
    // The same by binding index; a binding without a key does nothing.
    void HoldBinding(int index)
    {
        WithBinding(index, [this](int code) { Hold(code); });
    }
    void PressBinding(int index)
    {
        WithBinding(index, [this](int code) { Press(code); });
    }
    void ReleaseBinding(int index)
    {
        WithBinding(index, [this](int code) { Release(code); });
    }
    // A new frame: nothing counts as pressed any more; held keys stay held.
    void NextFrame()
    {
        pressed.clear();
        lastPressed = 0;
    }
    void ReleaseAll()
    {
        held.clear();
        NextFrame();
    }
    // Display names of keys; codes without one read "Key <code>".
    void SetKeyName(int code, const std::string& name) { names[code] = name; }

    // ---- XInput -----------------------------------------------------------------
    bool Initialize(Brellik::IEnvironment*, void*) override
    {
        ++InitializeCalls;
        return InitializeResult;
    }
    void Release() override { ++ReleaseCalls; }
    bool UseAlternativeKeys() override { return AlternativeKeys; }
    tKeyObject PressedKey() override { return lastPressed != 0 ? KeyFromCode(lastPressed) : 0; }
    bool IsRawKeyDown(int code) override { return held.count(code) != 0; }
    bool WasRawKeyPressed(int code) override { return pressed.count(code) != 0; }
    tKeyObject KeyFromCode(int code) override
    {
        return code > 0 ? KeyObjectBase + static_cast<tKeyObject>(code) : 0;
    }
    bool IsKeyDown(tKeyObject key) override
    {
        int code = CodeOf(key);
        return code != 0 && IsRawKeyDown(code);
    }
    bool WasKeyPressed(tKeyObject key) override
    {
        int code = CodeOf(key);
        return code != 0 && WasRawKeyPressed(code);
    }
    void ConsumeKeyPress() override
    {
        ++ConsumeCalls;
        lastPressed = 0;
    }
    bool IsShiftDown() override { return Shift; }
    bool IsCtrlDown() override { return Ctrl; }
    int MouseX() override { return MouseXPos; }
    int MouseY() override { return MouseYPos; }
    tPoint MousePosition(tPoint& point) override
    {
        point.X = MouseXPos;
        point.Y = MouseYPos;
        return point;
    }
    int MouseButtons() override { return Buttons; }
    std::string KeyName(tKeyObject key) override
    {
        int code = CodeOf(key);
        if (code == 0)
            return std::string();
        auto it = names.find(code);
        if (it != names.end())
            return it->second;
        char text[32];
        std::snprintf(text, sizeof(text), "Key %d", code);
        return text;
    }
    void Update(float) override { ++FrameUpdates; }

    // The raw code of a key object made here; 0 for anything else.
    static int CodeOf(tKeyObject key)
    {
        return key > KeyObjectBase && key < KeyObjectBase + INPUT_PAD_END
                   ? static_cast<int>(key - KeyObjectBase)
                   : 0;
    }

private:
    template <class F> void WithBinding(int index, F action)
    {
        int code = CodeOf(Bindings().GetKeyBinding(index));
        if (code != 0)
            action(code);
    }

    bool registered;
    Brellik::Gamebase::Framework* frame = nullptr;
    std::unique_ptr<Brellik::Gamebase::Framework> ownFrame;
    std::set<int> held;
    std::set<int> pressed;
    int lastPressed = 0;
    std::map<int, std::string> names{{1, "Escape"}, {28, "Return"}, {57, "Space"}, {200, "Up"},
                                     {203, "Left"}, {205, "Right"}, {208, "Down"}};
};
