/*
 * Draws the credits screen. Each line of Lines is looked up in the current language on every frame
 * and drawn at its fixed position, followed by the single back entry. Init and Update are the
 * end-screen helpers from CGSDone, which return to the main menu.
 */
#include "game/CGSCredits.h"

#include "assets/FrameLookups.h"
#include "interfaces/XRenderer.h"
#include "game/CGSDone.h"

namespace
{
constexpr uint32_t kHeading = 0xFFA0A0A0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Registers the class under "GSCredits", the kind of name ChangeState takes.
StateClassRegistration<CGSCredits> g_RegisterCredits("GSCredits");
} // namespace

using Gloamrun::TextId;

// Headings at x 40 in grey, attributions at x 50 in white.
const CGSCredits::tCreditLine CGSCredits::Lines[CGSCredits::LineCount] = {
    {40, 40, kHeading, TextId::CreditsMusic},        {50, 70, kWhite, TextId::CreditsLine0},
    {50, 95, kWhite, TextId::CreditsLine1},          {50, 120, kWhite, TextId::CreditsLine2},
    {40, 180, kHeading, TextId::CreditsSounds},      {50, 210, kWhite, TextId::CreditsLine3},
    {40, 270, kHeading, TextId::CreditsCode},        {50, 300, kWhite, TextId::CreditsLine4},
    {40, 360, kHeading, TextId::CreditsCompetition}, {50, 390, kWhite, TextId::CreditsLine5},
};

// The text is looked up on each call, so a language change shows on the next frame.
std::string CGSCredits::LineText(const tCreditLine& line)
{
    return Gloamrun::Text(line.Text);
}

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
        renderer.DrawText(font, line.X, line.Y, LineText(line).c_str(), line.Color, 0);
    Menu.Display(renderer, MenuOffset);
}
