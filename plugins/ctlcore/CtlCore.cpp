/*
 * Implements the input plug-in: a static handler placed in the window's subclass chain turns key,
 * character, mouse, wheel and activation messages into state bits and sends each one at once as an
 * event to the listeners. Update is called once per frame. It moves the key presses gathered since
 * the previous Update into the set that the queries read, and it polls the game controllers.
 * Initialize must run before any message can arrive. Release undoes Initialize and clears every
 * bit of state. GetInterface hands out a single static instance as an XInput.
 */
#include "CtlCore.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "core/SubclassManager.h"
#include "framework/LocalRegistry.h"
#include "interfaces/PluginExport.h"
#include "platform/Window.h"

using namespace CtlCoreKeys;

namespace
{
// What the alternative layout puts under the codes 219-223 of the default
// bindings (Left, Right, Up, Down, Action): A, D, W, S and E.
constexpr int kAlternativeFirstCode = 219;
// Indexed by code minus kAlternativeFirstCode in KeyFromCode, so the order must follow the default
// codes.
constexpr int kAlternativeKeys[] = {0x1E, 0x20, 0x11, 0x1F, 0x12};

// Sign-extends the low word, so a position left of the client area stays negative: a low word of
// 0xFFFB gives -5, not 65531.
int16_t LowSigned(Platform::LPARAM value)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}

int16_t HighSigned(Platform::LPARAM value)
{
    return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

const char* const kPadNames[] = {"Pad A",     "Pad B",    "Pad X",     "Pad Y",  "Pad Back", "Pad Guide",
                                 "Pad Start", "Pad L3",   "Pad R3",    "Pad LB", "Pad RB",   "Pad Up",
                                 "Pad Down",  "Pad Left", "Pad Right", "Pad LT", "Pad RT"};
// KeyName indexes this table by pad code minus INPUT_PAD_A, so it must hold exactly one name per
// pad bit, in the bit order.
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == Gamepads::ButtonCount);
} // namespace

CtlCore::~CtlCore()
{
    Release();
}

bool CtlCore::Initialize(Brellik::IEnvironment* environment, void*)
{
    // Clears any earlier registration and state, so a second Initialize does not add the handler
    // twice.
    Release();
    if (!environment)
    {
        LogError("CtlCore::Initialize no environment");
        return false;
    }
    auto* subclass = environment->GetServiceAs<Brellik::ISubclassManager>("SubclassManager");
    if (!subclass)
    {
        LogError("CtlCore::Initialize No SubclassManager found");
        return false;
    }
    m_Environment = environment;
    m_Subclass = subclass;
    // The handler receives this object as its context, and WindowHandler casts it back.
    m_Subclass->AddHandler(HandlerName, this, &CtlCore::WindowHandler);
    // Keys and mouse work without pads.
    m_Pads.Open();
    return true;
}

void CtlCore::Release()
{
    if (m_Subclass)
    {
        // The chain belongs to the window; it may have left the environment already.
        if (m_Environment && m_Environment->GetService("SubclassManager") == m_Subclass)
            m_Subclass->RemoveHandler(HandlerName);
        m_Subclass = nullptr;
    }
    m_Environment = nullptr;
    m_Pads.Close();
    m_PadDown.reset();
    m_PadPressed.reset();
    m_Down.reset();
    m_PressedSince.reset();
    m_Pressed.reset();
    m_FirstPressedSince = 0;
    m_PressedKey = 0;
    m_Buttons = 0;
}

void CtlCore::Update(float)
{
    // Press bookkeeping runs in this order. A key that goes down between frames N and N+1 is set
    // in m_PressedSince. This Update moves it to m_Pressed, so WasRawKeyPressed is true throughout
    // frame N+1. The next Update copies the then-empty m_PressedSince, so the press ends.
    m_Pressed = m_PressedSince;
    m_PressedSince.reset();
    m_PressedKey = m_FirstPressedSince;
    m_FirstPressedSince = 0;

    const Gamepads::tButtons held = m_Pads.Poll();
    // A pad button counts as pressed only if it is held now and was not held at the previous
    // Update; a button held across both polls is not pressed again.
    m_PadPressed = held & ~m_PadDown;
    m_PadDown = held;
    // A pad button becomes PressedKey only when no keyboard key was pressed. Among pad buttons,
    // the lowest bit wins.
    for (int bit = 0; bit < Gamepads::ButtonCount && !m_PressedKey; ++bit)
        if (m_PadPressed[bit])
            m_PressedKey = INPUT_PAD_A + bit;
}

bool CtlCore::UseAlternativeKeys()
{
    auto* registry =
        m_Environment ? m_Environment->GetServiceAs<Brellik::LocalRegistry>("GlobalRegistry") : nullptr;
    // The setting is read on every call, so a change takes effect at the next KeyFromCode.
    return registry && registry->GetInt(AlternativeKeysSetting) != 0;
}

tKeyObject CtlCore::PressedKey()
{
    return static_cast<tKeyObject>(m_PressedKey);
}

bool CtlCore::IsRawKeyDown(int code)
{
    // Pad codes are tested first because they lie outside the keyboard range; any other code
    // outside 1..KeyCount-1 returns false instead of indexing the bitset.
    if (IsPadCode(code))
        return m_PadDown[code - INPUT_PAD_A];
    return IsCode(code) && m_Down[code];
}

bool CtlCore::WasRawKeyPressed(int code)
{
    if (IsPadCode(code))
        return m_PadPressed[code - INPUT_PAD_A];
    return IsCode(code) && m_Pressed[code];
}

tKeyObject CtlCore::KeyFromCode(int code)
{
    // Only the five default codes are remapped, and only while the setting is on. Other valid
    // keyboard or pad codes map to themselves, and anything else maps to 0.
    if (code >= kAlternativeFirstCode && code < kAlternativeFirstCode + 5 && UseAlternativeKeys())
        return static_cast<tKeyObject>(kAlternativeKeys[code - kAlternativeFirstCode]);
    return IsCode(code) || IsPadCode(code) ? static_cast<tKeyObject>(code) : 0;
}

bool CtlCore::IsKeyDown(tKeyObject key)
{
    // Values above INPUT_PAD_END are rejected before the cast to int, so an oversized key object
    // cannot narrow into a valid code.
    return key <= static_cast<tKeyObject>(INPUT_PAD_END) && IsRawKeyDown(static_cast<int>(key));
}

bool CtlCore::WasKeyPressed(tKeyObject key)
{
    return key <= static_cast<tKeyObject>(INPUT_PAD_END) && WasRawKeyPressed(static_cast<int>(key));
}

void CtlCore::ConsumeKeyPress()
{
    // Clears only the press that PressedKey reported, so WasKeyPressed for that key is false for
    // the rest of the frame while other presses remain.
    if (IsPadCode(m_PressedKey))
        m_PadPressed[m_PressedKey - INPUT_PAD_A] = false;
    else if (m_PressedKey)
        m_Pressed[m_PressedKey] = false;
    m_PressedKey = 0;
}

bool CtlCore::IsShiftDown()
{
    return m_Down[KeyLeftShift] || m_Down[KeyRightShift];
}

bool CtlCore::IsCtrlDown()
{
    return m_Down[KeyLeftCtrl] || m_Down[KeyRightCtrl];
}

int CtlCore::MouseX()
{
    return m_MouseX;
}

int CtlCore::MouseY()
{
    return m_MouseY;
}

tPoint CtlCore::MousePosition(tPoint& point)
{
    point.X = m_MouseX;
    point.Y = m_MouseY;
    return point;
}

int CtlCore::MouseButtons()
{
    return m_Buttons;
}

std::string CtlCore::KeyName(tKeyObject key)
{
    // Pad codes take their names from the table and keyboard codes from KeyCodes. An unknown code
    // gives an empty string.
    if (IsPadCode(key))
        return kPadNames[key - INPUT_PAD_A];
    const char* name = IsCode(key) ? CtlCoreKeys::KeyName(static_cast<int>(key)) : nullptr;
    return name ? name : std::string();
}

// ---- window messages -------------------------------------------------------------

Platform::LRESULT CtlCore::WindowHandler(void* context, Platform::WindowHandle window, uint32_t message,
                                         Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    auto* self = static_cast<CtlCore*>(context);
    // A listener may release us while it handles an event; the chain stays.
    Brellik::ISubclassManager* chain = self->m_Subclass;
    self->HandleMessage(message, wParam, lParam);
    // Every message is passed on, handled or not, so the window's other handlers and default
    // processing still see it.
    return chain ? chain->CallNext(window, message, wParam, lParam)
                 : Platform::DefWindowProc(window, message, wParam, lParam);
}

void CtlCore::HandleMessage(uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        // Bit 30 of lParam is the key's previous state, which marks an auto-repeat.
        if (int code = CodeFromKeyMessage(lParam))
            KeyDown(code, (static_cast<uint32_t>(lParam) >> 30) & 1);
        break;
    case WM_SYSKEYDOWN:
        if (int code = CodeFromKeyMessage(lParam))
        {
            // A key typed with Alt is held but no press for the game. Alt+Enter
            // belongs to the frame (it switches the display) and does not reach the
            // GUI either, so it never also chooses a menu entry; other keys reach the
            // GUI marked with Alt (Alt+Down drops a combo box's list).
            if (code == KeyLeftAlt || code == KeyRightAlt)
                KeyDown(code, (static_cast<uint32_t>(lParam) >> 30) & 1);
            else
            {
                // Held but not put in m_PressedSince, so the key never becomes a game press or
                // PressedKey; the following up message clears it.
                m_Down[code] = true;
                if (code != KeyReturn && code != KeyPadEnter)
                    SendEvent(tInputEvent::Key(INPUT_KEY_DOWN, static_cast<uint16_t>(code), ExtraData()));
            }
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (int code = CodeFromKeyMessage(lParam))
            KeyUp(code);
        break;
    case WM_CHAR:
        // The event carries the low 16 bits of wParam, one UTF-16 unit.
        SendEvent(tInputEvent::Char(static_cast<uint16_t>(wParam & 0xFFFF)));
        break;
    case WM_MOUSEMOVE:
        // MK_LBUTTON and MK_RBUTTON are 1 and 2, matching bits 0 and 1 of m_Buttons.
        MouseMoved(lParam, static_cast<int>(wParam & (Platform::MK_LBUTTON | Platform::MK_RBUTTON)));
        break;
    case WM_LBUTTONDOWN:
        // Button changes are reported as a move event at the click position, carrying the new
        // button bits.
        MouseMoved(lParam, m_Buttons | 1);
        break;
    case WM_LBUTTONUP:
        MouseMoved(lParam, m_Buttons & ~1);
        break;
    case WM_RBUTTONDOWN:
        MouseMoved(lParam, m_Buttons | 2);
        break;
    case WM_RBUTTONUP:
        MouseMoved(lParam, m_Buttons & ~2);
        break;
    case WM_MOUSEWHEEL:
        Wheel(wParam);
        break;
    case WM_ACTIVATE:
        // Up messages of keys let go elsewhere never come: nothing stays held.
        if ((wParam & 0xFFFF) == WA_INACTIVE)
            ReleaseAllKeys();
        break;
    default:
        break;
    }
}

void CtlCore::KeyDown(int code, bool repeat)
{
    // A repeat for a key that is already held is not a new press. A repeat arriving after
    // ReleaseAllKeys cleared the key does count. Every down, repeats included, still sends an
    // event.
    if (!repeat || !m_Down[code])
    {
        m_PressedSince[code] = true;
        // The first key pressed since the last Update becomes the next frame's PressedKey.
        if (!m_FirstPressedSince)
            m_FirstPressedSince = code;
    }
    m_Down[code] = true;
    SendEvent(tInputEvent::Key(INPUT_KEY_DOWN, static_cast<uint16_t>(code), ExtraData()));
}

void CtlCore::KeyUp(int code)
{
    m_Down[code] = false;
    SendEvent(tInputEvent::Key(INPUT_KEY_UP, static_cast<uint16_t>(code), ExtraData()));
}

void CtlCore::MouseMoved(Platform::LPARAM lParam, int buttons)
{
    m_MouseX = LowSigned(lParam);
    m_MouseY = HighSigned(lParam);
    m_Buttons = buttons;
    SendEvent(tInputEvent::Mouse(INPUT_MOUSE_MOVE, m_MouseX, m_MouseY, m_Buttons));
}

void CtlCore::Wheel(Platform::WPARAM wParam)
{
    // The high word of wParam is the signed wheel delta.
    const int delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    if (delta == 0)
        return;
    // A delta of three times WHEEL_DELTA sends three events. A smaller, non-zero delta still sends
    // one. Large deltas stop at MaxWheelNotches.
    int notches = (delta < 0 ? -delta : delta) / Platform::WHEEL_DELTA;
    if (notches < 1)
        notches = 1; // a fine-grained wheel still scrolls
    if (notches > MaxWheelNotches)
        notches = MaxWheelNotches;
    const int kind = delta > 0 ? INPUT_WHEEL_UP : INPUT_WHEEL_DOWN;
    for (int i = 0; i < notches; ++i)
        SendEvent(tInputEvent::Mouse(kind, m_MouseX, m_MouseY, m_Buttons));
}

void CtlCore::ReleaseAllKeys()
{
    // Starts at 1 because 0 means no key. Each held key gets an up event, so listeners see the
    // release.
    for (int code = 1; code < KeyCount; ++code)
        if (m_Down[code])
            KeyUp(code);
}

// The modifiers come from m_Down when the event is built. A modifier's own down event already
// carries its bit because KeyDown sets m_Down before sending.
int CtlCore::ExtraData() const
{
    int extra = 0;
    if (m_Down[KeyLeftCtrl] || m_Down[KeyRightCtrl])
        extra |= INPUT_EXTRA_CTRL;
    if (m_Down[KeyLeftShift] || m_Down[KeyRightShift])
        extra |= INPUT_EXTRA_SHIFT;
    if (m_Down[KeyLeftAlt] || m_Down[KeyRightAlt])
        extra |= INPUT_EXTRA_ALT;
    return extra;
}

extern "C" VANTOR_PLUGIN_EXPORT void* GetInterface()
{
    // A function-local static, built on the first call and shared by every caller.
    static CtlCore instance;
    return static_cast<XInput*>(&instance);
}
