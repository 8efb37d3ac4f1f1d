#include "game/CGSEdit.h"

#include "assets/FrameLookups.h"
#include "core/Log.h"
#include "framework/interfaces/XInput.h"
#include "framework/interfaces/XRenderer.h"
#include "game/GameObject.h"
#include "game/MenuList.h"
#include "game/TileCatalogue.h"
#include "text/TextFormat.h"

#include <algorithm>

namespace
{
StateClassRegistration<CGSEdit> registerEditor("GSEdit");

// Raw key codes (DirectInput scan codes).
constexpr int kKeyEscape = 1;
constexpr int kKeyDigit1 = 2; // ... kKeyDigit1 + 3 is the digit 4
constexpr int kKeyMinus = 0x0C;
constexpr int kKeyPlus = 0x1B;
constexpr int kKeyA = 0x1E;
constexpr int kKeyL = 0x26;
constexpr int kKeyB = 0x30;
constexpr int kKeyM = 0x32;
constexpr int kKeyF2 = 0x3C;
constexpr int kKeyF4 = 0x3E;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;
constexpr int kKeyDelete = 0xD3;

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

constexpr int32_t kObjectTypes = 12;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSelectionColor = 0xFF00FF00;

// Integer division rounding towards negative infinity: a point left of or above
// the grid lies outside it, not in its first column or row.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
} // namespace

bool CGSEdit::IsWall(int32_t type)
{
    return type == Gloamrun::TileWallBrick ||
           (type >= Gloamrun::TileWallShaped1 && type <= Gloamrun::TileWallShaped16);
}

std::string CGSEdit::LevelName(int32_t number)
{
    return (TextFormat("level%1%") % number).Str();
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
    LoadCurrent();
}

void CGSEdit::FillBlack(int32_t width, int32_t height)
{
    World.Create(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            World.SetTileFromCatalogue(x, y, Gloamrun::TileBlack);
}

void CGSEdit::LoadCurrent()
{
    Selected = nullptr;
    if (!World.Load(LevelName(LevelNumber)))
        FillBlack(20, 15);
}

void CGSEdit::SetStatus(const std::string& text)
{
    StatusText = text;
    StatusTime = StatusSeconds;
}

void CGSEdit::Save()
{
    const std::string name = LevelName(LevelNumber);
    if (World.Save(name))
        SetStatus((TextFormat("Saved %1%") % name).Str());
    else
    {
        // The old file (if any) is untouched; say so where the author looks.
        LogError("CGSEdit::Save cannot save %s", name.c_str());
        SetStatus((TextFormat("Could not save %1%!") % name).Str());
    }
}

void CGSEdit::MouseCell(int mouseX, int mouseY, int32_t& cellX, int32_t& cellY) const
{
    cellX = FloorDiv(mouseX + static_cast<int32_t>(World.CameraX), Level::TileSize);
    cellY = FloorDiv(mouseY + static_cast<int32_t>(World.CameraY), Level::TileSize);
}

void CGSEdit::ShapeWalls()
{
    for (int32_t x = 0; x < World.Width; ++x)
        for (int32_t y = 0; y < World.Height; ++y)
        {
            World.ComputeShade(x, y);
            if (!IsWall(World.Tile(x, y).Type))
                continue;
            int32_t mask = 0;
            if (!IsWall(World.Tile(x, y - 1).Type))
                mask += 1;
            if (!IsWall(World.Tile(x - 1, y).Type))
                mask += 2;
            if (!IsWall(World.Tile(x, y + 1).Type))
                mask += 4;
            if (!IsWall(World.Tile(x + 1, y).Type))
                mask += 8;
            World.SetTileFromCatalogue(x, y, Gloamrun::TileWallShaped1 + mask);
        }
}

void CGSEdit::Update(float elapsedSeconds)
{
    if (StatusTime > 0.0f)
    {
        StatusTime -= elapsedSeconds;
        if (StatusTime <= 0.0f)
            StatusText.clear();
    }
    XInput* input = GameInput();
    if (!input)
        return;
    if (input->WasRawKeyPressed(kKeyEscape))
    {
        ChangeState("GSMenu");
        return;
    }
    World.UpdateObjects(0.0f);

    if (input->WasRawKeyPressed(kKeyL))
        World.FullBright = !World.FullBright;
    if (input->WasRawKeyPressed(kKeyM))
        Mode = (Mode + 1) % 2;
    if (input->WasRawKeyPressed(kKeyB))
        ShapeWalls();

    const bool ctrl = input->IsCtrlDown();
    const bool shift = input->IsShiftDown();

    // Digits 1 ... 4: grid size, or with Ctrl the selection's extra tile.
    for (int digit = 0; digit < 4; ++digit)
    {
        if (!input->WasRawKeyPressed(kKeyDigit1 + digit))
            continue;
        if (ctrl)
        {
            if (Selected)
            {
                int32_t& value = digit < 2 ? Selected->ExtraX : Selected->ExtraY;
                value += digit % 2 == 0 ? 1 : -1;
            }
            return;
        }
        switch (digit)
        {
        case 0:
            if (World.Width > MinSide)
                World.Resize(World.Width - 1, World.Height);
            break;
        case 1:
            if (World.Width < MaxSide)
                World.Resize(World.Width + 1, World.Height);
            break;
        case 2:
            if (World.Height > MinSide)
                World.Resize(World.Width, World.Height - 1);
            break;
        default:
            if (World.Height < MaxSide)
                World.Resize(World.Width, World.Height + 1);
            break;
        }
    }

    if (input->WasRawKeyPressed(kKeyPlus))
    {
        if (shift)
        {
            ++LevelNumber;
            LoadCurrent();
            return;
        }
        if (ctrl)
        {
            if (Selected)
                ++Selected->Extra;
            return;
        }
        if (Mode == MODE_TILE)
            CurrentTile = (CurrentTile + 1) % Gloamrun::TileKindCount;
        else
            CurrentObject = (CurrentObject + 1) % kObjectTypes;
    }
    if (input->WasRawKeyPressed(kKeyMinus))
    {
        if (shift)
        {
            if (LevelNumber < 2)
                return;
            --LevelNumber;
            LoadCurrent();
            return;
        }
        if (ctrl)
        {
            if (Selected)
                --Selected->Extra;
            return;
        }
        if (Mode == MODE_TILE)
            CurrentTile = (CurrentTile + Gloamrun::TileKindCount - 1) % Gloamrun::TileKindCount;
        else
            CurrentObject = (CurrentObject + kObjectTypes - 1) % kObjectTypes;
    }

    if (input->WasRawKeyPressed(kKeyF2))
        Save();
    if (input->WasRawKeyPressed(kKeyF4))
        LoadCurrent();

    if (Selected)
    {
        if (input->WasRawKeyPressed(kKeyA))
        {
            Selected->Angle += 15.0f;
            if (Selected->Angle >= 360.0f)
                Selected->Angle -= 360.0f;
        }
        if (input->IsRawKeyDown(kKeyDelete))
        {
            World.Objects.remove(Selected);
            delete Selected;
            Selected = nullptr;
        }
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
                Selected->X += arrow.DX * step;
                Selected->Y += arrow.DY * step;
            }
        }
        else
        {
            World.CameraX += arrow.DX * ScrollSpeed * elapsedSeconds;
            World.CameraY += arrow.DY * ScrollSpeed * elapsedSeconds;
        }
    }

    const int mouseX = input->MouseX();
    const int mouseY = input->MouseY();
    const int buttons = input->MouseButtons();
    int32_t cellX = 0, cellY = 0;
    MouseCell(mouseX, mouseY, cellX, cellY);
    const bool inside = cellX >= 0 && cellY >= 0 && cellX < World.Width && cellY < World.Height;

    if (Mode == MODE_OBJECT)
    {
        if (buttons & kMouseLeft)
        {
            const int32_t px = mouseX + static_cast<int32_t>(World.CameraX);
            const int32_t py = mouseY + static_cast<int32_t>(World.CameraY);
            if (GameObject* object = World.ObjectAt(px, py))
                Selected = object;
            else if (std::unique_ptr<GameObject> created = CreateObject(CurrentObject, px, py))
                World.Objects.push_back(created.release());
        }
        if (buttons & kMouseRight)
            Selected = nullptr;
    }
    else
    {
        // Outside the grid there is nothing to paint or pick.
        if ((buttons & kMouseLeft) && inside)
            World.SetTileFromCatalogue(cellX, cellY, CurrentTile);
        if ((buttons & kMouseRight) && inside)
            CurrentTile = World.Tile(cellX, cellY).Type;
    }
}

void CGSEdit::Display(XRenderer& renderer)
{
    World.Display(renderer);
    XFont* font = XFrameApp::Font("Small");

    XInput* input = GameInput();
    const int mouseX = input ? input->MouseX() : 0;
    const int mouseY = input ? input->MouseY() : 0;
    const int32_t cameraX = static_cast<int32_t>(World.CameraX);
    const int32_t cameraY = static_cast<int32_t>(World.CameraY);

    if (Mode == MODE_TILE)
    {
        renderer.SetDrawMode(1);
        if (const tTileDef* tile = Gloamrun::FindTileDef(CurrentTile))
            renderer.DrawSection(mouseX - 16, mouseY - 16, tile->Section, kWhite, -1, -1, -1, -1);
        renderer.SetDrawMode(6);
        int32_t cellX = 0, cellY = 0;
        MouseCell(mouseX, mouseY, cellX, cellY);
        std::string text = (TextFormat("+/- Tile    Pos %1%,%2%") % cellX % cellY).Str();
        renderer.DrawText(font, 2, 580, text.c_str(), kWhite, 0);
    }
    else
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
        if (Selected)
        {
            renderer.SetDrawMode(2);
            renderer.DrawRect(Selected->X + Selected->Box.Left - cameraX,
                              Selected->Y + Selected->Box.Top - cameraY,
                              Selected->Box.Right - Selected->Box.Left,
                              Selected->Box.Bottom - Selected->Box.Top, kSelectionColor);
            renderer.SetDrawMode(6);
            std::string text = (TextFormat("+/- Obj, Pos %1%,%2% - Angle %3%  A Angle  - Extra Value %4% "
                                           "%5%,%6% Ctrl +/-/1/2/3/4") %
                                Selected->X % Selected->Y % static_cast<double>(Selected->Angle) %
                                Selected->Extra % Selected->ExtraX % Selected->ExtraY)
                                   .Str();
            renderer.DrawText(font, 2, 580, text.c_str(), kWhite, 0);
        }
        else
        {
            renderer.SetDrawMode(6);
            renderer.DrawText(font, 2, 580, "+/- Obj", kWhite, 0);
        }
    }

    renderer.SetDrawMode(6);
    std::string size = (TextFormat("Level Size %1%x%2%  - Current Tile %3%  - Current Object %4%") %
                        World.Width % World.Height % CurrentTile % CurrentObject)
                           .Str();
    renderer.DrawText(font, 2, 2, size.c_str(), kWhite, 0);
    renderer.DrawText(
        font, 2, 590,
        "1/2 inc/dec level width  3/4 inc/dec level height  F2 Save  F4 Load  M Mode  Shift +/- "
        "Change level",
        kWhite, 0);
    if (!StatusText.empty())
        renderer.DrawText(font, 2, 14, StatusText.c_str(), kWhite, 0);
}
