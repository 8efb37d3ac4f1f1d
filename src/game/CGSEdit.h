// CGSEdit ("GSEdit"): the level editor, reached from the main menu with a hidden
// key. It paints tiles and places, selects, moves, turns and deletes objects on a
// numbered level file ("level%1%"), resizes the grid, shapes brick walls by their
// open sides, and saves and loads. Everything is driven by raw keys and the mouse.
//
// Keys (DirectInput scan codes): Escape back to the menu; 1/2 and 3/4 narrower/wider
// and lower/higher grid (with Ctrl: the selection's ExtraX/ExtraY); "+" (0x1B) and
// "-" (0x0C) next/previous tile or object type (Shift: level number, Ctrl: the
// selection's Extra); A turn; L lighting preview; M tile/object mode; B shape walls;
// F2 save; F4 load; Delete remove; arrows scroll (or nudge the selection).
#pragma once

#include "core/EventListener.h"
#include "framework/GUIGameState.h"
#include "game/Level.h"
#include "gui/ComponentEvent.h"

#include <cstdint>
#include <string>

class GameObject;

class CGSEdit : public GUIGameState, public EventListener<GUI::OutputEvent>
{
public:
    enum : int32_t
    {
        MODE_TILE = 0,
        MODE_OBJECT = 1,
    };
    static constexpr int32_t MinSide = 16;
    static constexpr int32_t MaxSide = 256;
    static constexpr float ScrollSpeed = 300.0f; // pixels per second
    // How long the status line (save result) stays on screen.
    static constexpr float StatusSeconds = 4.0f;

    ICloneAble* Clone() const override { return new CGSEdit(); }
    void Init() override;
    void Update(float elapsedSeconds) override;
    void Display(XRenderer& renderer) override;
    bool ProcessEvent(const GUI::OutputEvent&) override { return false; }

    // Loads "level<LevelNumber>"; a missing file gives a blank 20 x 15 black grid.
    void LoadCurrent();
    // Shades every cell and turns every wall cell into the shaped wall of its
    // open-side mask (1 above, 2 left, 4 below, 8 right open).
    void ShapeWalls();
    // Type 1 (brick) or a shaped wall 12 ... 27.
    static bool IsWall(int32_t type);
    // The level file name of a number ("level3").
    static std::string LevelName(int32_t number);

    Level World;
    int32_t Mode = MODE_TILE;
    int32_t CurrentTile = 1;
    int32_t CurrentObject = 0;
    GameObject* Selected = nullptr; // in World.Objects; not owned
    int32_t LevelNumber = 1;
    // The result of the last save, shown until StatusTime runs out.
    std::string StatusText;
    float StatusTime = 0.0f;

private:
    void FillBlack(int32_t width, int32_t height);
    void Save();
    void SetStatus(const std::string& text);
    // The level cell under the mouse.
    void MouseCell(int mouseX, int mouseY, int32_t& cellX, int32_t& cellY) const;
};
