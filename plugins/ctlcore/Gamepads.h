// The game controllers CtlCore reads: every pad SDL's game controller API knows,
// opened when it is plugged in and closed when it goes, read once per frame into
// one set of buttons (the INPUT_PAD_* codes of XInput.h, less INPUT_PAD_A).
#pragma once

#include "interfaces/XInput.h"

#include <bitset>
#include <vector>

struct _SDL_GameController;

class Gamepads
{
public:
    static constexpr int ButtonCount = INPUT_PAD_END - INPUT_PAD_A;
    // Stick deflection (of 32767) below which the stick counts as centred.
    static constexpr int DeadZone = 8000;
    // Trigger travel (of 32767) from which a trigger counts as a button.
    static constexpr int TriggerThreshold = 16384;
    using tButtons = std::bitset<ButtonCount>;

    Gamepads() = default;
    ~Gamepads() { Close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; false (and no pads) without it.
    bool Open();
    void Close();
    // Opens pads plugged in since the last call, closes those pulled out, and
    // returns the buttons held on any pad.
    tButtons Poll();
    size_t Count() const { return m_Pads.size(); }

    // Buttons held given the D-pad, the left stick and the triggers (axes -32768
    // to 32767): the stick beyond the dead zone holds the D-pad buttons.
    static tButtons FromAxes(int stickX, int stickY, int leftTrigger, int rightTrigger);

private:
    std::vector<_SDL_GameController*> m_Pads;
    bool m_Open = false;
};
