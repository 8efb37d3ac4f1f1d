// The tools under a folder and file names outside ASCII: they take their arguments
// in UTF-8 (on Windows from the wide command line) and open every file through the
// platform layer. "Ż" and "ł" lie outside the Windows-1252 code page, so a narrow
// argument or a narrow fopen would lose them there.
#include "common/ChildProcess.h"
#include "io/FileStream.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace
{
#ifdef _WIN32
const std::string kExe = ".exe";
#else
const std::string kExe = "";
#endif

std::string Tool(const std::string& name)
{
    return std::string(VANTOR_BINARY_DIR) + "/tools/" + name + kExe;
}

bool FileHasBytes(const std::string& path)
{
    Platform::FileHandle file =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Read, Platform::FileShare::Read,
                           Platform::FileCreation::OpenExisting);
    uint64_t size = 0;
    const bool ok = file != Platform::InvalidFile && Platform::GetFileSize(file, &size) && size > 0;
    Platform::CloseFile(file);
    return ok;
}
} // namespace

TEST(ToolPaths, ToolsReadAndWriteUnderNonAsciiNames)
{
    const std::string root = Platform::GetTempFolder() + "/vantor-Zo\xC3\xAB-" + std::to_string(getpid());
    const std::string dir = root + "/Ebene 1 \xC5\xBB\xC3\xB3\xC5\x82w";
    ASSERT_TRUE(Platform::CreateDirectory(root.c_str()));
    ASSERT_TRUE(Platform::CreateDirectory(dir.c_str()));
    ASSERT_TRUE(Platform::CreateDirectory((dir + "/sounds").c_str()));
    const std::string level = "size 3 2\ngrid\n#>|\n%~.\nobjects\nobject 0 60 20 90 0 0 0\n";
    const std::string texts =
        "<Database><Table Name=\"Gr\xC3\xBC\xC3\x9F\x65\" Kind=\"Simple\"><Set Id=\"0\">"
        "<Entry Text=\"\xC5\xBB\xC3\xB3\xC5\x82w\"/></Set></Table></Database>\n";
    ASSERT_TRUE(Brellik::IO::WriteFileBytes(dir + "/Ebene 1.txt", level.data(), level.size()));
    ASSERT_TRUE(Brellik::IO::WriteFileBytes(dir + "/Texte \xC3\xA4.xml", texts.data(), texts.size()));

    struct tStep
    {
        std::vector<std::string> Command; // tool name, then its arguments
        std::string Printed;              // a part of what it must print ("" for nothing)
        std::string Written;              // a file it must leave ("" for none)
    };
    const tStep steps[] = {
        {{"leveltool", "build", dir + "/Ebene 1.txt", dir + "/Ebene 1.lvl"}, "", dir + "/Ebene 1.lvl"},
        {{"leveltool", "dump", dir + "/Ebene 1.lvl"}, "#>|", ""},
        {{"xmltool", "dump", dir + "/Texte \xC3\xA4.xml"}, "Database", ""},
        {{"dbtool", "build", dir + "/Texte \xC3\xA4.xml", dir + "/Texte \xC3\xA4.db"},
         "",
         dir + "/Texte \xC3\xA4.db"},
        {{"dbtool", "dump", dir + "/Texte \xC3\xA4.db"}, "\xC5\xBB\xC3\xB3\xC5\x82w", ""},
        {{"artgen", "icon", "16", dir + "/Symbol \xC3\xA9.png"}, "", dir + "/Symbol \xC3\xA9.png"},
        {{"imgtool", "info", dir + "/Symbol \xC3\xA9.png"}, "PNG", ""},
        {{"imgtool", "convert", dir + "/Symbol \xC3\xA9.png", dir + "/Symbol \xC3\xA9.bmp"},
         "",
         dir + "/Symbol \xC3\xA9.bmp"},
        {{"imgtool", "decode", dir + "/Symbol \xC3\xA9.bmp", dir + "/Symbol.pam"}, "", dir + "/Symbol.pam"},
        {{"artgen", "level", dir + "/Ebene 1.txt", dir + "/Ebene 1.png"}, "", dir + "/Ebene 1.png"},
        {{"soundgen", "effects", dir}, "", dir + "/sounds/door.wav"},
    };
    for (const tStep& step : steps)
    {
        std::vector<std::string> command = step.Command;
        command[0] = Tool(command[0]);
        const TestSupport::tProgramRun run = TestSupport::RunProgram(command);
        SCOPED_TRACE(TestSupport::QuoteCommandLine(step.Command));
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find(step.Printed), std::string::npos) << run.Output;
        if (!step.Written.empty())
        {
            EXPECT_TRUE(FileHasBytes(step.Written)) << step.Written;
        }
    }

    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(std::u8string(root.begin(), root.end())), ignored);
}
