// CGSEdit ("GSEdit"): the level editor, opened from the main menu ("Level Editor"
// or E). It paints tiles and places, drags, turns and deletes objects on a level
// file ("level1", or any name), resizes the grid, chooses wall pieces from their
// neighbours, undoes and redoes every edit, checks the level, plays it (F5) and
// saves it into the per-user folder (or a program folder no package installed).
//
// Keys that type a symbol or letter are read from the character typed, so they
// work on every keyboard layout; the keypad's + and - as well. F-keys, arrows,
// Delete, Page Up/Down and Escape are read by key. HelpLines() lists them all (F1
// shows them; README.md and the man page list the same).
#pragma once

#include "core/EventListener.h"
#include "core/SubclassManager.h"
#include "framework/GUIGameState.h"
#include "interfaces/XInput.h"
#include "game/Level.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class GameObject;

class CGSEdit : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    enum : int32_t
    {
        MODE_TILE = 0,
        MODE_OBJECT = 1,
    };
    // What the open question asks; Choose() answers it.
    enum tQuestion : int32_t
    {
        ASK_NONE = 0,
        ASK_UNSAVED,     // Save / Discard / Cancel before leaving or switching
        ASK_SAVE_ANYWAY, // the check found problems: save anyway?
        ASK_PLAY_ANYWAY, // the check found problems: test-play anyway?
        ASK_REVERT,      // remove the per-user copy?
    };
    // What waits for the unsaved-changes question.
    enum tPending : int32_t
    {
        PENDING_NONE = 0,
        PENDING_MENU,
        PENDING_LOAD, // PendingName
        PENDING_NEW,  // PendingName, PendingWidth x PendingHeight
        PENDING_QUIT, // the window was closed
    };
    // A line of text the editor asks for (name, size).
    enum tPrompt : int32_t
    {
        PROMPT_NONE = 0,
        PROMPT_NEW,     // "name width height"
        PROMPT_SAVE_AS, // "name"
    };
    // Texts of the "Editor" table (English built in): the help lines, then the rest.
    enum : int32_t
    {
        TEXT_HELP_FIRST = 0,
        TEXT_HELP_LAST = 21,
        TEXT_AUTO_WALL = 22,
        TEXT_TILES,
        TEXT_OBJECTS,
        TEXT_PICKED,
        TEXT_UNDER_MOUSE,
        TEXT_SELECTED,
        TEXT_OBJECT_AT,
        TEXT_ANGLE,
        TEXT_EXTRA,
        TEXT_EXTRA_TILE,
        TEXT_TOP_BAR,
        TEXT_TILE_MODE,
        TEXT_OBJECT_MODE,
        TEXT_BOTTOM_HELP,
        TEXT_HELP_TITLE,
        TEXT_OPEN_TITLE,
        TEXT_NO_LEVELS,
        TEXT_NEW_TITLE,
        TEXT_SAVE_AS_TITLE,
        TEXT_PROMPT_RULES,
        TEXT_UNSAVED_TITLE,
        TEXT_REVERT_TITLE,
        TEXT_CHECK_TITLE,
        TEXT_BUTTON_SAVE,
        TEXT_BUTTON_DISCARD,
        TEXT_BUTTON_CANCEL,
        TEXT_BUTTON_YES,
        TEXT_BUTTON_NO,
        TEXT_UNSAVED,
        TEXT_SAVE_FIRST,
        TEXT_PROBLEMS,
        TEXT_SAVE_ANYWAY,
        TEXT_PLAY_ANYWAY,
        TEXT_REMOVE_COPY,
        TEXT_LOAD_SHIPPED,
        TEXT_NO_SHIPPED,
        TEXT_NO_COPY,
        TEXT_SAVED,
        TEXT_SAVE_FAILED,
        TEXT_OPENED,
        TEXT_NEW_LEVEL,
        TEXT_REMOVED,
        TEXT_REMOVE_FAILED,
        TEXT_NOTHING_TO_UNDO,
        TEXT_NOTHING_TO_REDO,
        TEXT_RELOADED,
        TEXT_BAD_NAME,
        TEXT_BAD_SIZE,
        TEXT_MENU_HINT,
        TEXT_COUNT
    };
    static constexpr int32_t MinSide = 16;
    static constexpr int32_t MaxSide = 256;
    static constexpr float ScrollSpeed = 300.0f; // pixels per second
    // How long the status line (save result) stays on screen.
    static constexpr float StatusSeconds = 6.0f;
    // Undo steps kept; the oldest go first.
    static constexpr size_t MaxUndo = 200;
    // Screen layout: a status bar on top, the help bar below, the palette on the right.
    static constexpr int TopBarHeight = 18;
    static constexpr int BottomBarHeight = 30;
    static constexpr int PaletteWidth = 168;
    static constexpr int PaletteCell = 32;
    static constexpr int PaletteColumns = 5;

    CGSEdit() = default;
    ~CGSEdit() override;
    CGSEdit(const CGSEdit&) = delete;
    CGSEdit& operator=(const CGSEdit&) = delete;

    ICloneAble* Clone() const override { return new CGSEdit(); }
    void Init() override;
    void Exit() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    // Loads the level of that name; a missing file gives a blank 20 x 15 black grid.
    // Forgets the undo history.
    void LoadLevel(const std::string& name);
    // A new black level of that name and size (sides within MinSide ... MaxSide).
    void NewLevel(const std::string& name, int32_t width, int32_t height);
    // Checks, then saves (asking first when the check finds problems).
    void RequestSave();
    // Saves under LevelName now; the status names the file written.
    bool SaveNow();
    // Shades every cell and turns every wall cell into the shaped wall of its
    // open-side mask (1 above, 2 left, 4 below, 8 right open).
    void ShapeWalls();
    // The piece of the wall at (x, y) chosen from its neighbours; the cell is left
    // alone when it is no wall.
    static void ShapeWallAt(Level& level, int32_t x, int32_t y);
    // Paints a cell as the palette's "wall" does: a wall whose piece follows its
    // neighbours, and the neighbours' pieces follow it. Painting anything over a
    // wall re-chooses the neighbours too.
    static void PaintTile(Level& level, int32_t x, int32_t y, int32_t type);
    // Type 1 (brick) or a shaped wall 12 ... 27.
    static bool IsWall(int32_t type);
    // The level file name of a number ("level3").
    static std::string LevelName(int32_t number);
    // A text of the editor in the language chosen ("GUI.Language"), English when the
    // text database has no "Editor" table.
    static std::string Text(int32_t id);
    // Every editor key with what it does, one line each (the F1 help).
    static const std::vector<std::string>& HelpLines();
    // Level names found in the program's and the per-user data folders, sorted.
    static std::vector<std::string> AvailableLevels();

    // Undo/redo: every edit is one step (a paint stroke, an object drag).
    void Undo();
    void Redo();
    // Around an edit: Begin keeps the level as it was (once, until End), End makes
    // it an undo step when the level changed.
    void BeginEdit();
    void EndEdit();

    // The answer to the open question: 0 the first button (Save / Yes), 1 the
    // second (Discard / No), 2 Cancel.
    void Choose(int answer);
    // Leaves (to the menu), loads or starts a level, asking first about unsaved edits.
    void RequestLeave();
    void RequestLoad(const std::string& name);
    void RequestNew(const std::string& name, int32_t width, int32_t height);
    // The window is being closed: asks first about unsaved edits, then ends the game.
    void RequestQuit();
    // F5: checks, then plays the level as it is now from its player start.
    void RequestTestPlay();
    void StartTestPlay();
    // Removes the per-user copy of this level (asks first) and loads the shipped one.
    void RequestRevert();

    // Typed characters, collected from the input interface between frames, and the
    // left button's presses: a click shorter than a frame still counts.
    struct tCharSink : EventListener<tInputEvent>
    {
        bool ProcessEvent(const tInputEvent& event) override;
        std::vector<uint16_t> Chars;
        bool LeftPressed = false; // went down since the last frame
        int PressX = 0;           // where
        int PressY = 0;
        int Buttons = 0; // as the last event had them
    };

    Level World;
    int32_t Mode = MODE_TILE;
    int32_t CurrentTile = 1;
    int32_t CurrentObject = 0;
    GameObject* Selected = nullptr; // in World.Objects; not owned
    int32_t LevelNumber = 1;        // of LevelName when it is "level<N>", else 0
    std::string EditedName;         // the level edited
    bool Dirty = false;             // edits not saved ("*")
    bool ShowHelp = false;
    bool ShowOpenList = false;
    std::vector<std::string> OpenList;
    int32_t OpenSelection = 0;
    tQuestion Question = ASK_NONE;
    std::vector<std::string> QuestionLines;
    tPending Pending = PENDING_NONE;
    std::string PendingName;
    int32_t PendingWidth = 0;
    int32_t PendingHeight = 0;
    tPrompt Prompt = PROMPT_NONE;
    std::string PromptText;
    // The result of the last save, shown until StatusTime runs out.
    std::string StatusText;
    float StatusTime = 0.0f;
    tCharSink CharSink;

    struct tSnapshot
    {
        std::string Bytes;
        int32_t Selected = -1; // index in World.Objects
    };
    std::vector<tSnapshot> UndoSteps;
    std::vector<tSnapshot> RedoSteps;

private:
    void FillBlack(int32_t width, int32_t height);
    void SetStatus(const std::string& text);
    // The level cell under the mouse.
    void MouseCell(int mouseX, int mouseY, int32_t& cellX, int32_t& cellY) const;
    tSnapshot Snapshot() const;
    void Restore(const tSnapshot& snapshot);
    void Ask(tQuestion question, std::vector<std::string> lines);
    void RunPending();
    bool IsTopState() const;
    // Handles one typed character; false when it meant nothing here.
    bool TypedChar(uint16_t c, bool ctrl, bool shift);
    void StepType(int delta);
    void ChangeExtra(int32_t GameObject::*field, int delta);
    // The mouse at a point with those buttons, the previous frame's buttons given.
    void UpdateMouse(int mouseX, int mouseY, int buttons, int previousButtons);
    void UpdateDialogs(XInput& input, const std::vector<uint16_t>& chars);
    // Palette hit: the tile or object type under the point, or -1.
    bool PaletteAt(int x, int y, int32_t& mode, int32_t& type) const;
    void DrawPalette(XRenderer& renderer, int mouseX, int mouseY);
    void DrawBars(XRenderer& renderer, int mouseX, int mouseY);
    void DrawOverlay(XRenderer& renderer);

    bool m_Stroke = false; // a paint stroke or an object drag runs
    bool m_HaveBefore = false;
    tSnapshot m_Before; // the level before the running edit
    int m_PreviousButtons = 0;
    bool m_Click = false; // the left button went down since the last frame, at:
    int m_ClickX = 0;
    int m_ClickY = 0;
    int32_t m_LastCellX = 0; // the stroke's cell in the last frame
    int32_t m_LastCellY = 0;
    int32_t m_GrabX = 0; // selection position minus mouse at the drag's start
    int32_t m_GrabY = 0;
    XInput* m_Input = nullptr; // where CharSink listens; not owned
    // The main window's handler chain, where the editor asks before the window
    // closes over unsaved edits; not owned.
    Brellik::ISubclassManager* m_Subclasses = nullptr;
    static Platform::LRESULT OnWindowMessage(void* context, Platform::WindowHandle window, uint32_t message,
                                             Platform::WPARAM wParam, Platform::LPARAM lParam);
};
