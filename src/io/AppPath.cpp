/*
 * Finds the program folder and builds paths under it or under the per-user application-data
 * folder. The program folder comes from the program file's path: the file name is cut off, then a
 * trailing Release and then a trailing Debug folder are dropped. GetAppDirectory fills a cache in
 * two globals on its first call, and SetAppDirectory can replace that cache or drop it.
 */
#include "io/AppPath.h"

#include "io/Path.h"
#include "platform/FileSystem.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// The program folder, computed on first use and kept for the process.
std::string g_appDirectory;
// A separate flag, so that a computed folder that comes out empty is still cached and not computed
// again.
bool g_appDirectoryFilled = false;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

void CutToSeparator(std::string& folder)
{
    // Keeps the separator it stops at; a text without any separator becomes empty.
    while (!folder.empty() && !IsSeparator(folder.back()))
        folder.pop_back();
}

// Removes the last folder when its name ends in the (upper-case) letters given.
// Only the last letters count: "XRelease" goes as well as "Release".
void SkipBuildFolder(std::string& folder, const char* upperName)
{
    const size_t length = std::strlen(upperName);
    // The folder must end in a separator and have room for the name before it. Example:
    // "C:/game/Release/" has size 16 and the name has length 7, so start is 8 and "Release" is
    // compared there; the result is "C:/game/".
    if (folder.size() < length + 1 || !IsSeparator(folder.back()))
        return;
    const size_t start = folder.size() - 1 - length;
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(folder[start + i])) != upperName[i])
            return;
    folder.pop_back();
    CutToSeparator(folder);
}
} // namespace

std::string GetAppDataFolder()
{
    return Platform::GetAppDataFolder();
}

std::string AppDirectoryFromProgramPath(const std::string& programPath)
{
    std::string folder = programPath;
    CutToSeparator(folder);
    // Release is tried before Debug, so ".../Debug/Release/" loses both folders but
    // ".../Release/Debug/" loses only Debug.
    SkipBuildFolder(folder, "RELEASE");
    SkipBuildFolder(folder, "DEBUG");
    return folder;
}

std::string GetAppDirectory()
{
    if (!g_appDirectoryFilled)
    {
        g_appDirectory = AppDirectoryFromProgramPath(Platform::GetProgramPath());
        g_appDirectoryFilled = true;
    }
    return g_appDirectory;
}

void SetAppDirectory(const std::string& folder)
{
    g_appDirectory = folder;
    if (!g_appDirectory.empty() && !IsSeparator(g_appDirectory.back()))
        g_appDirectory += '/';
    g_appDirectoryFilled = !g_appDirectory.empty();
}

std::string MakeAppPath(const char* format, ...)
{
    std::string name;
    if (format)
    {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        // This first call only measures the length and uses up args, so the second call needs the
        // copy made above. A negative or zero length leaves name empty.
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (length > 0)
        {
            // One extra byte for the terminating null that vsnprintf writes; it is cut off again
            // afterwards.
            name.resize(static_cast<size_t>(length) + 1);
            std::vsnprintf(name.data(), name.size(), format, again);
            name.resize(static_cast<size_t>(length));
        }
        va_end(again);
    }
    return PathJoin(GetAppDirectory(), name, "\\/");
}

std::string CreateUserFolder(const std::string& folderName)
{
    const std::string folder = PathJoin(GetAppDataFolder(), folderName, "\\/");
    // An empty joined path and a failed creation both give an empty text.
    if (folder.empty() || !Win::Util::CreateSubDir(folder, "\\/"))
        return {};
    return folder;
}
