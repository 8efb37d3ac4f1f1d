// The catalogue of the 31 tile kinds a level grid is made of. Level files store the
// ids; the catalogue turns an id into the picture drawn for it. It is filled once
// at start (BuildTileCatalogue) after the assets exist, and read process-wide.
#pragma once

#include "interfaces/RenderTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One tile kind: its asset name, its id (equal to its position) and its picture.
struct tTileDef
{
    std::string Name;
    int32_t Id = 0;
    tImageSection Section;
};

namespace Gloamrun
{
// Number of tile kinds; valid ids are 0 ... TileKindCount - 1.
inline constexpr int32_t TileKindCount = 31;

// Ids the rules refer to by name.
enum TileId : int32_t
{
    TileFloorGravel = 0,
    TileWallBrick = 1,
    TileDoorV = 5,
    TileDoorH = 6,
    TileBlack = 7,
    TileStairsE = 8,
    TileStairsS = 11,
    TileWallShaped1 = 12, // "Tile.Wall.1" ... "Tile.Wall.16" are 12 ... 27
    TileWallShaped16 = 27,
    TileWallLightableV = 28,
    TileWallLightableH = 29,
    TileWater = 30,
};

// The asset name of an id, or null for an id outside the catalogue.
const char* TileName(int32_t id);

// The process-wide catalogue: empty until BuildTileCatalogue ran.
const std::vector<tTileDef>& TileCatalogue();

// Fills the catalogue with all kinds in id order, each section looked up by name
// through the "AssetLoader" service (a missing asset gives an empty section).
// Calling it again rebuilds it (after assets were reloaded).
void BuildTileCatalogue();
// Counts the builds: a level whose tiles took their pictures at another count takes
// them again (the pictures of a renderer that went are gone).
uint32_t TileCatalogueGeneration();

// The entry for an id, or null when the id is outside the catalogue or it is not built.
const tTileDef* FindTileDef(int32_t id);
} // namespace Gloamrun
