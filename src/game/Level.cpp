/*
 * Holds a level's tile grid and its list of owned object pointers, and runs them. Display redraws
 * tile pictures when the tile catalogue's generation has changed, computes light, draws the
 * visible tiles and then every object shifted by the negated camera. UpdateObjects (per frame) and
 * Step (per fixed step) walk the list, deleting objects marked Removed. After its walk, Step plays
 * the sounds queued during the step at a volume set by distance to Listener, then empties the
 * queue. MoveObject walks objects pixel by pixel through CheckCollision, which tests tiles first
 * and then torches for the player and the torch-blocked shadow.
 */
#include "game/Level.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "game/GameObject.h"
#include "game/TileCatalogue.h"

#include <cmath>

namespace
{
// Largest move walked in one MoveObject call, in pixels.
constexpr float kMaxMove = 1048576.0f;

// Floor division by a tile: the collision and stairs tests round toward negative
// infinity so that boxes left of or above the grid meet the outside. Any placed
// box edge, divided by a tile, fits a tile number.
int32_t FloorTile(int64_t pixel)
{
    // For negatives the form rounds down: −1 gives −((0)/T)−1 = −1, −T gives −((T−1)/T)−1 = −1,
    // and −T−1 gives −2, where T is TileSize.
    const int64_t tile = pixel >= 0 ? pixel / Level::TileSize : -((-(pixel + 1)) / Level::TileSize) - 1;
    return static_cast<int32_t>(tile);
}

// The camera as whole pixels; a camera beyond any level (or not a number) counts
// as the origin.
int32_t CameraPixel(float value)
{
    constexpr float kFarthest = 1.0e8f;
    // The value is truncated toward zero.
    return std::fabs(value) < kFarthest ? static_cast<int32_t>(value) : 0;
}

bool IsStairs(int32_t type)
{
    // Relies on the stairs ids forming one contiguous range.
    return type >= Gloamrun::TileStairsE && type <= Gloamrun::TileStairsS;
}
} // namespace

Level::Level() : catalogueGeneration(Gloamrun::TileCatalogueGeneration())
{
    SetDefaultTile(tTile());
}

Level::~Level()
{
    ClearObjects();
}

void Level::ClearObjects()
{
    // Take the list first so a destructor that looks at the level sees it empty.
    std::list<GameObject*> doomed;
    // Listener is cleared for every deleted object, so Step never measures sound distance from a
    // deleted object.
    doomed.swap(Objects);
    for (GameObject* object : doomed)
    {
        if (object == Listener)
            Listener = nullptr;
        delete object;
    }
}

bool Level::IsSolid(int32_t tx, int32_t ty, uint32_t* classValue) const
{
    uint32_t value = 0;
    const tTile* cell = Cell(tx, ty);
    if (cell == nullptr)
        value = ClassOutside;
    else
    {
        const int32_t type = cell->Type;
        // Doors, listed walls and off-grid cells each give their own class; anything else is 0,
        // which makes the tile passable.
        if (type == Gloamrun::TileDoorV || type == Gloamrun::TileDoorH)
            value = ClassDoor;
        else if (type == 1 || type == 2 || type == 3 || type == Gloamrun::TileBlack ||
                 (type >= Gloamrun::TileWallShaped1 && type <= Gloamrun::TileWater))
            value = ClassSolid;
    }
    if (classValue != nullptr)
        *classValue = value;
    return value != 0;
}

bool Level::BlocksLight(int32_t tx, int32_t ty) const
{
    const tTile* cell = Cell(tx, ty);
    if (cell == nullptr)
        return true;
    // Water is in the solid range, so it stops movement but lets light through; cells off the grid
    // block light.
    if (cell->Type == Gloamrun::TileWater)
        return false;
    return IsSolid(tx, ty);
}

bool Level::SetTileFromCatalogue(int32_t tx, int32_t ty, int32_t id)
{
    tTile* cell = Cell(tx, ty);
    // An unknown id is stored as TileBlack. The return value reports only whether the id was
    // known, even when the cell lies off the grid and nothing is written.
    const bool known = Gloamrun::TileName(id) != nullptr;
    if (!known)
        id = Gloamrun::TileBlack;
    if (cell == nullptr)
        return known;
    cell->Type = id;
    const tTileDef* def = Gloamrun::FindTileDef(id);
    cell->Section = def != nullptr ? def->Section : tImageSection();
    return known;
}

Level::tPlacedBox Level::PlacedBox(const GameObject& object, int32_t dx, int32_t dy)
{
    const int64_t x = static_cast<int64_t>(object.X) + dx;
    const int64_t y = static_cast<int64_t>(object.Y) + dy;
    // Summed in 64 bits, so X plus step plus box offset cannot overflow near the int32 limits.
    return tPlacedBox{x + object.Box.Left, y + object.Box.Top, x + object.Box.Right, y + object.Box.Bottom};
}

void Level::RefreshTilePictures()
{
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            if (tTile* cell = Cell(x, y))
            {
                const tTileDef* def = Gloamrun::FindTileDef(cell->Type);
                cell->Section = def != nullptr ? def->Section : tImageSection();
            }
    // Recording the generation makes Display skip the refresh until the catalogue changes again.
    catalogueGeneration = Gloamrun::TileCatalogueGeneration();
}

void Level::Display(XRenderer& renderer)
{
    if (catalogueGeneration != Gloamrun::TileCatalogueGeneration())
        RefreshTilePictures();
    renderer.SetDrawMode(1);
    ComputeLight();

    const int32_t camX = CameraPixel(CameraX);
    const int32_t camY = CameraPixel(CameraY);
    // One extra column and row, looped inclusively, covers the partial tiles at both edges when
    // the camera is not tile-aligned.
    const int32_t columns = renderer.Width() / TileSize + 1;
    const int32_t rows = renderer.Height() / TileSize + 1;
    for (int32_t i = 0; i <= columns; ++i)
        for (int32_t j = 0; j <= rows; ++j)
        {
            const tTile& cell = Tile(camX / TileSize + i, camY / TileSize + j);
            renderer.DrawTile(TileSize * i - camX % TileSize, TileSize * j - camY % TileSize, cell.Section,
                              cell.Color);
        }

    renderer.SetDrawMode(6);
    // Objects are drawn after all tiles and in list order, so later objects cover earlier ones.
    for (GameObject* object : Objects)
        object->Display(renderer, -CameraX, -CameraY);
}

// Walks the list as the per-frame and per-step passes do: removed objects are
// handed to the hook, deleted and unlinked; the rest are visited. Objects appended
// during the walk are reached too (list iterators stay valid on push_back).
template <class Visit> void Level::WalkObjects(Visit visit)
{
    for (auto it = Objects.begin(); it != Objects.end();)
    {
        GameObject* object = *it;
        if (object->Removed)
        {
            // The hook sees the object while it is still alive and still in the list.
            if (OnObjectRemoved)
                OnObjectRemoved(object);
            if (Listener == object)
                Listener = nullptr;
            it = Objects.erase(it);
            delete object;
            continue;
        }
        visit(*object);
        ++it;
    }
}

void Level::UpdateObjects(float elapsed)
{
    WalkObjects([&](GameObject& object) { object.Update(*this, elapsed); });
}

void Level::Step()
{
    WalkObjects([&](GameObject& object) { object.Step(*this); });

    if (Listener != nullptr && !SoundQueue.empty())
    {
        auto* sound = Brellik::GetEnvironment().GetServiceAs<XSound>("Sound");
        for (const auto& [name, position] : SoundQueue)
        {
            const double dx = static_cast<double>(position.X) - Listener->X;
            const double dy = static_cast<double>(position.Y) - Listener->Y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            int volume = 0;
            // Full volume within 400 px, then linear down to silence at 500: 450 px plays at 50.
            if (distance < 400.0)
                volume = 100;
            else if (distance < 500.0)
                volume = static_cast<int>(500.0 - distance);
            if (volume <= 0 || sound == nullptr)
                continue;
            sound->PlayAtVolume(XFrameApp::Sound(name), volume, 0, 0, 0);
        }
    }
    // The queue is emptied even when there is no listener, so sounds never carry over to a later
    // step.
    SoundQueue.clear();
}

void Level::QueueSound(const std::string& name, int32_t x, int32_t y)
{
    // Keyed by name, so the same sound queued twice in one step plays once, at the last position.
    SoundQueue[name] = tPoint{x, y};
}

GameObject* Level::ObjectAt(int32_t px, int32_t py) const
{
    for (GameObject* object : Objects)
    {
        // The test uses the drawn rectangle, not the collision box, and the first match in list
        // order wins; width 15 covers X−7 through X+7.
        const int64_t left = static_cast<int64_t>(object->X) - object->DisplayWidth / 2;
        const int64_t top = static_cast<int64_t>(object->Y) - object->DisplayHeight / 2;
        if (left <= px && px < left + object->DisplayWidth && top <= py && py < top + object->DisplayHeight)
            return object;
    }
    return nullptr;
}

bool Level::IsOnStairs(const GameObject* object) const
{
    if (object == nullptr)
        return false;
    const tPlacedBox box = PlacedBox(*object);
    // Right and Bottom are exclusive, hence the −1. Every tile under the box must be stairs, and
    // one off-grid or non-stairs tile makes the answer false.
    for (int32_t tx = FloorTile(box.Left); tx <= FloorTile(box.Right - 1); ++tx)
        for (int32_t ty = FloorTile(box.Top); ty <= FloorTile(box.Bottom - 1); ++ty)
        {
            const tTile* cell = Cell(tx, ty);
            if (cell == nullptr || !IsStairs(cell->Type))
                return false;
        }
    return true;
}

Level::tCollision Level::CheckCollision(int32_t moverType, const tPlacedBox& box, int32_t dx, int32_t dy) const
{
    tCollision result;
    const tPlacedBox shifted{box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy};
    for (int32_t tx = FloorTile(shifted.Left); tx <= FloorTile(shifted.Right - 1); ++tx)
        for (int32_t ty = FloorTile(shifted.Top); ty <= FloorTile(shifted.Bottom - 1); ++ty)
            if (IsSolid(tx, ty))
            {
                // Whatever class IsSolid found, door or outside included, is reported as
                // ClassSolid, so OnTileHit also fires for doors and the grid edge.
                result.ClassValue = ClassSolid;
                result.TileX = tx;
                result.TileY = ty;
                return result;
            }
    // Only the player and OBJECT_SHADOW are stopped by torches, lit or unlit; OBJECT_SHADOW_FREE
    // and every other type pass through them.
    if (moverType != OBJECT_PLAYER && moverType != OBJECT_SHADOW)
        return result;
    for (GameObject* other : Objects)
    {
        if (other->Type != OBJECT_TORCH && other->Type != OBJECT_TORCH_UNLIT)
            continue;
        if (shifted.Overlaps(PlacedBox(*other)))
        {
            result.ClassValue = ClassObject;
            result.Other = other;
            return result;
        }
    }
    return result;
}

uint32_t Level::MoveObject(GameObject* object, float dx, float dy)
{
    if (object == nullptr)
        return 0;
    uint32_t result = 0;
    // Remainders accumulate across calls; only whole pixels are walked.
    object->RemainderX += dx;
    object->RemainderY += dy;
    // Moves are a few pixels; a non-finite or absurd one cannot be walked pixel by
    // pixel (a float this large no longer changes by 1), so it is dropped or cut.
    for (float* remainder : {&object->RemainderX, &object->RemainderY})
    {
        if (!std::isfinite(*remainder))
            *remainder = 0.0f;
        else if (std::fabs(*remainder) > kMaxMove)
            *remainder = std::copysign(kMaxMove, *remainder);
    }

    // One pixel step; blocked steps call the hooks and clear the remainder.
    auto tryStep = [&](int32_t sx, int32_t sy, uint32_t directionBit, float& remainder, float change) {
        const tCollision hit = CheckCollision(object->Type, PlacedBox(*object), sx, sy);
        if (hit.ClassValue == 0)
        {
            object->X += sx;
            object->Y += sy;
            remainder += change;
            return;
        }
        if ((hit.ClassValue & ClassSolid) != 0 && OnTileHit)
            OnTileHit(object, hit.TileX, hit.TileY);
        if ((hit.ClassValue & ClassObject) != 0 && OnObjectHit)
            OnObjectHit(object, hit.Other);
        result |= hit.ClassValue | directionBit;
        remainder = 0.0f;
    };

    // Each pass tries at most one step per direction and repeats until both remainders lie in [0,
    // 1). A step changes its remainder by 1 or sets it to 0, so the loop ends. dx 2.5 from 0 walks
    // right twice and leaves 0.5, while dx −0.3 walks left at once and leaves 0.7.
    while (object->RemainderX >= 1.0f || object->RemainderX < 0.0f || object->RemainderY >= 1.0f ||
           object->RemainderY < 0.0f)
    {
        if (object->RemainderX >= 1.0f)
            tryStep(1, 0, BlockedRight, object->RemainderX, -1.0f);
        if (object->RemainderX < 0.0f)
            tryStep(-1, 0, BlockedLeft, object->RemainderX, 1.0f);
        if (object->RemainderY >= 1.0f)
            tryStep(0, 1, BlockedDown, object->RemainderY, -1.0f);
        if (object->RemainderY < 0.0f)
            tryStep(0, -1, BlockedUp, object->RemainderY, 1.0f);
    }
    return result;
}
