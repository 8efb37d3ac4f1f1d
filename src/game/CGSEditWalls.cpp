// The editor's walls: the piece of each wall cell chosen from its neighbours.
#include "game/CGSEdit.h"

#include "game/TileCatalogue.h"

bool CGSEdit::IsWall(int32_t type)
{
    return type == Gloamrun::TileWallBrick ||
           (type >= Gloamrun::TileWallShaped1 && type <= Gloamrun::TileWallShaped16);
}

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
