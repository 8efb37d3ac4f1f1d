// "leveltool check" as a script uses it: one line per problem, "FILE: problem", and
// exit code 1 when there is one; 0 and nothing printed for a playable level. The
// fixtures are those of the level check's own test (tests/data/levels).
#include "common/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
#ifdef _WIN32
const std::string kExe = ".exe";
#else
const std::string kExe = "";
#endif

std::string LevelTool()
{
    return std::string(VANTOR_BINARY_DIR) + "/tools/leveltool" + kExe;
}

std::string Fixture(const std::string& name)
{
    return std::string(VANTOR_TEST_DATA) + "/levels/" + name + ".txt";
}
} // namespace

TEST(LevelToolCheck, PrintsOneLinePerProblemAndExitsNonZero)
{
    const struct
    {
        std::string Name;
        int ExitCode;
        std::vector<std::string> Lines; // after "FILE: "
    } cases[] = {
        {"good", 0, {}},
        {"no-player", 1, {"No player start"}},
        {"door-no-key", 1, {"Door at tile 2,1 cannot be opened (no key, switch or portal)"}},
        {"objects-misplaced",
         1,
         {"torch at 20,20 is inside a wall (tile 0,0)", "key at 500,60 is off the grid",
          "spikes at -5,60 is off the grid"}},
    };
    for (const auto& c : cases)
    {
        const std::string path = Fixture(c.Name);
        const TestSupport::tProgramRun run = TestSupport::RunProgram({LevelTool(), "check", path});
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << "\n" << run.Output;
        std::string expected;
        for (const std::string& line : c.Lines)
            expected += path + ": " + line + "\n";
        std::string output = run.Output;
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        EXPECT_EQ(output, expected) << c.Name;
    }

    // A level file (not text) is checked the same way; a missing file and a wrong
    // call are errors of their own.
    const TestSupport::tProgramRun shipped = TestSupport::RunProgram(
        {LevelTool(), "check", std::string(VANTOR_TEST_DATA) + "/../../content/data/level1.dat"});
    EXPECT_EQ(shipped.ExitCode, 0) << shipped.Output;
    const TestSupport::tProgramRun missing = TestSupport::RunProgram({LevelTool(), "check", Fixture("none")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Output.find("cannot open"), std::string::npos) << missing.Output;
    EXPECT_EQ(TestSupport::RunProgram({LevelTool(), "check"}).ExitCode, 2);
}
