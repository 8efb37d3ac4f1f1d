// Levels as plain text, for editing levels in a text editor (tools/leveltool).
//
//   ; comment lines start with a semicolon (and may stand anywhere)
//   size 3 2                       width and height in tiles
//   grid                           then one line per row, one character per tile
//   #>|
//   %~.
//   objects                        then one line per object, in list order
//   object 0 60 20 90 0 0 0        type x y angle extra extra-x extra-y
//
// Tile characters by catalogue id:
//    0 .  gravel floor          1 #  brick wall          2 %  sandstone wall
//    3 &  broken sandstone      4 ,  broken sandstone floor
//    5 |  door (vertical)       6 -  door (horizontal)   7 X  black void
//    8 >  stairs east           9 <  stairs west        10 ^  stairs north
//   11 v  stairs south
//   12 ... 27  0 ... 9, a ... f  shaped walls "Tile.Wall.1" ... "Tile.Wall.16",
//              the character is the open-side mask in hex
//   28 V  lightable wall (V)   29 H  lightable wall (H) 30 ~  water
//
// Angles are written so that they read back to the same float (a non-number as
// its bits, 0x7FC00000), so text and level file convert into each other exactly.
#pragma once

#include <cstdint>
#include <string>

class Level;

namespace Gloamrun
{
// The character of a tile id; '?' for an id outside the catalogue.
char TileChar(int32_t id);
// The id of a tile character; -1 for a character that is none.
int32_t TileFromChar(char c);

// The level's grid and objects as text, with a header of comment lines that
// lists the tile characters.
std::string LevelToText(const Level& level);

// Replaces the level's grid and objects by those of the text. False with a
// message naming the line when the text is not a level; the level is then left
// as it was.
bool LevelFromText(const std::string& text, Level& level, std::string& error);
} // namespace Gloamrun
