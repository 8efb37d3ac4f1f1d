// GSOptions: the options screen, pushed over the main menu or the running game. It
// darkens what lies below and stands on an opaque panel of its own, offering the
// two volumes, the window mode, the language, the five key bindings and the way back
// to the main menu. Changes take effect at once: volumes through the settings
// registry ("FX.Volume", "Music.Volume"; shown and kept also without a sound
// device), the language through "GUI.Language", bindings in the application's
// binding table (a key another binding holds is swapped, never shared), the window
// mode through the application frame. Leaving a running level for the menu asks
// first: Action leaves, Escape stays.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "framework/OverlayPanel.h"
#include "interfaces/KeyBindings.h"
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
        ITEM_LANGUAGE = 3,
        ITEM_FIRST_KEY = 4, // 4 ... 8: bindings 0 ... 4
        ITEM_BACK = 9,
        ITEM_COUNT = 10,
    };
    static constexpr int32_t BindingCount = 5;
    // The languages of the text database the Language line steps through.
    static constexpr int32_t LanguageCount = 2;

    ICloneAble* Clone() const override { return new GSOptions(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    // The panel on a renderer of that size: the items, the notes below them and a margin.
    static Brellik::Gamebase::tOverlayRect PanelRect(int rendererWidth, int rendererHeight);

    MenuList Menu;
    bool WaitingForKey = false;
    int32_t KeyIndex = 0;
    // "Back to Main Menu" over a running level: the question is shown instead of the items.
    bool ConfirmingLeave = false;
    // A line under the items: what the last binding swapped (empty: none).
    std::string Note;

private:
    // Adds d to the volume of item 0 (effects) or 1 (music), clamped to 0 ... 100.
    void ChangeVolume(int32_t item, int delta);
    void ChangeLanguage(int delta);
    void LabelAll();
    void LabelVolume(int32_t item);
    void LabelKeys();
    void BindKey(tKeyObject key);
    // True when a running level lies below.
    bool OverRunningLevel() const;
    void LeaveForMenu();
};

namespace Gloamrun
{
// Binds key to the binding index. When another binding already holds that key, it
// takes the key the index had before (nothing when it had none), so no key is ever
// held twice. Returns that other binding's index, or -1 when nothing was swapped.
int32_t BindKeySwapping(Brellik::Gamebase::KeyBindings& bindings, int32_t index, tKeyObject key,
                        int32_t bindingCount = GSOptions::BindingCount);
// True when there is a sound device (the frame's sound is not the silent stand-in).
bool HasSoundDevice();
} // namespace Gloamrun
