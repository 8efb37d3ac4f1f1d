/*
 * Converts a Level to and from a line-based text form and back. LevelToText writes a comment
 * header naming every tile character, then the size, one row of characters per grid line and one
 * line per object. LevelFromText reads the same layout through a small state machine (size, grid
 * word, rows, objects word, objects), gathering tile ids and objects in locals. It changes the
 * level only after the whole text has parsed. kTileChars maps catalogue id to character by
 * position and serves both directions, and angles are written so they read back to identical bits.
 */
#include "game/LevelText.h"

#include "game/GameObject.h"
#include "game/Level.h"
#include "game/TileCatalogue.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace Gloamrun
{
namespace
{
// Index = catalogue id.
constexpr char kTileChars[TileKindCount + 1] = ".#%&,|-X><^v0123456789abcdefVH~";
// sizeof counts the terminator, so the string must hold exactly one character per tile kind.
static_assert(sizeof kTileChars == TileKindCount + 1);

// %.9g is tried first and kept only if strtof consumes it entirely and yields the same bits.
// Comparing bits instead of using == keeps -0 apart from 0 and lets a NaN pass only with its exact
// pattern. Any other case is written as "0x" and eight hex digits of the bits, the form ParseAngle
// reads back.
std::string FormatAngle(float angle)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(angle));
    char* end = nullptr;
    const float back = std::strtof(text, &end);
    if (*end == '\0' && std::memcmp(&back, &angle, sizeof angle) == 0)
        return text;
    uint32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    std::snprintf(text, sizeof text, "0x%08" PRIX32, bits);
    return text;
}

// Base 10 only; trailing characters, range errors and values outside int32 fail, leaving value
// untouched. For example, "12x" and "2147483648" both return false.
bool ParseInt(const std::string& token, int32_t& value)
{
    if (token.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(token.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// The hex bit form needs exactly ten characters, such as "0x7FC00000". A ten-character "0x" token
// with a non-hex digit fails here instead of going to strtof.
bool ParseAngle(const std::string& token, float& value)
{
    if (token.size() == 10 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
    {
        uint32_t bits = 0;
        for (size_t i = 2; i < token.size(); ++i)
        {
            const char c = token[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            bits = bits * 16 + static_cast<uint32_t>(digit);
        }
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    if (token.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(token.c_str(), &end);
    // Anything strtof leaves unconsumed makes the token invalid.
    return *end == '\0';
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}
} // namespace

char TileChar(int32_t id)
{
    // '?' is absent from kTileChars, so text holding an out-of-catalogue id fails to read back.
    return id >= 0 && id < TileKindCount ? kTileChars[id] : '?';
}

int32_t TileFromChar(char c)
{
    // strchr would match the terminator and return TileKindCount, so '\0' is rejected first.
    if (c == '\0')
        return -1;
    const char* found = std::strchr(kTileChars, c);
    return found != nullptr ? static_cast<int32_t>(found - kTileChars) : -1;
}

std::string LevelToText(const Level& level)
{
    std::string text = "; Gloamrun level (leveltool). Tiles, one character each:\n";
    for (int32_t id = 0; id < TileKindCount; ++id)
    {
        text += ";   ";
        text += kTileChars[id];
        text += ' ';
        text += std::to_string(id);
        text += ' ';
        text += TileName(id);
        text += '\n';
    }
    text += "; object lines: type x y angle extra extra-x extra-y\n";

    // A level without a tile array is written as size 0 0 with no rows.
    const int32_t width = level.Tiles ? level.Width : 0;
    const int32_t height = level.Tiles ? level.Height : 0;
    text += "size " + std::to_string(width) + " " + std::to_string(height) + "\ngrid\n";
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
            text += TileChar(level.Cell(x, y)->Type);
        text += '\n';
    }
    text += "objects\n";
    for (const GameObject* object : level.Objects)
    {
        text += "object " + std::to_string(object->Type) + " " + std::to_string(object->X) + " " +
                std::to_string(object->Y) + " " + FormatAngle(object->Angle) + " " + std::to_string(object->Extra) +
                " " + std::to_string(object->ExtraX) + " " + std::to_string(object->ExtraY) + "\n";
    }
    return text;
}

bool LevelFromText(const std::string& text, Level& level, std::string& error)
{
    enum class Part
    {
        Size,
        GridWord,
        Rows,
        ObjectsWord,
        Objects,
    };
    Part part = Part::Size;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> ids; // row by row
    std::vector<std::unique_ptr<GameObject>> objects;

    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    // Sets error with the current line number and returns false, so every failure leaves the level
    // as it was.
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(in, line))
    {
        ++lineNumber;
        // Strips the carriage return left by CRLF files before rows are measured.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == ';')
            continue;
        const std::vector<std::string> words = Words(line);
        // Blank lines are skipped everywhere except among rows, where an empty line fails the
        // width test.
        if (part != Part::Rows && words.empty())
            continue;
        switch (part)
        {
        case Part::Size:
            if (words.size() != 3 || words[0] != "size" || !ParseInt(words[1], width) || !ParseInt(words[2], height))
                return fail("expected \"size WIDTH HEIGHT\"");
            // Either both sides are zero or both lie in 1 ... MaxFileSide; for example, "size 0 5"
            // fails.
            if (width < 0 || height < 0 || width > Level::MaxFileSide || height > Level::MaxFileSide ||
                (width == 0) != (height == 0))
                return fail("size " + std::to_string(width) + "x" + std::to_string(height) +
                            " is not 0x0 or within 1 ... " + std::to_string(Level::MaxFileSide) + " a side");
            part = Part::GridWord;
            break;
        case Part::GridWord:
            if (words.size() != 1 || words[0] != "grid")
                return fail("expected \"grid\"");
            // A zero height has no rows, so the objects word follows directly.
            part = height > 0 ? Part::Rows : Part::ObjectsWord;
            break;
        case Part::Rows:
            // The raw line is measured, so spaces or trailing whitespace count as tiles and then
            // fail as unknown characters.
            if (static_cast<int32_t>(line.size()) != width)
                return fail("a row must hold " + std::to_string(width) + " tiles, this one holds " +
                            std::to_string(line.size()));
            for (size_t i = 0; i < line.size(); ++i)
            {
                const int32_t id = TileFromChar(line[i]);
                if (id < 0)
                    return fail(std::string("unknown tile character '") + line[i] + "' in column " +
                                std::to_string(i + 1));
                ids.push_back(id);
            }
            // The product is taken in 64 bits. For a 3x2 grid, ids reaches 6 after the second row,
            // which ends the grid.
            if (static_cast<int64_t>(ids.size()) == static_cast<int64_t>(width) * height)
                part = Part::ObjectsWord;
            break;
        case Part::ObjectsWord:
            if (words.size() != 1 || words[0] != "objects")
                return fail("expected \"objects\"");
            part = Part::Objects;
            break;
        case Part::Objects:
        {
            int32_t type = 0, x = 0, y = 0, extra = 0, extraX = 0, extraY = 0;
            float angle = 0.0f;
            if (words.size() != 8 || words[0] != "object" || !ParseInt(words[1], type) || !ParseInt(words[2], x) ||
                !ParseInt(words[3], y) || !ParseAngle(words[4], angle) || !ParseInt(words[5], extra) ||
                !ParseInt(words[6], extraX) || !ParseInt(words[7], extraY))
                return fail("expected \"object TYPE X Y ANGLE EXTRA EXTRA-X EXTRA-Y\"");
            // A null result marks a type CreateObject does not know.
            std::unique_ptr<GameObject> object = CreateObject(type, x, y);
            if (!object)
                return fail("unknown object type " + std::to_string(type));
            object->Angle = angle;
            object->Extra = extra;
            object->ExtraX = extraX;
            object->ExtraY = extraY;
            objects.push_back(std::move(object));
            break;
        }
        }
    }
    // The objects word must have been reached; the object list itself may be empty. The reported
    // line is one past the last line.
    if (part != Part::Objects)
    {
        ++lineNumber;
        return fail(part == Part::Rows ? "the grid has fewer rows than its size says"
                                       : "the text ends before the \"objects\" line");
    }

    // The level is first touched here, after every line has parsed.
    level.ClearObjects();
    level.Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            level.SetTileFromCatalogue(x, y, ids[static_cast<size_t>(y) * static_cast<size_t>(width) + x]);
    // Shades run only after every tile is set, because ComputeShade reads each cell's neighbours.
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            level.ComputeShade(x, y);
    for (std::unique_ptr<GameObject>& object : objects)
        level.Objects.push_back(object.release());
    error.clear();
    return true;
}
} // namespace Gloamrun
