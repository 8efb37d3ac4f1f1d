#include "game/CGSMenu.h"

#include "assets/FrameLookups.h"
#include "core/EventQueue.h"
#include "framework/GameStateManager.h"
#include "interfaces/XRenderer.h"
#include "game/CGSEdit.h"

namespace
{
StateClassRegistration<CGSMenu> registerMenu("GSMenu");

constexpr int kKeyEscape = 1;
constexpr int kKeyE = 0x12;
constexpr int kKeyP = 0x19;

constexpr uint32_t kTitleShadow = 0xFFA0A0A0;
constexpr uint32_t kTitleColor = 0xFFFFFFFF;
constexpr float kTitleScale = 4.0f;
constexpr uint32_t kHintColor = 0xFFB0A8B8;
} // namespace

void CGSMenu::Init()
{
    Menu.Items = {{"Start Game"}, {"Options"}, {"Credits"}, {"Quit"}};
    // A missing title level leaves an empty background; the menu still works.
    Background.Load("title");
    Background.FullBright = false;
    Background.ComputeLight();
}

bool CGSMenu::IsTopState() const
{
    return Manager && Manager->TopState() == this;
}

void CGSMenu::Update(float elapsedSeconds)
{
    if (!IsTopState())
        return;
    Background.UpdateObjects(elapsedSeconds);

    XInput* input = GameInput();
    if (input)
    {
        if (input->WasRawKeyPressed(kKeyEscape))
        {
            Queue().PostEvent("App.ShutDown", 0, 0, 0, 0);
            return;
        }
        if (input->WasRawKeyPressed(kKeyE))
        {
            ChangeState("GSEdit");
            return;
        }
        if (input->WasRawKeyPressed(kKeyP))
        {
            ChangeState("GSGame");
            return;
        }
    }

    Menu.Update(elapsedSeconds);
    if (!Menu.Chosen)
        return;
    switch (Menu.Selection)
    {
    case ITEM_START:
        ChangeState("GSGame");
        break;
    case ITEM_OPTIONS:
        PushState("GSOptions", {}, &Queue());
        break;
    case ITEM_CREDITS:
        ChangeState("GSCredits");
        break;
    case ITEM_QUIT:
        Queue().PostEvent("App.ShutDown", 0, 0, 0, 0);
        break;
    default:
        break;
    }
    Menu.Chosen = false;
}

void CGSMenu::Display(XRenderer& renderer)
{
    Background.Display(renderer);

    renderer.SetDrawMode(6);
    XFont* font = XFrameApp::Font("GUI");
    // Each word with a grey shadow two pixels down and right.
    struct tWord
    {
        const char* Text;
        int X;
        int Y;
    };
    static constexpr tWord kWords[] = {{"Lightless", 190, 70}, {"Keld", 320, 210}};
    for (const tWord& word : kWords)
    {
        renderer.DrawTextScaled(font, word.X + 2, word.Y + 2, word.Text, kTitleScale, kTitleScale,
                                kTitleShadow, 0, 0, 0, 0);
        renderer.DrawTextScaled(font, word.X, word.Y, word.Text, kTitleScale, kTitleScale, kTitleColor, 0, 0,
                                0, 0);
    }
    // The editor has no entry of its own: its key stands under the menu.
    XFont* small = XFrameApp::Font("GUI.Default");
    const std::string hint = CGSEdit::Text(CGSEdit::TEXT_MENU_HINT);
    const int hintWidth = small ? small->TextWidth(hint.c_str()) : 0;
    renderer.DrawText(small, (renderer.Width() - hintWidth) / 2, renderer.Height() - 26, hint.c_str(),
                      kHintColor, 0);
    Menu.Display(renderer, MenuOffset);
}
