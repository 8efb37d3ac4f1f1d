#include "game/CGSCredits.h"

#include "assets/FrameLookups.h"
#include "framework/XRenderer.h"
#include "game/CGSDone.h"

namespace
{
constexpr uint32_t kHeading = 0xFFA0A0A0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

StateClassRegistration<CGSCredits> g_RegisterCredits("GSCredits");
} // namespace

// Headings at x 40 in grey, attributions at x 50 in white. Music and sounds are made
// by the project's own generators under tools/, so they share the game's terms.
const CGSCredits::tCreditLine CGSCredits::Lines[CGSCredits::LineCount] = {
    {40, 40, kHeading, "Music:"},
    {50, 70, kWhite, "\"Murkvale\" by the Gloamrun developers"},
    {50, 95, kWhite, "Distributed under the same licence as the game"},
    {50, 120, kWhite, "The licence text comes with the game's sources"},
    {40, 180, kHeading, "Some Sound Effects:"},
    {50, 210, kWhite, "Made with the Gloamrun sound generator"},
    {40, 270, kHeading, "Code:"},
    {50, 300, kWhite, "Vantor engine and Gloamrun game by the Gloamrun developers"},
    {40, 360, kHeading, "Competition:"},
    {50, 390, kWhite, "Written for a small game-making competition"},
};

void CGSCredits::Init()
{
    InitBackToMenu(Menu);
}

void CGSCredits::Update(float elapsedSeconds)
{
    UpdateBackToMenu(*this, Menu, elapsedSeconds);
}

void CGSCredits::Display(XRenderer& renderer)
{
    XFont* font = XFrameApp::Font("GUI");
    renderer.SetDrawMode(6);
    for (const tCreditLine& line : Lines)
        renderer.DrawText(font, line.X, line.Y, line.Text, line.Color, 0);
    Menu.Display(renderer, MenuOffset);
}
