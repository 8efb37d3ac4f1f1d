/*
 * Maps tile ids to asset names through a fixed table, and builds a process-wide list of
 * definitions from it, each holding the picture section looked up by its name. Every build clears
 * and refills the list and bumps a counter, which callers compare to tell whether their pictures
 * predate the last build.
 */
#include "game/TileCatalogue.h"

#include "assets/FrameLookups.h"

namespace Gloamrun
{
namespace
{
// Asset names in id order.
const char* const kTileNames[TileKindCount] = {
    "Tile.Floor.Gravel",
    "Tile.Wall.Brick",
    "Tile.Wall.SandStone",
    "Tile.Wall.SandStone.Broken.1",
    "Tile.Floor.Broken.SandStone",
    "Tile.Door.V",
    "Tile.Door.H",
    "Tile.Black",
    "Tile.Stairs.E",
    "Tile.Stairs.W",
    "Tile.Stairs.N",
    "Tile.Stairs.S",
    "Tile.Wall.1",
    "Tile.Wall.2",
    "Tile.Wall.3",
    "Tile.Wall.4",
    "Tile.Wall.5",
    "Tile.Wall.6",
    "Tile.Wall.7",
    "Tile.Wall.8",
    "Tile.Wall.9",
    "Tile.Wall.10",
    "Tile.Wall.11",
    "Tile.Wall.12",
    "Tile.Wall.13",
    "Tile.Wall.14",
    "Tile.Wall.15",
    "Tile.Wall.16",
    "Tile.Wall.Lightable.V",
    "Tile.Wall.Lightable.H",
    "Tile.Water",
};

std::vector<tTileDef>& Catalogue()
{
    static std::vector<tTileDef> catalogue;
    return catalogue;
}

// Starts at 0, so a count taken before the first build differs from any count taken after it.
uint32_t generation = 0;
} // namespace

const char* TileName(int32_t id)
{
    return id >= 0 && id < TileKindCount ? kTileNames[id] : nullptr;
}

const std::vector<tTileDef>& TileCatalogue()
{
    return Catalogue();
}

void BuildTileCatalogue()
{
    std::vector<tTileDef>& catalogue = Catalogue();
    catalogue.clear();
    catalogue.reserve(TileKindCount);
    for (int32_t id = 0; id < TileKindCount; ++id)
    {
        tTileDef def;
        def.Name = kTileNames[id];
        def.Id = id;
        def.Section = XFrameApp::Section(def.Name);
        catalogue.push_back(def);
    }
    ++generation;
}

uint32_t TileCatalogueGeneration()
{
    return generation;
}

const tTileDef* FindTileDef(int32_t id)
{
    const std::vector<tTileDef>& catalogue = Catalogue();
    // Checked against the built list rather than TileKindCount, so every id gives null before the
    // first build.
    if (id < 0 || static_cast<size_t>(id) >= catalogue.size())
        return nullptr;
    return &catalogue[static_cast<size_t>(id)];
}
} // namespace Gloamrun
