// A dungeon level: a grid of 40 x 40-pixel tiles plus the game objects standing on
// it. The level owns its objects; it moves them pixel by pixel with collision,
// advances them per frame and per fixed step, plays the positional sounds queued in
// a step, computes the light of the visible tiles and draws itself.
//
// Geometry: integer pixels, x right, y down; tile (tx, ty) covers the pixels
// 40 tx ... 40 tx + 39 and 40 ty ... 40 ty + 39.
#pragma once

#include "framework/TileLayer2D.h"
#include "interfaces/Geometry.h"
#include "interfaces/RenderTypes.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

class GameObject;
class IIOStream;
class ByteBuffer;
class XRenderer;

// One grid cell (Level::tTile). Corner arrays are ordered top-left, top-right,
// bottom-left, bottom-right.
struct tLevelTile
{
    tLevelTile() = default;
    explicit tLevelTile(int32_t type) : Type(type) {}

    int32_t Type = 0; // tile catalogue id
    tImageSection Section;
    uint32_t Color[4] = {0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020};
    float LightR[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float LightG[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float LightB[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float ShadeR[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ShadeG[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ShadeB[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class Level : public Brellik::Gamebase::TileLayer2D<tLevelTile>
{
public:
    using tTile = tLevelTile;

    static constexpr int32_t TileSize = 40;

    // Class values of IsSolid and CheckCollision.
    static constexpr uint32_t ClassOutside = 32;
    static constexpr uint32_t ClassSolid = 16;
    static constexpr uint32_t ClassDoorBit = 0x10000000;
    static constexpr uint32_t ClassDoor = ClassDoorBit | ClassSolid;
    static constexpr uint32_t ClassObject = 0x20000000;
    // Direction bits of MoveObject's result.
    static constexpr uint32_t BlockedLeft = 1;
    static constexpr uint32_t BlockedRight = 2;
    static constexpr uint32_t BlockedUp = 4;
    static constexpr uint32_t BlockedDown = 8;

    // Largest grid side a level file may claim.
    static constexpr int32_t MaxFileSide = 256;
    // Object positions a level file may give: the largest grid plus a margin as
    // wide again on every side. Positions beyond are held there on loading, so
    // that sums of positions, boxes and offsets stay far from the integer limits.
    static constexpr int32_t MinFilePosition = -MaxFileSide * TileSize;
    static constexpr int32_t MaxFilePosition = 2 * MaxFileSide * TileSize;

    // Result of CheckCollision.
    struct tCollision
    {
        uint32_t ClassValue = 0;     // 0 free, 16 solid tile, 0x20000000 torch
        GameObject* Other = nullptr; // the torch that blocks
        int32_t TileX = 0;           // the solid tile that blocks
        int32_t TileY = 0;
    };

    // A collision box placed in level pixels (right and bottom exclusive), wide
    // enough for any position plus any box.
    struct tPlacedBox
    {
        int64_t Left = 0;
        int64_t Top = 0;
        int64_t Right = 0;
        int64_t Bottom = 0;

        // Strict overlap on both axes.
        bool Overlaps(const tPlacedBox& other) const
        {
            return Left < other.Right && other.Left < Right && Top < other.Bottom && other.Top < Bottom;
        }
    };

    // Light at a point, per channel.
    struct tLight
    {
        float R = 0.0f;
        float G = 0.0f;
        float B = 0.0f;
    };

    Level();
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The level file "data/<name>.dat" in the program's folder. Load is true when
    // the file could be opened, whatever it held; the objects are deleted first.
    bool Load(const std::string& name);
    // Writes to a temporary file beside the target and renames it over the old
    // one, so a failed save leaves the old file intact. False on any failure.
    // The path of the file written goes to writtenPath (when given).
    bool Save(const std::string& name, std::string* writtenPath = nullptr);
    // Where a level of that name lies: the program folder's "data/<name>.dat", the
    // per-user copy (empty without an application-data folder).
    static std::string ProgramLevelPath(const std::string& name);
    static std::string UserLevelPath(const std::string& name);
    // The file a package installs into the program folder: levels are then never
    // saved there.
    static constexpr const char* PackageMarker = "packaged";
    // A package installed the program folder (its marker, or a folder under /usr/).
    static bool ProgramFolderIsPackaged();
    // Loads level file bytes from a stream: deletes the objects, then reads the
    // chunks (the body of Load). Bad chunks are logged and skipped.
    void Read(IIOStream& stream);
    // The level file bytes: one tile grid chunk, then one objects chunk.
    void Write(ByteBuffer& out) const;

    // Deletes every object and empties Objects.
    void ClearObjects();

    // Solid tiles block movement. classValue (may be null) gets 32 outside the
    // grid, 16 for walls, 0x10000010 for doors, 0 for floor.
    bool IsSolid(int32_t tx, int32_t ty, uint32_t* classValue = nullptr) const;
    // Water lets light through; otherwise as IsSolid.
    bool BlocksLight(int32_t tx, int32_t ty) const;
    // Copies the catalogue entry (id and section) into the cell. An id outside the
    // catalogue makes the cell "Tile.Black" (solid void) and returns false.
    bool SetTileFromCatalogue(int32_t tx, int32_t ty, int32_t id);

    // Draws the visible tiles (after the light pass) and then all objects.
    void Display(XRenderer& renderer);
    // Per frame: deletes removed objects, updates the others.
    void UpdateObjects(float elapsed);
    // Per fixed step: deletes removed objects, steps the others, then plays the
    // queued sounds at the listener and empties the queue.
    void Step();
    // A later request for the same sound in one step replaces the position.
    void QueueSound(const std::string& name, int32_t x, int32_t y);

    // The object's collision box placed at its position, shifted by (dx, dy).
    static tPlacedBox PlacedBox(const GameObject& object, int32_t dx = 0, int32_t dy = 0);
    // The first object (list order) whose display rectangle holds the point.
    GameObject* ObjectAt(int32_t px, int32_t py) const;
    // True when every tile under the object's collision box is stairs.
    bool IsOnStairs(const GameObject* object) const;
    // The first obstacle of a box (placed in level pixels) shifted by (dx, dy).
    // Mover type -1 tests tiles only; types 0 and 4 also meet torches.
    tCollision CheckCollision(int32_t moverType, const tPlacedBox& box, int32_t dx, int32_t dy) const;
    // Moves pixel by pixel; returns the direction bits and class values met.
    uint32_t MoveObject(GameObject* object, float dx, float dy);

    // Light (Light.cpp).
    void ComputeLight();
    void CastLight(float fromAngle, float toAngle, float px, float py, float radius, bool dissolve, float r,
                   float g, float b, bool fromInside);
    tLight LightAt(int32_t x, int32_t y) const;
    void ComputeShade(int32_t tx, int32_t ty);
    void DissolveLightableWall(int32_t tx, int32_t ty);

    // All objects, owned (deleted by the level), in update and drawing order.
    // Code that takes an object out of the list takes over its deletion.
    std::list<GameObject*> Objects;
    float CameraX = 0.0f;
    float CameraY = 0.0f;
    bool FullBright = true;
    // When cleared, objects update without their controllers: the editor's level
    // (and its preview object) stands still, whatever keys are held.
    bool RunControllers = true;
    // Called with an object just before a removed object is deleted.
    std::function<void(GameObject*)> OnObjectRemoved;
    // Called with (mover, other) when a move is blocked by an object.
    std::function<void(GameObject*, GameObject*)> OnObjectHit;
    // Called with (mover, tile x, tile y) when a move is blocked by a solid tile.
    std::function<void(GameObject*, int32_t, int32_t)> OnTileHit;
    std::map<std::string, tPoint> SoundQueue;
    // Where queued sounds are heard; not owned, may be null.
    GameObject* Listener = nullptr;

private:
    template <class Visit> void WalkObjects(Visit visit);
    // Every cell's picture from the catalogue again, after it was rebuilt.
    void RefreshTilePictures();
    void LightCell(tTile& cell, int32_t tx, int32_t ty, float px, float py, float radius, float r, float g,
                   float b);
    // A ray's direction at the angle w (degrees), worked out once per angle and kept
    // in the form the walk adds up: its state is (tmx, tmy, qx, qy), the ray lengths
    // to the next column and row boundary and the reach point.
    struct alignas(16) tRayDirection
    {
        float AlongX[4]; // added on a step to the next column
        float AlongY[4]; // added on a step to the next row
        // Times the distances to the edges of the source's cell (x, y, x, y), plus
        // (0, 0, px, py), the state before the first step.
        float Start[4];
        uint32_t Key;         // the bits of w; a NaN pattern while empty
        int32_t StepX, StepY; // the way the ray walks through columns and rows
    };
    // The table of kept ray directions, hashed by the bits of w.
    static constexpr int RayDirectionBits = 11;
    tRayDirection* RayDirections();
    static void FillRayDirection(tRayDirection& slot, float w, uint32_t bits);
    // How a ray finds its cells: through edges that wrap, with a bounds test per
    // step, or with none because its whole reach lies inside the grid.
    enum class tRayGrid
    {
        Wrapping,
        Checked,
        Inside
    };
    // CastLight's rays from the source cell (sx, sy) through the angles.
    template <tRayGrid Grid, bool Dissolve>
    void CastRays(float fromAngle, float toAngle, int32_t sx, int32_t sy, float px, float py, float radius,
                  float r, float g, float b);

    // Per-cell stamps of the lit set of CastLight (one stamp per cast).
    std::unique_ptr<uint32_t[]> litStamp;
    int64_t litStampCells = 0;
    uint32_t castStamp = 0;
    std::unique_ptr<tRayDirection[]> rayDirections;
    uint32_t catalogueGeneration; // of the catalogue the cells' pictures came from
};
