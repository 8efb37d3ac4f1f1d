// CtlCore, the input plug-in: keyboard and mouse as the main window's messages
// report them. It joins the window's subclass chain ("SubclassManager") as the
// handler "CtlCore", keeps the key and mouse state, numbers keys by their
// DirectInput scan codes (KeyCodes.h) and sends every key, character, mouse move
// and wheel notch at once to the listeners of its input events (the GUI).
//
// Key state per frame: a key is held from its down message to its up message (or
// until the window loses the focus); it counts as pressed in the frame after the
// Update that follows its down message, so a tap between two frames is not lost.
// Key objects are the scan codes themselves, which keeps them stable in the
// configuration file. Keys typed with Alt are the frame's (Alt+Enter): held, but
// neither pressed nor sent to the GUI.
//
// The alternative layout: with the setting "Input.AlternativeKeys" not 0, the codes
// 219-223 the default bindings ask for stand for W/A/S/D and E (see KeyFromCode).
//
// Game controllers (Gamepads.h) are read in Update: their buttons are key objects
// and raw codes of their own (INPUT_PAD_*), held while held and pressed in the
// frame whose Update first saw them down. A pad button pressed when no key was
// pressed is the frame's PressedKey, so bindings can take it.
#pragma once

#include "Gamepads.h"
#include "KeyCodes.h"
#include "interfaces/XInput.h"

#include <bitset>

namespace Brellik
{
class ISubclassManager;
}

class CtlCore final : public XInput
{
public:
    // Name of the handler in the window's subclass chain.
    static constexpr const char* HandlerName = "CtlCore";
    static constexpr const char* AlternativeKeysSetting = "Input.AlternativeKeys";
    // Wheel notches per message beyond which the rest is dropped.
    static constexpr int MaxWheelNotches = 8;

    CtlCore() = default;
    ~CtlCore() override;
    CtlCore(const CtlCore&) = delete;
    CtlCore& operator=(const CtlCore&) = delete;

    bool Initialize(Brellik::IEnvironment* environment, void* window) override;
    // Leaves the subclass chain and forgets the key state; listeners stay attached.
    void Release() override;
    void Update(float elapsedSeconds) override;
    bool UseAlternativeKeys() override;
    tKeyObject PressedKey() override;
    bool IsRawKeyDown(int code) override;
    bool WasRawKeyPressed(int code) override;
    tKeyObject KeyFromCode(int code) override;
    bool IsKeyDown(tKeyObject key) override;
    bool WasKeyPressed(tKeyObject key) override;
    void ConsumeKeyPress() override;
    bool IsShiftDown() override;
    bool IsCtrlDown() override;
    int MouseX() override;
    int MouseY() override;
    tPoint MousePosition(tPoint& point) override;
    int MouseButtons() override;
    std::string KeyName(tKeyObject key) override;

private:
    static Platform::LRESULT WindowHandler(void* context, Platform::WindowHandle window, uint32_t message,
                                           Platform::WPARAM wParam, Platform::LPARAM lParam);
    void HandleMessage(uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam);
    void KeyDown(int code, bool repeat);
    void KeyUp(int code);
    void MouseMoved(Platform::LPARAM lParam, int buttons);
    void Wheel(Platform::WPARAM wParam);
    void ReleaseAllKeys();
    int ExtraData() const;
    static bool IsCode(int64_t code) { return code > 0 && code < CtlCoreKeys::KeyCount; }
    static bool IsPadCode(int64_t code) { return code >= INPUT_PAD_A && code < INPUT_PAD_END; }

    Brellik::IEnvironment* m_Environment = nullptr;
    Brellik::ISubclassManager* m_Subclass = nullptr;

    std::bitset<CtlCoreKeys::KeyCount> m_Down;         // held now
    std::bitset<CtlCoreKeys::KeyCount> m_PressedSince; // went down since the last Update
    std::bitset<CtlCoreKeys::KeyCount> m_Pressed;      // went down before this frame's Update
    int m_FirstPressedSince = 0;
    int m_PressedKey = 0; // the key for PressedKey, 0 when none or consumed

    Gamepads m_Pads;
    Gamepads::tButtons m_PadDown;    // held at the last Update
    Gamepads::tButtons m_PadPressed; // went down at the last Update

    int m_MouseX = 0;
    int m_MouseY = 0;
    int m_Buttons = 0; // bit 0 left, bit 1 right
};
