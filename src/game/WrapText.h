// Line breaking of message texts for the play state's message boxes.
#pragma once

#include "interfaces/Geometry.h"

#include <string>
#include <vector>

class XFont;

// Breaks the text into lines no wider than the box (a word longer than the box is
// cut where it overflows). "\n" as a line feed or as the two characters backslash and
// n ends a line. On return the box's right edge is left + the widest line and its
// bottom is top + lines x the font's line height. A null font measures every text
// as 0 pixels wide and 0 high, so only explicit line ends break.
std::vector<std::string> WrapText(XFont* font, const std::string& text, tRect& box);
