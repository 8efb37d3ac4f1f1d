/*
 * Reserves numbered screenshot files and shows a timed one-line notice of the outcome.
 * ReserveScreenshotFile prefers the program folder unless it looks installed and otherwise uses
 * the per-user folder; it creates an empty file so the number is taken. TakeScreenshot then has
 * the renderer write into that file and deletes it on failure. The notice keeps its text until a
 * wall-clock deadline, and DrawNotice draws it, creating a default font the first time one is
 * needed.
 */
#include "framework/Screenshots.h"

#include "framework/CXFrameApp.h"
#include "interfaces/XRenderer.h"
#include "io/AppPath.h"
#include "io/DebugService.h"
#include "io/Path.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>

namespace Brellik::Gamebase
{
namespace
{
// Beyond any session's shots; a folder full up to here is taken as unusable.
constexpr int kMaxNumber = 100000;

// A trailing slash or backslash is kept as the separator, and an empty folder yields the bare
// name. Example: "shots\" with "a" gives "shots\a", while "shots" with "a" gives "shots/a".
std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// Only a not-found error counts as missing. A file that exists but cannot be opened, or any other
// error, counts as present, so its number is skipped.
bool FileIsMissing(const std::string& path)
{
    Platform::FileHandle file =
        Platform::OpenFile(path.c_str(), Platform::FileAccess::Read, Platform::FileShare::ReadWrite,
                           Platform::FileCreation::OpenExisting);
    if (file != Platform::InvalidFile)
    {
        Platform::CloseFile(file);
        return false;
    }
    return Platform::IsNotFoundError(Platform::LastError());
}

// The first free number above lastNumber in the folder, made as an empty file.
std::string ReserveIn(const std::string& folder, int& lastNumber)
{
    // Example: lastNumber is 2, shot3.tga exists and shot4.tga does not, so shot4.tga is created
    // and lastNumber becomes 4. If every number up to kMaxNumber is taken, the result is empty.
    for (int number = lastNumber + 1; number <= kMaxNumber; ++number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot%d.tga", number);
        const std::string path = JoinFolder(folder, name);
        if (!FileIsMissing(path))
            continue;
        Platform::FileHandle file = Platform::OpenFile(path.c_str(), Platform::FileAccess::Write,
                                                       Platform::FileShare::Read, Platform::FileCreation::CreateAlways);
        if (file == Platform::InvalidFile)
            return {}; // the folder cannot be written
        Platform::CloseFile(file);
        lastNumber = number;
        return path;
    }
    return {};
}
} // namespace

bool IsInstalledProgramFolder(const std::string& programFolder)
{
    // The marker is tested with FileIsMissing, so a marker that exists but cannot be opened also
    // counts as installed.
    if (!FileIsMissing(JoinFolder(programFolder, "packaged")))
        return true;
    std::string folder = programFolder;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // rfind at position 0 is a prefix test, made after backslashes have been turned into slashes.
    return folder.rfind("/usr/", 0) == 0 && folder.rfind("/usr/local/", 0) != 0;
}

std::string ReserveScreenshotFile(const std::string& programFolder, const std::string& userFolder,
                                  int& lastNumber)
{
    std::string path;
    // An empty or installed program folder goes straight to the user folder.
    if (!programFolder.empty() && !IsInstalledProgramFolder(programFolder))
        path = ReserveIn(programFolder, lastNumber);
    if (!path.empty() || userFolder.empty())
        return path;
    // The user folder is created before any reservation in it; if it cannot be created, the result
    // is empty.
    if (!Win::Util::CreateSubDir(userFolder, "\\/"))
        return {};
    return ReserveIn(userFolder, lastNumber);
}

void FrameNotice::Show(const std::string& text, double now)
{
    m_Text = text;
    // Showing a line again replaces the text and restarts the period.
    m_Until = now + ShowSeconds;
}

const std::string& FrameNotice::Current(double now)
{
    // Expiry happens lazily here: the text is cleared once now reaches m_Until.
    if (!m_Text.empty() && now >= m_Until)
        m_Text.clear();
    return m_Text;
}

void FrameNotice::Draw(XRenderer& renderer, XFont* font, int width, double now)
{
    const std::string& text = Current(now);
    // Nothing is drawn without text or a font; the band spans the given width and is Height pixels
    // tall.
    if (text.empty() || !font)
        return;
    renderer.FillRect(0, 0, width, Height, 0xE0000000u, 0, 0, 0, 0);
    renderer.SetDrawMode(3);
    renderer.DrawText(font, 6, 4, text.c_str(), 0xFFFFFFFFu, 0);
}

void CXFrameApp::TakeScreenshot(double now)
{
    const std::string path =
        Brellik::Gamebase::ReserveScreenshotFile(GetAppDirectory(), GetUserFilePath("screenshots"), m_ScreenshotCounter);
    // The counter has already advanced when saving fails. The empty file is deleted, but this
    // session still goes on from the higher number.
    if (!path.empty() && m_pRenderer->SaveScreenshot(path.c_str()))
    {
        Brellik::Debug::ChannelLog("frame", "screenshot %s", path.c_str());
        m_Notice.Show("Screenshot saved: " + Platform::ToNativePath(path.c_str()), now);
        return;
    }
    if (!path.empty())
        Platform::DeleteFile(path.c_str()); // the empty file kept the number
    LogWarning("CXFrameApp::TakeScreenshot no screenshot saved%s%s", path.empty() ? "" : " to ", path.c_str());
    m_Notice.Show(path.empty() ? "Screenshot failed: neither the program folder nor the per-user folder can be written"
                               : "Screenshot failed: " + Platform::ToNativePath(path.c_str()) + " cannot be written",
                  now);
}

void CXFrameApp::DrawNotice(double now)
{
    if (!m_pRenderer || m_Notice.Current(now).empty())
        return;
    // The default font is created once and kept in m_Font.
    if (!m_Font)
        m_Font = m_pRenderer->CreateDefaultFont();
    m_Notice.Draw(*m_pRenderer, m_Font, m_pRenderer->Width(), now);
}
} // namespace Brellik::Gamebase
