// CGSMenu ("GSMenu"): the main menu, the first state of the program. The lit title
// level lies behind the game's title and its entries: "Start Game", "Options",
// "Credits", "Quit"; "Continue" above them once a later level was reached, and a
// line for each later level once the end screen was reached. Texts follow the
// player's language. Hidden keys: E opens the level editor, P starts the game.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/Level.h"
#include "game/MenuList.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <vector>

class CGSMenu : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    // What an entry does.
    enum tCommand : int32_t
    {
        CMD_CONTINUE, // the furthest level reached, from its start
        CMD_START,    // level 1 with the story
        CMD_LEVEL2,   // after the end screen: a later level from its start
        CMD_LEVEL3,
        CMD_OPTIONS,
        CMD_CREDITS,
        CMD_QUIT,
    };
    // The items start this far below the centre of the screen.
    static constexpr int MenuOffset = 180;

    ICloneAble* Clone() const override { return new CGSMenu(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    MenuList Menu;
    // The command of each entry of Menu, in the same order.
    std::vector<tCommand> Commands;
    Level Background;

    // The entries for the player's progress, labelled in the current language.
    void BuildItems();

private:
    bool IsTopState() const;
    void Run(tCommand command);
};
