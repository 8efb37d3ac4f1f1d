/*
 * Runs the end screen and the back-to-menu behaviour it shares with the credits screen. Init fills
 * a one-entry menu. Update returns to "GSMenu" on Escape or when that entry is chosen. Display
 * draws a title and a thanks line above the menu.
 */
#include "game/CGSDone.h"

#include "assets/FrameLookups.h"
#include "interfaces/XRenderer.h"
#include "game/GameText.h"

namespace
{
constexpr uint32_t kGrey = 0xFFA0A0A0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

StateClassRegistration<CGSDone> g_RegisterDone("GSDone");
} // namespace

void InitBackToMenu(MenuList& menu)
{
    // Clearing keeps one entry when Init runs again; resetting Selection and Chosen stops an
    // earlier choice from leaving at once.
    menu.Items.clear();
    menu.Items.push_back(tMenuItem{Gloamrun::Text(Gloamrun::TextId::BackToMenu)});
    menu.Selection = 0;
    menu.Chosen = false;
}

void UpdateBackToMenu(GUIGameState& state, MenuList& menu, float elapsedSeconds)
{
    XInput* input = GameInput();
    if (input && WasEscapePressed(*input, true))
    {
        // Returning here skips this frame's menu update.
        state.ChangeState("GSMenu");
        return;
    }
    // In the language chosen now.
    if (menu.Items.size() == 1)
        menu.Items[0].Text = Gloamrun::Text(Gloamrun::TextId::BackToMenu);
    menu.Update(elapsedSeconds);
    if (menu.Chosen)
        state.ChangeState("GSMenu");
}

void CGSDone::Init()
{
    InitBackToMenu(Menu);
}

void CGSDone::Update(float elapsedSeconds)
{
    UpdateBackToMenu(*this, Menu, elapsedSeconds);
}

void CGSDone::Display(XRenderer& renderer)
{
    XFont* font = XFrameApp::Font("GUI");
    renderer.SetDrawMode(6);
    renderer.DrawText(font, 40, 40, Gloamrun::Text(Gloamrun::TextId::DoneTitle).c_str(), kGrey, 0);
    renderer.DrawText(font, 50, 70, Gloamrun::Text(Gloamrun::TextId::DoneThanks).c_str(), kWhite, 0);
    Menu.Display(renderer, MenuOffset);
}
