// The input plug-in interface: keyboard and mouse state per frame, key objects for
// the key bindings, and a stream of input events for the GUI. Supplied by the input
// library (CtlCore) and registered as the service "Input".
//
// Ownership: the object belongs to its library (see interfaces/PluginExport.h); the
// frame calls Release before freeing the library (and also while the console is
// open, initialising it again afterwards). Listeners attached to its event
// producer (the GUI displayer) are not owned and must detach before they go.
//
// Raw key codes are DirectInput scan codes (1 Escape, 0x1C Return, 0x3D F3,
// 0xC8 up, 0xD0 down, 0xCB left, 0xCD right).
#pragma once

#include "core/EventProducer.h"
#include "core/Service.h"
#include "interfaces/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brellik
{
class IEnvironment;
}

// A key as the key bindings store it: an opaque value chosen by the plug-in (not a
// pointer, so it can be written to the configuration file). 0 means no key.
using tKeyObject = uint32_t;

// Gamepad buttons as key objects and raw codes: from 0x100 on, past every DirectInput
// scan code (0x01-0xFF), so bindings written before pads existed read the same. The
// D-pad buttons are also down while the left stick leans that way beyond its dead
// zone; the triggers count as buttons when pulled half way.
enum : int32_t
{
    INPUT_PAD_A = 0x100, // south
    INPUT_PAD_B,         // east
    INPUT_PAD_X,         // west
    INPUT_PAD_Y,         // north
    INPUT_PAD_BACK,
    INPUT_PAD_GUIDE,
    INPUT_PAD_START,
    INPUT_PAD_LEFT_STICK,
    INPUT_PAD_RIGHT_STICK,
    INPUT_PAD_LEFT_SHOULDER,
    INPUT_PAD_RIGHT_SHOULDER,
    INPUT_PAD_UP,
    INPUT_PAD_DOWN,
    INPUT_PAD_LEFT,
    INPUT_PAD_RIGHT,
    INPUT_PAD_LEFT_TRIGGER,
    INPUT_PAD_RIGHT_TRIGGER,
    INPUT_PAD_END,
};

// Kinds of tInputEvent.
enum tInputEventKind : int32_t
{
    INPUT_MOUSE_MOVE = 1,
    INPUT_CHAR = 2,
    INPUT_WHEEL_DOWN = 3,
    INPUT_WHEEL_UP = 4,
    INPUT_KEY_DOWN = 7,
    INPUT_KEY_UP = 8,
};

// Extra data of key events (tInputEvent::Data).
enum : int32_t
{
    INPUT_EXTRA_CTRL = 1,
    INPUT_EXTRA_SHIFT = 2,
    INPUT_EXTRA_ALT = 4,
};

// One input event as the input plug-in sends it to its listeners. The layout is
// fixed: kind, then y (or key code), x, then buttons (or extra data or character).
struct tInputEvent
{
    int32_t Kind = 0; // INPUT_* event kind
    int16_t Y = 0;    // mouse y; the key code for key events
    int16_t X = 0;    // mouse x
    int32_t Data = 0; // mouse buttons (bit 0 left, bit 1 right); key extra data; character in the low 16 bits

    uint16_t KeyCode() const { return static_cast<uint16_t>(Y); } // the key code of a key event
    // The UTF-16 unit of a character event.
    uint16_t Character() const { return static_cast<uint16_t>(Data & 0xFFFF); }

    // A mouse event at (x, y) with the buttons held.
    static tInputEvent Mouse(int32_t kind, int x, int y, int32_t buttons)
    {
        tInputEvent e;
        e.Kind = kind;
        e.X = static_cast<int16_t>(x);
        e.Y = static_cast<int16_t>(y);
        e.Data = buttons;
        return e;
    }
    // A key event with its code and the plug-in's extra data.
    static tInputEvent Key(int32_t kind, uint16_t code, int32_t extra)
    {
        tInputEvent e;
        e.Kind = kind;
        e.Y = static_cast<int16_t>(code);
        e.Data = extra;
        return e;
    }
    // A character event.
    static tInputEvent Char(uint16_t character)
    {
        tInputEvent e;
        e.Kind = INPUT_CHAR;
        e.Data = character;
        return e;
    }
};
static_assert(offsetof(tInputEvent, Y) == 4 && offsetof(tInputEvent, X) == 6 &&
                  offsetof(tInputEvent, Data) == 8 && sizeof(tInputEvent) == 12,
              "tInputEvent layout");

// Objects that the main loop updates once per frame.
class IFrameUpdate
{
public:
    virtual ~IFrameUpdate() = default;
    // Called once per frame with the seconds since the previous frame.
    virtual void Update(float elapsedSeconds) = 0;
};

// The input interface of the input plug-in, registered as the service "Input".
class XInput : public Brellik::Service::Service, public EventProducer<tInputEvent>, public IFrameUpdate
{
public:
    // False: no input; start-up fails.
    virtual bool Initialize(Brellik::IEnvironment* environment, void* window) = 0;
    // Frees the devices; also called while the console is open.
    virtual void Release() = 0;
    // Whether the alternative default key codes apply (the default bindings).
    virtual bool UseAlternativeKeys() = 0;
    // A key pressed in this frame, or 0.
    virtual tKeyObject PressedKey() = 0;
    virtual bool IsRawKeyDown(int code) = 0; // true while the raw key code is held
    // Went down since the last frame.
    virtual bool WasRawKeyPressed(int code) = 0;
    // The key object of a raw key code.
    virtual tKeyObject KeyFromCode(int code) = 0;
    virtual bool IsKeyDown(tKeyObject key) = 0;     // true while the key is held
    virtual bool WasKeyPressed(tKeyObject key) = 0; // went down since the last frame
    // Forgets the key pressed in this frame (after it was bound to an action).
    virtual void ConsumeKeyPress() = 0;
    virtual bool IsShiftDown() = 0; // true while a Shift key is held
    virtual bool IsCtrlDown() = 0;  // true while a Ctrl key is held
    // Mouse position in window pixels.
    virtual int MouseX() = 0;
    virtual int MouseY() = 0; // the same for y
    // Fills point with the mouse position and returns it.
    virtual tPoint MousePosition(tPoint& point) = 0;
    // Bit 0 (value 1) left, bit 1 (value 2) right.
    virtual int MouseButtons() = 0;
    // Name of a key for display ("Space", "A", "Pad A"); empty for an unknown key.
    virtual std::string KeyName(tKeyObject key) = 0;
};
