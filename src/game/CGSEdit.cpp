#include "game/CGSEdit.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "framework/CXFrameApp.h"
#include "framework/GameStateManager.h"
#include "interfaces/XRenderer.h"
#include "game/GameObject.h"
#include "game/LevelCheck.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"
#include "io/ByteBuffer.h"
#include "io/Database.h"
#include "io/MemoryStream.h"
#include "platform/FileSystem.h"
#include "text/TextFormat.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>

namespace
{
StateClassRegistration<CGSEdit> registerEditor("GSEdit");

// Raw key codes (DirectInput scan codes): only keys that type no character, and
// the digit row, which stands in the same place on the layouts we meet.
constexpr int kKeyDigit1 = 2;    // ... kKeyDigit1 + 3 is the digit 4
constexpr int kKeyMinus = 0x0C;  // US "-"
constexpr int kKeyEquals = 0x0D; // US "=" ("+" with Shift)
constexpr int kKeyPlusDE = 0x1B; // German "+"
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyMinusDE = 0x35; // German "-" (US "/")
constexpr int kKeyF1 = 0x3B;
constexpr int kKeyF2 = 0x3C;
constexpr int kKeyF4 = 0x3E;
constexpr int kKeyF5 = 0x3F;
constexpr int kKeyF8 = 0x42;
constexpr int kKeyPadMinus = 0x4A;
constexpr int kKeyPadPlus = 0x4E;
constexpr int kKeyPadEnter = 0x9C;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyPageUp = 0xC9;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;
constexpr int kKeyPageDown = 0xD1;
constexpr int kKeyDelete = 0xD3;

// Control characters of Ctrl with a letter (as the layout places the letter).
constexpr uint16_t kCtrlN = 0x0E;
constexpr uint16_t kCtrlO = 0x0F;
constexpr uint16_t kCtrlS = 0x13;
constexpr uint16_t kCtrlY = 0x19;
constexpr uint16_t kCtrlZ = 0x1A;
constexpr uint16_t kBackspace = 8;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEscape = 27;

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

constexpr int32_t kObjectTypes = 12;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSelectionColor = 0xFF00FF00;
constexpr uint32_t kBarColor = 0xFF141018;
constexpr uint32_t kPanelColor = 0xFF1A1620;
constexpr uint32_t kFrameColor = 0xFF8C5FBE;
constexpr uint32_t kTextColor = 0xFFE8DCC8;
constexpr uint32_t kDimText = 0xFF9C92A4;
constexpr uint32_t kAlertText = 0xFFFFB060;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kDialogWidth = 520;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 24;

// The editor's texts in English, in the order of the text database's "Editor" table.
const char* const kEnglish[] = {
    "F1  this help (any key closes it)",
    "M  tile mode / object mode",
    "Palette (right)  click a tile or object type to pick it",
    "+ / -  next / previous tile or object type (keypad too)",
    "Left mouse  paint tile / place object, drag the selected object",
    "Right mouse  pick the tile under the mouse / drop the selection",
    "A  turn the selected object 15 degrees",
    "Arrows  scroll; with a selection in object mode move it (Shift: 20 pixels)",
    "Delete  remove the selected object",
    "Ctrl + / Ctrl -  selection's Extra value up / down",
    "Ctrl 1 / Ctrl 2  selection's ExtraX up / down;  Ctrl 3 / Ctrl 4  ExtraY",
    "1 / 2  level narrower / wider;  3 / 4  level lower / higher",
    "B  choose every wall's piece from its neighbours",
    "L  light preview on / off",
    "Ctrl+Z  undo;  Ctrl+Y or Ctrl+Shift+Z  redo",
    "F2 or Ctrl+S  save (the check runs first);  Shift+F2  save under a new name",
    "F4  load the level again (asks before dropping unsaved edits)",
    "F5  test-play from the player start (Escape comes back)",
    "F8  revert to the shipped level (removes your copy)",
    "Ctrl+N  new level;  Ctrl+O  open a level from a list",
    "Page Up / Page Down  next / previous numbered level",
    "Escape  back to the main menu",
    "Wall (automatic pieces)",
    "Tiles",
    "Objects",
    "Picked:",
    "Under the mouse:",
    "Selected:",
    "%1% at %2%,%3%",
    "Angle %1% (A)",
    "Extra %1% (Ctrl +/-)",
    "Tile %1%,%2% (Ctrl 1-4)",
    "%1%%2%   %3% x %4%   %5%   Cell %6%,%7%   Undo %8%  Redo %9%",
    "Tile mode",
    "Object mode",
    "F1 Help   M Mode   +/- Type   Ctrl+Z Undo   Ctrl+Y Redo   F2 Save   F5 Play   Ctrl+N New   Ctrl+O Open  "
    " 1/2 Narrower/Wider   3/4 Lower/Higher   Esc Menu",
    "Level editor keys",
    "Open a level (Up/Down, Return or a click; Escape closes)",
    "(no levels found)",
    "New level: name width height (Return; Escape cancels)",
    "Save under the name (Return; Escape cancels)",
    "Sides %1% ... %2% tiles; names of letters, digits, _ and -",
    "Unsaved changes",
    "Revert",
    "Level check",
    "Save (S)",
    "Discard (D)",
    "Cancel (C)",
    "Yes (Y)",
    "No (N)",
    "%1% has unsaved changes.",
    "Save them first?",
    "The check found problems:",
    "Save anyway?",
    "Play anyway?",
    "Remove your copy %1%",
    "and load the shipped level?",
    "(there is no shipped level of that name)?",
    "%1% has no copy of yours to remove",
    "Saved %1%",
    "Could not save %1%!",
    "Opened %1%",
    "New level %1%, %2% x %3%",
    "Removed %1%",
    "Could not remove %1%!",
    "Nothing to undo",
    "Nothing to redo",
    "Loaded %1% again",
    "A level name is 1 to 64 letters, digits, '_' or '-'",
    "Give name, width and height; sides from %1% to %2%",
    "E  Level Editor",
};

// Integer division rounding towards negative infinity: a point left of or above
// the grid lies outside it, not in its first column or row.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// What the palette calls a tile: tile 1 is the wall that chooses its own piece.
std::string TileLabel(int32_t id)
{
    if (id == Gloamrun::TileWallBrick)
        return CGSEdit::Text(CGSEdit::TEXT_AUTO_WALL);
    const char* name = Gloamrun::TileName(id);
    return name ? name : "?";
}

bool ValidLevelName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

bool FileThere(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

// The dialog's button rectangles, left to right.
int ButtonX(int index, int count)
{
    const int total = count * kButtonWidth + (count - 1) * 12;
    return (kScreenWidth - total) / 2 + index * (kButtonWidth + 12);
}
} // namespace

std::string CGSEdit::Text(int32_t id)
{
    if (id < 0 || id >= static_cast<int32_t>(std::size(kEnglish)))
        return std::string();
    auto* frame = Brellik::GetEnvironment().GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
    const Brellik::Database::Table* table = frame ? frame->TextDatabase().FindTable("Editor") : nullptr;
    if (table != nullptr && table->HasEntry(id))
    {
        std::string text = table->GetText(id, table->CurrentSet);
        if (!text.empty())
            return text;
    }
    return kEnglish[id];
}

bool CGSEdit::tCharSink::ProcessEvent(const tInputEvent& event)
{
    if (event.Kind == INPUT_CHAR)
        Chars.push_back(event.Character());
    else if (event.Kind == INPUT_MOUSE_MOVE)
    {
        if ((event.Data & kMouseLeft) && !(Buttons & kMouseLeft) && !LeftPressed)
        {
            LeftPressed = true;
            PressX = event.X;
            PressY = event.Y;
        }
        Buttons = event.Data;
    }
    return false; // others (the GUI) see it too
}

CGSEdit::~CGSEdit()
{
    if (m_Input != nullptr)
        m_Input->RemoveListener(&CharSink);
}

bool CGSEdit::IsWall(int32_t type)
{
    return type == Gloamrun::TileWallBrick ||
           (type >= Gloamrun::TileWallShaped1 && type <= Gloamrun::TileWallShaped16);
}

std::string CGSEdit::LevelName(int32_t number)
{
    return (TextFormat("level%1%") % number).Str();
}

const std::vector<std::string>& CGSEdit::HelpLines()
{
    // Built each time: the language may have changed.
    static std::vector<std::string> lines;
    lines.clear();
    for (int32_t id = TEXT_HELP_FIRST; id <= TEXT_HELP_LAST; ++id)
        lines.push_back(Text(id));
    return lines;
}

std::vector<std::string> CGSEdit::AvailableLevels()
{
    std::set<std::string> names;
    std::vector<std::string> folders = {MakeAppPath("data")};
    const std::string user = Level::UserLevelPath("x");
    if (!user.empty())
        folders.push_back(user.substr(0, user.size() - 5));
    for (const std::string& folder : folders)
    {
        std::error_code error;
        std::filesystem::directory_iterator it(std::filesystem::u8path(folder), error);
        if (error)
            continue;
        for (const auto& entry : it)
        {
            const std::filesystem::path path = entry.path();
            if (path.extension() != ".dat")
                continue;
            const std::u8string stem = path.stem().u8string();
            const std::string name(stem.begin(), stem.end());
            // The title screen's level and the text database are no levels to edit.
            if (ValidLevelName(name) && name != "texts")
                names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

void CGSEdit::Init()
{
    LevelNumber = 1;
    Mode = MODE_TILE;
    CurrentTile = 1;
    CurrentObject = 0;
    Selected = nullptr;
    // The selection must never outlive its object.
    World.OnObjectRemoved = [this](GameObject* object)
    {
        if (object == Selected)
            Selected = nullptr;
    };
    // The player here is a placed piece: held arrows scroll, they do not walk him
    // (nor start his footsteps).
    World.RunControllers = false;
    World.SetDefaultTile(Level::tTile(Gloamrun::TileBlack));
    FillBlack(64, 64);
    if (m_Input == nullptr)
    {
        m_Input = GameInput();
        if (m_Input != nullptr)
            m_Input->AddListener(&CharSink);
    }
    LoadLevel(LevelName(1));
}

void CGSEdit::Exit()
{
    if (m_Input != nullptr)
        m_Input->RemoveListener(&CharSink);
    m_Input = nullptr;
}

bool CGSEdit::IsTopState() const
{
    return Manager == nullptr || Manager->TopState() == this;
}

void CGSEdit::FillBlack(int32_t width, int32_t height)
{
    World.Create(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            World.SetTileFromCatalogue(x, y, Gloamrun::TileBlack);
}

void CGSEdit::LoadLevel(const std::string& name)
{
    Selected = nullptr;
    EditedName = name;
    LevelNumber = 0;
    if (name.rfind("level", 0) == 0 && name.size() > 5 &&
        name.find_first_not_of("0123456789", 5) == std::string::npos && name.size() < 10)
        LevelNumber = std::stoi(name.substr(5));
    if (!World.Load(name))
        FillBlack(20, 15);
    UndoSteps.clear();
    RedoSteps.clear();
    m_HaveBefore = false;
    m_Stroke = false;
    Dirty = false;
}

void CGSEdit::NewLevel(const std::string& name, int32_t width, int32_t height)
{
    Selected = nullptr;
    EditedName = name;
    LevelNumber = 0;
    World.ClearObjects();
    FillBlack(std::clamp(width, MinSide, MaxSide), std::clamp(height, MinSide, MaxSide));
    World.CameraX = World.CameraY = 0.0f;
    UndoSteps.clear();
    RedoSteps.clear();
    m_HaveBefore = false;
    m_Stroke = false;
    // Nothing of it is on disk yet.
    Dirty = true;
}

void CGSEdit::SetStatus(const std::string& text)
{
    StatusText = text;
    StatusTime = StatusSeconds;
}

bool CGSEdit::SaveNow()
{
    std::string path;
    if (World.Save(EditedName, &path))
    {
        Dirty = false;
        SetStatus((TextFormat(Text(TEXT_SAVED)) % path).Str());
        return true;
    }
    // The old file (if any) is untouched; say so where the author looks.
    LogError("CGSEdit::Save cannot save %s", EditedName.c_str());
    SetStatus((TextFormat(Text(TEXT_SAVE_FAILED)) % EditedName).Str());
    return false;
}

void CGSEdit::RequestSave()
{
    std::vector<std::string> problems = Gloamrun::CheckLevel(World);
    if (problems.empty())
    {
        SaveNow();
        return;
    }
    problems.insert(problems.begin(), Text(TEXT_PROBLEMS));
    problems.push_back(Text(TEXT_SAVE_ANYWAY));
    Ask(ASK_SAVE_ANYWAY, problems);
}

void CGSEdit::RequestTestPlay()
{
    std::vector<std::string> problems = Gloamrun::CheckLevel(World);
    if (problems.empty())
    {
        StartTestPlay();
        return;
    }
    problems.insert(problems.begin(), Text(TEXT_PROBLEMS));
    problems.push_back(Text(TEXT_PLAY_ANYWAY));
    Ask(ASK_PLAY_ANYWAY, problems);
}

void CGSEdit::StartTestPlay()
{
    ByteBuffer bytes;
    World.Write(bytes);
    tStateParams params;
    params["Level"] = EditedName;
    params["LevelData"] = std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    params["TestPlay"] = "1";
    ::PushState("GSGame", params, &Queue());
}

void CGSEdit::RequestRevert()
{
    const std::string user = Level::UserLevelPath(EditedName);
    if (!FileThere(user))
    {
        SetStatus((TextFormat(Text(TEXT_NO_COPY)) % EditedName).Str());
        return;
    }
    Ask(ASK_REVERT,
        {(TextFormat(Text(TEXT_REMOVE_COPY)) % user).Str(),
         FileThere(Level::ProgramLevelPath(EditedName)) ? Text(TEXT_LOAD_SHIPPED) : Text(TEXT_NO_SHIPPED)});
}

void CGSEdit::Ask(tQuestion question, std::vector<std::string> lines)
{
    Question = question;
    QuestionLines = std::move(lines);
}

void CGSEdit::RequestLeave()
{
    Pending = PENDING_MENU;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

void CGSEdit::RequestLoad(const std::string& name)
{
    Pending = PENDING_LOAD;
    PendingName = name;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

void CGSEdit::RequestNew(const std::string& name, int32_t width, int32_t height)
{
    Pending = PENDING_NEW;
    PendingName = name;
    PendingWidth = width;
    PendingHeight = height;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

void CGSEdit::RunPending()
{
    const tPending pending = Pending;
    Pending = PENDING_NONE;
    switch (pending)
    {
    case PENDING_MENU:
        ChangeState("GSMenu");
        break;
    case PENDING_LOAD:
    {
        const bool again = PendingName == EditedName;
        LoadLevel(PendingName);
        SetStatus((TextFormat(Text(again ? TEXT_RELOADED : TEXT_OPENED)) % PendingName).Str());
        break;
    }
    case PENDING_NEW:
        NewLevel(PendingName, PendingWidth, PendingHeight);
        SetStatus((TextFormat(Text(TEXT_NEW_LEVEL)) % PendingName % World.Width % World.Height).Str());
        break;
    default:
        break;
    }
}

void CGSEdit::Choose(int answer)
{
    const tQuestion question = Question;
    Question = ASK_NONE;
    QuestionLines.clear();
    switch (question)
    {
    case ASK_UNSAVED:
        if (answer == 0)
        {
            // A failed save keeps the edits and the author here.
            if (!SaveNow())
            {
                Pending = PENDING_NONE;
                return;
            }
            RunPending();
        }
        else if (answer == 1)
        {
            Dirty = false;
            RunPending();
        }
        else
            Pending = PENDING_NONE;
        break;
    case ASK_SAVE_ANYWAY:
        if (answer == 0)
            SaveNow();
        break;
    case ASK_PLAY_ANYWAY:
        if (answer == 0)
            StartTestPlay();
        break;
    case ASK_REVERT:
        if (answer == 0)
        {
            const std::string user = Level::UserLevelPath(EditedName);
            if (Platform::DeleteFile(user.c_str()))
            {
                LoadLevel(EditedName);
                SetStatus((TextFormat(Text(TEXT_REMOVED)) % user).Str());
            }
            else
                SetStatus((TextFormat(Text(TEXT_REMOVE_FAILED)) % user).Str());
        }
        break;
    default:
        break;
    }
}

// ---- undo ------------------------------------------------------------------------

CGSEdit::tSnapshot CGSEdit::Snapshot() const
{
    tSnapshot snapshot;
    ByteBuffer bytes;
    World.Write(bytes);
    snapshot.Bytes.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    int32_t index = 0;
    for (const GameObject* object : World.Objects)
    {
        if (object == Selected)
        {
            snapshot.Selected = index;
            break;
        }
        ++index;
    }
    return snapshot;
}

void CGSEdit::Restore(const tSnapshot& snapshot)
{
    Selected = nullptr;
    MemoryStream stream;
    stream.Open(snapshot.Bytes.data(), static_cast<uint32_t>(snapshot.Bytes.size()), IIOStream::OpenRead);
    World.Read(stream);
    if (snapshot.Selected >= 0 && snapshot.Selected < static_cast<int32_t>(World.Objects.size()))
        Selected = *std::next(World.Objects.begin(), snapshot.Selected);
}

void CGSEdit::BeginEdit()
{
    if (m_HaveBefore)
        return;
    m_Before = Snapshot();
    m_HaveBefore = true;
}

void CGSEdit::EndEdit()
{
    if (!m_HaveBefore)
        return;
    m_HaveBefore = false;
    tSnapshot after = Snapshot();
    if (after.Bytes == m_Before.Bytes)
        return;
    UndoSteps.push_back(std::move(m_Before));
    if (UndoSteps.size() > MaxUndo)
        UndoSteps.erase(UndoSteps.begin());
    RedoSteps.clear();
    Dirty = true;
}

void CGSEdit::Undo()
{
    EndEdit();
    if (UndoSteps.empty())
    {
        SetStatus(Text(TEXT_NOTHING_TO_UNDO));
        return;
    }
    RedoSteps.push_back(Snapshot());
    Restore(UndoSteps.back());
    UndoSteps.pop_back();
    Dirty = true;
}

void CGSEdit::Redo()
{
    EndEdit();
    if (RedoSteps.empty())
    {
        SetStatus(Text(TEXT_NOTHING_TO_REDO));
        return;
    }
    UndoSteps.push_back(Snapshot());
    Restore(RedoSteps.back());
    RedoSteps.pop_back();
    Dirty = true;
}

// ---- walls -------------------------------------------------------------------

void CGSEdit::ShapeWallAt(Level& level, int32_t x, int32_t y)
{
    if (!IsWall(level.Tile(x, y).Type) || level.Cell(x, y) == nullptr)
        return;
    int32_t mask = 0;
    if (!IsWall(level.Tile(x, y - 1).Type))
        mask += 1;
    if (!IsWall(level.Tile(x - 1, y).Type))
        mask += 2;
    if (!IsWall(level.Tile(x, y + 1).Type))
        mask += 4;
    if (!IsWall(level.Tile(x + 1, y).Type))
        mask += 8;
    level.SetTileFromCatalogue(x, y, Gloamrun::TileWallShaped1 + mask);
}

void CGSEdit::PaintTile(Level& level, int32_t x, int32_t y, int32_t type)
{
    if (level.Cell(x, y) == nullptr)
        return;
    const bool wasWall = IsWall(level.Tile(x, y).Type);
    level.SetTileFromCatalogue(x, y, type);
    // A hand-picked piece stays as placed; the automatic wall and the erasing of
    // a wall set the pieces around them.
    if (type != Gloamrun::TileWallBrick && !wasWall)
        return;
    if (type == Gloamrun::TileWallBrick)
        ShapeWallAt(level, x, y);
    ShapeWallAt(level, x, y - 1);
    ShapeWallAt(level, x - 1, y);
    ShapeWallAt(level, x, y + 1);
    ShapeWallAt(level, x + 1, y);
}

void CGSEdit::ShapeWalls()
{
    for (int32_t x = 0; x < World.Width; ++x)
        for (int32_t y = 0; y < World.Height; ++y)
        {
            World.ComputeShade(x, y);
            ShapeWallAt(World, x, y);
        }
}

void CGSEdit::MouseCell(int mouseX, int mouseY, int32_t& cellX, int32_t& cellY) const
{
    cellX = FloorDiv(mouseX + static_cast<int32_t>(World.CameraX), Level::TileSize);
    cellY = FloorDiv(mouseY + static_cast<int32_t>(World.CameraY), Level::TileSize);
}

// ---- input -------------------------------------------------------------------

void CGSEdit::StepType(int delta)
{
    if (Mode == MODE_TILE)
        CurrentTile = (CurrentTile + delta + Gloamrun::TileKindCount) % Gloamrun::TileKindCount;
    else
        CurrentObject = (CurrentObject + delta + kObjectTypes) % kObjectTypes;
}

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
        PromptText = (TextFormat("new %1% %2%") % 30 % 20).Str();
        return true;
    case kCtrlO:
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
        Mode = (Mode + 1) % 2;
        return true;
    case 'b':
    case 'B':
        BeginEdit();
        ShapeWalls();
        EndEdit();
        return true;
    case 'a':
    case 'A':
        if (Selected)
        {
            BeginEdit();
            Selected->Angle += 15.0f;
            if (Selected->Angle >= 360.0f)
                Selected->Angle -= 360.0f;
            EndEdit();
        }
        return true;
    default:
        return false;
    }
}

void CGSEdit::UpdateDialogs(XInput& input, const std::vector<uint16_t>& chars)
{
    // A click shorter than a frame counts where it happened.
    const bool click = m_Click;
    const int mouseX = m_ClickX;
    const int mouseY = m_ClickY;
    const bool enter = input.WasRawKeyPressed(kKeyReturn) || input.WasRawKeyPressed(kKeyPadEnter);
    const bool escape = WasEscapePressed(input, true);

    if (Question != ASK_NONE)
    {
        const int count = Question == ASK_UNSAVED ? 3 : 2;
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
        if (enter)
            Choose(0);
        else if (escape)
            Choose(2);
        return;
    }

    if (ShowOpenList)
    {
        const int32_t count = static_cast<int32_t>(OpenList.size());
        if (input.WasRawKeyPressed(kKeyUp) && count > 0)
            OpenSelection = (OpenSelection + count - 1) % count;
        if (input.WasRawKeyPressed(kKeyDown) && count > 0)
            OpenSelection = (OpenSelection + 1) % count;
        if (click)
        {
            const int row = (mouseY - 130) / 18;
            if (mouseX >= 200 && mouseX < 600 && mouseY >= 130 && row >= 0 && row < count)
            {
                OpenSelection = row;
                ShowOpenList = false;
                RequestLoad(OpenList[row]);
                return;
            }
        }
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
        if (!enter && std::find(chars.begin(), chars.end(), kEnter) == chars.end())
            return;
        // "name" or "name width height".
        std::vector<std::string> words;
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
    const int left = kScreenWidth - PaletteWidth + 4;
    const int tilesTop = TopBarHeight + 20;
    const int tileRows = (Gloamrun::TileKindCount + PaletteColumns - 1) / PaletteColumns;
    const int objectsTop = tilesTop + tileRows * PaletteCell + 20;
    if (x < left || x >= left + PaletteColumns * PaletteCell)
        return false;
    const int column = (x - left) / PaletteCell;
    if (y >= tilesTop && y < tilesTop + tileRows * PaletteCell)
    {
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
    const bool pressed = (buttons & kMouseLeft) && !(previousButtons & kMouseLeft);
    const bool released = !(buttons & kMouseLeft) && (previousButtons & kMouseLeft);

    if (released && m_Stroke)
    {
        m_Stroke = false;
        EndEdit();
    }
    // Bars and palette are no part of the map: a click there paints nothing.
    const bool onMap = mouseY >= TopBarHeight && mouseY < kScreenHeight - BottomBarHeight &&
                       mouseX < kScreenWidth - PaletteWidth;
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
            if (GameObject* object = World.ObjectAt(px, py))
                Selected = object;
            else if (std::unique_ptr<GameObject> created = CreateObject(CurrentObject, px, py))
            {
                Selected = created.get();
                World.Objects.push_back(created.release());
            }
            if (Selected)
            {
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
        if (buttons & kMouseRight)
            Selected = nullptr;
    }
    else
    {
        if (pressed)
        {
            BeginEdit();
            m_Stroke = true;
            m_LastCellX = cellX;
            m_LastCellY = cellY;
        }
        // A fast stroke leaves no gaps: every cell on the line from the last frame's
        // cell is painted. Outside the grid there is nothing to paint.
        if ((buttons & kMouseLeft) && m_Stroke)
        {
            const int32_t dx = std::abs(cellX - m_LastCellX);
            const int32_t dy = -std::abs(cellY - m_LastCellY);
            const int32_t sx = m_LastCellX < cellX ? 1 : -1;
            const int32_t sy = m_LastCellY < cellY ? 1 : -1;
            int32_t x = m_LastCellX, y = m_LastCellY, error = dx + dy;
            while (true)
            {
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
        if ((buttons & kMouseRight) && inside)
            CurrentTile = World.Tile(cellX, cellY).Type;
    }
}

void CGSEdit::Update(float elapsedSeconds)
{
    std::vector<uint16_t> chars;
    chars.swap(CharSink.Chars);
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

    m_Click = leftPressed || ((input->MouseButtons() & kMouseLeft) && !(m_PreviousButtons & kMouseLeft));
    m_ClickX = leftPressed ? pressX : input->MouseX();
    m_ClickY = leftPressed ? pressY : input->MouseY();
    if (Question != ASK_NONE || ShowOpenList || Prompt != PROMPT_NONE || ShowHelp)
    {
        UpdateDialogs(*input, chars);
        m_PreviousButtons = input->MouseButtons();
        return;
    }
    if (WasEscapePressed(*input, false))
    {
        EndEdit();
        RequestLeave();
        return;
    }

    const bool ctrl = input->IsCtrlDown();
    const bool shift = input->IsShiftDown();

    for (uint16_t c : chars)
        TypedChar(c, ctrl, shift);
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
        for (int code : {kKeyEquals, kKeyPlusDE, kKeyPadPlus})
            if (input->WasRawKeyPressed(code))
                ChangeExtra(&GameObject::Extra, 1);
        for (int code : {kKeyMinus, kKeyMinusDE, kKeyPadMinus})
            if (input->WasRawKeyPressed(code))
                ChangeExtra(&GameObject::Extra, -1);
    }

    if (input->WasRawKeyPressed(kKeyF2))
    {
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
        EndEdit();
        RequestTestPlay();
    }
    if (input->WasRawKeyPressed(kKeyF8))
        RequestRevert();
    if (input->WasRawKeyPressed(kKeyPageUp))
        RequestLoad(LevelName(LevelNumber + 1));
    if (input->WasRawKeyPressed(kKeyPageDown) && LevelNumber > 1)
        RequestLoad(LevelName(LevelNumber - 1));
    if (Question != ASK_NONE || Prompt != PROMPT_NONE)
    {
        m_PreviousButtons = input->MouseButtons();
        return;
    }

    if (Selected && input->WasRawKeyPressed(kKeyDelete))
    {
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

// ---- drawing -------------------------------------------------------------------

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
    const int tileRows = (Gloamrun::TileKindCount + PaletteColumns - 1) / PaletteColumns;
    const int objectsTop = tilesTop + tileRows * PaletteCell + 20;
    renderer.DrawText(font, left, tilesTop - 14, Text(TEXT_TILES).c_str(),
                      Mode == MODE_TILE ? kWhite : kDimText, 0);
    renderer.DrawText(font, left, objectsTop - 14, Text(TEXT_OBJECTS).c_str(),
                      Mode == MODE_OBJECT ? kWhite : kDimText, 0);

    for (int32_t id = 0; id < Gloamrun::TileKindCount; ++id)
    {
        const int x = left + id % PaletteColumns * PaletteCell;
        const int y = tilesTop + id / PaletteColumns * PaletteCell;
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
    int nameY = objectsTop + objectRows * PaletteCell + 10;
    const std::string picked =
        Mode == MODE_TILE ? TileLabel(CurrentTile) : std::string(Gloamrun::ObjectTypeName(CurrentObject));
    renderer.DrawText(font, left, nameY, Text(TEXT_PICKED).c_str(), kDimText, 0);
    renderer.DrawText(font, left, nameY + 13, picked.c_str(), kWhite, 0);
    int32_t mode = 0, type = 0;
    if (PaletteAt(mouseX, mouseY, mode, type))
    {
        const std::string hover =
            mode == MODE_TILE ? TileLabel(type) : std::string(Gloamrun::ObjectTypeName(type));
        renderer.DrawText(font, left, nameY + 32, Text(TEXT_UNDER_MOUSE).c_str(), kDimText, 0);
        renderer.DrawText(font, left, nameY + 45, hover.c_str(), kWhite, 0);
    }
    if (Selected)
    {
        nameY += 70;
        renderer.DrawText(font, left, nameY, Text(TEXT_SELECTED).c_str(), kDimText, 0);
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
    MouseCell(mouseX, mouseY, cellX, cellY);
    const std::string top =
        (TextFormat(Text(TEXT_TOP_BAR)) % EditedName % (Dirty ? "*" : "") % World.Width % World.Height %
         (Mode == MODE_TILE ? Text(TEXT_TILE_MODE) : Text(TEXT_OBJECT_MODE)) % cellX % cellY %
         UndoSteps.size() % RedoSteps.size())
            .Str();
    renderer.DrawText(font, 4, 3, top.c_str(), kTextColor, 0);
    if (!StatusText.empty())
        renderer.DrawText(font, 4, kScreenHeight - BottomBarHeight + 3, StatusText.c_str(), kAlertText, 0);
    renderer.DrawText(font, 4, kScreenHeight - 13, Text(TEXT_BOTTOM_HELP).c_str(), kTextColor, 0);
}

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
        lines.push_back(PromptText + "_");
        lines.push_back((TextFormat(Text(TEXT_PROMPT_RULES)) % MinSide % MaxSide).Str());
    }
    else if (Question != ASK_NONE)
    {
        title = Question == ASK_UNSAVED  ? Text(TEXT_UNSAVED_TITLE)
                : Question == ASK_REVERT ? Text(TEXT_REVERT_TITLE)
                                         : Text(TEXT_CHECK_TITLE);
        lines = QuestionLines;
    }
    else
        return;

    const int lineHeight = ShowOpenList ? 18 : 16;
    const int height = 40 + static_cast<int>(lines.size()) * lineHeight + (Question != ASK_NONE ? 40 : 0);
    const int left = (kScreenWidth - kDialogWidth) / 2;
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
        const bool chosen = ShowOpenList && static_cast<int32_t>(i) == OpenSelection;
        if (chosen)
            renderer.FillRect(left + 4, y - 2, kDialogWidth - 8, lineHeight, kFrameColor, 0, 0, 0, 0);
        renderer.DrawText(font, left + 12, y, lines[i].c_str(), chosen ? kWhite : kTextColor, 0);
        y += lineHeight;
    }
    if (Question != ASK_NONE)
    {
        const bool three = Question == ASK_UNSAVED;
        const std::string labels3[] = {Text(TEXT_BUTTON_SAVE), Text(TEXT_BUTTON_DISCARD),
                                       Text(TEXT_BUTTON_CANCEL)};
        const std::string labels2[] = {Text(TEXT_BUTTON_YES), Text(TEXT_BUTTON_NO)};
        const int count = three ? 3 : 2;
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

void CGSEdit::Display(XRenderer& renderer)
{
    World.Display(renderer);

    XInput* input = GameInput();
    const int mouseX = input ? input->MouseX() : 0;
    const int mouseY = input ? input->MouseY() : 0;
    const int32_t cameraX = static_cast<int32_t>(World.CameraX);
    const int32_t cameraY = static_cast<int32_t>(World.CameraY);
    const bool onMap = mouseY >= TopBarHeight && mouseY < kScreenHeight - BottomBarHeight &&
                       mouseX < kScreenWidth - PaletteWidth;

    if (Selected)
    {
        renderer.SetDrawMode(2);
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
