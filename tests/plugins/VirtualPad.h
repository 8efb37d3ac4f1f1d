// A game controller made with SDL's virtual joystick, reached through a library
// that uses SDL (the input plug-in), so that the pad lives in the very SDL the
// plug-in reads. Plugged in on construction, pulled out by Unplug or at the end.
#pragma once

#include "platform/DynamicLibrary.h"
#include "SdlFunction.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_joystick.h>

#include <cstring>

class VirtualPad
{
public:
    // The constructor resolves the six SDL functions in the given library and plugs the pad in
    // only when every one of them was found; otherwise the pad stays unplugged and Plugged reports
    // false.
    explicit VirtualPad(Platform::LibraryHandle library)
    {
        Find(library, attach, "SDL_JoystickAttachVirtualEx");
        Find(library, detach, "SDL_JoystickDetachVirtual");
        Find(library, open, "SDL_JoystickOpen");
        Find(library, close, "SDL_JoystickClose");
        Find(library, setButton, "SDL_JoystickSetVirtualButton");
        Find(library, setAxis, "SDL_JoystickSetVirtualAxis");
        // Plug, Unplug, Button and Axis call these pointers without checking them, so Plug runs
        // only when all six are set.
        if (attach && detach && open && close && setButton && setAxis)
            Plug();
    }
    // Unplug returns at once when no joystick is open, so destroying a pad that never got plugged
    // in calls none of the pointers.
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick != nullptr; }
    void Plug()
    {
        SDL_VirtualJoystickDesc desc;
        // Zeroing the description leaves every field the code does not set at zero, such as the
        // hat and ball counts and the callbacks.
        std::memset(&desc, 0, sizeof desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        // attach returns the new device's index, or a negative number on failure; in that case
        // joystick stays null and Plugged is false.
        index = attach(&desc);
        joystick = index >= 0 ? open(index) : nullptr;
    }
    void Unplug()
    {
        if (!joystick)
            return;
        // The joystick is closed before its device is detached; clearing joystick afterwards makes
        // a second Unplug, such as the one in the destructor, do nothing.
        close(joystick);
        detach(index);
        joystick = nullptr;
    }
    void Button(SDL_GameControllerButton button, bool down) { setButton(joystick, button, down ? 1 : 0); }
    // The value is narrowed to Sint16, so callers keep it within -32768 to 32767.
    void Axis(SDL_GameControllerAxis axis, int value) { setAxis(joystick, axis, static_cast<Sint16>(value)); }

private:
    template <class TFunction>
    static void Find(Platform::LibraryHandle library, TFunction& function, const char* name)
    {
        FindSdlFunction(library, function, name);
    }

    int (*attach)(const SDL_VirtualJoystickDesc*) = nullptr;
    int (*detach)(int) = nullptr;
    SDL_Joystick* (*open)(int) = nullptr;
    void (*close)(SDL_Joystick*) = nullptr;
    int (*setButton)(SDL_Joystick*, int, Uint8) = nullptr;
    int (*setAxis)(SDL_Joystick*, int, Sint16) = nullptr;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};
