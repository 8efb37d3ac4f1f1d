// The level check over small levels, one per problem, and over the shipped levels
// (which must pass). The same fixtures serve "leveltool check" (integration tests).
#include "game/LevelCheck.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/LevelText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Binary mode keeps the fixture's bytes, line endings included, exactly as stored.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A parse failure is recorded without stopping the test, and the checker still runs on whatever
// level the parse produced, so one bad fixture cannot hide the others.
std::vector<std::string> CheckFile(const std::string& path)
{
    Level level;
    std::string error;
    EXPECT_TRUE(Gloamrun::LevelFromText(ReadText(path), level, error)) << path << ": " << error;
    return Gloamrun::CheckLevel(level);
}
} // namespace

// Each fixture must give exactly its listed problems, in the listed order; an empty list means the
// level must pass.
TEST(LevelCheck, FixturesGiveTheirProblems)
{
    const struct
    {
        const char* File;
        std::vector<std::string> Problems;
    } cases[] = {
        {"good", {}},
        {"no-player", {"No player start"}},
        {"two-players", {"2 player starts (a level has one)"}},
        {"no-stairs", {"No stairs (the level has no way out)"}},
        {"door-no-key", {"Door at tile 2,1 cannot be opened (no key, switch or portal)"}},
        {"fewer-keys", {"2 doors need a key, but there are only 1 keys"}},
        {"portal-nothing", {"portal at 180,60 opens nothing (no door at tile 1,1)"}},
        {"objects-misplaced",
         {"torch at 20,20 is inside a wall (tile 0,0)", "key at 500,60 is off the grid",
          "spikes at -5,60 is off the grid"}},
    };
    // The file name is streamed with each comparison, so a failure names the fixture that caused
    // it.
    for (const auto& c : cases)
        EXPECT_EQ(CheckFile(std::string(VANTOR_TEST_DATA) + "/levels/" + c.File + ".txt"), c.Problems)
            << c.File;
}

TEST(LevelCheck, ShippedLevelsPass)
{
    // These files are found by climbing two folders up from the test data into content/data.
    for (const char* name : {"level1", "level2", "level3"})
        EXPECT_EQ(CheckFile(std::string(VANTOR_TEST_DATA) + "/../../content/data/" + name + ".txt"),
                  std::vector<std::string>{})
            << name;
}

TEST(LevelCheck, ADoorRunOpensAsOneAndAPortalOpensIt)
{
    // A vertical door three cells high needs one key; a portal aimed at any cell of
    // it opens all of it.
    Level level;
    std::string error;
    ASSERT_TRUE(Gloamrun::LevelFromText("size 5 5\ngrid\nXXXXX\nX.|>X\nX.|.X\nX.|.X\nXXXXX\nobjects\n"
                                        "object 0 60 60 0 0 0 0\n",
                                        level, error))
        << error;
    // Only tile 2,1, the top cell of the three-cell run, is reported, so the run counts as one
    // door and not three.
    EXPECT_EQ(Gloamrun::CheckLevel(level),
              std::vector<std::string>{"Door at tile 2,1 cannot be opened (no key, switch or portal)"});
    // The portal at 60,140 aims at tile 2,3, the bottom cell of the run, and that alone clears the
    // problem for the whole door.
    level.Objects.push_back(CreateObject(OBJECT_PORTAL, 60, 140).release());
    level.Objects.back()->ExtraX = 2;
    level.Objects.back()->ExtraY = 3;
    EXPECT_EQ(Gloamrun::CheckLevel(level), std::vector<std::string>{});
}
