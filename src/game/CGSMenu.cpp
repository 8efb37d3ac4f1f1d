/*
 * The main menu state. Init builds the entries and loads the title level as a lit background. Each
 * Update, while this state is on top, animates the background, checks the hidden raw keys,
 * rebuilds the entries in case progress or language changed, and runs a chosen entry. BuildItems
 * keeps Commands and Menu.Items in step, index for index, so the selection read in Update maps
 * straight to the command given to Run. Display draws the background, the two shadowed title
 * words, the editor hint and the list.
 */
#include "game/CGSMenu.h"

#include "assets/FrameLookups.h"
#include "core/EventQueue.h"
#include "framework/GameStateManager.h"
#include "interfaces/XRenderer.h"
#include "game/CGSEdit.h"
#include "game/GameText.h"
#include "game/Vesk.h"
#include "text/TextFormat.h"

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

using Gloamrun::Text;
using Gloamrun::TextId;

void CGSMenu::BuildItems()
{
    // Without an application instance, a default-constructed progress is used.
    Gloamrun::tProgress progress;
    if (Vesk* app = Vesk::Instance())
        progress = app->Progress;
    std::vector<tCommand> commands;
    // Continue is offered only when the progress reports a nonzero level to continue from.
    if (progress.ContinueLevel() != 0)
        commands.push_back(CMD_CONTINUE);
    commands.push_back(CMD_START);
    if (progress.Finished)
    {
        commands.push_back(CMD_LEVEL2);
        commands.push_back(CMD_LEVEL3);
    }
    commands.insert(commands.end(), {CMD_OPTIONS, CMD_CREDITS, CMD_QUIT});

    // The items are reset, and the selection goes back to the first entry, only when the list of
    // commands changes. Since this runs every frame, a plain relabel keeps the player's selection.
    if (commands != Commands)
    {
        Commands = commands;
        Menu.Items.assign(Commands.size(), tMenuItem{});
        Menu.Selection = 0;
    }
    for (size_t i = 0; i < Commands.size(); ++i)
    {
        std::string& text = Menu.Items[i].Text;
        switch (Commands[i])
        {
        case CMD_CONTINUE:
            // The Continue label nests the level label: MenuLevel is filled with the level number
            // and its name, and that string fills MenuContinue's placeholder.
            text = (TextFormat(Text(TextId::MenuContinue)) %
                    (TextFormat(Text(TextId::MenuLevel)) % progress.ContinueLevel() %
                     Gloamrun::LevelName(progress.ContinueLevel()))
                        .Str())
                       .Str();
            break;
        case CMD_START:
            text = Text(TextId::MenuStart);
            break;
        case CMD_LEVEL2:
        case CMD_LEVEL3:
        {
            const int level = Commands[i] == CMD_LEVEL2 ? 2 : 3;
            text = (TextFormat(Text(TextId::MenuLevel)) % level % Gloamrun::LevelName(level)).Str();
            break;
        }
        case CMD_OPTIONS:
            text = Text(TextId::MenuOptions);
            break;
        case CMD_CREDITS:
            text = Text(TextId::MenuCredits);
            break;
        case CMD_QUIT:
            text = Text(TextId::MenuQuit);
            break;
        }
    }
}

void CGSMenu::Init()
{
    // Emptying Commands makes BuildItems reset the items and the selection even when the list
    // equals the one from an earlier visit.
    Commands.clear();
    BuildItems();
    // A missing title level leaves an empty background; the menu still works.
    Background.Load("title");
    // The background is lit by the level's own lights, not at full brightness; ComputeLight runs
    // after the flag is set so the light is computed with it.
    Background.FullBright = false;
    Background.ComputeLight();
}

bool CGSMenu::IsTopState() const
{
    return Manager && Manager->TopState() == this;
}

void CGSMenu::Update(float elapsedSeconds)
{
    // Nothing moves while another state, such as the pushed options, lies above this one.
    // IsTopState is also false when there is no manager.
    if (!IsTopState())
        return;
    Background.UpdateObjects(elapsedSeconds);

    XInput* input = GameInput();
    if (input)
    {
        // Each hidden key returns at once, so no menu input is handled in the frame the state is
        // left.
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

    // The language may have changed under the options.
    BuildItems();
    Menu.Update(elapsedSeconds);
    if (!Menu.Chosen)
        return;
    // Clearing the flag makes one choice run exactly once.
    Menu.Chosen = false;
    // The bounds check keeps a selection outside the current command list from indexing Commands.
    if (Menu.Selection >= 0 && Menu.Selection < static_cast<int32_t>(Commands.size()))
        Run(Commands[Menu.Selection]);
}

void CGSMenu::Run(tCommand command)
{
    switch (command)
    {
    case CMD_CONTINUE:
    {
        const Vesk* app = Vesk::Instance();
        const int level = app ? app->Progress.ContinueLevel() : 0;
        // Level 1, or no application, starts plain "GSGame"; a later level is passed by name, e.g.
        // level 3 gives "GSGame(Level=level3)".
        ChangeState(level > 1 ? (TextFormat("GSGame(Level=level%1%)") % level).Str() : std::string("GSGame"));
        break;
    }
    case CMD_START:
        ChangeState("GSGame");
        break;
    case CMD_LEVEL2:
        ChangeState("GSGame(Level=level2)");
        break;
    case CMD_LEVEL3:
        ChangeState("GSGame(Level=level3)");
        break;
    case CMD_OPTIONS:
        // Options is pushed over the menu rather than replacing it, so the menu resumes once it is
        // on top again.
        PushState("GSOptions", {}, &Queue());
        break;
    case CMD_CREDITS:
        ChangeState("GSCredits");
        break;
    case CMD_QUIT:
        Queue().PostEvent("App.ShutDown", 0, 0, 0, 0);
        break;
    }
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
    const std::string title1 = Text(TextId::Title1);
    const std::string title2 = Text(TextId::Title2);
    // The pointers stay valid because title1 and title2 outlive the loop.
    const tWord words[] = {{title1.c_str(), 190, 70}, {title2.c_str(), 320, 210}};
    for (const tWord& word : words)
    {
        // The shadow is drawn first so the white word lies over it.
        renderer.DrawTextScaled(font, word.X + 2, word.Y + 2, word.Text, kTitleScale, kTitleScale,
                                kTitleShadow, 0, 0, 0, 0);
        renderer.DrawTextScaled(font, word.X, word.Y, word.Text, kTitleScale, kTitleScale, kTitleColor, 0, 0,
                                0, 0);
    }
    // The editor has no entry of its own: its key stands under the menu.
    XFont* small = XFrameApp::Font("GUI.Default");
    const std::string hint = CGSEdit::Text(CGSEdit::TEXT_MENU_HINT);
    // Without the small font the width is 0 and the hint starts at the centre. Otherwise it is
    // centred, e.g. screen 800 and hint 200 give x 300.
    const int hintWidth = small ? small->TextWidth(hint.c_str()) : 0;
    renderer.DrawText(small, (renderer.Width() - hintWidth) / 2, renderer.Height() - 26, hint.c_str(),
                      kHintColor, 0);
    Menu.Display(renderer, MenuOffset);
}
