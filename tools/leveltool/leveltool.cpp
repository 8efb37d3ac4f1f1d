// leveltool: level files as text, for editing levels in a text editor.
//
//   leveltool dump FILE        prints the level FILE as text
//   leveltool build TEXT OUT   writes the level file OUT from the text file TEXT
//   leveltool check FILE       prints what keeps the level (a level file, or a
//                              text when the name ends in ".txt") from being
//                              played, one line per problem "FILE: problem";
//                              exits 1 when there is one, so a script can check
//                              a folder of levels
//
// The text (see src/game/LevelText.h for the full description):
//
//   size 3 2                   width and height in tiles
//   grid                       one line per row, one character per tile
//   #>|
//   %~.
//   objects                    one line per object: type x y angle extra extra-x extra-y
//   object 0 60 20 90 0 0 0
//
// Lines starting with ';' are comments; dump writes the tile characters as a
// comment header:
//
//    .  0 gravel floor         #  1 brick wall          %  2 sandstone wall
//    &  3 broken sandstone     ,  4 broken sandstone floor
//    |  5 door (vertical)      -  6 door (horizontal)   X  7 black void
//    >  8 stairs east          <  9 stairs west         ^ 10 stairs north
//    v 11 stairs south
//    0 ... 9, a ... f  12 ... 27 shaped walls Tile.Wall.1 ... Tile.Wall.16
//                      (the character is the wall's open-side mask in hex)
//    V 28 lightable wall (V)   H 29 lightable wall (H)  ~ 30 water
//
// dump and build convert exactly: building the dumped text of a file the game
// wrote gives the same bytes again. Errors go to standard error with exit code 1;
// a usage error exits with 2.
#include "core/Log.h"
#include "game/Level.h"
#include "game/LevelCheck.h"
#include "game/LevelText.h"
#include "io/ByteBuffer.h"
#include "io/FileStream.h"
#include "platform/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Log;

void CollectLog(void* /*context*/, const char* text)
{
    g_Log.emplace_back(text);
}

// Only what the level reader says about the file; the object factory's notes on
// missing pictures do not concern a tool without assets.
void PrintLevelLog()
{
    for (const std::string& line : g_Log)
        if (line.find("Level::") != std::string::npos)
            std::fprintf(stderr, "  %s", line.c_str());
    g_Log.clear();
}

int Dump(const std::string& path)
{
    Brellik::IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
    {
        std::fprintf(stderr, "leveltool: cannot open %s\n", path.c_str());
        return 1;
    }
    Level level;
    level.Read(file);
    PrintLevelLog();
    const std::string text = Gloamrun::LevelToText(level);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int Build(const std::string& textPath, const std::string& outPath)
{
    std::string text;
    if (!Brellik::IO::ReadFileBytes(textPath, text))
    {
        std::fprintf(stderr, "leveltool: cannot open %s\n", textPath.c_str());
        return 1;
    }
    Level level;
    std::string error;
    if (!Gloamrun::LevelFromText(text, level, error))
    {
        std::fprintf(stderr, "leveltool: %s: %s\n", textPath.c_str(), error.c_str());
        return 1;
    }
    ByteBuffer bytes;
    level.Write(bytes);
    Brellik::IO::FileStream out;
    if (!out.Open(outPath, IIOStream::OpenWrite) || out.Write(bytes.Data(), bytes.Size()) != bytes.Size() ||
        !out.Flush())
    {
        std::fprintf(stderr, "leveltool: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int Check(const std::string& path)
{
    Level level;
    const bool text = path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
    if (text)
    {
        std::string source;
        std::string error;
        if (!Brellik::IO::ReadFileBytes(path, source))
        {
            std::fprintf(stderr, "leveltool: cannot open %s\n", path.c_str());
            return 1;
        }
        if (!Gloamrun::LevelFromText(source, level, error))
        {
            std::fprintf(stderr, "leveltool: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    else
    {
        Brellik::IO::FileStream file;
        if (!file.Open(path, IIOStream::OpenRead))
        {
            std::fprintf(stderr, "leveltool: cannot open %s\n", path.c_str());
            return 1;
        }
        level.Read(file);
        PrintLevelLog();
    }
    const std::vector<std::string> problems = Gloamrun::CheckLevel(level);
    for (const std::string& problem : problems)
        std::printf("%s: %s\n", path.c_str(), problem.c_str());
    return problems.empty() ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: leveltool dump FILE\n"
                         "       leveltool build TEXT OUT\n"
                         "       leveltool check FILE\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    Brellik::Debug::SetLogCapture(&CollectLog, nullptr);
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    if (a.size() == 3 && a[1] == "dump")
        return Dump(a[2]);
    if (a.size() == 4 && a[1] == "build")
        return Build(a[2], a[3]);
    if (a.size() == 3 && a[1] == "check")
        return Check(a[2]);
    return Usage();
}
