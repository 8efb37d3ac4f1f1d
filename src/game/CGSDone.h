// The end screen "GSDone", shown after the last level: two lines of thanks and one
// menu entry back to the main menu. Also the Init and Update it shares with the
// credits screen (game/CGSCredits.h).
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/MenuList.h"
#include "gui/ComponentEvent.h"

// Init of the end and credits screens: the single entry "Back to Menu".
void InitBackToMenu(MenuList& menu);
// Update of the end and credits screens: Escape, or choosing the entry, changes to
// "GSMenu" (posted once by ChangeState).
void UpdateBackToMenu(GUIGameState& state, MenuList& menu, float elapsedSeconds);

class CGSDone : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    // Vertical offset of the menu list.
    static constexpr int MenuOffset = 250;

    ICloneAble* Clone() const override { return new CGSDone(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent& /*event*/) override { return false; }

    MenuList Menu;
};
