/*
 * Collects the buttons of every connected SDL game controller into one bitset per frame. Open
 * starts SDL's controller subsystem. Poll then keeps the list of open pads in step with the
 * devices that are plugged in and combines their buttons, sticks and triggers. Close closes every
 * pad and stops the subsystem only if Open succeeded. Poll before Open, or after a failed Open,
 * returns no buttons.
 */
#include "Gamepads.h"

#include "core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace
{
int Bit(int code)
{
    // The bit index of a pad code within tButtons.
    return code - INPUT_PAD_A;
}
} // namespace

bool Gamepads::Open()
{
    // Guarded so each successful subsystem start is matched by a single SDL_QuitSubSystem in
    // Close.
    if (m_Open)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        LogWarning("CtlCore: no game controllers (%s)", SDL_GetError());
        return false;
    }
    m_Open = true;
    return true;
}

void Gamepads::Close()
{
    // Safe to call without Open: the list is empty and the subsystem is not stopped.
    for (SDL_GameController* pad : m_Pads)
        SDL_GameControllerClose(pad);
    m_Pads.clear();
    if (m_Open)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_Open = false;
}

Gamepads::tButtons Gamepads::FromAxes(int stickX, int stickY, int leftTrigger, int rightTrigger)
{
    tButtons held;
    // A stick at -9000 holds Left, while one at -5000 is inside the dead zone and holds nothing. A
    // negative Y holds Up.
    held[Bit(INPUT_PAD_LEFT)] = stickX < -DeadZone;
    held[Bit(INPUT_PAD_RIGHT)] = stickX > DeadZone;
    held[Bit(INPUT_PAD_UP)] = stickY < -DeadZone;
    held[Bit(INPUT_PAD_DOWN)] = stickY > DeadZone;
    held[Bit(INPUT_PAD_LEFT_TRIGGER)] = leftTrigger >= TriggerThreshold;
    held[Bit(INPUT_PAD_RIGHT_TRIGGER)] = rightTrigger >= TriggerThreshold;
    return held;
}

Gamepads::tButtons Gamepads::Poll()
{
    tButtons held;
    if (!m_Open)
        return held;
    // Also looks for pads plugged in or pulled out since the last call.
    SDL_GameControllerUpdate();
    // Detached pads are closed before they are erased, so no handle stays open.
    m_Pads.erase(std::remove_if(m_Pads.begin(), m_Pads.end(),
                                [](SDL_GameController* pad)
                                {
                                    if (SDL_GameControllerGetAttached(pad))
                                        return false;
                                    LogInfo("CtlCore: game controller removed");
                                    SDL_GameControllerClose(pad);
                                    return true;
                                }),
                 m_Pads.end());
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
    {
        if (!SDL_IsGameController(index))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // Open pads are matched by instance ID rather than device index, because indexes shift as
        // devices come and go; without this check, a pad would be opened again on every poll.
        const bool known =
            std::any_of(m_Pads.begin(), m_Pads.end(),
                        [id](SDL_GameController* pad)
                        { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id; });
        if (known)
            continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index))
        {
            const char* name = SDL_GameControllerName(pad);
            LogInfo("CtlCore: game controller \"%s\" connected", name ? name : "");
            m_Pads.push_back(pad);
        }
    }

    // The pad buttons in XInput.h's order are SDL's first buttons.
    static_assert(SDL_CONTROLLER_BUTTON_A == 0 &&
                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT == INPUT_PAD_RIGHT - INPUT_PAD_A);
    for (SDL_GameController* pad : m_Pads)
    {
        // Buttons up to DPAD_RIGHT map directly to bits, and later SDL buttons are ignored.
        for (int button = 0; button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++button)
            if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)))
                held[button] = true;
        // The results are combined with OR across pads, so a button held on any pad counts.
        held |= FromAxes(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY),
                         SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                         SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    }
    return held;
}
