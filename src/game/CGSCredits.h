// The credits screen "GSCredits", reached from the main menu: who made the music,
// the sound effects and the code, and what the game was made for; one menu entry
// back to the main menu.
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/GameText.h"
#include "game/MenuList.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <string>

class CGSCredits : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    static constexpr int MenuOffset = 250;

    // One line of the credits: position, colour and its text (current language).
    struct tCreditLine
    {
        int X;
        int Y;
        uint32_t Color;
        Gloamrun::TextId Text;
    };
    static constexpr int LineCount = 10;
    // The lines in drawing order.
    static const tCreditLine Lines[LineCount];
    static std::string LineText(const tCreditLine& line);

    ICloneAble* Clone() const override { return new CGSCredits(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent& /*event*/) override { return false; }

    MenuList Menu;
};
