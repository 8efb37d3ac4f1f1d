// CGSMenu ("GSMenu"): the main menu, the first state of the program. The lit title
// level lies behind the game's title and four entries: "Start Game", "Options",
// "Credits", "Quit". Hidden keys: E opens the level editor, P starts the game.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/Level.h"
#include "game/MenuList.h"
#include "gui/ComponentEvent.h"

#include <cstdint>

class CGSMenu : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    enum : int32_t
    {
        ITEM_START = 0,
        ITEM_OPTIONS = 1,
        ITEM_CREDITS = 2,
        ITEM_QUIT = 3,
    };
    // The items start this far below the centre of the screen.
    static constexpr int MenuOffset = 180;

    ICloneAble* Clone() const override { return new CGSMenu(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    MenuList Menu;
    Level Background;

private:
    bool IsTopState() const;
};
