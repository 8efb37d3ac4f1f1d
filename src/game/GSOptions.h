// GSOptions: the options screen, pushed over the main menu or the running game. It
// dims what lies below and offers the two volumes, the window mode, the five key
// bindings and the way back to the main menu. Changes take effect at once: volumes
// through the settings registry ("FX.Volume", "Music.Volume"), bindings in the
// application's binding table, the window mode through the application frame.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/MenuList.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <string>

class GSOptions : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    // Item indexes.
    enum : int32_t
    {
        ITEM_FX_VOLUME = 0,
        ITEM_MUSIC_VOLUME = 1,
        ITEM_WINDOW_MODE = 2,
        ITEM_FIRST_KEY = 3, // 3 ... 7: bindings 0 ... 4
        ITEM_BACK = 8,
        ITEM_COUNT = 9,
    };
    static constexpr int32_t BindingCount = 5;
    static constexpr uint32_t DimColor = 0xB0000000;

    ICloneAble* Clone() const override { return new GSOptions(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    MenuList Menu;
    bool WaitingForKey = false;
    int32_t KeyIndex = 0;

private:
    // Adds d to the volume of item 0 (effects) or 1 (music), clamped to 0 ... 100.
    void ChangeVolume(int32_t item, int delta);
    void LabelVolume(int32_t item);
    void LabelKeys();
};
