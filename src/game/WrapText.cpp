/*
 * Splits a message into lines by growing a prefix one character at a time: an explicit line end,
 * or a prefix whose measured width reaches the box width, emits a line and restarts the scan on
 * the remaining text. Afterwards the box is resized to the widest line and the line count.
 */
#include "game/WrapText.h"

#include "interfaces/RenderTypes.h"

#include <algorithm>

namespace
{
int Width(XFont* font, const std::string& text)
{
    return font != nullptr ? font->TextWidth(text.c_str()) : 0;
}
} // namespace

std::vector<std::string> WrapText(XFont* font, const std::string& text, tRect& box)
{
    std::vector<std::string> lines;
    const int boxWidth = box.Width();
    std::string s = text;
    size_t i = 0;
    while (true)
    {
        bool broke = false;
        // The rest is the last line, so an empty text gives one empty line.
        if (i >= s.size())
        {
            lines.push_back(s);
            break;
        }
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n')
        {
            lines.push_back(s.substr(0, i));
            s.erase(0, i + 2);
            broke = true;
        }
        else if (s[i] == '\n')
        {
            lines.push_back(s.substr(0, i));
            s.erase(0, i + 1);
            broke = true;
        }
        // At i = 0 nothing has been taken yet: a box narrower than nothing would
        // otherwise emit empty lines forever.
        else if (i > 0 && Width(font, s.substr(0, i)) >= boxWidth)
        {
            // Searches positions up to i - 1 and passes over a space at 0, so no empty line is
            // emitted. Example: "ab cd" reaching the width at i = 4 breaks at the space, giving
            // "ab" and leaving "cd".
            size_t space = s.find_last_of(' ', i - 1);
            if (space != std::string::npos && space >= 1)
            {
                lines.push_back(s.substr(0, space));
                s.erase(0, space + 1);
            }
            else
            {
                lines.push_back(s.substr(0, i));
                s.erase(0, i);
            }
            broke = true;
        }
        if (broke)
        {
            if (s.empty())
                break;
            i = 0;
            continue;
        }
        ++i;
    }

    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, Width(font, line));
    const int lineHeight = font != nullptr ? font->LineHeight() : 0;
    box.Right = box.Left + widest;
    box.Bottom = box.Top + static_cast<int>(lines.size()) * lineHeight;
    return lines;
}
