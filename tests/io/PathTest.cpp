/*
 * Tests path helpers. PathJoin, PathDirectory, ToLongPath and AppDirectoryFromProgramPath work on
 * strings alone and are driven by case tables. MakeAppPath, CreateSubDir and CreateUserFolder
 * touch shared state. SetAppDirectory changes a process-wide folder that MakeAppPath and
 * GetAppDirectory read, so it is set back to "" to return to the folder of the running program.
 * Folder tests run inside an IoTestFolder, and the data-home variable is set and then restored.
 */
#include "io/AppPath.h"
#include "io/Path.h"

#include "common/DataHome.h"
#include "common/LogCapture.h"
#include "io/IoTestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(PathJoin, ExactlyOneSeparator)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\a", "b.txt", "C:\\a\\b.txt"},
        {"C:\\a\\", "/b.txt", "C:\\a\\b.txt"},
        {"", "\\x", "x"},
        {"C:\\a", "", "C:\\a\\"},
        {"/opt/game/", "data/level1.dat", "/opt/game/data/level1.dat"},
        {"/opt/game", "//x", "/opt/game\\/x"}, // "\" is inserted; one leading separator goes
        {"", "", ""},
    };
    // Each result has one separator between the parts. None is added after an empty folder, one is
    // added even before an empty name, and only one leading separator is taken from the name, so
    // "//x" keeps "/x".
    for (const auto& c : cases)
        EXPECT_EQ(PathJoin(c.folder, c.name, "\\/"), c.expected) << c.folder << " + " << c.name;
    // The first character of the set is the one inserted.
    EXPECT_EQ(PathJoin("a", "b", "/\\"), "a/b");
}

TEST(PathDirectory, BeforeLastSeparator)
{
    EXPECT_EQ(PathDirectory("gui/main/dialog.xml", "\\/"), "gui/main");
    EXPECT_EQ(PathDirectory("gui\\main/dialog.xml", "\\/"), "gui\\main");
    EXPECT_EQ(PathDirectory("dialog.xml", "\\/"), "");
    // The leading separator is not kept, so a top-level name yields "" rather than "/".
    EXPECT_EQ(PathDirectory("/x", "\\/"), "");
    // The trailing separator is the last one, so only it is removed.
    EXPECT_EQ(PathDirectory("a/b/", "\\/"), "a/b");
}

TEST(ToLongPath, NormalisesAndPrefixes)
{
    EXPECT_EQ(Win::Util::ToLongPath("C:\\a\\.\\b/c"), u"\\\\?\\C:\\a\\b\\c");
}

TEST(AppDirectory, SkipsTrailingBuildFolders)
{
    struct Case
    {
        const char* program;
        const char* folder;
    } cases[] = {
        {"C:\\Game\\Release\\game.exe", "C:\\Game\\"},
        {"C:\\Game\\debug\\game.exe", "C:\\Game\\"},
        {"C:\\Game\\Debug\\Release\\game.exe", "C:\\Game\\"},
        {"C:\\Game\\Release\\Debug\\game.exe", "C:\\Game\\Release\\"}, // Release is tested first
        {"C:\\Game\\game.exe", "C:\\Game\\"},
        {"/opt/game/Release/gloamrun", "/opt/game/"},
        {"/opt/game/DEBUG/gloamrun", "/opt/game/"},
        {"/opt/game/PreRelease/gloamrun", "/opt/game/"}, // only the last letters count
        {"/opt/game/Releases/gloamrun", "/opt/game/Releases/"},
        {"/Release/gloamrun", "/"},
        {"gloamrun", ""},
    };
    // A last folder ending in "release" or "debug", in any letter case, is removed. Release is
    // checked once and then Debug once. So Debug\Release loses both, while Release\Debug loses
    // only Debug. "Releases" does not end that way and stays.
    for (const auto& c : cases)
        EXPECT_EQ(AppDirectoryFromProgramPath(c.program), c.folder) << c.program;
}

TEST(MakeAppPath, JoinsFormattedNameToProgramFolder)
{
    SetAppDirectory("C:\\Game\\");
    EXPECT_EQ(MakeAppPath("log.txt"), "C:\\Game\\log.txt");
    EXPECT_EQ(MakeAppPath("data/%s.dat", "level1"), "C:\\Game\\data/level1.dat");
    EXPECT_EQ(MakeAppPath("shot%d.tga", 3), "C:\\Game\\shot3.tga");
    SetAppDirectory("/opt/game");
    // "/opt/game" has no trailing separator, so one is added: 9 + 1 + 5000 characters. This also
    // shows that a long formatted name is not cut short.
    EXPECT_EQ(MakeAppPath("%s", std::string(5000, 'x').c_str()).size(), 10 + 5000u);

    // Back to the real program: the folder of this test program.
    SetAppDirectory("");
    // With an empty setting, GetAppDirectory falls back to the running program's folder, ending in
    // the system's separator.
    const std::string folder = GetAppDirectory();
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_EQ(folder.back(), '\\');
#else
    EXPECT_EQ(folder.back(), '/');
#endif
#ifdef _WIN32
    // By name there: equivalent() answered false here under Wine.
    EXPECT_EQ(fs::path(folder).lexically_normal(),
              (fs::path(VANTOR_BINARY_DIR) / "bin" / "").lexically_normal());
#else
    // equivalent compares the folders on disk, not their spelling.
    EXPECT_TRUE(fs::equivalent(fs::path(folder), fs::path(VANTOR_BINARY_DIR) / "bin"));
#endif
}

TEST(CreateSubDir, CreatesParentsFirstAndAcceptsExisting)
{
    IoTestFolder temp;
    const std::string root = temp.Path();
    fs::create_directory(root + "/a");
    // Only "a" exists beforehand, so b and c are made parent first. A second call on the existing
    // path still succeeds.
    EXPECT_TRUE(Win::Util::CreateSubDir(root + "/a/b/c", "\\/"));
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(Win::Util::CreateSubDir(root + "/a/b/c", "\\/"));

    // Trailing, doubled and backslash separators name the same folders.
    EXPECT_TRUE(Win::Util::CreateSubDir(root + "/x\\y\\", "\\/"));
    EXPECT_TRUE(Win::Util::CreateSubDir(root + "/x\\\\y//z", "\\/"));
    EXPECT_TRUE(fs::is_directory(root + "/x/y/z"));
    std::vector<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        made.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(made.begin(), made.end());
    // The sorted relative listing must hold exactly these six folders, so trailing and doubled
    // separators made no extra ones.
    EXPECT_EQ(made, (std::vector<std::string>{"a", "a/b", "a/b/c", "x", "x/y", "x/y/z"}));

    // Backslashes are accepted here too, even on POSIX.
    EXPECT_TRUE(Win::Util::DirectoryExists(root + "\\a\\b"));
    EXPECT_FALSE(Win::Util::DirectoryExists(root + "/a/missing"));
}

TEST(CreateSubDir, StopsAtFolderThatCannotBeMade)
{
    IoTestFolder temp;
    temp.Write("file", "x");
    LogCapture log;
    // "file" is a plain file, so "file/sub" cannot be made. The call stops there and logs one
    // line, without trying "deeper".
    EXPECT_FALSE(Win::Util::CreateSubDir(temp.Path("file/sub/deeper"), "\\/"));
    EXPECT_FALSE(Win::Util::DirectoryExists(temp.Path("file")));
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 returning 0 is a starts-with test. The rest of the line after " (" is
    // not compared.
    EXPECT_EQ(log.Lines()[0].rfind("Win::Util::CreateSubDir  Failed to create directory " + temp.Path("file/sub") + " (", 0), 0u)
        << log.Lines()[0];
}

TEST(CreateUserFolder, UnderApplicationDataFolder)
{
    IoTestFolder temp;
    const char* saved = std::getenv(kDataHomeVariable);
    // The setenv below may invalidate getenv's pointer, so the old value is copied first and
    // restored at the end.
    const std::string previous = saved ? saved : "";
    setenv(kDataHomeVariable, temp.Path("share").c_str(), 1);
    const std::string data = DataFolderUnder(temp.Path("share"));
    EXPECT_EQ(GetAppDataFolder(), data);
    const std::string folder = CreateUserFolder("Brellik\\Quorvane");
    // The returned path joins the subfolders with backslashes even on POSIX, while the folder made
    // on disk is reached with "/".
    EXPECT_EQ(folder, data + "\\Brellik\\Quorvane");
    EXPECT_TRUE(fs::is_directory(data + "/Brellik/Quorvane"));
    if (saved)
        setenv(kDataHomeVariable, previous.c_str(), 1);
    else
        unsetenv(kDataHomeVariable);
}
