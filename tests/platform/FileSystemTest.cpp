/*
 * Tests the Platform file layer on a real folder. A fixture gives each test its own empty folder
 * under the system temp folder and removes it afterwards. EnvGuard puts environment variables back
 * after the tests that change them. Calls open a handle with OpenFile, use it for reads, writes,
 * seeks, flushes and size queries, then CloseFile it. After each failing call, LastError is
 * classified with IsNotFoundError or IsAlreadyExistsError.
 */
#include "platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Platform;

namespace
{
class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name keep the folder apart from other tests and runs; remove_all
        // first clears anything an earlier run left behind.
        root = fs::temp_directory_path() /
               ("vantor-fs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string Path(const std::string& name) const { return (root / name).string(); }
    std::string Content(const std::string& name) const
    {
        std::ifstream in(root / name, std::ios::binary);
        // Binary mode makes the bytes come back unchanged.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
};

// Restores an environment variable when it goes.
class EnvGuard
{
public:
    explicit EnvGuard(const char* name) : name(name)
    {
        // The value is copied at once, since later setenv calls may invalidate getenv's pointer.
        const char* value = std::getenv(name);
        had = value != nullptr;
        if (had)
            saved = value;
    }
    ~EnvGuard()
    {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name;
    bool had = false;
    std::string saved;
};
} // namespace

TEST_F(FileSystemTest, CreationRulesAndErrors)
{
    const std::string path = Path("file.bin");
    EXPECT_EQ(OpenFile(path.c_str(), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting), InvalidFile);
    EXPECT_TRUE(IsNotFoundError(LastError()));
    EXPECT_EQ(OpenFile("", FileAccess::Read, FileShare::Read, FileCreation::OpenExisting), InvalidFile);

    FileHandle file = OpenFile(path.c_str(), FileAccess::Write, FileShare::Read, FileCreation::CreateAlways);
    ASSERT_NE(file, InvalidFile);
    // A successful open leaves LastError at 0.
    EXPECT_EQ(LastError(), 0u);
    uint32_t done = 0;
    EXPECT_TRUE(WriteFile(file, "hello world", 11, &done));
    EXPECT_EQ(done, 11u);
    uint64_t size = 0;
    EXPECT_TRUE(GetFileSize(file, &size));
    EXPECT_EQ(size, 11u);
    EXPECT_TRUE(FlushFile(file));
    // Reading a write-only file fails and says why.
    char buffer[16];
    EXPECT_FALSE(ReadFile(file, buffer, 4, &done));
    // A failed read still sets done to 0.
    EXPECT_EQ(done, 0u);
    EXPECT_NE(LastError(), 0u);
    CloseFile(file);

    // OpenAlways keeps the content; CreateAlways truncates it.
    file = OpenFile(path.c_str(), FileAccess::ReadWrite, FileShare::Read, FileCreation::OpenAlways);
    ASSERT_NE(file, InvalidFile);
    int64_t position = -1;
    // The file holds 11 bytes, so 5 back from the end is offset 6, where "world" starts.
    EXPECT_TRUE(SetFilePointer(file, -5, SeekOrigin::End, &position));
    EXPECT_EQ(position, 6);
    EXPECT_TRUE(ReadFile(file, buffer, 16, &done));
    EXPECT_EQ(std::string(buffer, done), "world");
    EXPECT_TRUE(ReadFile(file, buffer, 16, &done)); // end of file: success, nothing read
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(SetFilePointer(file, 0, SeekOrigin::Begin, nullptr));
    EXPECT_TRUE(WriteFile(file, "J", 1, &done));
    // After writing "J" the position is 1, so moving 2 more gives 3; moving back 10 from there
    // would be negative and fails.
    EXPECT_TRUE(SetFilePointer(file, 2, SeekOrigin::Current, &position));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(SetFilePointer(file, -10, SeekOrigin::Current, &position));
    CloseFile(file);
    // OpenAlways kept "hello world", and only the first byte was overwritten.
    EXPECT_EQ(Content("file.bin"), "Jello world");

    file = OpenFile(path.c_str(), FileAccess::Write, FileShare::ReadWrite, FileCreation::CreateAlways);
    ASSERT_NE(file, InvalidFile);
    CloseFile(file);
    EXPECT_EQ(Content("file.bin"), "");

    EXPECT_FALSE(ReadFile(InvalidFile, buffer, 1, &done));
    EXPECT_FALSE(WriteFile(InvalidFile, "x", 1, &done));
    CloseFile(InvalidFile);
    EXPECT_TRUE(DeleteFile(path.c_str()));
    // The file is already gone, so the second delete fails with a not-found error.
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_TRUE(IsNotFoundError(LastError()));
}

TEST_F(FileSystemTest, MoveFileReplaceSwapsTheTargetInOneStep)
{
    std::ofstream(root / "settings.cfg") << "old";
    std::ofstream(root / "settings.cfg.tmp") << "new";
    // The target already exists and is replaced, and the source name no longer exists afterwards.
    ASSERT_TRUE(MoveFileReplace(Path("settings.cfg.tmp").c_str(), Path("settings.cfg").c_str()));
    EXPECT_EQ(Content("settings.cfg"), "new");
    EXPECT_FALSE(fs::exists(root / "settings.cfg.tmp"));
    // Without a source nothing changes and the error says so.
    EXPECT_FALSE(MoveFileReplace(Path("settings.cfg.tmp").c_str(), Path("settings.cfg").c_str()));
    EXPECT_TRUE(IsNotFoundError(LastError()));
    EXPECT_EQ(Content("settings.cfg"), "new");
    EXPECT_FALSE(MoveFileReplace("", Path("settings.cfg").c_str()));
}

TEST_F(FileSystemTest, BackslashesBecomeSlashes)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX paths; the Win32 backend keeps the system's separators";
#endif
    // Every backslash, including a trailing one, becomes "/".
    EXPECT_EQ(ToNativePath("a\\b/c\\"), "a/b/c/");
    ASSERT_TRUE(CreateDirectory(Path("sub").c_str()));
    std::string mixed = root.string() + "\\sub\\x.txt";
    // A path mixing both separators still reaches root/sub/x.txt.
    FileHandle file = OpenFile(mixed.c_str(), FileAccess::Write, FileShare::Read, FileCreation::CreateAlways);
    ASSERT_NE(file, InvalidFile);
    CloseFile(file);
    EXPECT_TRUE(fs::exists(root / "sub" / "x.txt"));
}

TEST_F(FileSystemTest, Folders)
{
    const std::string folder = Path("a");
    EXPECT_FALSE(IsDirectory(folder.c_str()));
    EXPECT_TRUE(CreateDirectory(folder.c_str()));
    EXPECT_TRUE(IsDirectory(folder.c_str()));
    EXPECT_FALSE(CreateDirectory(folder.c_str()));
    EXPECT_TRUE(IsAlreadyExistsError(LastError()));
    // A missing parent fails with an error other than already-exists, so CreateDirectory does not
    // make parents.
    EXPECT_FALSE(CreateDirectory(Path("missing/child").c_str()));
    EXPECT_FALSE(IsAlreadyExistsError(LastError()));
    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(IsDirectory(Path("plain").c_str()));
    // A folder cannot be opened as a file.
    EXPECT_EQ(OpenFile(folder.c_str(), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting), InvalidFile);
}

TEST_F(FileSystemTest, ProgramAndUserFolders)
{
#ifdef _WIN32
    GTEST_SKIP() << "/proc and the XDG variables are POSIX's; Win32Folders checks the system's folders";
#endif
    const std::string program = GetProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(fs::path(program).filename(), "test_platform");
    // The program path must name the same file as /proc/self/exe.
    EXPECT_TRUE(fs::equivalent(program, "/proc/self/exe"));

    EnvGuard data("XDG_DATA_HOME");
    EnvGuard home("HOME");
    setenv("XDG_DATA_HOME", "/srv/data/", 1);
    // The trailing "/" of XDG_DATA_HOME is removed.
    EXPECT_EQ(GetAppDataFolder(), "/srv/data");
    setenv("XDG_DATA_HOME", "relative/data", 1); // ignored, as the base-directory rules say
    setenv("HOME", "/home/someone", 1);
    // A relative XDG_DATA_HOME is treated like an unset one, so HOME/.local/share is used.
    EXPECT_EQ(GetAppDataFolder(), "/home/someone/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetAppDataFolder(), "/home/someone/.local/share");
    unsetenv("HOME");
    // With neither variable set there is no folder, and the result is empty.
    EXPECT_EQ(GetAppDataFolder(), "");

    EXPECT_FALSE(GetTempFolder().empty());
}
