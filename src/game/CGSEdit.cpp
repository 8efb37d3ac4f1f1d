// The editor's state: its texts, its life (Init / Exit) and the typed-character sink.
#include "game/CGSEdit.h"

#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "framework/GameStateManager.h"
#include "game/CGSEditInternal.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "io/Database.h"
#include "text/TextFormat.h"

#include <iterator>

using namespace EditorDetail;

namespace
{
StateClassRegistration<CGSEdit> registerEditor("GSEdit");
constexpr const char* kWindowHandlerName = "LevelEditor";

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
} // namespace

// Returns an empty string for an id outside the built-in list. Otherwise it looks the id up in the
// framework's text database, table "Editor", in the table's current set. A missing framework,
// table or entry, or an empty translation, falls back to the English line at the same index. For
// example, id 22 with no "Editor" table gives "Wall (automatic pieces)". kEnglish must therefore
// keep the order of the TEXT_* enum.
std::string CGSEdit::Text(int32_t id)
{
    if (id < 0 || id >= static_cast<int32_t>(std::size(kEnglish)))
        return std::string();
    // The framework service may be absent; a null pointer leads to the English fallback rather
    // than a failed lookup.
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

// Collects every typed character in Chars and watches mouse moves for the left button going down.
// A press is recorded only on the up-to-down change against the previous event's Buttons, and only
// while no earlier press is still pending. Returns false so the GUI gets the same event.
bool CGSEdit::tCharSink::ProcessEvent(const tInputEvent& event)
{
    if (event.Kind == INPUT_CHAR)
        Chars.push_back(event.Character());
    else if (event.Kind == INPUT_MOUSE_MOVE)
    {
        // Example: Buttons is 0 and the event has kMouseLeft. The press is stored at (X, Y). Later
        // moves with the button held find the bit already set in Buttons and leave PressX/PressY
        // alone.
        if ((event.Data & kMouseLeft) && !(Buttons & kMouseLeft) && !LeftPressed)
        {
            LeftPressed = true;
            PressX = event.X;
            PressY = event.Y;
        }
        // Buttons is updated on every mouse move, so the next event compares against the latest
        // state.
        Buttons = event.Data;
    }
    return false; // others (the GUI) see it too
}

// Detaches from the input and the window chain in case Exit never ran. Exit nulls both pointers,
// so nothing is removed twice.
CGSEdit::~CGSEdit()
{
    if (m_Input != nullptr)
        m_Input->RemoveListener(&CharSink);
    if (m_Subclasses != nullptr)
        m_Subclasses->RemoveHandler(kWindowHandlerName);
}

// context is the editor passed to AddHandler in Init.
Platform::LRESULT CGSEdit::OnWindowMessage(void* context, Platform::WindowHandle window, uint32_t message,
                                           Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    auto* editor = static_cast<CGSEdit*>(context);
    // Closing the window over unsaved edits asks first, as leaving for the menu does.
    if (message == WM_CLOSE && editor->Dirty)
    {
        editor->RequestQuit();
        // Returning 0 without calling the next handler keeps the window open while the
        // unsaved-changes question is shown.
        return 0;
    }
    // Every other message, and WM_CLOSE with nothing unsaved, goes on down the handler chain.
    return editor->m_Subclasses->CallNext(window, message, wParam, lParam);
}

// Example: 3 gives "level3".
std::string CGSEdit::LevelName(int32_t number)
{
    return (TextFormat("level%1%") % number).Str();
}

// The returned reference is to one static vector that is refilled on each call. A caller keeping
// it sees it rewritten by the next call. It holds ids TEXT_HELP_FIRST to TEXT_HELP_LAST, 22 lines.
const std::vector<std::string>& CGSEdit::HelpLines()
{
    // Built each time: the language may have changed.
    static std::vector<std::string> lines;
    lines.clear();
    for (int32_t id = TEXT_HELP_FIRST; id <= TEXT_HELP_LAST; ++id)
        lines.push_back(Text(id));
    return lines;
}

// Resets the editing state, hooks object removal and the input and window handlers, then loads
// "level1". The listener and the handler are added only while their pointers are null. Exit clears
// them, so a later Init adds them again.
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
    // Sets the default tile to TileBlack, the same tile FillBlack paints every cell with.
    World.SetDefaultTile(Level::tTile(Gloamrun::TileBlack));
    // Gives World a grid before the load; a missing "level1" is then replaced by LoadLevel's own
    // 20 x 15 black grid.
    FillBlack(64, 64);
    if (m_Input == nullptr)
    {
        m_Input = GameInput();
        if (m_Input != nullptr)
            m_Input->AddListener(&CharSink);
    }
    if (m_Subclasses == nullptr)
    {
        m_Subclasses = Brellik::GetEnvironment().GetServiceAs<Brellik::ISubclassManager>("SubclassManager");
        if (m_Subclasses != nullptr)
            m_Subclasses->AddHandler(kWindowHandlerName, this, &CGSEdit::OnWindowMessage);
    }
    // LoadLevel sets LevelNumber again from the name, 1 for "level1".
    LoadLevel(LevelName(1));
}

// Undoes the hooks made in Init and nulls the pointers so the destructor does not remove them
// again.
void CGSEdit::Exit()
{
    if (m_Input != nullptr)
        m_Input->RemoveListener(&CharSink);
    m_Input = nullptr;
    if (m_Subclasses != nullptr)
        m_Subclasses->RemoveHandler(kWindowHandlerName);
    m_Subclasses = nullptr;
}

// True when no manager runs the editor or the editor is the top state. It is false while a
// test-play state is pushed over it.
bool CGSEdit::IsTopState() const
{
    return Manager == nullptr || Manager->TopState() == this;
}
