// MenuList: the small vertical menu of the main menu, the options screen and the end
// and credits screens. The owner fills Items, calls Update and Display every frame,
// and reads and clears Chosen.
//
// Also the two look-ups the game's screens share: the input service and the key
// bound to one of the five actions.
#pragma once

#include "framework/interfaces/XInput.h"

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
    // Up/Down (arrows, numeric pad, the bound keys) and sets Chosen with Space,
    // Return, numeric pad Enter or the bound Action key.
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
