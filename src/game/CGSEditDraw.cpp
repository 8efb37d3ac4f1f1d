// The editor's drawing: the palette, the two bars, the dialogs and the help.
#include "game/CGSEdit.h"

#include "assets/FrameLookups.h"
#include "game/CGSEditInternal.h"
#include "game/GameObject.h"
#include "game/LevelCheck.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "interfaces/XRenderer.h"
#include "text/TextFormat.h"

#include <algorithm>

using namespace EditorDetail;

namespace
{
// What the palette calls a tile: tile 1 is the wall that chooses its own piece.
std::string TileLabel(int32_t id)
{
    // Tile ids other than the brick wall use the catalogue name, "?" when it has none.
    if (id == Gloamrun::TileWallBrick)
        return CGSEdit::Text(CGSEdit::TEXT_AUTO_WALL);
    const char* name = Gloamrun::TileName(id);
    return name ? name : "?";
}
} // namespace

// Centres count buttons of kButtonWidth with 12-pixel gaps on the screen. For count 3 the row is 3
// × kButtonWidth + 24 wide. Button i starts i × (kButtonWidth + 12) after the row's left edge.
int EditorDetail::ButtonX(int index, int count)
{
    const int total = count * kButtonWidth + (count - 1) * 12;
    return (kScreenWidth - total) / 2 + index * (kButtonWidth + 12);
}

// Fills the right-hand panel between the two bars. It draws the tile grid, then the object grid
// below it, PaletteColumns cells of PaletteCell pixels per row, and outlines the picked entry of
// the current mode. Below the grids it writes the picked name, the name under the mouse and the
// selected object's values.
void CGSEdit::DrawPalette(XRenderer& renderer, int mouseX, int mouseY)
{
    XFont* font = XFrameApp::Font("Small");
    const int panelLeft = kScreenWidth - PaletteWidth;
    const int left = panelLeft + 4;
    renderer.SetDrawMode(2);
    renderer.FillRect(panelLeft, TopBarHeight, PaletteWidth, kScreenHeight - TopBarHeight - BottomBarHeight,
                      kPanelColor, 0, 0, 0, 0);
    renderer.DrawLine(panelLeft, TopBarHeight, panelLeft, kScreenHeight - BottomBarHeight, kFrameColor);
    renderer.SetDrawMode(6);

    const int tilesTop = TopBarHeight + 20;
    // Rounds up so a part row still gets its own row. For instance 28 kinds would give (28 + 4) /
    // 5 = 6 rows.
    const int tileRows = (Gloamrun::TileKindCount + PaletteColumns - 1) / PaletteColumns;
    // The 20-pixel gap leaves room for the "Objects" heading, drawn 14 pixels above the grid.
    const int objectsTop = tilesTop + tileRows * PaletteCell + 20;
    renderer.DrawText(font, left, tilesTop - 14, Text(TEXT_TILES).c_str(),
                      Mode == MODE_TILE ? kWhite : kDimText, 0);
    renderer.DrawText(font, left, objectsTop - 14, Text(TEXT_OBJECTS).c_str(),
                      Mode == MODE_OBJECT ? kWhite : kDimText, 0);

    for (int32_t id = 0; id < Gloamrun::TileKindCount; ++id)
    {
        // The id fills row by row: column id % 5, row id / 5. Id 7 lands at column 2, row 1, that
        // is left + 64, tilesTop + 32.
        const int x = left + id % PaletteColumns * PaletteCell;
        const int y = tilesTop + id / PaletteColumns * PaletteCell;
        // An id with no tile definition leaves its cell empty but keeps its place in the grid.
        if (const tTileDef* tile = Gloamrun::FindTileDef(id))
        {
            renderer.SetDrawMode(1);
            renderer.DrawSection(x + 1, y + 1, tile->Section, kWhite, PaletteCell - 2, PaletteCell - 2, -1,
                                 -1);
        }
        if (Mode == MODE_TILE && id == CurrentTile)
        {
            renderer.SetDrawMode(2);
            renderer.DrawRect(x, y, PaletteCell, PaletteCell, kSelectionColor);
        }
    }
    for (int32_t type = 0; type < kObjectTypes; ++type)
    {
        const int x = left + type % PaletteColumns * PaletteCell;
        const int y = objectsTop + type / PaletteColumns * PaletteCell;
        // A throwaway object of each type is built every frame only to get its current section
        // name. A type CreateObject cannot build leaves its cell blank.
        if (std::unique_ptr<GameObject> object = CreateObject(type, 0, 0))
        {
            const std::string section = object->CurrentSectionName();
            renderer.SetDrawMode(3);
            renderer.DrawSection(x + 1, y + 1, XFrameApp::Section(section), kWhite, PaletteCell - 2,
                                 PaletteCell - 2, -1, -1);
        }
        if (Mode == MODE_OBJECT && type == CurrentObject)
        {
            renderer.SetDrawMode(2);
            renderer.DrawRect(x, y, PaletteCell, PaletteCell, kSelectionColor);
        }
    }

    // The names: of the picked type, and of the one under the mouse.
    renderer.SetDrawMode(6);
    const int objectRows = (kObjectTypes + PaletteColumns - 1) / PaletteColumns;
    // The name lines start 10 pixels below the last object row.
    int nameY = objectsTop + objectRows * PaletteCell + 10;
    const std::string picked =
        Mode == MODE_TILE ? TileLabel(CurrentTile) : std::string(Gloamrun::ObjectTypeName(CurrentObject));
    renderer.DrawText(font, left, nameY, Text(TEXT_PICKED).c_str(), kDimText, 0);
    renderer.DrawText(font, left, nameY + 13, picked.c_str(), kWhite, 0);
    int32_t mode = 0, type = 0;
    // The "under the mouse" lines appear only while PaletteAt finds a tile or object cell under
    // the pointer.
    if (PaletteAt(mouseX, mouseY, mode, type))
    {
        const std::string hover =
            mode == MODE_TILE ? TileLabel(type) : std::string(Gloamrun::ObjectTypeName(type));
        renderer.DrawText(font, left, nameY + 32, Text(TEXT_UNDER_MOUSE).c_str(), kDimText, 0);
        renderer.DrawText(font, left, nameY + 45, hover.c_str(), kWhite, 0);
    }
    if (Selected)
    {
        // The 70-pixel step clears the picked lines and the hover lines, which end at nameY + 45.
        nameY += 70;
        renderer.DrawText(font, left, nameY, Text(TEXT_SELECTED).c_str(), kDimText, 0);
        // The four lines fill the TEXT_OBJECT_AT, TEXT_ANGLE, TEXT_EXTRA and TEXT_EXTRA_TILE
        // patterns in order. The angle is passed as a double.
        const std::string lines[] = {
            (TextFormat(Text(TEXT_OBJECT_AT)) % Gloamrun::ObjectTypeName(Selected->Type) % Selected->X %
             Selected->Y)
                .Str(),
            (TextFormat(Text(TEXT_ANGLE)) % static_cast<double>(Selected->Angle)).Str(),
            (TextFormat(Text(TEXT_EXTRA)) % Selected->Extra).Str(),
            (TextFormat(Text(TEXT_EXTRA_TILE)) % Selected->ExtraX % Selected->ExtraY).Str(),
        };
        for (const std::string& line : lines)
        {
            nameY += 13;
            renderer.DrawText(font, left, nameY, line.c_str(), kWhite, 0);
        }
    }
}

// Fills the top and bottom bars and rules them off from the map. The top bar carries the level
// line, and the bottom bar carries the status text above the key summary.
void CGSEdit::DrawBars(XRenderer& renderer, int mouseX, int mouseY)
{
    XFont* font = XFrameApp::Font("Small");
    renderer.SetDrawMode(6);
    renderer.FillRect(0, 0, kScreenWidth, TopBarHeight, kBarColor, 0, 0, 0, 0);
    renderer.FillRect(0, kScreenHeight - BottomBarHeight, kScreenWidth, BottomBarHeight, kBarColor, 0, 0, 0,
                      0);
    renderer.DrawLine(0, TopBarHeight, kScreenWidth, TopBarHeight, kFrameColor);
    renderer.DrawLine(0, kScreenHeight - BottomBarHeight, kScreenWidth, kScreenHeight - BottomBarHeight,
                      kFrameColor);

    int32_t cellX = 0, cellY = 0;
    // The cell is worked out wherever the mouse is, also over the palette or the bars.
    MouseCell(mouseX, mouseY, cellX, cellY);
    // The nine values fill %1% to %9% of TEXT_TOP_BAR. They are the name, "*" when Dirty, width,
    // height, mode, the cell under the mouse, and the undo and redo step counts.
    const std::string top =
        (TextFormat(Text(TEXT_TOP_BAR)) % EditedName % (Dirty ? "*" : "") % World.Width % World.Height %
         (Mode == MODE_TILE ? Text(TEXT_TILE_MODE) : Text(TEXT_OBJECT_MODE)) % cellX % cellY %
         UndoSteps.size() % RedoSteps.size())
            .Str();
    renderer.DrawText(font, 4, 3, top.c_str(), kTextColor, 0);
    // The status line is drawn only while StatusText is non-empty.
    if (!StatusText.empty())
        renderer.DrawText(font, 4, kScreenHeight - BottomBarHeight + 3, StatusText.c_str(), kAlertText, 0);
    renderer.DrawText(font, 4, kScreenHeight - 13, Text(TEXT_BOTTOM_HELP).c_str(), kTextColor, 0);
}

// Draws at most one box, in this priority: help, then the open list, then a text prompt, then a
// question. With none of them open it draws nothing.
void CGSEdit::DrawOverlay(XRenderer& renderer)
{
    XFont* font = XFrameApp::Font("Small");
    std::vector<std::string> lines;
    std::string title;
    if (ShowHelp)
    {
        title = Text(TEXT_HELP_TITLE);
        lines = HelpLines();
    }
    else if (ShowOpenList)
    {
        title = Text(TEXT_OPEN_TITLE);
        lines = OpenList;
        if (lines.empty())
            lines.push_back(Text(TEXT_NO_LEVELS));
    }
    else if (Prompt != PROMPT_NONE)
    {
        title = Prompt == PROMPT_NEW ? Text(TEXT_NEW_TITLE) : Text(TEXT_SAVE_AS_TITLE);
        // The "_" shows where the next typed character goes.
        lines.push_back(PromptText + "_");
        lines.push_back((TextFormat(Text(TEXT_PROMPT_RULES)) % MinSide % MaxSide).Str());
    }
    else if (Question != ASK_NONE)
    {
        // Both check questions, save-anyway and play-anyway, share the "Level check" title.
        title = Question == ASK_UNSAVED  ? Text(TEXT_UNSAVED_TITLE)
                : Question == ASK_REVERT ? Text(TEXT_REVERT_TITLE)
                                         : Text(TEXT_CHECK_TITLE);
        lines = QuestionLines;
    }
    else
        return;

    const int lineHeight = ShowOpenList ? 18 : 16;
    // The height is 40 pixels for the title and margins, one line height per line, and 40 more for
    // the button row of a question. Example: a question of 4 lines is 40 + 64 + 40 = 144 pixels
    // high.
    const int height = 40 + static_cast<int>(lines.size()) * lineHeight + (Question != ASK_NONE ? 40 : 0);
    const int left = (kScreenWidth - kDialogWidth) / 2;
    // The open list sits at a fixed 100. A question is centred on y 300: top is 260 − 8 × lines,
    // and the buttons go to 300 + 8 × lines + 10. With 4 lines the box starts at 228 and the
    // buttons at 342. Other boxes are centred but not above 30.
    const int top = ShowOpenList           ? 100
                    : Question != ASK_NONE ? 300 - 40 - static_cast<int>(lines.size()) * 8
                                           : std::max(30, (kScreenHeight - height) / 2);
    renderer.SetDrawMode(6);
    renderer.FillRect(left, top, kDialogWidth, height, kPanelColor, 0, 0, 0, 0);
    renderer.DrawRect(left, top, kDialogWidth, height, kFrameColor);
    renderer.DrawText(font, left + 10, top + 8, title.c_str(), kWhite, 0);
    int y = top + 30;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Only the open list marks a row, the one at OpenSelection, with a filled bar.
        const bool chosen = ShowOpenList && static_cast<int32_t>(i) == OpenSelection;
        if (chosen)
            renderer.FillRect(left + 4, y - 2, kDialogWidth - 8, lineHeight, kFrameColor, 0, 0, 0, 0);
        renderer.DrawText(font, left + 12, y, lines[i].c_str(), chosen ? kWhite : kTextColor, 0);
        y += lineHeight;
    }
    if (Question != ASK_NONE)
    {
        // Only the unsaved-changes question has three buttons, Save, Discard and Cancel. The
        // others offer Yes and No, matching Choose's answers 0, 1 and 2.
        const bool three = Question == ASK_UNSAVED;
        const std::string labels3[] = {Text(TEXT_BUTTON_SAVE), Text(TEXT_BUTTON_DISCARD),
                                       Text(TEXT_BUTTON_CANCEL)};
        const std::string labels2[] = {Text(TEXT_BUTTON_YES), Text(TEXT_BUTTON_NO)};
        const int count = three ? 3 : 2;
        // In this branch lines is a copy of QuestionLines, so this matches the 300 + 8 × lines +
        // 10 rule used for the box.
        const int buttonY = 300 + static_cast<int>(QuestionLines.size()) * 8 + 10;
        for (int i = 0; i < count; ++i)
        {
            const int x = ButtonX(i, count);
            renderer.FillRect(x, buttonY, kButtonWidth, kButtonHeight, 0xFF261F2E, 0, 0, 0, 0);
            renderer.DrawRect(x, buttonY, kButtonWidth, kButtonHeight, kFrameColor);
            const std::string& label = three ? labels3[i] : labels2[i];
            renderer.DrawText(font, x + 10, buttonY + 6, label.c_str(), kWhite, 0);
        }
    }
}

// The drawing order sets what covers what: the world, then the selection outline, then the cursor
// preview, the palette, the bars, and last the overlay on top of everything.
void CGSEdit::Display(XRenderer& renderer)
{
    World.Display(renderer);

    XInput* input = GameInput();
    const int mouseX = input ? input->MouseX() : 0;
    const int mouseY = input ? input->MouseY() : 0;
    // The camera is truncated to whole pixels to turn world positions into screen positions.
    const int32_t cameraX = static_cast<int32_t>(World.CameraX);
    const int32_t cameraY = static_cast<int32_t>(World.CameraY);
    // The mouse counts as on the map only between the two bars and left of the palette.
    const bool onMap = mouseY >= TopBarHeight && mouseY < kScreenHeight - BottomBarHeight &&
                       mouseX < kScreenWidth - PaletteWidth;

    if (Selected)
    {
        renderer.SetDrawMode(2);
        // The object's Box is an offset from its position, so its rectangle is moved by X, Y and
        // then by the camera.
        renderer.DrawRect(Selected->X + Selected->Box.Left - cameraX,
                          Selected->Y + Selected->Box.Top - cameraY, Selected->Box.Right - Selected->Box.Left,
                          Selected->Box.Bottom - Selected->Box.Top, kSelectionColor);
    }
    if (onMap && Mode == MODE_TILE)
    {
        renderer.SetDrawMode(1);
        if (const tTileDef* tile = Gloamrun::FindTileDef(CurrentTile))
            renderer.DrawSection(mouseX - 16, mouseY - 16, tile->Section, kWhite, -1, -1, -1, -1);
    }
    else if (onMap && !m_Stroke)
    {
        renderer.SetDrawMode(3);
        if (std::unique_ptr<GameObject> preview =
                CreateObject(CurrentObject, mouseX - cameraX, mouseY - cameraY))
        {
            // FullBright is switched on only for the preview's one update, then restored, so the
            // world's own lighting setting is left as it was.
            preview->BaseColor = kWhite;
            const bool fullBright = World.FullBright;
            World.FullBright = true;
            preview->Update(World, 0.0f);
            World.FullBright = fullBright;
            preview->Display(renderer, World.CameraX, World.CameraY);
        }
    }

    DrawPalette(renderer, mouseX, mouseY);
    DrawBars(renderer, mouseX, mouseY);
    DrawOverlay(renderer);
}
