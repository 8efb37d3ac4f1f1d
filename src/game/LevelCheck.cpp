/*
 * Checks a loaded level for what would keep it from being played and returns one message per
 * problem. CheckLevel counts player starts and keys among the objects and scans the grid for any
 * stairs tile. It then collects doors with FindDoors as runs of equal door cells; each switch or
 * portal marks the door holding its extra tile as opened, and the doors left unopened are weighed
 * against the key count. Last, each object's pixel position is mapped to a tile and reported when
 * it is off the grid or on a solid tile.
 */
#include "game/LevelCheck.h"

#include "game/GameObject.h"
#include "game/Level.h"
#include "game/TileCatalogue.h"
#include "text/TextFormat.h"

#include <iterator>

namespace
{
// Indexed by object type; ObjectTypeName returns "object" for any type outside this table's range.
constexpr const char* kObjectNames[] = {"player start", "torch",       "lamp",        "key",
                                        "shadow",       "unlit torch", "free shadow", "sceptre",
                                        "switch",       "spikes",      "portal",      "caught shadow"};

bool IsDoor(int32_t type)
{
    return type == Gloamrun::TileDoorV || type == Gloamrun::TileDoorH;
}

bool IsStairs(int32_t type)
{
    // Relies on the stairs ids forming one contiguous range from TileStairsE to TileStairsS.
    return type >= Gloamrun::TileStairsE && type <= Gloamrun::TileStairsS;
}

// A door as the game opens it: the run of equal door cells through a cell
// (vertical doors run up and down, horizontal ones sideways).
struct tDoor
{
    int32_t X = 0; // the run's first cell
    int32_t Y = 0;
    int32_t Length = 0;
    bool Vertical = false;
    bool Opened = false; // by a switch or a portal

    bool Holds(int32_t x, int32_t y) const
    {
        // Example: a vertical door at X 3, Y 5 with Length 2 holds (3,5) and (3,6) but not (3,7)
        // or (4,5).
        return Vertical ? x == X && y >= Y && y < Y + Length : y == Y && x >= X && x < X + Length;
    }
};

std::vector<tDoor> FindDoors(const Level& level)
{
    std::vector<tDoor> doors;
    for (int32_t y = 0; y < level.Height; ++y)
        for (int32_t x = 0; x < level.Width; ++x)
        {
            const int32_t type = level.Tile(x, y).Type;
            if (!IsDoor(type))
                continue;
            const bool vertical = type == Gloamrun::TileDoorV;
            // Only the first cell of a run starts a door.
            if (vertical ? level.Tile(x, y - 1).Type == type : level.Tile(x - 1, y).Type == type)
                continue;
            tDoor door;
            door.X = x;
            door.Y = y;
            door.Vertical = vertical;
            // Length starts at 0, so the first test reads the run's first cell itself; horizontal
            // door cells at (4,2), (5,2) and (6,2) give Length 3.
            while (vertical ? level.Tile(x, y + door.Length).Type == type
                            : level.Tile(x + door.Length, y).Type == type)
                if (++door.Length > level.Width + level.Height) // outside the grid reads the default tile
                    break;
            doors.push_back(door);
        }
    return doors;
}
} // namespace

namespace Gloamrun
{
const char* ObjectTypeName(int32_t type)
{
    // Negative and too-large types both get the fallback, so an unknown type never indexes past
    // the table.
    if (type < 0 || type >= static_cast<int32_t>(std::size(kObjectNames)))
        return "object";
    return kObjectNames[type];
}

std::vector<std::string> CheckLevel(const Level& level)
{
    std::vector<std::string> problems;

    int32_t players = 0;
    int32_t keys = 0;
    for (const GameObject* object : level.Objects)
    {
        if (object->Type == OBJECT_PLAYER)
            ++players;
        else if (object->Type == OBJECT_KEY)
            ++keys;
    }
    // Zero and several starts are reported differently; exactly one passes.
    if (players == 0)
        problems.push_back("No player start");
    else if (players > 1)
        problems.push_back((TextFormat("%1% player starts (a level has one)") % players).Str());

    bool stairs = false;
    // Stops at the first stairs tile; a grid of width or height 0 is reported as having no stairs.
    for (int32_t y = 0; y < level.Height && !stairs; ++y)
        for (int32_t x = 0; x < level.Width && !stairs; ++x)
            stairs = IsStairs(level.Tile(x, y).Type);
    if (!stairs)
        problems.push_back("No stairs (the level has no way out)");

    std::vector<tDoor> doors = FindDoors(level);
    // Switches and portals open the door their extra tile lies in; one that names a
    // tile without a door opens nothing.
    for (const GameObject* object : level.Objects)
    {
        if (object->Type != OBJECT_SWITCH && object->Type != OBJECT_PORTAL)
            continue;
        bool opens = false;
        // Every door is tested, so a door opened by an earlier switch keeps its flag and a door
        // opened twice still counts once.
        for (tDoor& door : doors)
            if (door.Holds(object->ExtraX, object->ExtraY))
            {
                door.Opened = true;
                opens = true;
            }
        if (!opens)
            problems.push_back((TextFormat("%1% at %2%,%3% opens nothing (no door at tile %4%,%5%)") %
                                ObjectTypeName(object->Type) % object->X % object->Y % object->ExtraX %
                                object->ExtraY)
                                   .Str());
    }
    // Counts the doors no switch or portal opens; with no keys each is named by tile, with some
    // keys only a shortage is reported, so 3 unopened doors and 2 keys give "3 doors need a key,
    // but there are only 2 keys".
    int32_t needKey = 0;
    for (const tDoor& door : doors)
        if (!door.Opened)
        {
            ++needKey;
            if (keys == 0)
                problems.push_back(
                    (TextFormat("Door at tile %1%,%2% cannot be opened (no key, switch or portal)") % door.X %
                     door.Y)
                        .Str());
        }
    if (keys > 0 && keys < needKey)
        problems.push_back(
            (TextFormat("%1% doors need a key, but there are only %2% keys") % needKey % keys).Str());

    for (const GameObject* object : level.Objects)
    {
        // Negative positions map to -1 rather than dividing toward zero, so x = -10 is off the
        // grid instead of in column 0; x = 85 gives tile 2.
        const int32_t tx = object->X >= 0 ? object->X / Level::TileSize : -1;
        const int32_t ty = object->Y >= 0 ? object->Y / Level::TileSize : -1;
        if (tx < 0 || ty < 0 || tx >= level.Width || ty >= level.Height)
            problems.push_back((TextFormat("%1% at %2%,%3% is off the grid") % ObjectTypeName(object->Type) %
                                object->X % object->Y)
                                   .Str());
        else if (level.IsSolid(tx, ty))
            problems.push_back((TextFormat("%1% at %2%,%3% is inside a wall (tile %4%,%5%)") %
                                ObjectTypeName(object->Type) % object->X % object->Y % tx % ty)
                                   .Str());
    }
    // Empty when every check passes.
    return problems;
}
} // namespace Gloamrun
