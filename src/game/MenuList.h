// MenuList: the small vertical menu of the main menu, the options screen and the end
// and credits screens. The owner fills Items, calls Update and Display every frame,
// and reads and clears Chosen.
//
// Also the look-ups the game's screens share: the input service, the key bound to
// one of the five actions, and what a gamepad does beside the bindings.
#pragma once

#include "interfaces/XInput.h"

#include <cstdint>
#include <string>
#include <vector>

class XRenderer;

struct tMenuItem
{
    std::string Text;
    float Highlight = 0.0f; // 0 ... 1, fades towards 1 while selected
};

class MenuList
{
public:
    // Colours of an item: fully highlighted and not highlighted at all.
    static constexpr uint32_t HighlightColor = 0xFFFFFFFF;
    static constexpr uint32_t PlainColor = 0xFF808080;
    // Pixels from one item to the next.
    static constexpr int ItemHeight = 40;

    // Fades the highlights, then (unless Chosen is set) moves the selection with
    // Up/Down (arrows, numeric pad, the bound keys, the pad's D-pad and stick) and
    // sets Chosen with Space, Return, numeric pad Enter, the bound Action key or the
    // pad's south button.
    void Update(float elapsedSeconds);
    // Font "GUI"; items centred on the renderer's width, the block centred on its
    // height and moved down by offset.
    void Display(XRenderer& renderer, int offset) const;

    // The top of an item as Display places it on a renderer of the given height.
    int ItemTop(int index, int rendererHeight, int offset) const;
    // White blended over PlainColor by the highlight (0 ... 1).
    static uint32_t ItemColor(float highlight);

    std::vector<tMenuItem> Items;
    int32_t Selection = 0;
    bool Chosen = false;
};

// The "Input" service, or null when there is none.
XInput* GameInput();
// The key bound to a binding index (0 Left ... 4 Action) in the application's
// settings, or 0 when unbound or when there is no application.
tKeyObject GameKeyBinding(int index);

// A gamepad beside the bindings: the D-pad and the left stick act as Left, Right,
// Up and Down, the south button as Action, each as long as that binding holds a
// key (a binding given a pad button takes that button instead).
bool IsBindingDown(XInput& input, int index);
bool WasBindingPressed(XInput& input, int index);
// Escape, or the pad's Start; in menus the pad's east button as well.
bool WasEscapePressed(XInput& input, bool inMenu);
