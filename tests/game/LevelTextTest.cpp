// Levels as text: the tile alphabet, exact round trips with the level file bytes,
// and texts that are not levels.
#include "game/LevelTestSupport.h"
#include "game/LevelText.h"
#include "game/TileCatalogue.h"
#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace
{
// Runs the level through Level::Write into a ByteBuffer and copies the result into a string by
// length, so embedded zero bytes survive and two encodings can be compared with one EXPECT_EQ.
std::string FileBytes(const Level& level)
{
    ByteBuffer out;
    level.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

// Everything after the comment header.
std::string Body(const std::string& text)
{
    // Keeps the text from the first "size " onward, dropping the comment header; if "size " were
    // absent, find would return npos and substr would throw std::out_of_range.
    return text.substr(text.find("size "));
}

// TileChar and TileFromChar must be inverses over every id from 0 to TileKindCount - 1, with no
// shared character, no ';' (which starts a comment line) and nothing at or below a space.
TEST(LevelTextTest, EveryTileIdHasItsOwnCharacter)
{
    std::set<char> seen;
    for (int32_t id = 0; id < Gloamrun::TileKindCount; ++id)
    {
        const char c = Gloamrun::TileChar(id);
        EXPECT_TRUE(seen.insert(c).second) << "id " << id << " shares '" << c << "'";
        EXPECT_EQ(Gloamrun::TileFromChar(c), id);
        EXPECT_NE(c, ';') << "comment marker";
        EXPECT_GT(c, ' ');
    }
    EXPECT_EQ(Gloamrun::TileChar(12), '0') << "shaped walls show their open-side mask";
    EXPECT_EQ(Gloamrun::TileChar(27), 'f');
    EXPECT_EQ(Gloamrun::TileChar(31), '?');
    // Out-of-range ids print as '?', and '?' itself is not read back as any tile.
    EXPECT_EQ(Gloamrun::TileChar(-1), '?');
    for (char c : {'?', ';', ' ', '\0', 'Z'})
        EXPECT_EQ(Gloamrun::TileFromChar(c), -1) << int(c);
}

TEST(LevelTextTest, TextAndFileBytesConvertIntoEachOtherExactly)
{
    Level level;
    // Row 0 holds ids 0 to 30 left to right and row 1 holds them right to left, so every id
    // appears in both rows at different columns.
    level.Create(31, 2);
    for (int32_t id = 0; id < 31; ++id)
    {
        level.SetTileFromCatalogue(id, 0, id);
        level.SetTileFromCatalogue(30 - id, 1, id);
    }
    // The angles include -0.0, infinity, NaN and the smallest denormal, so exact byte equality
    // holds only if the text keeps each float's bits exactly.
    const float angles[] = {0.0f, 90.0f, -12.5f, 1.0f / 3.0f, 359.99997f, -0.0f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min()};
    int32_t type = 0;
    for (float angle : angles)
    {
        // Positions at the file's limit: farther ones are held there on reading.
        GameObject* object = AddObject(level, type, 40 * type - 7, Level::MaxFilePosition - type);
        object->Angle = angle;
        object->Extra = -type;
        object->ExtraX = INT32_MIN + type;
        object->ExtraY = type * 1000;
        // With nine angles, the types run from 0 to 8; type 8 sits at x = 40 * 8 - 7 = 313 and y =
        // MaxFilePosition - 8.
        type = (type + 1) % 12;
    }
    const std::string bytes = FileBytes(level);
    const std::string text = Gloamrun::LevelToText(level);

    Level rebuilt;
    std::string error;
    // ASSERT stops the test before the byte comparison if the text is refused.
    ASSERT_TRUE(Gloamrun::LevelFromText(text, rebuilt, error)) << error;
    EXPECT_EQ(FileBytes(rebuilt), bytes);
    EXPECT_EQ(Gloamrun::LevelToText(rebuilt), text);

    // The same through the file reader.
    Level loaded;
    MemoryStream stream;
    // Reading the same bytes through MemoryStream and Level::Read must give identical text, which
    // ties the file reader to the text writer.
    stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), IIOStream::OpenRead);
    loaded.Read(stream);
    EXPECT_EQ(Gloamrun::LevelToText(loaded), text);
}

TEST(LevelTextTest, ReadableLayout)
{
    Level level;
    BuildGrid(level, {"#S", "~V"});
    GameObject* torch = AddObject(level, OBJECT_TORCH, 60, 20);
    torch->Angle = 90.0f;
    torch->Extra = 1;
    const std::string text = Gloamrun::LevelToText(level);
    // 'S' prints as '>' and 'V' as '|'; each object line lists type, x, y, angle and Extra, then
    // two zeros for the untouched extra fields.
    EXPECT_EQ(Body(text), "size 2 2\ngrid\n#>\n~|\nobjects\nobject 1 60 20 90 1 0 0\n");
    // The header lists every tile as a character, its id and its name.
    EXPECT_NE(text.find(";   ~ 30 Tile.Water\n"), std::string::npos);
    EXPECT_EQ(text[0], ';');

    // Hand-written: comments anywhere, blank lines between parts, Windows line ends.
    const std::string hand = "size 3 1\r\n\r\n; a comment\r\ngrid\r\n.X0\r\n; objects follow\r\nobjects\r\n"
                             "object 3 5 6 0x42B40000 0 0 0\r\n";
    Level parsed;
    std::string error;
    ASSERT_TRUE(Gloamrun::LevelFromText(hand, parsed, error)) << error;
    EXPECT_EQ(parsed.Tile(1, 0).Type, 7);
    EXPECT_EQ(parsed.Tile(2, 0).Type, 12);
    ASSERT_EQ(parsed.Objects.size(), 1u);
    EXPECT_EQ(parsed.Objects.front()->Angle, 90.0f);
    // The level is one row high, so the bottom corners of cell (0, 0) touch the outside and get
    // 0.6.
    EXPECT_EQ(parsed.Tile(0, 0).ShadeR[2], 0.6f) << "shading is computed as after loading";
}

TEST(LevelTextTest, TextsThatAreNotLevelsAreRefusedWithTheLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1: the text ends before the \"objects\" line"},
        {"size 2 1\ngrid\n..\n", "line 4: the text ends before the \"objects\" line"},
        {"size 2 2\ngrid\n..\nobjects\n", "line 4: a row must hold 2 tiles, this one holds 7"},
        {"size 2 2\ngrid\n..\n", "line 4: the grid has fewer rows than its size says"},
        {"size 2 1\ngrid\n.Z\nobjects\n", "line 3: unknown tile character 'Z' in column 2"},
        {"size 2 1\ngrid\n.\nobjects\n", "line 3: a row must hold 2 tiles, this one holds 1"},
        {"size 257 1\n", "line 1: size 257x1 is not 0x0 or within 1 ... 256 a side"},
        {"size -1 4\n", "line 1: size -1x4"},
        {"size 0 4\n", "line 1: size 0x4"},
        {"size 99999999999 1\n", "line 1: expected \"size WIDTH HEIGHT\""},
        {"grid\n", "line 1: expected \"size WIDTH HEIGHT\""},
        {"size 1 1\n#\n", "line 2: expected \"grid\""},
        {"size 1 1\ngrid\n#\nobject 1 2 3 0 0 0 0\n", "line 4: expected \"objects\""},
        {"size 1 1\ngrid\n#\nobjects\nobject 12 0 0 0 0 0 0\n", "line 5: unknown object type 12"},
        {"size 1 1\ngrid\n#\nobjects\nobject 1 2 3 0 0 0\n", "line 5: expected \"object TYPE"},
        {"size 1 1\ngrid\n#\nobjects\nobject 1 2 3 north 0 0 0\n", "line 5: expected \"object TYPE"},
        {"size 1 1\ngrid\n#\nobjects\nobject 1 2.5 3 0 0 0 0\n", "line 5: expected \"object TYPE"},
        {"size 1 1\ngrid\n#\nobjects\nobject 1 2 3 0x-1234567 0 0 0\n", "line 5: expected \"object TYPE"},
    };
    for (const auto& c : cases)
    {
        // Each bad text goes into a level that already holds a 2 x 2 water grid and one key, so a
        // refusal can be checked to leave both in place.
        Level level;
        BuildGrid(level, {"~~", "~~"});
        AddObject(level, OBJECT_KEY, 1, 1);
        std::string error;
        EXPECT_FALSE(Gloamrun::LevelFromText(c.text, level, error)) << c.text;
        // Only the expected prefix is compared, so messages may carry more detail after it.
        EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << c.text << "\n gave: " << error;
        EXPECT_EQ(level.Width, 2) << "a refused text leaves the level alone";
        EXPECT_EQ(level.Objects.size(), 1u);
    }

    Level empty;
    std::string error;
    // A 0 x 0 size is accepted with no grid rows, and no tile array is made.
    ASSERT_TRUE(Gloamrun::LevelFromText("size 0 0\ngrid\nobjects\n", empty, error)) << error;
    EXPECT_EQ(empty.Tiles, nullptr);
}
} // namespace
