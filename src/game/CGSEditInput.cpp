// The editor's input: typed characters, keys, the mouse on map and palette, and
// the dialogs while one is open.
#include "game/CGSEdit.h"

#include "game/CGSEditInternal.h"
#include "game/GameObject.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "text/TextFormat.h"

#include <algorithm>
#include <cstdlib>

using namespace EditorDetail;

namespace
{
// Integer division rounding towards negative infinity: a point left of or above
// the grid lies outside it, not in its first column or row.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    // C++ division truncates towards zero, so a negative value with a remainder is moved one
    // further down. For example, value -5 and divisor 4 give quotient -1 and remainder -1, so the
    // result is -2. Value 8 and divisor 4 give 2 unchanged.
    int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
} // namespace

void CGSEdit::MouseCell(int mouseX, int mouseY, int32_t& cellX, int32_t& cellY) const
{
    // The camera offset turns the screen position into a world pixel before dividing. A point just
    // left of or above the map gives -1 rather than 0, so the inside test in UpdateMouse rejects
    // it.
    cellX = FloorDiv(mouseX + static_cast<int32_t>(World.CameraX), Level::TileSize);
    cellY = FloorDiv(mouseY + static_cast<int32_t>(World.CameraY), Level::TileSize);
}

void CGSEdit::StepType(int delta)
{
    // Adding the count before the modulo keeps a step back from 0 non-negative. With 12 object
    // types, (0 - 1 + 12) % 12 = 11, the last type. Any mode other than tiles steps the object
    // type.
    if (Mode == MODE_TILE)
        CurrentTile = (CurrentTile + delta + Gloamrun::TileKindCount) % Gloamrun::TileKindCount;
    else
        CurrentObject = (CurrentObject + delta + kObjectTypes) % kObjectTypes;
}

// The pointer to member lets one routine change Extra, ExtraX or ExtraY. The Begin/End pair makes
// each change one undo step. With nothing selected nothing happens and no step is recorded.
void CGSEdit::ChangeExtra(int32_t GameObject::*field, int delta)
{
    if (Selected == nullptr)
        return;
    BeginEdit();
    Selected->*field += delta;
    EndEdit();
}

bool CGSEdit::TypedChar(uint16_t c, bool ctrl, bool shift)
{
    switch (c)
    {
    // The Ctrl combinations are tested before the ctrl flag is looked at, because these control
    // characters only arrive with Ctrl held. With Shift as well, Ctrl+Z redoes.
    case kCtrlZ:
        if (shift)
            Redo();
        else
            Undo();
        return true;
    case kCtrlY:
        Redo();
        return true;
    case kCtrlS:
        RequestSave();
        return true;
    case kCtrlN:
        Prompt = PROMPT_NEW;
        // The prompt starts filled with the three words "new 30 20". UpdateDialogs splits them
        // into a name, a width of 30 and a height of 20.
        PromptText = (TextFormat("new %1% %2%") % 30 % 20).Str();
        return true;
    case kCtrlO:
        // The open list preselects the level being edited, else the first entry. If a name occurs
        // twice, the later match wins.
        OpenList = AvailableLevels();
        OpenSelection = 0;
        for (size_t i = 0; i < OpenList.size(); ++i)
            if (OpenList[i] == EditedName)
                OpenSelection = static_cast<int32_t>(i);
        ShowOpenList = true;
        return true;
    default:
        break;
    }
    // Ctrl with a symbol types nothing on some systems: those combinations are
    // read by key (below), never twice.
    if (ctrl)
        return false;
    // Without Ctrl, the characters below work as single-key commands.
    switch (c)
    {
    case '+':
        StepType(1);
        return true;
    case '-':
        StepType(-1);
        return true;
    case 'l':
    case 'L':
        World.FullBright = !World.FullBright;
        return true;
    case 'm':
    case 'M':
        // Mode alternates between the values 0 and 1 on each press.
        Mode = (Mode + 1) % 2;
        return true;
    case 'b':
    case 'B':
        // Reshaping every wall is bracketed as one undo step. If no byte of the level changes,
        // EndEdit records nothing.
        BeginEdit();
        ShapeWalls();
        EndEdit();
        return true;
    case 'a':
    case 'A':
        if (Selected)
        {
            BeginEdit();
            // Each press turns the selection by 15 degrees. 345 becomes 360, which wraps to 0, so
            // the angle stays in [0, 360).
            Selected->Angle += 15.0f;
            if (Selected->Angle >= 360.0f)
                Selected->Angle -= 360.0f;
            EndEdit();
        }
        // The character counts as used even with nothing selected, so it is not handled again
        // elsewhere.
        return true;
    default:
        return false;
    }
}

// One dialog is served per frame, in a fixed order: question, open list, name prompt, then help.
// Each branch returns, so input never reaches two dialogs.
void CGSEdit::UpdateDialogs(XInput& input, const std::vector<uint16_t>& chars)
{
    // A click shorter than a frame counts where it happened.
    const bool click = m_Click;
    // These come from Update: either the press latched by the character sink, or the button edge
    // seen in this frame.
    const int mouseX = m_ClickX;
    const int mouseY = m_ClickY;
    const bool enter = input.WasRawKeyPressed(kKeyReturn) || input.WasRawKeyPressed(kKeyPadEnter);
    const bool escape = WasEscapePressed(input, true);

    if (Question != ASK_NONE)
    {
        // The unsaved-changes question has three buttons; the others have two. The second of two
        // buttons maps to choice 2, the same choice 'c' and Escape make. So Choose's index means
        // the same thing in both layouts: two buttons with i = 1 give Choose(2).
        const int count = Question == ASK_UNSAVED ? 3 : 2;
        // The button row sits 8 pixels lower per question line. With 3 lines it starts at 300 + 24
        // + 10 = 334.
        const int buttonY = 300 + static_cast<int>(QuestionLines.size()) * 8 + 10;
        if (click)
            for (int i = 0; i < count; ++i)
                if (mouseX >= ButtonX(i, count) && mouseX < ButtonX(i, count) + kButtonWidth &&
                    mouseY >= buttonY && mouseY < buttonY + kButtonHeight)
                {
                    Choose(count == 2 && i == 1 ? 2 : i);
                    return;
                }
        for (uint16_t c : chars)
        {
            // ASCII upper case is folded by adding 32, so 'S' (83) becomes 's' (115). Letters are
            // then matched either way.
            const uint16_t lower = c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c + 32) : c;
            if ((Question == ASK_UNSAVED && lower == 's') || (Question != ASK_UNSAVED && lower == 'y'))
            {
                Choose(0);
                return;
            }
            if ((Question == ASK_UNSAVED && lower == 'd') || (Question != ASK_UNSAVED && lower == 'n'))
            {
                Choose(Question == ASK_UNSAVED ? 1 : 2);
                return;
            }
            if (lower == 'c')
            {
                Choose(2);
                return;
            }
        }
        // Enter and Escape act only when no typed letter has already decided. Enter takes the
        // first choice, Escape choice 2.
        if (enter)
            Choose(0);
        else if (escape)
            Choose(2);
        return;
    }

    if (ShowOpenList)
    {
        const int32_t count = static_cast<int32_t>(OpenList.size());
        // The count > 0 test avoids a modulo by zero on an empty list. Up from entry 0 of 5 wraps
        // to (0 + 5 - 1) % 5 = 4.
        if (input.WasRawKeyPressed(kKeyUp) && count > 0)
            OpenSelection = (OpenSelection + count - 1) % count;
        if (input.WasRawKeyPressed(kKeyDown) && count > 0)
            OpenSelection = (OpenSelection + 1) % count;
        if (click)
        {
            // Rows are 18 pixels high, starting at y 130 within x 200 to 599. The separate mouseY
            // >= 130 test is needed because truncating division maps y 120 to (-10) / 18 = 0,
            // which would otherwise hit row 0.
            const int row = (mouseY - 130) / 18;
            if (mouseX >= 200 && mouseX < 600 && mouseY >= 130 && row >= 0 && row < count)
            {
                OpenSelection = row;
                ShowOpenList = false;
                RequestLoad(OpenList[row]);
                return;
            }
        }
        // The bound check keeps Enter on an empty list from indexing it, since count 0 leaves
        // selection 0.
        if (enter && OpenSelection < count)
        {
            ShowOpenList = false;
            RequestLoad(OpenList[OpenSelection]);
        }
        else if (escape)
            ShowOpenList = false;
        return;
    }

    if (Prompt != PROMPT_NONE)
    {
        // Only printable ASCII from 0x20 to 0x7E is taken, up to 80 characters. Backspace on an
        // empty text does nothing.
        for (uint16_t c : chars)
        {
            if (c == kBackspace)
            {
                if (!PromptText.empty())
                    PromptText.pop_back();
            }
            else if (c >= 0x20 && c < 0x7F && PromptText.size() < 80)
                PromptText += static_cast<char>(c);
        }
        if (escape)
        {
            Prompt = PROMPT_NONE;
            return;
        }
        // Enter counts either as a raw key or as a typed carriage return (13). Without one of them
        // the prompt just keeps collecting.
        if (!enter && std::find(chars.begin(), chars.end(), kEnter) == chars.end())
            return;
        // "name" or "name width height".
        std::vector<std::string> words;
        // Runs of spaces produce no empty words, so "a  30 20" splits into "a", "30", "20".
        size_t start = 0;
        while (start < PromptText.size())
        {
            const size_t space = PromptText.find(' ', start);
            const size_t end = space == std::string::npos ? PromptText.size() : space;
            if (end > start)
                words.push_back(PromptText.substr(start, end - start));
            start = end + 1;
        }
        const tPrompt prompt = Prompt;
        // On a bad name the prompt stays open with its text, so the name can be corrected.
        if (words.empty() || !ValidLevelName(words[0]))
        {
            SetStatus(Text(TEXT_BAD_NAME));
            return;
        }
        if (prompt == PROMPT_SAVE_AS)
        {
            Prompt = PROMPT_NONE;
            EditedName = words[0];
            LevelNumber = 0;
            RequestSave();
            return;
        }
        // A name alone, or any word count other than three, leaves both sides at 0 for the range
        // check. strtol also gives 0 for a word that is not a number.
        int32_t width = 0, height = 0;
        if (words.size() == 3)
        {
            width = static_cast<int32_t>(std::strtol(words[1].c_str(), nullptr, 10));
            height = static_cast<int32_t>(std::strtol(words[2].c_str(), nullptr, 10));
        }
        if (width < MinSide || width > MaxSide || height < MinSide || height > MaxSide)
        {
            SetStatus((TextFormat(Text(TEXT_BAD_SIZE)) % MinSide % MaxSide).Str());
            return;
        }
        Prompt = PROMPT_NONE;
        RequestNew(words[0], width, height);
        return;
    }

    // The help closes with any key or click.
    if (!chars.empty() || click || escape || enter || input.WasRawKeyPressed(kKeyF1))
        ShowHelp = false;
}

bool CGSEdit::PaletteAt(int x, int y, int32_t& mode, int32_t& type) const
{
    // The palette grid starts 4 pixels inside the right panel. Tiles begin 20 pixels below the top
    // bar, and objects 20 pixels below the last tile row.
    const int left = kScreenWidth - PaletteWidth + 4;
    const int tilesTop = TopBarHeight + 20;
    // Adding columns - 1 before dividing rounds up, so a partly filled last row still counts as a
    // row.
    const int tileRows = (Gloamrun::TileKindCount + PaletteColumns - 1) / PaletteColumns;
    const int objectsTop = tilesTop + tileRows * PaletteCell + 20;
    if (x < left || x >= left + PaletteColumns * PaletteCell)
        return false;
    const int column = (x - left) / PaletteCell;
    if (y >= tilesTop && y < tilesTop + tileRows * PaletteCell)
    {
        // Cell index = row * columns + column. The check below rejects the empty cells at the end
        // of the last row.
        const int index = (y - tilesTop) / PaletteCell * PaletteColumns + column;
        if (index >= Gloamrun::TileKindCount)
            return false;
        mode = MODE_TILE;
        type = index;
        return true;
    }
    const int objectRows = (kObjectTypes + PaletteColumns - 1) / PaletteColumns;
    if (y >= objectsTop && y < objectsTop + objectRows * PaletteCell)
    {
        const int index = (y - objectsTop) / PaletteCell * PaletteColumns + column;
        if (index >= kObjectTypes)
            return false;
        mode = MODE_OBJECT;
        type = index;
        return true;
    }
    return false;
}

void CGSEdit::UpdateMouse(int mouseX, int mouseY, int buttons, int previousButtons)
{
    // Press and release are edges: the left button's state now compared with the state passed in
    // for the previous frame.
    const bool pressed = (buttons & kMouseLeft) && !(previousButtons & kMouseLeft);
    const bool released = !(buttons & kMouseLeft) && (previousButtons & kMouseLeft);

    // The release closes the undo step opened by the press, so a whole drag or paint stroke undoes
    // at once.
    if (released && m_Stroke)
    {
        m_Stroke = false;
        EndEdit();
    }
    // Bars and palette are no part of the map: a click there paints nothing.
    const bool onMap = mouseY >= TopBarHeight && mouseY < kScreenHeight - BottomBarHeight &&
                       mouseX < kScreenWidth - PaletteWidth;
    // A press off the map can only pick from the palette. It returns even when no palette cell is
    // hit, so bar clicks start no stroke.
    if (pressed && !onMap)
    {
        int32_t mode = 0, type = 0;
        if (PaletteAt(mouseX, mouseY, mode, type))
        {
            Mode = mode;
            if (mode == MODE_TILE)
                CurrentTile = type;
            else
                CurrentObject = type;
        }
        return;
    }
    // A stroke already under way continues while the mouse is off the map, so a drag past the edge
    // keeps painting or moving.
    if (!onMap && !m_Stroke)
        return;

    int32_t cellX = 0, cellY = 0;
    MouseCell(mouseX, mouseY, cellX, cellY);
    const bool inside = cellX >= 0 && cellY >= 0 && cellX < World.Width && cellY < World.Height;
    const int32_t px = mouseX + static_cast<int32_t>(World.CameraX);
    const int32_t py = mouseY + static_cast<int32_t>(World.CameraY);

    if (Mode == MODE_OBJECT)
    {
        if (pressed)
        {
            // A click takes the object under it, or places one new object there;
            // holding the button drags the selection.
            BeginEdit();
            // A click on an object selects it; otherwise a new object of the current type is
            // placed. The list takes over the released pointer, and the Delete key later deletes
            // it.
            if (GameObject* object = World.ObjectAt(px, py))
                Selected = object;
            else if (std::unique_ptr<GameObject> created = CreateObject(CurrentObject, px, py))
            {
                Selected = created.get();
                World.Objects.push_back(created.release());
            }
            if (Selected)
            {
                // The grab offset keeps the object from jumping to the cursor. Object at X 100 and
                // click at 110 give -10; dragging to 150 puts it at 140.
                m_GrabX = Selected->X - px;
                m_GrabY = Selected->Y - py;
            }
            m_Stroke = true;
        }
        else if (m_Stroke && (buttons & kMouseLeft) && Selected)
        {
            Selected->X = px + m_GrabX;
            Selected->Y = py + m_GrabY;
        }
        // The right button clears the selection.
        if (buttons & kMouseRight)
            Selected = nullptr;
    }
    else
    {
        if (pressed)
        {
            // The stroke begins at the pressed cell, so the first line below paints only that
            // cell.
            BeginEdit();
            m_Stroke = true;
            m_LastCellX = cellX;
            m_LastCellY = cellY;
        }
        // A fast stroke leaves no gaps: every cell on the line from the last frame's
        // cell is painted. Outside the grid there is nothing to paint.
        if ((buttons & kMouseLeft) && m_Stroke)
        {
            // Bresenham's line with dx positive and dy negative. From (0,0) to (2,1): dx 2, dy -1,
            // error 1. The loop paints (0,0), then steps both ways to (1,1), then x alone to
            // (2,1), and stops.
            const int32_t dx = std::abs(cellX - m_LastCellX);
            const int32_t dy = -std::abs(cellY - m_LastCellY);
            const int32_t sx = m_LastCellX < cellX ? 1 : -1;
            const int32_t sy = m_LastCellY < cellY ? 1 : -1;
            int32_t x = m_LastCellX, y = m_LastCellY, error = dx + dy;
            while (true)
            {
                // Cells off the grid are skipped, and so are cells that already hold the current
                // tile. A button held over one cell therefore does not repaint and reshape it
                // every frame.
                if (x >= 0 && y >= 0 && x < World.Width && y < World.Height &&
                    World.Tile(x, y).Type != CurrentTile)
                    PaintTile(World, x, y, CurrentTile);
                if (x == cellX && y == cellY)
                    break;
                const int32_t twice = 2 * error;
                if (twice >= dy)
                {
                    error += dy;
                    x += sx;
                }
                if (twice <= dx)
                {
                    error += dx;
                    y += sy;
                }
            }
            m_LastCellX = cellX;
            m_LastCellY = cellY;
        }
        // The right button picks the tile under the cursor as the current tile, only inside the
        // grid.
        if ((buttons & kMouseRight) && inside)
            CurrentTile = World.Tile(cellX, cellY).Type;
    }
}

void CGSEdit::Update(float elapsedSeconds)
{
    std::vector<uint16_t> chars;
    // Swapping empties the sink, so typed characters are taken once. They are drained even while
    // another state is on top, so none are left over afterwards.
    chars.swap(CharSink.Chars);
    // The sink latches a left press and its position, so a click that starts and ends within one
    // frame is not lost.
    const bool leftPressed = CharSink.LeftPressed;
    const int pressX = CharSink.PressX;
    const int pressY = CharSink.PressY;
    CharSink.LeftPressed = false;
    // Under the test-play the editor waits as it was.
    if (!IsTopState())
        return;
    if (StatusTime > 0.0f)
    {
        StatusTime -= elapsedSeconds;
        if (StatusTime <= 0.0f)
            StatusText.clear();
    }
    XInput* input = GameInput();
    if (!input)
        return;
    World.UpdateObjects(0.0f);

    // A click is either the latched press or a left-button edge seen in this frame.
    m_Click = leftPressed || ((input->MouseButtons() & kMouseLeft) && !(m_PreviousButtons & kMouseLeft));
    m_ClickX = leftPressed ? pressX : input->MouseX();
    m_ClickY = leftPressed ? pressY : input->MouseY();
    if (Question != ASK_NONE || ShowOpenList || Prompt != PROMPT_NONE || ShowHelp)
    {
        UpdateDialogs(*input, chars);
        // Storing the buttons here keeps the click that closed a dialog from counting as a new
        // press on the map next frame.
        m_PreviousButtons = input->MouseButtons();
        return;
    }
    if (WasEscapePressed(*input, false))
    {
        // An open stroke is recorded before leaving.
        EndEdit();
        RequestLeave();
        return;
    }

    const bool ctrl = input->IsCtrlDown();
    const bool shift = input->IsShiftDown();

    for (uint16_t c : chars)
        TypedChar(c, ctrl, shift);
    // A typed command may have opened a dialog. It takes over from the next frame on.
    if (Question != ASK_NONE || ShowOpenList || Prompt != PROMPT_NONE)
    {
        m_PreviousButtons = input->MouseButtons();
        return;
    }

    if (input->WasRawKeyPressed(kKeyF1))
        ShowHelp = true;

    // Digits 1 ... 4: grid size, or with Ctrl the selection's extra tile.
    for (int digit = 0; digit < 4; ++digit)
    {
        if (!input->WasRawKeyPressed(kKeyDigit1 + digit))
            continue;
        if (ctrl)
        {
            ChangeExtra(digit < 2 ? &GameObject::ExtraX : &GameObject::ExtraY, digit % 2 == 0 ? 1 : -1);
            continue;
        }
        const int32_t width = World.Width + (digit == 0 ? -1 : digit == 1 ? 1 : 0);
        const int32_t height = World.Height + (digit == 2 ? -1 : digit == 3 ? 1 : 0);
        // Only a shrink below MinSide is refused. A level already narrower can still grow, or
        // change its other side.
        if (width < MinSide && width < World.Width)
            continue;
        if (height < MinSide && height < World.Height)
            continue;
        if (width > MaxSide || height > MaxSide)
            continue;
        BeginEdit();
        World.Resize(width, height);
        EndEdit();
    }

    // With Ctrl some systems type no symbol: "+" and "-" by key on either layout.
    if (ctrl)
    {
        // Each key of a layout's plus or minus raises or lowers the selection's Extra by one.
        for (int code : {kKeyEquals, kKeyPlusDE, kKeyPadPlus})
            if (input->WasRawKeyPressed(code))
                ChangeExtra(&GameObject::Extra, 1);
        for (int code : {kKeyMinus, kKeyMinusDE, kKeyPadMinus})
            if (input->WasRawKeyPressed(code))
                ChangeExtra(&GameObject::Extra, -1);
    }

    if (input->WasRawKeyPressed(kKeyF2))
    {
        // Shift+F2 opens a save-as prompt, filled with the current name.
        if (shift)
        {
            Prompt = PROMPT_SAVE_AS;
            PromptText = EditedName;
        }
        else
            RequestSave();
    }
    // Loading again drops the edits: asked first, as any switch is.
    if (input->WasRawKeyPressed(kKeyF4))
        RequestLoad(EditedName);
    if (input->WasRawKeyPressed(kKeyF5))
    {
        // An open stroke is closed before the test-play starts.
        EndEdit();
        RequestTestPlay();
    }
    if (input->WasRawKeyPressed(kKeyF8))
        RequestRevert();
    if (input->WasRawKeyPressed(kKeyPageUp))
        RequestLoad(LevelName(LevelNumber + 1));
    // PageDown is ignored at level 1.
    if (input->WasRawKeyPressed(kKeyPageDown) && LevelNumber > 1)
        RequestLoad(LevelName(LevelNumber - 1));
    // A request may have asked a question or opened a prompt. Input stops here until it is
    // answered.
    if (Question != ASK_NONE || Prompt != PROMPT_NONE)
    {
        m_PreviousButtons = input->MouseButtons();
        return;
    }

    if (Selected && input->WasRawKeyPressed(kKeyDelete))
    {
        // The snapshot is taken while the object still exists, so undo recreates it from the
        // level's bytes.
        BeginEdit();
        World.Objects.remove(Selected);
        delete Selected;
        Selected = nullptr;
        EndEdit();
    }

    // Arrows: nudge the selection once per press in object mode, else scroll.
    struct tArrow
    {
        int Code;
        int DX;
        int DY;
    };
    static constexpr tArrow kArrows[] = {
        {kKeyLeft, -1, 0}, {kKeyRight, 1, 0}, {kKeyUp, 0, -1}, {kKeyDown, 0, 1}};
    for (const tArrow& arrow : kArrows)
    {
        // Scrolling follows the key being held, scaled by the frame time. Nudging happens once per
        // press: 1 pixel, or 20 with Shift.
        if (!input->IsRawKeyDown(arrow.Code))
            continue;
        if (Selected && Mode == MODE_OBJECT)
        {
            if (input->WasRawKeyPressed(arrow.Code))
            {
                const int32_t step = shift ? 20 : 1;
                BeginEdit();
                Selected->X += arrow.DX * step;
                Selected->Y += arrow.DY * step;
                EndEdit();
            }
        }
        else
        {
            World.CameraX += arrow.DX * ScrollSpeed * elapsedSeconds;
            World.CameraY += arrow.DY * ScrollSpeed * elapsedSeconds;
        }
    }

    const int buttons = input->MouseButtons();
    // A press the sink latched but the buttons no longer show is replayed first as a press at its
    // position. The current state then follows with left as previous. A click within one frame
    // thus begins the stroke and, with the button now up, ends it again.
    if (leftPressed && !(m_PreviousButtons & kMouseLeft))
    {
        // The press where it happened (a click may even be over already), then the
        // mouse as it is now.
        UpdateMouse(pressX, pressY, kMouseLeft, 0);
        UpdateMouse(input->MouseX(), input->MouseY(), buttons, kMouseLeft);
    }
    else
        UpdateMouse(input->MouseX(), input->MouseY(), buttons, m_PreviousButtons);
    m_PreviousButtons = buttons;
}
